// The end-of-game dialog of the activities screen (dialog template 604): the result of the
// activity just played (right answers of the questions and the percentage), the player's name and
// whether the dialog should come after every activity. In the web editions the player is fixed
// (the logged-on user); otherwise the learner picks or types a name, which must be shorter than 20
// characters; a new name becomes a learner, and the name is kept as "LastPlayer".
//
// The result's percentage and the name rules are free functions here, shared with the screen.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"

#include <memory>
#include <string>
#include <string_view>

class ActivityExchangeRecord;
class GameScore;
class GameScoreList;
class LinkLabel;

namespace game_result {

// Right answers as a whole percentage of the questions, truncated; 0 without questions.
int ScorePercent(int right, int questions);
// A player name the dialog accepts: fewer than 20 characters.
constexpr size_t kNameLimit = 20;
inline bool IsNameAccepted(std::string_view name) { return name.size() < kNameLimit; }
// Whether the result dialog must be shown whatever "ShowScores" says: for the player "Default"
// (exactly) or no player.
inline bool ForcesDialog(std::string_view player) { return player.empty() || player == "Default"; }

// What a stored result says beside the record's own fields.
struct ScoreFacts {
    std::string titleCode;
    std::string game;  // the activity's display name
    std::string player;
    std::string rangeText;     // the check-word or part-of-speech list's name; empty otherwise
    std::string levelHeading;  // texts of the level heading and of the chosen level's name
    std::string levelName;
};
// Fills a new result from the record's result fields and the facts (the date and time stamp are
// the score table's).
void FillScore(GameScore& score, const ActivityExchangeRecord& record, const ScoreFacts& facts);
// The stored results kept per player, activity and title before a new one is added.
constexpr int kKeptScores = 20;
// Removes the oldest results of a newest-first list until at most kKeptScores are left.
void TrimToNewest(GameScoreList& scores);
// How the web editions report a result: 1 as a line of the usage file for later, 2 sent now.
constexpr int kUsageFileMode = 1;
constexpr int kSendNowMode = 2;
// Whether a result goes into the usage file: always in the usage-file mode; in the send-now mode
// when the web client's answer (0 sent or not to be sent, 403 refused, else a failure such as
// 12029 or a server's 500) says the server could not take it; never in any other mode.
inline bool KeepsForLater(int mode, long answer)
{
    if (mode == kUsageFileMode)
        return true;
    return mode == kSendNowMode && answer != 0 && answer != 403;
}

}  // namespace game_result

class GameResultDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 604;
    static constexpr int kHeading = 1274;
    static constexpr int kPlayerBox = 1145;
    static constexpr int kFixedPlayer = 1153;
    static constexpr int kRightOfTotal = 10069;
    static constexpr int kPercent = 10070;
    static constexpr int kDontShowBox = 10071;
    static constexpr int kLinkText = 10072;
    static constexpr int kLink = 5001;
    static constexpr int kHelpTopic = 600;
    static constexpr const char* kNameRefused = "Please Enter a Name with Less than 20 Characters";
    // "Please type your user name.": a name that cannot be a learner's, as the logon refuses it.
    static constexpr UINT kNoNameString = 35609;

    explicit GameResultDlg(CWnd* parent);
    ~GameResultDlg() override;

    // Runs the dialog modally for the result; the modal result.
    INT_PTR RunWithScore(bool fixedPlayer, const std::string& name, int percent, int right, int total);
    // The player name after the dialog (the fixed one, or what the learner chose).
    const std::string& GetPlayerName() const { return mPlayerName; }
    // Whether the learner ticked "no dialog after every activity".
    bool IsDontShowChecked() const { return mDontShow; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()

private:
    void MakeLinkLabel();
    void SetFonts();
    // Gives the two fonts back to the font manager (once; the destructor covers every other way out).
    void ReleaseFonts();
    void FillTexts();
    void FillPlayerBox();
    // Reads and checks the player's name; false (with the message shown) when it is refused.
    bool ValidatePlayer();

    bool mFixedPlayer = false;
    std::string mPlayerName;
    int mPercent = 0;
    int mRight = 0;
    int mTotal = 0;
    bool mDontShow = false;
    CFont mHeadingFont;
    CFont mResultFont;
    std::unique_ptr<LinkLabel> mLinkLabel;
};
