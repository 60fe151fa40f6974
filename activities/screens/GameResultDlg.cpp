// The end-of-game dialog: the result's texts, the player box, the name check and the link to the
// help on scores.
#include "activities/screens/GameResultDlg.h"

#include "screens/ActivityExchangeRecord.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameScore.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerService.h"
#include "platform/controls/ComboBox.h"
#include "platform/font/LogFont.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "screens/KestrelView.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/controls/SmallControls.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace game_result {

// Gives whole percents with the fraction dropped: 2 right of 3 gives 200 / 3 = 66. A game without
// questions counts as 0, which also avoids the division by zero.
int ScorePercent(int right, int questions)
{
    if (questions == 0)
        return 0;
    // The product is widened to 64 bits first, because right * 100 no longer fits an int once
    // right passes 21474836.
    return static_cast<int>(static_cast<int64_t>(right) * 100 / questions);
}

namespace {

// Copies a text into a fixed field, cut to fit and always ended.
template <size_t N>
void CopyField(char (&field)[N], std::string_view text)
{
    // One place is kept for the end mark, so a field of 4 takes "abc" from "abcdef".
    const size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, field);
    // Clears the whole rest of the field, not just one byte, so nothing of an earlier, longer text
    // stays behind the end mark.
    std::fill(field + length, field + N, '\0');
}

}  // namespace

void FillScore(GameScore& score, const ActivityExchangeRecord& record, const ScoreFacts& facts)
{
    const char* shortText = record.mResultText;
    // The length search stops at the field's size, so a result text that fills its field without
    // an end mark is not read past.
    CopyField(score.mCode, std::string_view(shortText, strnlen(shortText, sizeof record.mResultText)));
    score.mTitle = facts.titleCode;
    score.mGame = facts.game;
    score.mUser = facts.player;
    score.mLevel = -1;
    score.mScore = ScorePercent(record.mRightAnswers, record.mQuestions);
    score.mCorrect = record.mScore;
    score.mNew = 1;
    score.mPlayOn = record.mRangeMode;
    score.mFromSeg = record.mFirstSegment;
    score.mToSeg = record.mLastSegment;
    // With an empty range text, mListName keeps whatever the caller's score already held.
    if (!facts.rangeText.empty())
        CopyField(score.mListName, facts.rangeText);
    CopyField(score.mOtherLabel, facts.levelHeading);
    CopyField(score.mLeftOption, facts.levelName);
}

// Drops one entry per round until kKeptScores are left; a list at or below that number is not
// touched. Get picks the entry that RemoveCurrent then takes out, so the two calls belong together
// in this order.
void TrimToNewest(GameScoreList& scores)
{
    while (scores.GetCount() > kKeptScores) {
        scores.Get('L');
        scores.RemoveCurrent();
    }
}

}  // namespace game_result

BEGIN_MESSAGE_MAP(GameResultDlg, CDialog)
ON_COMMAND(GameResultDlg::kLink, OnLink)
END_MESSAGE_MAP()

namespace {

constexpr UINT kLinkCursor = 1143;
constexpr int kPlayerBoxHeight = 250;
constexpr size_t kLastPlayerRoom = 32;  // "LastPlayer" keeps at most 31 characters

LOGFONT LinkFont()
{
    LOGFONT font;
    font.lfHeight = 16;
    font.lfWeight = FW_NORMAL;
    SetLogFontFace(font, "Arial");
    return font;
}

// Compares without regard to case, so "anna" counts as known when the list holds "Anna". Without a
// frame nobody is known.
bool IsLearner(const std::string& name)
{
    FrameServices* frame = CKestrelView::Frame();
    if (!frame)
        return false;
    const std::vector<std::string> names = frame->GetLearnerNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& known) { return strcasecmp(known.c_str(), name.c_str()) == 0; });
}

// A format text of the template filled with one or two numbers.
std::string FormatNumbers(const std::string& format, int first, int second)
{
    char text[256] = {};
    std::snprintf(text, sizeof text, format.c_str(), first, second);
    return text;
}

}  // namespace

GameResultDlg::GameResultDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

GameResultDlg::~GameResultDlg() { ReleaseFonts(); }

// Called at the end of OnOK and again by the destructor, which also covers a dialog that closes
// without OnOK. Fonts that were never created have no handle and are skipped.
void GameResultDlg::ReleaseFonts()
{
    FontManager* fonts = GetFontManager();
    for (CFont* font : {&mHeadingFont, &mResultFont}) {
        if (!font->GetSafeHandle())
            continue;
        if (fonts)
            fonts->DeleteFont(font);
        else
            font->DeleteObject();
    }
}

// The members must be set before DoModal, since OnInitDialog reads them while DoModal is still
// running.
INT_PTR GameResultDlg::RunWithScore(bool fixedPlayer, const std::string& name, int percent, int right, int total)
{
    mFixedPlayer = fixedPlayer;
    mPlayerName = name;
    mPercent = percent;
    mRight = right;
    mTotal = total;
    return DoModal();
}

BOOL GameResultDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    MakeLinkLabel();
    SetFonts();
    FillTexts();
    FillPlayerBox();
    return TRUE;
}

// Puts a LinkLabel over the template's text control, which stays hidden and only supplies the
// position and the wording. The label gets kLink as its child id, the id that the message map ties
// to OnLink.
void GameResultDlg::MakeLinkLabel()
{
    CWnd* text = GetDlgItem(kLinkText);
    if (!text)
        return;
    text->ShowWindow(SW_HIDE);
    RECT place{};
    text->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&place);
    mLinkLabel = std::make_unique<LinkLabel>();
    const HCURSOR cursor = LoadCursor(GetResourceDll(), MAKEINTRESOURCE(kLinkCursor));
    // Created without WS_VISIBLE and shown only after its font and text are set.
    mLinkLabel->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, cursor), "CheckWnd", WS_CHILD, place, m_hWnd, kLink);
    mLinkLabel->SetFontAndText(kLink, LinkFont(), GetDlgItemTextString(kLinkText));
    mLinkLabel->ShowWindow(SW_SHOW);
}

// Without a font manager the controls keep the template's fonts. A control does not take over a
// font it is given, so both fonts are members and ReleaseFonts frees them.
void GameResultDlg::SetFonts()
{
    FontManager* fonts = GetFontManager();
    if (!fonts)
        return;
    fonts->CreateDisplayFont(28, FW_NORMAL, mHeadingFont);
    fonts->CreateDisplayFont(20, FW_BOLD, mResultFont);
    for (int id : {kHeading, kFixedPlayer})
        if (CWnd* control = GetDlgItem(id))
            control->SetFont(&mHeadingFont);
    for (int id : {kRightOfTotal, kPercent})
        if (CWnd* control = GetDlgItem(id))
            control->SetFont(&mResultFont);
}

void GameResultDlg::FillTexts()
{
    // The control's template text is itself the format and is overwritten by the result, so this
    // works once per created dialog. The formats may hold int placeholders only.
    SetDlgItemText(kRightOfTotal, FormatNumbers(GetDlgItemTextString(kRightOfTotal), mRight, mTotal).c_str());
    SetDlgItemText(kPercent, FormatNumbers(GetDlgItemTextString(kPercent), mPercent, 0).c_str());
}

// Shows either the fixed name or the box and hides the other, depending on mFixedPlayer.
void GameResultDlg::FillPlayerBox()
{
    auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kPlayerBox));
    if (box) {
        RECT place{};
        box->GetWindowRect(&place);
        ScreenToClient(&place);
        // A drop-down combo box counts its open list in the height it is given, so this makes room
        // for the names.
        place.bottom = place.top + kPlayerBoxHeight;
        box->MoveWindow(place);
    }
    if (mFixedPlayer) {
        SetDlgItemText(kFixedPlayer, mPlayerName.c_str());
        if (box)
            box->ShowWindow(SW_HIDE);
        return;
    }
    if (CWnd* fixed = GetDlgItem(kFixedPlayer))
        fixed->ShowWindow(SW_HIDE);
    if (!box)
        return;
    box->ShowWindow(SW_SHOW);
    if (FrameServices* frame = CKestrelView::Frame())
        for (const std::string& name : frame->GetLearnerNames())
            box->AddString(name.c_str());
    char last[kLastPlayerRoom] = {};
    ReadMainIniString("Learners", "LastPlayer", last, sizeof last);
    // Set as text rather than by selecting a line, so the last player need not be among the listed
    // names.
    box->SetWindowText(last);
}

// Both name checks come before anything is stored, so a refused name leaves the learners' list,
// the ini entry and mPlayerName unchanged. A missing box yields an empty name, which goes through
// the same checks.
bool GameResultDlg::ValidatePlayer()
{
    if (mFixedPlayer)
        return true;
    CWnd* box = GetDlgItem(kPlayerBox);
    const std::string name = box ? box->GetWindowTextString() : std::string();
    if (!game_result::IsNameAccepted(name)) {
        AfxMessageBox(kNameRefused);
        return false;
    }
    // The name joins the learners' list, so it keeps the learner-name rules: only blanks (which
    // would list as an empty name), the name of a shared file and the like are refused.
    if (!LearnerService::IsUsableName(name)) {
        char text[256] = {};
        AfxLoadString(kNoNameString, text, sizeof text);
        AfxMessageBox(text);
        return false;
    }
    if (!IsLearner(name)) {
        if (FrameServices* frame = CKestrelView::Frame())
            frame->AddLearnerName(name);
        if (auto* combo = dynamic_cast<CComboBox*>(box))
            combo->AddString(name.c_str());
    }
    // The spelling just typed is kept: if "Anna" is listed and "anna" is entered, no name is
    // added, but "anna" becomes the last player and mPlayerName.
    WriteMainIniString("Learners", "LastPlayer", name.c_str());
    mPlayerName = name;
    return true;
}

void GameResultDlg::OnOK()
{
    // Returning before CDialog::OnOK keeps the dialog open, so the player can correct the name.
    if (!ValidatePlayer())
        return;
    mDontShow = IsDlgButtonChecked(kDontShowBox) != 0;
    CDialog::OnOK();
    ReleaseFonts();
}

void GameResultDlg::OnLink()
{
    // Posted rather than sent, so this handler returns before the main window deals with the
    // request.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_SHOW_HELP_TOPIC, 0, kHelpTopic);
}
