// The score report pictured on made-up results.
#include "tools/screenshot/ScoreReportPicture.h"

#include "activities/screens/GameScoresDlg.h"
#include "foundation/GameScore.h"
#include "platform/window/qt/WidgetBridge.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace score_report_picture {

namespace {

// Results newest first (the player's list) or best first (all players').
void Fill(GameScoreList& scores, const char* player, int count, int firstScore, int step)
{
    // Scores and days fall with each entry: six results from 85 in steps of 9 run 85, 76, 67, 58,
    // 49, 40, dated 20 down to 15 March. A count above 20 would bring the day to zero.
    for (int i = 0; i < count; ++i) {
        auto* score = new GameScore;
        score->mUser = player;
        score->mGame = "Word Quiz";
        score->mScore = firstScore - i * step;
        score->mPlayOn = 2;
        score->mFromSeg = 0;
        score->mToSeg = 9;
        std::snprintf(score->mDateText, sizeof score->mDateText, "%d March 2006", 20 - i);
        std::snprintf(score->mTimeText, sizeof score->mTimeText, "14:%02d", 5 + i);
        std::snprintf(score->mLeftOption, sizeof score->mLeftOption, "%s", "Beginner");
        std::snprintf(score->mOtherLabel, sizeof score->mOtherLabel, "%s", "Level");
        scores.Append(score);
    }
}

}  // namespace

// "all" selects the view of all players and "table" the table page; with any other value the
// report is pictured as it opens.
bool Take(CWnd& owner, const std::string& what, const std::string& output)
{
    GameScoreList playerScores;
    GameScoreList titleScores;
    Fill(playerScores, "Anna", 6, 85, 9);
    // All players' results best first: Bert's and Anna's in turn.
    for (int i = 0; i < 3; ++i) {
        // One result per call, so the step does not matter; the list becomes 95, 85, 75, 65, 55,
        // 45.
        Fill(titleScores, "Bert", 1, 95 - 20 * i, 0);
        Fill(titleScores, "Anna", 1, 85 - 20 * i, 0);
    }
    GameScoresDlg report(&owner);
    bool saved = false;
    // Set before Run, which holds this function until the dialog ends; the timer fires inside that
    // loop. Capturing locals by reference relies on this, and EndDialog comes last because the
    // widget must still exist for the grab.
    QTimer::singleShot(300, [&] {
        if (what == "all")
            report.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        if (what == "table")
            report.SendMessage(WM_COMMAND, GameScoresDlg::kTablePage, 0);
        report.Invalidate(TRUE);
        report.UpdateWindow();
        QWidget* widget = platform::WidgetOf(&report);
        saved = widget && widget->grab().save(QString::fromStdString(output), "PNG");
        report.EndDialog(IDCANCEL);
    });
    report.Run("Word Quiz", "Demo Title", "Anna", titleScores, playerScores);
    return saved;
}

}  // namespace score_report_picture
