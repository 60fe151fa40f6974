/*
 * Shows the options of one activity and reads back what the learner chose. Create makes the bare
 * window, CreateControls fills it, and SetActivity then supplies the range flags and the level
 * block, from which Layout decides what is visible and where Paint writes the texts. Clicks arrive
 * in OnCommand, which changes button states and mRangeMode; the getters read the choice from these
 * and from the fields. Start and high scores are handed on to the parent window.
 */
#include "activities/screens/GameOptionsPanel.h"

#include "screens/ActivityExchangeRecord.h"
#include "activities/CFromToBox.h"
#include "activities/screens/GameView.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/WORDLIST.h"
#include "platform/ObjectIds.h"
#include "platform/controls/ComboBox.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "shell/ResourceText.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kFailureText = "Listen and Speak cannot continue";
constexpr const char* kWindowName = "ConversationIntro";

constexpr UINT kEntireTitleLine = 35225;
constexpr UINT kUpToCurrentLine = 35226;
constexpr UINT kFromLabel = 35100;
constexpr UINT kToLabel = 35101;
constexpr UINT kCheckwordsLine = 35263;
constexpr UINT kPartOfSpeechLabel = 35283;
constexpr UINT kRangeHeading = 35160;
constexpr UINT kStartCaption = 35223;
constexpr UINT kHighScoresCaption = 37874;
constexpr UINT kWebNote = 35412;

// The index into this table is the range mode itself and also the index into kRangeFlagOf,
// mRangeButtons and mRangeTextAt, so their orders must change together. Entries 1 and 2 share flag
// 2 and are therefore allowed or refused together.
constexpr const char* kRangeNames[GameOptionsPanel::kRangeButtons] = {"EntireTitleBtn", "UpToCurrentBtn", "FromToBtn",
                                                                      "CheckwordsBtn", "PartsOfSpeechBtn"};
// The range flag that allows each range button.
constexpr int kRangeFlagOf[GameOptionsPanel::kRangeButtons] = {1, 2, 2, 4, 8};

constexpr int kLeftMargin = 20;
constexpr int kRightMargin = 10;
constexpr int kButtonRow = 38;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 24;
constexpr int kFieldWidth = 40;
constexpr int kFieldHeight = 24;
constexpr int kTextIndent = 8;

std::string Folder(const char* name) { return std::string("KestrelBitmaps\\") + name; }

// A formatted resource text: the first "%s" or "%d" takes the argument.
std::string FormatText(UINT id, const std::string& argument)
{
    // "%s" is looked for before "%d", wherever they stand, and one mark is replaced: "All %d
    // segments" with "12" becomes "All 12 segments". A text without a mark comes back unchanged.
    std::string text = ResourceText(id);
    for (const char* mark : {"%s", "%d"}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos)
            return text.replace(at, 2, argument);
    }
    return text;
}

void SetButtonState(CPictBtn* button, int state)
{
    // The helpers skip a control that is missing or has no window, so the panel can be given an
    // activity or laid out before its controls exist.
    if (button && button->GetSafeHwnd())
        button->SetState(state);
}

void ShowControl(CWnd* control, bool show)
{
    if (control && control->GetSafeHwnd())
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd* control, bool enable)
{
    if (control && control->GetSafeHwnd())
        control->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(GameOptionsPanel, CQVWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// ---- Part-of-speech lines ----

std::string GameOptionsPanel::FormatPartOfSpeechLine(const std::string& name, int count, int stringId)
{
    // "Noun" with 42 words gives "Noun (42)", blanks up to kIdColumn, then the digits of the
    // string id. ParsePartOfSpeechLine depends on this shape.
    const std::string shortName = name.substr(0, kMaxCategoryName);
    std::string text = shortName + " (" + std::to_string(count) + ")";
    // A blank always stands before the id, so reading the line back finds it.
    text.resize(std::min(text.size(), kIdColumn - 1));
    // Written into a 100-character line of blanks, the id's text ends the line.
    std::string line(kIdColumn, ' ');
    // Replaces exactly as many blanks as the text is long, so the line keeps its length and the id
    // starts at kIdColumn.
    line.replace(0, text.size(), text);
    // The id is cut so that the whole line stays shorter than kLineWidth.
    line += std::to_string(stringId).substr(0, kLineWidth - kIdColumn - 1);
    return line;
}

int GameOptionsPanel::ParsePartOfSpeechLine(const std::string& line, std::string& name)
{
    // The last blank splits the line: "Noun (42)", padding and "1234" give the number 1234 and the
    // name "Noun (42)", with the count still in it. A line without a blank is all name, and the
    // number is 1.
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos) {
        name = line;
        return 1;
    }
    // atoi gives 0 when no digits follow the blank.
    const int number = std::atoi(line.c_str() + blank + 1);
    name = line.substr(0, blank);
    const size_t end = name.find_last_not_of(' ');
    // A name of nothing but blanks becomes empty.
    name.resize(end == std::string::npos ? 0 : end + 1);
    return number;
}

std::vector<std::string> GameOptionsPanel::PartOfSpeechLines(const CategoryCountMap& counts,
                                                             const std::function<std::string(int)>& categoryName)
{
    std::vector<std::string> lines;
    for (const auto& [code, count] : counts) {
        // Categories with too few words are left out, so the list can end up empty even for a
        // title that has words.
        if (count < kMinimumCategoryWords)
            continue;
        // The line carries this string id and not the category code; whoever parses it must
        // subtract kFirstCategoryString to get the code back.
        const int id = kFirstCategoryString + code;
        lines.push_back(FormatPartOfSpeechLine(categoryName ? categoryName(id) : std::string(), count, id));
    }
    return lines;
}

// ---- Construction ----

GameOptionsPanel::GameOptionsPanel(ActivityExchangeRecord* record, QVDoc* document, const std::array<CFont*, 3>& fonts)
    : mRecord(record), mDocument(document), mFonts(fonts)
{
    LOGFONT font;
    // A negative height asks for the height of the characters themselves, without the leading a
    // positive one includes.
    font.lfHeight = -16;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    std::strcpy(font.lfFaceName, "Arial");
    mOwnFont.CreateFontIndirect(&font);
}

GameOptionsPanel::~GameOptionsPanel()
{
    // The controls go before the panel's window.
    for (auto& button : mRangeButtons)
        button.reset();
    for (auto& button : mLevelButtons)
        button.reset();
    mStandardOptions.reset();
    mFromBox.reset();
    mToBox.reset();
    mPartOfSpeechBox.reset();
    mStartButton.reset();
    mHighScoresButton.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL GameOptionsPanel::Create(const RECT& rect, CWnd* parent, UINT id)
{
    // WS_CLIPCHILDREN matters because Paint fills the whole client area and would otherwise draw
    // over the controls. The window starts hidden.
    return CWnd::Create(nullptr, kWindowName, WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

void GameOptionsPanel::CreateControls(int flag, CFont* font)
{
    try {
        // The buttons and fields start empty and hidden; Layout gives them their places and
        // decides which are shown.
        const RECT none{0, 0, 0, 0};
        const DWORD style = WS_CHILD;
        for (int i = 0; i < kRangeButtons; ++i) {
            // A button enters the array only once it is fully set up. If a later one throws, the
            // finished ones stay owned by the panel and the other slots stay null.
            auto button = std::make_unique<CPictBtn>();
            if (!button->Create(kRangeNames[i], style, none, this, this, kEntireTitleBtn + i))
                throw std::runtime_error("a range button could not be made");
            button->LoadBitmaps(Folder("ID_RADIO_RES.BMP").c_str(), Folder("ID_RADIO_SEL.BMP").c_str(),
                                Folder("ID_RADIO_GRY.BMP").c_str(), Folder("ID_RADIO_DIS.BMP").c_str(),
                                Folder("ID_RADIO_CHK.BMP").c_str(), "", 15, 15);
            // The command id carries the index: OnCommand subtracts kEntireTitleBtn to get i back.
            button->SetClickMessages(0, kEntireTitleBtn + i, 0);
            mRangeButtons[static_cast<size_t>(i)] = std::move(button);
        }
        for (int i = 0; i < kLevelButtons; ++i) {
            auto button = std::make_unique<CPictBtn>();
            // These ids must stay below kStandardOptionsCommand, since OnCommand takes everything
            // from kFirstLevelCommand up to it as a level.
            if (!button->Create("OtherOptionsBtn", style, none, this, this, kFirstLevelCommand + i))
                throw std::runtime_error("a level button could not be made");
            button->LoadBitmaps(Folder("ID_RADIO_RES.BMP").c_str(), Folder("ID_RADIO_SEL.BMP").c_str(),
                                Folder("ID_RADIO_GRY.BMP").c_str(), Folder("ID_RADIO_DIS.BMP").c_str(),
                                Folder("ID_RADIO_CHK.BMP").c_str(), "", 15, 15);
            button->SetClickMessages(0, kFirstLevelCommand + i, 0);
            mLevelButtons[static_cast<size_t>(i)] = std::move(button);
        }
        mStandardOptions = std::make_unique<CPictBtn>();
        if (!mStandardOptions->Create("mStandardOptionsBtn", style, none, this, this, kStandardOptionsCommand))
            throw std::runtime_error("the standard-options check could not be made");
        mStandardOptions->LoadBitmaps(Folder("ID_CHECK_RES.BMP").c_str(), Folder("ID_CHECK_SEL.BMP").c_str(), "",
                                      Folder("ID_CHECK_DIS.BMP").c_str(), Folder("ID_CHECK_CHK.BMP").c_str(), "", 15,
                                      15);
        mStandardOptions->SetButtonMode(2);
        mStandardOptions->SetClickMessages(0, kStandardOptionsCommand, 0);

        mFromBox = std::make_unique<CFromToBox>(this);
        mToBox = std::make_unique<CFromToBox>(this);
        if (!mFromBox->Create(style | WS_BORDER | ES_AUTOHSCROLL, none, this, kFromBox) ||
            !mToBox->Create(style | WS_BORDER | ES_AUTOHSCROLL, none, this, kToBox))
            throw std::runtime_error("a range field could not be made");
        // Nine digits reach at most 999999999, which still fits an int; GetFromTo cuts at the same
        // length.
        mFromBox->SetLimitText(9);
        mToBox->SetLimitText(9);
        mPartOfSpeechBox = std::make_unique<CComboBox>();
        // The height of a drop-down box includes its opened list, hence 200.
        if (!mPartOfSpeechBox->Create(style | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{0, 0, 200, 200}, this,
                                      kPartOfSpeechBox))
            throw std::runtime_error("the part-of-speech box could not be made");
        // Without a font the fields keep their default one, while the panel buttons fall back on
        // mOwnFont.
        if (font) {
            mFromBox->SetFont(font);
            mToBox->SetFont(font);
            mPartOfSpeechBox->SetFont(font);
        }

        auto makeButton = [&](const char* name, UINT command, UINT caption) {
            auto button = std::make_unique<GameButton>();
            if (!button->Create(name, style, RECT{0, 0, kButtonWidth, kButtonHeight}, this, this, command))
                throw std::runtime_error("a panel button could not be made");
            button->SetCaptionId(caption, font ? font : &mOwnFont);
            button->SetClickMessages(0, command, 0);
            button->SetGradientSteps(5);
            button->SetOutlineColor(kButtonOutline);
            button->SetTextColor(RGB(0, 0, 0));
            return button;
        };
        mStartButton = makeButton("mStartBtn", kStartCommand, kStartCaption);
        mHighScoresButton = makeButton("mHighScoresBtn", kHighScoresCommand, kHighScoresCaption);
        (void)flag;
    } catch (const std::exception&) {
        ::MessageBox(GetSafeHwnd(), kFailureText, "", MB_OK);
        // The learner has seen the message, but the caller must learn of the failure too.
        // mControlsMade stays unset.
        throw;
    }
    mControlsMade = true;
    SelectRange(0);
}

// ---- The activity shown ----

void GameOptionsPanel::SetActivity(const std::string& name, const std::string& description, int rangeFlags,
                                   const ActivityLevelBlock* levels, bool hasScores)
{
    mHasScores = hasScores;
    mName = name;
    mDescription = description;
    mRangeFlags = rangeFlags;
    // Without a level block the panel shows just the heading and the description: Layout and Paint
    // both need mLevels for the columns and the start button.
    if (!levels) {
        mLevels = nullptr;
        Layout();
        Invalidate();
        return;
    }
    // Copied, so the caller's block need not outlive this call; mLevels is either null or points
    // at this copy.
    mLevelCopy = *levels;
    mLevels = &mLevelCopy;
    // The count comes from outside, so it is held within the number of buttons there are.
    const int levelCount = std::clamp(static_cast<int>(mLevels->mLevelCount), 0, kLevelButtons);
    for (int i = 0; i < kLevelButtons; ++i) {
        CPictBtn* button = mLevelButtons[static_cast<size_t>(i)].get();
        // State 8 marks the chosen button, and GetLevel looks for exactly this value.
        SetButtonState(button, i == mLevels->mDefaultLevel ? 8 : 0);
        ShowControl(button, i < levelCount);
    }
    if (mRangeFlags & activity_module::kRangePartOfSpeech) {
        // The box is filled first, because only its count tells whether a category has enough
        // words. If none has, the flag is dropped and the range is not offered.
        FillPartOfSpeechBox();
        if (!mPartOfSpeechBox || mPartOfSpeechBox->GetCount() == 0)
            mRangeFlags &= ~activity_module::kRangePartOfSpeech;
    }
    if ((mRangeFlags & activity_module::kRangeCheckWords) && CheckWordListEmpty())
        mRangeFlags &= ~activity_module::kRangeCheckWords;
    // Called after the flags have been trimmed, since it hides the high-scores button when no
    // range is left. Layout below reads the same flags.
    SetHasScores(hasScores);
    Layout();
    // The fields start at the whole title: 1 to 57 for a title of 57 segments.
    if (mFromBox && mFromBox->GetSafeHwnd())
        mFromBox->SetWindowText("1");
    if (mToBox && mToBox->GetSafeHwnd())
        mToBox->SetWindowText(std::to_string(GetSegmentCount()).c_str());
    SelectRange(0);
    Invalidate();
}

void GameOptionsPanel::FillPartOfSpeechBox()
{
    if (!mPartOfSpeechBox || !mPartOfSpeechBox->GetSafeHwnd())
        return;
    // Emptied before the document is checked, so without a document no lines of an earlier title
    // remain and SetActivity drops the range.
    mPartOfSpeechBox->ResetContent();
    if (!mDocument)
        return;
    CategoryCountMap counts;
    mDocument->CountWordCategories(counts);
    const auto categoryName = [](int id) {
        char text[GameOptionsPanel::kMaxCategoryName + 1] = {};
        // A longer name is cut to the buffer. A missing string leaves it empty, and the line then
        // begins with the count.
        LoadString(GetExtraStringsDll(), static_cast<UINT>(id), text, sizeof text);
        return std::string(text);
    };
    for (const std::string& line : PartOfSpeechLines(counts, categoryName))
        mPartOfSpeechBox->AddString(line.c_str());
    // A drop-down list selects nothing by itself, and GetPartOfSpeechList would report no choice.
    if (mPartOfSpeechBox->GetCount() > 0)
        mPartOfSpeechBox->SetCurSel(0);
}

bool GameOptionsPanel::CheckWordListEmpty() const
{
    // A missing record or list counts as empty, so the check-word range is withdrawn in these
    // cases too.
    if (!mRecord)
        return true;
    const WORDLIST* list = platform::ObjectFromId<WORDLIST>(mRecord->mCheckWordList);
    return !list || list->GetCount() == 0;
}

std::string GameOptionsPanel::CheckWordListName() const
{
    const std::string* name = mRecord ? platform::ObjectFromId<std::string>(mRecord->mCheckWordListName) : nullptr;
    return name ? *name : std::string();
}

// Segments are numbered from 0, so a last segment of 56 means 57 segments; 0 without a document.
int GameOptionsPanel::GetSegmentCount() const { return mDocument ? mDocument->GetLastSegment() + 1 : 0; }

int GameOptionsPanel::CurrentSegment() const
{
    // Without a title or a current item the first segment is taken, which PaintRangeLines shows as
    // 1.
    if (!mDocument || mDocument->GetCurrentItem().mItem < 0)
        return 0;
    return mDocument->GetSegmentOfWord(mDocument->GetCurrentItem().mItem);
}

// ---- Reading the choice ----

void GameOptionsPanel::GetFromTo(int& from, int& to) const
{
    const auto read = [](const CFromToBox* box) {
        // A missing field reads as 0, which CheckFromTo refuses as a start.
        if (!box || !box->GetSafeHwnd())
            return 0;
        return CFromToBox::ReadNumber(box->GetWindowTextString().substr(0, 9));
    };
    from = read(mFromBox.get());
    to = read(mToBox.get());
}

bool GameOptionsPanel::CheckFromTo(int from, int to) const
{
    // Valid means 1 <= from <= to <= segment count. Each broken rule beeps by itself: 0 to 60 in a
    // title of 50 segments beeps twice. The fields are not corrected.
    bool valid = true;
    if (from < 1) {
        MessageBeep(MB_OK);
        valid = false;
    }
    if (to > GetSegmentCount()) {
        MessageBeep(MB_OK);
        valid = false;
    }
    if (to < from) {
        MessageBeep(MB_OK);
        valid = false;
    }
    return valid;
}

int GameOptionsPanel::GetLevel() const
{
    const int standard = mLevels ? mLevels->mDefaultLevel : 0;
    // A set standard-options check wins over the buttons, whatever they show.
    if (mStandardOptions && mStandardOptions->GetSafeHwnd() && mStandardOptions->GetCheckValue() != 0)
        return standard;
    // The first button in state 8 gives the level; if none is in that state the level is 0.
    for (int i = 0; i < kReadLevels; ++i) {
        const CPictBtn* button = mLevelButtons[static_cast<size_t>(i)].get();
        if (button && button->GetSafeHwnd() && button->GetState() == 8)
            return i;
    }
    return 0;
}

bool GameOptionsPanel::UsesStandardOptions() const
{
    // Judged by the choice itself: a learner who picks the whole title and the default level by
    // hand counts as using the standard options as well.
    return mRangeMode == 0 && GetLevel() == (mLevels ? mLevels->mDefaultLevel : 0);
}

int GameOptionsPanel::GetPartOfSpeechList(std::string& name) const
{
    name.clear();
    // No box or no selection gives 0 and an empty name.
    if (!mPartOfSpeechBox || !mPartOfSpeechBox->GetSafeHwnd() || mPartOfSpeechBox->GetCurSel() < 0)
        return 0;
    std::string line;
    mPartOfSpeechBox->GetLBText(mPartOfSpeechBox->GetCurSel(), line);
    return ParsePartOfSpeechLine(line, name);
}

void GameOptionsPanel::SetHasScores(bool hasScores)
{
    mHasScores = hasScores;
    if (!mHighScoresButton || !mHighScoresButton->GetSafeHwnd())
        return;
    mHighScoresButton->SetState(hasScores ? 0 : 4);
    ShowControl(mHighScoresButton.get(), hasScores && mRangeFlags != 0);
}

void GameOptionsPanel::SetCustomOptions(int custom)
{
    mCustomOptions = custom;
    // The parent is told by SendMessage, so it has already reacted when the controls change below.
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_CUSTOM_OPTIONS, static_cast<WPARAM>(custom), 0);
    // The from and to fields can be typed in only while the learner chooses freely.
    EnableControl(mFromBox.get(), custom != 0);
    EnableControl(mToBox.get(), custom != 0);
    const int standard = mLevels ? mLevels->mDefaultLevel : 0;
    const int levelCount = mLevels ? std::clamp(static_cast<int>(mLevels->mLevelCount), 0, kLevelButtons) : 0;
    if (custom) {
        for (auto& button : mRangeButtons)
            SetButtonState(button.get(), 0);
        for (int i = 0; i < kLevelButtons; ++i) {
            SetButtonState(mLevelButtons[static_cast<size_t>(i)].get(), i == standard ? 8 : 0);
            ShowControl(mLevelButtons[static_cast<size_t>(i)].get(), i < levelCount);
        }
        SelectRange(0);
    } else {
        if (mPartOfSpeechBox && mPartOfSpeechBox->GetSafeHwnd())
            mPartOfSpeechBox->ResetContent();
        for (auto& button : mRangeButtons)
            SetButtonState(button.get(), 4);
        // With the range buttons in state 4, the mode goes back to the entire title, so an earlier
        // range does not linger behind them.
        mRangeMode = 0;
        for (int i = 0; i < kLevelButtons; ++i) {
            // State 2 is not one that GetLevel reads as chosen; while the check is set, GetLevel
            // returns the default level before it looks at the buttons.
            SetButtonState(mLevelButtons[static_cast<size_t>(i)].get(), i == standard ? 2 : 0);
            ShowControl(mLevelButtons[static_cast<size_t>(i)].get(), false);
        }
    }
    Invalidate();
}

// ---- Commands ----

BOOL GameOptionsPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the id; a notification code in the high word is not looked at.
    const UINT id = LOWORD(wParam);
    if (id >= kEntireTitleBtn && id < kEntireTitleBtn + kRangeButtons) {
        OnRangeButton(static_cast<int>(id - kEntireTitleBtn));
        return TRUE;
    }
    if (id == kFromToFieldLeft) {
        OnFieldLeft();
        return TRUE;
    }
    if (id >= kFirstLevelCommand && id < kStandardOptionsCommand) {
        OnLevelButton(static_cast<int>(id - kFirstLevelCommand));
        return TRUE;
    }
    if (id == kStandardOptionsCommand) {
        OnStandardOptions();
        return TRUE;
    }
    if (id == kStartCommand) {
        OnStart();
        return TRUE;
    }
    if (id == kHighScoresCommand) {
        OnHighScores();
        return TRUE;
    }
    return CQVWnd::OnCommand(wParam, lParam);
}

void GameOptionsPanel::OnRangeButton(int index)
{
    // Clicks on a range count only in custom mode; otherwise mRangeMode keeps the value
    // SetCustomOptions gave it.
    if (mCustomOptions != 1)
        return;
    SelectRange(index);
}

void GameOptionsPanel::SelectRange(int index)
{
    // Writes all the buttons, so that exactly one of them is in state 8, like a radio group.
    for (int i = 0; i < kRangeButtons; ++i)
        SetButtonState(mRangeButtons[static_cast<size_t>(i)].get(), i == index ? 8 : 0);
    mRangeMode = index;
}

void GameOptionsPanel::OnLevelButton(int index)
{
    if (mCustomOptions != 1)
        return;
    const bool standard = mStandardOptions && mStandardOptions->GetCheckValue() != 0;
    // While the check is set, a click puts the mark back on the default level: with default 1, a
    // click on button 3 leaves button 1 in state 8.
    const int checked = standard && mLevels ? static_cast<int>(mLevels->mDefaultLevel) : index;
    for (int i = 0; i < kReadLevels; ++i)
        SetButtonState(mLevelButtons[static_cast<size_t>(i)].get(), i == checked ? 8 : 0);
}

void GameOptionsPanel::OnStandardOptions()
{
    const bool checked = mStandardOptions && mStandardOptions->GetCheckValue() != 0;
    // The sense is reversed: a set check means no custom options.
    SetCustomOptions(checked ? 0 : 1);
}

void GameOptionsPanel::OnFieldLeft()
{
    int from = 0;
    int to = 0;
    GetFromTo(from, to);
    // The result is not used here; the learner hears the beep, and the field keeps what was typed.
    CheckFromTo(from, to);
}

void GameOptionsPanel::OnStart()
{
    // Posted, so the button's own click handling has returned before the owner acts. The id is the
    // owner's start command, not the panel's constant of the same name.
    if (CWnd* owner = GetParent())
        owner->PostMessage(WM_COMMAND, GameView::kStartCommand, 0);
}

void GameOptionsPanel::OnHighScores()
{
    // Sent with the panel's own id, so this returns once the owner has dealt with it.
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_COMMAND, kHighScoresCommand, 0);
}

void GameOptionsPanel::OnLButtonUp(UINT flags, CPoint point)
{
    // A release below the check's top edge clicks the check (its caption is painted text).
    if (mStandardOptions && mStandardOptions->GetSafeHwnd() && mStandardOptions->IsWindowVisible()) {
        RECT check;
        mStandardOptions->GetWindowRect(&check);
        // The rectangle comes in screen coordinates and must be converted before it can be
        // compared with the point.
        ScreenToClient(&check);
        // Only the height counts: with the check's top at 300, a release at 304 clicks it at any
        // x, and one at 303 does not.
        if (point.y > check.top + 3) {
            mStandardOptions->Click();
            return;
        }
    }
    CQVWnd::OnLButtonUp(flags, point);
}

// ---- Layout and painting ----

void GameOptionsPanel::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Layout();
}

void GameOptionsPanel::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    if (show)
        Layout();
}

// Places the controls and also records the positions at which Paint writes the texts. It must
// therefore run after a change to the flags, the levels or the size, or texts and buttons drift
// apart.
void GameOptionsPanel::Layout()
{
    if (!GetSafeHwnd())
        return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int left = client.left + kLeftMargin;
    const int right = client.right - kRightMargin;
    // Centres the 24-pixel buttons in the 38-pixel row: in a client area 400 high they start at
    // 369.
    const int buttonTop = client.bottom - kButtonRow + (kButtonRow - kButtonHeight) / 2;

    mHeadingRect = RECT{left, client.top + 30, right, client.top + 30 + 30};
    // The columns begin 30 pixels plus 35 percent of the height down: at height 400 this is 170,
    // and the description fills 68 to 166 above them.
    const int columnsTop = client.top + 30 + height * 7 / 20;
    mDescriptionRect = RECT{left, mHeadingRect.bottom + 8, right, columnsTop - 4};

    const bool ranges = mRangeFlags != 0 && mLevels != nullptr;
    if (mStartButton && mStartButton->GetSafeHwnd()) {
        mStartButton->MoveWindow(right - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
        ShowControl(mStartButton.get(), ranges);
    }
    if (mHighScoresButton && mHighScoresButton->GetSafeHwnd()) {
        mHighScoresButton->MoveWindow(left + 20, buttonTop, kButtonWidth, kButtonHeight);
        ShowControl(mHighScoresButton.get(), ranges && mHasScores);
    }

    const int levelCount = mLevels ? std::clamp(static_cast<int>(mLevels->mLevelCount), 0, kLevelButtons) : 0;
    // The minimum of 12 keeps the rows apart even if a picture reports no height. A 15-pixel
    // picture gives rows 20 pixels apart.
    const int pictureHeight = mRangeButtons[0] ? std::max(mRangeButtons[0]->GetBitmapHeight(), 12) : 16;
    const int pictureWidth = mRangeButtons[0] ? std::max(mRangeButtons[0]->GetBitmapWidth(), 12) : 16;
    const int step = pictureHeight + 5;
    // With levels, the ranges start two fifths across: 208 in a client area 500 wide. Without
    // levels they move to the left margin.
    const int rangeLeft = levelCount > 0 ? left + (width - kLeftMargin - kRightMargin) * 2 / 5 : left;

    // The level column.
    mLevelHeadingAt = POINT{left, columnsTop};
    for (int i = 0; i < kLevelButtons; ++i) {
        CPictBtn* button = mLevelButtons[static_cast<size_t>(i)].get();
        // Row 0 is the heading's, so the first level stands one step below it.
        const int y = columnsTop + (i + 1) * step;
        mLevelTextAt[static_cast<size_t>(i)] = POINT{left + pictureWidth + kTextIndent, y};
        if (!button || !button->GetSafeHwnd())
            continue;
        button->MoveWindow(left, y, pictureWidth, pictureHeight);
        ShowControl(button, ranges && i < levelCount && mCustomOptions == 1);
    }

    // The range column: one row per allowed range, the from-to fields after their labels.
    mRangeHeadingAt = POINT{rangeLeft, columnsTop};
    // Counts only the allowed ranges, so no gaps are left: with flags 1 and 4 the entire title is
    // in row 1 and the check words are in row 2.
    int row = 1;
    for (int i = 0; i < kRangeButtons; ++i) {
        CPictBtn* button = mRangeButtons[static_cast<size_t>(i)].get();
        const bool allowed = ranges && (mRangeFlags & kRangeFlagOf[i]) != 0;
        const int y = columnsTop + row * step;
        // A y of -1 marks a range that is not offered; PaintRangeLines skips such lines.
        mRangeTextAt[static_cast<size_t>(i)] = POINT{rangeLeft + pictureWidth + kTextIndent, allowed ? y : -1};
        if (button && button->GetSafeHwnd()) {
            button->MoveWindow(rangeLeft, y, pictureWidth, pictureHeight);
            ShowControl(button, allowed);
        }
        if (!allowed)
            continue;
        ++row;
        if (i == 2) {
            const int textX = rangeLeft + pictureWidth + kTextIndent;
            mFromLabelAt = POINT{textX, y};
            // Measured from textX, the from field lies at 50, this label at 100 and the to field
            // at 130. PaintRangeLines uses both label points.
            mToLabelAt = POINT{textX + 50 + kFieldWidth + 10, y};
            if (mFromBox && mFromBox->GetSafeHwnd())
                mFromBox->MoveWindow(textX + 50, y - 4, kFieldWidth, kFieldHeight);
            if (mToBox && mToBox->GetSafeHwnd())
                mToBox->MoveWindow(mToLabelAt.x + 30, y - 4, kFieldWidth, kFieldHeight);
        }
        if (i == 4 && mPartOfSpeechBox && mPartOfSpeechBox->GetSafeHwnd()) {
            // The box stands on the row below its label, so it takes a second row.
            mPartOfSpeechBox->MoveWindow(rangeLeft + pictureWidth + kTextIndent, y + step, 200, 200);
            ++row;
        }
    }
    // The literals 2 and 8 are the entries of kRangeFlagOf for the from-to and the part-of-speech
    // range.
    const bool fromTo = ranges && (mRangeFlags & 2) != 0;
    ShowControl(mFromBox.get(), fromTo);
    ShowControl(mToBox.get(), fromTo);
    ShowControl(mPartOfSpeechBox.get(), ranges && (mRangeFlags & 8) != 0);

    if (mStandardOptions && mStandardOptions->GetSafeHwnd()) {
        mStandardOptions->MoveWindow(left, client.bottom - kButtonRow - step, pictureWidth, pictureHeight);
        // The check is offered only with a web value, the same condition under which Paint writes
        // the note beside it.
        ShowControl(mStandardOptions.get(), ranges && mWebValue != 0);
    }
}

void GameOptionsPanel::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc);
}

void GameOptionsPanel::Paint(CDC& dc)
{
    RECT client;
    GetClientRect(&client);
    CBrush background(kPanelColor);
    dc.FillRect(&client, &background);
    dc.SetBkMode(TRANSPARENT);
    // The first of the caller's fonts is used for the heading; the description and the columns
    // below are written in mOwnFont.
    CFont* font = mFonts[0] ? mFonts[0] : &mOwnFont;
    CFont* old = dc.SelectObject(font);

    DrawGradientBox(&dc, mHeadingRect, 0xFFFFFF, 0xCCCCCC, true);
    RECT headingText = mHeadingRect;
    headingText.left += kTextIndent;
    dc.SetTextColor(0);
    dc.DrawText(mName, &headingText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    RECT description = mDescriptionRect;
    dc.SelectObject(&mOwnFont);
    dc.DrawText(mDescription, &description, DT_LEFT | DT_WORDBREAK);

    if (mRangeFlags != 0 && mLevels) {
        // Grey text shows that the choices are fixed while the standard options are in force.
        dc.SetTextColor(mCustomOptions ? 0 : 0x808080);
        PaintLevelNames(dc);
        PaintRangeLines(dc);
    }
    if (mWebValue != 0)
        dc.TextOut(35, client.bottom - kButtonRow - 20, ResourceText(kWebNote));
    // The first font goes back so that the panel's font is no longer selected when the device
    // context ends.
    dc.SelectObject(old);
}

void GameOptionsPanel::PaintLevelNames(CDC& dc)
{
    // mLevels is not checked here: Paint calls this only when it is set.
    const int levelCount = std::clamp(static_cast<int>(mLevels->mLevelCount), 0, kLevelButtons);
    if (levelCount == 0)
        return;
    // An id of 0 means no heading, and likewise no name for a level below.
    if (mLevels->mHeadingId != 0)
        dc.TextOut(mLevelHeadingAt.x, mLevelHeadingAt.y, ResourceText(static_cast<UINT>(mLevels->mHeadingId)));
    for (int i = 0; i < levelCount; ++i) {
        const int id = mLevels->mLevelNameIds[i];
        const POINT at = mLevelTextAt[static_cast<size_t>(i)];
        if (id != 0)
            dc.TextOut(at.x, at.y, ResourceText(static_cast<UINT>(id)));
    }
}

void GameOptionsPanel::PaintRangeLines(CDC& dc)
{
    dc.TextOut(mRangeHeadingAt.x, mRangeHeadingAt.y, ResourceText(kRangeHeading));
    const auto line = [&](int index, const std::string& text) {
        const POINT at = mRangeTextAt[static_cast<size_t>(index)];
        if (at.y >= 0)
            dc.TextOut(at.x, at.y, text);
    };
    line(0, FormatText(kEntireTitleLine, std::to_string(GetSegmentCount())));
    // Segments are numbered from 0 inside but shown from 1.
    line(1, FormatText(kUpToCurrentLine, std::to_string(CurrentSegment() + 1)));
    // The from-to range has two labels beside its fields and no line of its own, so it is handled
    // apart from the others.
    if (mRangeTextAt[2].y >= 0) {
        dc.TextOut(mFromLabelAt.x, mFromLabelAt.y, ResourceText(kFromLabel));
        dc.TextOut(mToLabelAt.x, mToLabelAt.y, ResourceText(kToLabel));
    }
    line(3, FormatText(kCheckwordsLine, CheckWordListName()));
    line(4, ResourceText(kPartOfSpeechLabel));
}
