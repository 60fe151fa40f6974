// The results of module activities on the activities screen: the end-of-game dialog, storing the
// result in the learner's game-score table (the player's newest 20 kept before it is added), the
// web report of a standard-options result.
#include "activities/screens/GameView.h"

#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/GameResultDlg.h"
#include "activities/screens/GameScoresDlg.h"
#include "foundation/AppGlobals.h"
#include "foundation/DateHelpers.h"
#include "foundation/GameScore.h"
#include "foundation/UtfConversion.h"
#include "shell/LearnerService.h"
#include "QVData/CTitleListItem.h"
#include "platform/ObjectIds.h"
#include "platform/fs/Paths.h"
#include "shell/TitleSession.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/TimeStatsRecorder.h"
#include "messages/WebMessages.h"

#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr size_t kLevelTextLimit = 63;
constexpr size_t kWebUserLimit = 35;

// An id of 0 means the activity has no such text, and the resource is not looked up. Longer texts
// are cut to 63 characters.
std::string LevelText(int id)
{
    if (id == 0)
        return {};
    std::string text = ResourceText(static_cast<UINT>(id));
    if (text.size() > kLevelTextLimit)
        text.resize(kLevelTextLimit);
    return text;
}

// Null when there is no frame or no learner profile. Callers then skip the storing or the report
// without a message.
GameScoreStore* ScoreTable()
{
    FrameServices* frame = CKestrelView::Frame();
    LearnerService* profile = frame ? frame->GetLearnerProfile() : nullptr;
    return profile ? &profile->GetGameScores() : nullptr;
}

// Appends a result's "g" line to the pending usage file; nothing without one.
void AppendScoreLine(const std::string& file, const std::string& user, const GameScore& score)
{
    if (file.empty())
        return;
    // Opened for appending, so waiting lines from earlier results stay. Binary mode writes the
    // line ends as they are formatted.
    std::ofstream out(platform::ResolvePathForWrite(file), std::ios::binary | std::ios::app);
    out << FormatPendingScoreLine(user, score.mTitle, score);
}

// The open title's name as the report shows it.
std::string OpenTitleName(FrameServices* frame)
{
    if (!frame)
        return {};
    const CTitleListItem& entry = frame->GetTitleSession().Entry();
    // The second name stands in only when the first is empty.
    const UnicodeString& name = entry.mName.GetLength() > 0 ? entry.mName : entry.mSecondName;
    // Four bytes for each UTF-16 unit are more than UTF-8 can need, and one is left over: 10 units
    // give 41 bytes, of which the conversion may use 40.
    std::vector<unsigned char> bytes(static_cast<size_t>(name.GetLength()) * 4 + 1);
    int32_t written = 0;
    ConvertUtf16ToUtf8(name.GetData(), name.GetData() + name.GetLength(), bytes.data(), bytes.data() + bytes.size() - 1,
                       written);
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(written));
}

}  // namespace

// The dialog has to come before the recording, because it sets mPlayerName, under which the score
// is stored. When it is not shown, the name already held is used.
LRESULT GameView::OnResultReady(WPARAM wParam, LPARAM lParam)
{
    BYTE showScores = 0;
    ReadMainIniBool("@Misc", "ShowScores", showScores);
    if (showScores || game_result::ForcesDialog(mPlayerName))
        AskPlayer();
    RecordScore();
    if (mOptionPanel)
        mOptionPanel->SetHasScores(true);
    return 1;
}

void GameView::AskPlayer()
{
    const bool fixed = IsWebEdition();
    std::string name = mPlayerName;
    // In the web edition the name comes from the learner's profile, cut to 35 characters, and the
    // dialog is told that it is fixed.
    if (fixed) {
        FrameServices* frame = Frame();
        name = frame ? frame->GetLearnerName().substr(0, kWebUserLimit) : std::string();
    }
    const ActivityExchangeRecord& record = HostRecord();
    const int right = record.mRightAnswers;
    const int total = record.mQuestions;
    GameResultDlg dialog(this);
    dialog.RunWithScore(fixed, name, game_result::ScorePercent(right, total), right, total);
    // The box says "don't show" while the setting says "show", so the value is inverted: ticked
    // writes 0.
    WriteMainIniInt("@Misc", "ShowScores", dialog.IsDontShowChecked() ? 0 : 1);
    mPlayerName = dialog.GetPlayerName();
}

// Gathers what the exchange record does not hold as text. Without a valid current activity only
// the title code and the player are filled in.
game_result::ScoreFacts GameView::ResultFacts() const
{
    game_result::ScoreFacts facts;
    const ActivityExchangeRecord& record = const_cast<GameView*>(this)->HostRecord();
    facts.titleCode = GetCurrentTitleCode();
    facts.player = mPlayerName;
    if (mCurrentActivity < 0 || mCurrentActivity >= Activities().Count())
        return facts;
    const ActivityEntry& activity = Activities()[mCurrentActivity];
    facts.game = activity.displayName;
    // Only the two word-list modes have a range text. Mode 3 finds its name through an id, and an
    // unknown id leaves the text empty.
    if (record.mRangeMode == 3) {
        if (const std::string* name = platform::ObjectFromId<std::string>(record.mCheckWordListName))
            facts.rangeText = *name;
    } else if (record.mRangeMode == 4) {
        facts.rangeText = mPartOfSpeechListName;
    }
    facts.levelHeading = LevelText(activity.levels.mHeadingId);
    // The level is tested against the size of the name table before it is used as an index;
    // outside it the level name stays empty.
    const int level = record.mLevel;
    if (level >= 0 && level < static_cast<int>(std::size(activity.levels.mLevelNameIds)))
        facts.levelName = LevelText(activity.levels.mLevelNameIds[level]);
    return facts;
}

// The score is filled and stamped first, since both the web report and the reading of earlier
// scores use its fields. ReportToWeb may also write the report date into it before it is stored.
void GameView::RecordScore()
{
    GameScoreStore* table = ScoreTable();
    if (!table)
        return;
    auto score = std::make_unique<GameScore>();
    game_result::FillScore(*score, HostRecord(), ResultFacts());
    table->StampScore(*score);
    ReportToWeb(*score);
    GameScoreList scores;
    table->ReadLearnerScores(score->mGame, score->mTitle, score->mUser, scores);
    // Trimmed before the new score joins, so that the new one cannot be the one dropped.
    game_result::TrimToNewest(scores);
    // The list takes over the score here; the local pointer is null from now on and must not be
    // used below.
    scores.AddSorted(score.release());
    // A score the table could not store waits in it for the next save; the learner is told.
    if (!table->WriteScores(scores))
        LearnerService::TellScoresNotSaved(table->GetSystemFolder());
}

void GameView::ReportToWeb(GameScore& score)
{
    FrameServices* frame = Frame();
    // Results played with other than the standard options are stored locally but not reported.
    if (!frame || !frame->GetWebClient() || !mUsesStandardOptions)
        return;
    FormatTodayIso(score.mReportDate, sizeof score.mReportDate);
    const int mode = frame->GetScoreReportMode();
    // A score the server could not take waits in the usage file, as an offline one does.
    LRESULT answer = 0;
    // The call waits for the answer, so handing over the address of the score is sound. In other
    // modes the answer stays 0, and KeepsForLater weighs it together with the mode.
    if (mode == game_result::kSendNowMode)
        answer = frame->GetWebClient()->SendMessage(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score));
    if (game_result::KeepsForLater(mode, static_cast<long>(answer)))
        AppendScoreLine(frame->GetTimeStatsFile(), frame->GetLearnerName().substr(0, kWebUserLimit), score);
}

// ---- The score report ----

void GameView::OnHighScores() { ShowScoreReport(); }

void GameView::ShowScoreReport()
{
    GameScoreStore* table = ScoreTable();
    if (!table || mCurrentActivity < 0 || mCurrentActivity >= Activities().Count())
        return;
    const std::string& game = Activities()[mCurrentActivity].displayName;
    const std::string& title = GetCurrentTitleCode();
    GameScoreList playerScores;
    GameScoreList titleScores;
    // Two lists for the same game and title: one for this player alone, the other for the title as
    // a whole.
    table->ReadLearnerScores(game, title, mPlayerName, playerScores);
    table->ReadTitleScores(game, title, titleScores);
    BYTE showScores = 0;
    ReadMainIniBool("@Misc", "ShowScores", showScores);
    GameScoresDlg report(this);
    report.SetShowScores(showScores != 0);
    report.Run(game, OpenTitleName(Frame()), mPlayerName, titleScores, playerScores);
    WriteMainIniInt("@Misc", "ShowScores", report.GetShowScores() ? 1 : 0);
}
