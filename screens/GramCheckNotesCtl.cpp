/*
 * Runs the button panel above the lesson tabs, and the smaller list panels that carry one list's
 * buttons. In GramCheckNotesCtl a tab handler selects its tab, sends the tab's command to the
 * owner and shows the buttons that belong to it, while mNotesMode records whether the notes tab is
 * active. Layout places the buttons from the panel's width and the title direction, so it runs
 * again after each move or resize. Most buttons send their commands straight to the owner; the
 * keyboard and grammar tool buttons send theirs to the panel itself. ListButtonPanel builds either
 * kind of list panel from one set of members, chosen by mKind.
 */
#include "screens/GramCheckNotesCtl.h"

#include "foundation/AppGlobals.h"
#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "screens/HelpWndToggle.h"
#include "screens/KestrelView.h"
#include "platform/resource/Resources.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/keyboard/InputServices.h"

namespace {

constexpr UINT kPanelId = 1001;
constexpr DWORD kPanelStyleBit = 0x8;
// The button row starts 28 below the margin; Layout uses this one top for every button it places.
constexpr int kRowTop = GramCheckNotesCtl::kMargin + 28;

constexpr int kTipExpand = 35261;
constexpr int kTipExpandNotes = 35268;
constexpr int kTipKeyboard = 35200;
constexpr int kTipCheckword = 35262;
constexpr int kTipPreviousCheckword = 35080;
constexpr int kTipNextCheckword = 35079;
constexpr int kTipPreviousNote = 35269;
constexpr int kTipNextNote = 35270;
constexpr int kTipNotesButtonCheckword = 35208;
constexpr int kTipNotesButtonNotes = 35042;
constexpr UINT kStringCheckwords = 35271;
constexpr UINT kStringNotes = 35272;
constexpr UINT kCaptionNotesButton = 35264;
constexpr UINT kCaptionCheckwordPanel = 35355;
constexpr UINT kCheckwordButtonId = 1224;
constexpr int kTabTips[3] = {35790, 35791, 35792};
constexpr int kTabCommands[3] = {static_cast<int>(lessonids::kGrammarTab), static_cast<int>(lessonids::kCheckwordsTab),
                                 static_cast<int>(lessonids::kNotesTab)};
// The tab pictures hold no names, so each tab is as wide as its caption needs at a legible size.
constexpr float kTabFractions[3] = {0.32F, 0.4F, 0.28F};
constexpr UINT kNotesButtonId = 1192;

struct Pictures {
    const char* names[6];
};

constexpr Pictures kExpandPictures{{"ID_BTN_EXPAND_RES.BMP", "ID_BTN_EXPAND_SEL.BMP", "", "", "", ""}};
constexpr Pictures kWordToolPictures{{"ID_WORDTOOL_RES.BMP", "ID_WORDTOOL_SEL.BMP", "", "", "", ""}};
constexpr Pictures kKeyboardPictures{{"ID_BTN_ChkNotesKbd_RES.BMP", "ID_BTN_ChkNotesKbd_SEL.BMP", "", "", "", ""}};
constexpr Pictures kCheckwordPictures{{"ID_CHECKWORD_RES.BMP", "ID_CHECKWORD_SEL.BMP", "ID_CHECKWORD_GRY.BMP",
                                       "ID_CHECKWORD_DIS.BMP", "ID_CHECKWORD_CHK.BMP", "ID_CHECKWORD_FOC.BMP"}};
constexpr Pictures kPreviousPictures{{"ID_BTN_PREV_RES.BMP", "ID_BTN_PREV_SEL.BMP", "", "ID_BTN_PREV_DIS.BMP", "", ""}};
constexpr Pictures kNextPictures{{"ID_BTN_NEXT_RES.BMP", "ID_BTN_NEXT_SEL.BMP", "", "ID_BTN_NEXT_DIS.BMP", "", ""}};
constexpr Pictures kNotesPictures{{"ID_BTN_NOTES_RES.BMP", "ID_BTN_NOTES_SEL.BMP", "", "", "", ""}};

// An empty name stays empty, so an unused picture slot does not turn into the path of the bare
// folder.
std::string InFolder(const char* name) { return *name ? std::string("KestrelBitmaps\\") + name : std::string(); }

// What differs from one button to the next. `notify` is the window handed to the button for its
// messages: the owner, or the panel when the panel handles the command in its own message map.
struct ButtonSetup {
    const char* name;
    const Pictures* pictures;
    int tip;
    UINT command;
    CWnd* notify;
    UINT id = 0;
    int mode = 0;
};

// Creates the button window, then gives it pictures, mode, tip and click command. When the window
// cannot be made it returns false before any of these are set, and later code tests GetSafeHwnd
// before showing such a button.
bool MakeButton(CPictBtn& button, const ButtonSetup& setup, CWnd* parent, int pictureIndex, const RECT& rect = {})
{
    if (!button.Create(setup.name, 0, rect, parent, setup.notify, setup.id))
        return false;
    // The strings are held in a local array so that the pointers passed to LoadBitmaps stay valid
    // for the whole call.
    const std::string n[6] = {InFolder(setup.pictures->names[0]), InFolder(setup.pictures->names[1]),
                              InFolder(setup.pictures->names[2]), InFolder(setup.pictures->names[3]),
                              InFolder(setup.pictures->names[4]), InFolder(setup.pictures->names[5])};
    button.LoadBitmaps(n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str(), n[4].c_str(), n[5].c_str(), 15,
                       pictureIndex);
    button.SetButtonMode(setup.mode);
    button.SetTipIds(setup.tip, setup.tip, false);
    button.SetClickMessages(0, setup.command, 0);
    return true;
}

void SetTipAndClick(CPictBtn& button, int tip, UINT command)
{
    button.SetTipIds(tip, tip, false);
    button.SetClickMessages(0, command, 0);
}

// The size comes from the loaded picture, so the pictures must be loaded before a button is
// placed. `heightLess` cuts rows off the bottom: a picture 24 high placed at y 40 with 1 ends at
// 63 instead of 64.
void Place(CPictBtn& button, int x, int y, int heightLess = 0)
{
    button.SetButtonRect(RECT{x, y, x + button.GetBitmapWidth(), y + button.GetBitmapHeight() - heightLess});
}

// Part i of the rectangle's n equal parts along x (the frame's rectangle slices).
RECT SliceX(const RECT& source, int count, int index)
{
    RECT part = source;
    FrameServices::GetRectSlice(source, part, 0, count, index);
    return part;
}

// Gives an empty string when the resource is missing. The buffer leaves room for 255 characters
// and the terminator.
std::string ResourceString(UINT id)
{
    char buffer[256] = {};
    const int length = AfxLoadString(id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}  // namespace

// ---- GramCheckNotesCtl ----

BEGIN_MESSAGE_MAP(GramCheckNotesCtl, CQVWnd)
ON_WM_PAINT()
ON_COMMAND(lessonids::kGrammarTab, OnGrammarTabCommand)
ON_COMMAND(lessonids::kCheckwordsTab, OnCheckwordsTabCommand)
ON_COMMAND(lessonids::kNotesTab, OnNotesTabCommand)
ON_COMMAND(lessonids::kExpandButton, OnExpandCommand)
ON_COMMAND(lessonids::kWordToolButton, OnGrammarToolCommand)
ON_COMMAND(lessonids::kKeyboardButton, OnKeyboardCommand)
ON_MESSAGE(WM_SHOW_TIP, OnShowTip)
END_MESSAGE_MAP()

GramCheckNotesCtl::GramCheckNotesCtl(CWnd* owner) : mOwner(owner)
{
    mBackgroundIndex = GetSchemeBackgroundIndex();
    const RECT placement{0, 0, mWidth, mHeight};
    CreateEx(0, AfxRegisterWndClass(0), "GramCheckNotesCtl", WS_CHILD | WS_VISIBLE | kPanelStyleBit, placement,
             owner ? owner->m_hWnd : HWND(), kPanelId);
    *GetRect() = placement;
    // The buttons come before the tabs and before the loop below, which sets the starting look:
    // just the grammar tool is shown, as no tab handler has run yet.
    CreateButtons();
    // Both captions must be loaded before CreateTabs, which hands them to the strip.
    mCheckwordsText = ResourceString(kStringCheckwords);
    mNotesText = ResourceString(kStringNotes);
    CreateTabs();
    for (CPictBtn* button :
         {&mExpand, &mCheckword, &mPreviousCheckword, &mNextCheckword, &mPreviousNote, &mNextNote, &mKeyboard})
        ShowButton(*button, false);
    ShowButton(mGrammarTool, true);
}

GramCheckNotesCtl::~GramCheckNotesCtl()
{
    // The tab strip is a child window, so its object is freed while the parent still exists;
    // destroying the panel first would destroy the strip's window underneath it.
    mTabs.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

void GramCheckNotesCtl::CreateButtons()
{
    const int index = kPictureIndex;
    MakeButton(mExpand, {"ExpandBtn", &kExpandPictures, kTipExpand, lessonids::kExpandButton, mOwner}, this, index);
    mExpand.SetRightClickCommands(0, lessonids::kExpandRightClick);
    MakeButton(mGrammarTool,
               {"GrammarToolBtn", &kWordToolPictures, lessonids::kTipWordTool, lessonids::kWordToolButton, this}, this,
               index);
    // Clicks on this button come to the panel, but its tip window is the main window.
    mGrammarTool.SetTipWindow(AfxGetMainWnd());
    // The keyboard button starts with the expand button's size, so mExpand must already have its
    // pictures. Layout later sizes it by its own picture.
    const RECT expandSize{0, 0, mExpand.GetBitmapWidth(), mExpand.GetBitmapHeight()};
    MakeButton(mKeyboard, {"KeyboardBtn", &kKeyboardPictures, kTipKeyboard, lessonids::kKeyboardButton, this}, this,
               index, expandSize);
    MakeButton(mCheckword,
               {"CheckwordBtn", &kCheckwordPictures, kTipCheckword, lessonids::kCheckwordButton, mOwner,
                kCheckwordButtonId, 2},
               this, index);
    MakeButton(
        mPreviousCheckword,
        {"PrevCheckwordBtn", &kPreviousPictures, kTipPreviousCheckword, lessonids::kPreviousCheckwordButton, mOwner},
        this, index);
    MakeButton(mNextCheckword,
               {"NextCheckwordBtn", &kNextPictures, kTipNextCheckword, lessonids::kNextCheckwordButton, mOwner}, this,
               index);
    MakeButton(mPreviousNote,
               {"PrevNoteBtn", &kPreviousPictures, kTipPreviousNote, lessonids::kPreviousNoteButton, mOwner}, this,
               index);
    MakeButton(mNextNote, {"NextNoteBtn", &kNextPictures, kTipNextNote, lessonids::kNextNoteButton, mOwner}, this,
               index);
}

void GramCheckNotesCtl::CreateTabs()
{
    TabPictureRecord records[3];
    // The picture files are numbered from 1: tab 0 uses newGrammarTab1.bmp and tab 2 uses
    // newGrammarTab3.bmp.
    for (int i = 0; i < 3; ++i)
        records[i] = TabPictureRecord{GetSchemePalette(), GetAppDirectory(),
                                      "KestrelBitmaps\\newGrammarTab" + std::to_string(i + 1) + ".bmp"};
    mTabs = std::make_unique<BitmapTabWnd>(this, 3, records);
    mTabs->SetTipIds(kTabTips);
    mTabs->SetOwner(AfxGetMainWnd());
    // The tab pictures hold no text: every tab is named by its caption.
    mTabs->SetTabCaption(0, ResourceString(lessonids::kCaptionGrammar));
    mTabs->SetTabCaption(1, mCheckwordsText);
    mTabs->SetTabCaption(2, mNotesText);
    mTabs->SetTabs(3, kTabCommands, kTabFractions);
    mTabs->ShowWindow(SW_SHOW);
}

// Skips a button whose window was never made, so callers can run through their lists without
// testing each one.
void GramCheckNotesCtl::ShowButton(CPictBtn& button, bool show)
{
    if (button.GetSafeHwnd())
        button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Keeps the stored size and ignores the right and bottom of `rect`; SetRect is the call that
// changes the size. After SetRect with 10, 20, 310, 100 the panel is 300 by 80, and a MoveTo with
// left 50 and top 60 puts it at 50, 60, 350, 140.
void GramCheckNotesCtl::MoveTo(const RECT& rect)
{
    CQVWnd::MoveTo(RECT{rect.left, rect.top, rect.left + mWidth, rect.top + mHeight});
    Layout();
}

// The new size is stored before the move, because later MoveTo calls build their rectangle from
// it.
void GramCheckNotesCtl::SetRect(const RECT& rect)
{
    mWidth = rect.right - rect.left;
    mHeight = rect.bottom - rect.top;
    CQVWnd::MoveTo(rect);
    Layout();
}

void GramCheckNotesCtl::ColorTabStrip()
{
    if (!mTabs)
        return;
    CWnd* main = AfxGetMainWnd();
    RECT rect;
    GetWindowRect(&rect);
    // The gradient is looked up in the main window's client coordinates, so the panel's screen
    // rectangle is converted first.
    if (main)
        main->ScreenToClient(&rect);
    // Just the strip's own height is looked up, not the whole panel, so the two colours match its
    // top and bottom edges.
    rect.bottom = rect.top + kTabHeight;
    // The screen under the panel paints the main window's gradient; the strip continues it.
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        // The screen need not be the direct parent, so the walk goes up until a window of that
        // class turns up. When none does, the strip keeps the colours it had.
        auto* screen = dynamic_cast<CKestrelView*>(wnd);
        if (!screen)
            continue;
        COLORREF top = BitmapTabWnd::kStartColor;
        COLORREF bottom = BitmapTabWnd::kStartColor;
        screen->GetGradientColorsAt(rect, top, bottom);
        mTabs->SetBackgroundColors(top, bottom);
        return;
    }
}

// Places every button, hidden ones too, so the tab handlers only need to show and hide. The strip
// is moved and coloured first; the arrows and the check-word button then take their places from
// the thirds of mTopRect.
void GramCheckNotesCtl::Layout()
{
    GetClientRect(&mTopRect);
    mTopRect.bottom = kTabHeight;
    if (mTabs) {
        mTabs->MoveWindow(mTopRect, TRUE);
        mTabs->SetTabs(3, kTabCommands, kTabFractions);
    }
    ColorTabStrip();

    const bool rightToLeft = AskTitleDirection().rightToLeft;
    if (rightToLeft) {
        // For right-to-left titles the check-word arrows stay where they are and trade tips and
        // commands: the left one now goes to the next word. The other branch sets everything
        // again, because an earlier layout may have swapped them for another title.
        SetTipAndClick(mPreviousCheckword, kTipNextCheckword, lessonids::kNextCheckwordButton);
        SetTipAndClick(mNextCheckword, kTipPreviousCheckword, lessonids::kPreviousCheckwordButton);
        SetTipAndClick(mPreviousNote, kTipNextNote, lessonids::kPreviousNoteButton);
        SetTipAndClick(mNextNote, kTipPreviousNote, lessonids::kNextNoteButton);
    } else {
        SetTipAndClick(mPreviousCheckword, kTipPreviousCheckword, lessonids::kPreviousCheckwordButton);
        SetTipAndClick(mNextCheckword, kTipNextCheckword, lessonids::kNextCheckwordButton);
        SetTipAndClick(mPreviousNote, kTipPreviousNote, lessonids::kPreviousNoteButton);
        SetTipAndClick(mNextNote, kTipNextNote, lessonids::kNextNoteButton);
    }

    Place(mExpand, mMargin + 10, kRowTop, 1);
    // The keyboard button stands to the right of the expand button. The grammar tool shares the
    // expand button's place, which works because the tab handlers show one of the two and hide the
    // other.
    const int expandRight = mMargin + 10 + mExpand.GetBitmapWidth();
    Place(mKeyboard, expandRight + mMargin + 10, kRowTop, 1);
    Place(mGrammarTool, mMargin + 10, kRowTop);

    // The check-word buttons fill the middle third: arrows at its two ends, the check-word button
    // centred. With a panel 300 wide the third runs from 100 to 200; for pictures 24 wide the
    // previous arrow starts at 100, the check-word button at 150 - 12 = 138 and the next arrow at
    // 176.
    const RECT middle = SliceX(mTopRect, 3, 1);
    Place(mNextCheckword, middle.right - mNextCheckword.GetBitmapWidth(), kRowTop);
    Place(mPreviousCheckword, middle.left, kRowTop);
    Place(mCheckword, (middle.left + middle.right) / 2 - mCheckword.GetBitmapWidth() / 2, kRowTop);
    const RECT right = SliceX(mTopRect, 3, 2);
    Place(mNextNote, right.right - mMargin - mNextNote.GetBitmapWidth(), kRowTop);
    Place(mPreviousNote, right.left, kRowTop);
    UpdateKeyboardButton();
}

// Outside the notes tab this changes nothing, so a layout there cannot bring the hidden button
// back. On the notes tab the button shows only while the keyboard language can be switched.
void GramCheckNotesCtl::UpdateKeyboardButton()
{
    if (!mNotesMode)
        return;
    ShowButton(mKeyboard, CanToggleKeyboardLanguage());
}

// State 8 shows the button as checked and 0 as plain. This only changes the look; the check-word
// list is not touched.
void GramCheckNotesCtl::SetCheckwordChecked(bool checked)
{
    mCheckword.SetState(checked ? 8 : 0);
    mCheckword.Repaint();
}

// "Next" means the command, not the button's place: Layout gives the next command to the left
// arrow for right-to-left titles, so that arrow is the one to enable. State 4 disables and 0
// enables.
void GramCheckNotesCtl::EnableNextCheckword(bool enable)
{
    CPictBtn& button = AskTitleDirection().rightToLeft ? mPreviousCheckword : mNextCheckword;
    button.SetState(enable ? 0 : 4);
}

void GramCheckNotesCtl::EnablePreviousCheckword(bool enable)
{
    CPictBtn& button = AskTitleDirection().rightToLeft ? mNextCheckword : mPreviousCheckword;
    button.SetState(enable ? 0 : 4);
}

void GramCheckNotesCtl::EnableNextNote(bool enable)
{
    CPictBtn& button = AskTitleDirection().rightToLeft ? mPreviousNote : mNextNote;
    button.SetState(enable ? 0 : 4);
}

void GramCheckNotesCtl::EnablePreviousNote(bool enable)
{
    CPictBtn& button = AskTitleDirection().rightToLeft ? mNextNote : mPreviousNote;
    button.SetState(enable ? 0 : 4);
}

// ---- Tabs ----

void GramCheckNotesCtl::OnGrammarTab()
{
    if (mTabs)
        mTabs->SelectTab(0);
    // The owner handles the command before the buttons change. If it lays the panel out meanwhile
    // while mNotesMode is still 1, the keyboard button may be shown, and the loop below hides it
    // again.
    if (mOwner)
        mOwner->SendMessage(WM_COMMAND, lessonids::kGrammarTab, 0);
    ShowButton(mExpand, false);
    ShowButton(mGrammarTool, true);
    ShowButton(mCheckword, true);
    for (CPictBtn* button : {&mPreviousCheckword, &mNextCheckword, &mPreviousNote, &mNextNote, &mKeyboard})
        ShowButton(*button, false);
    mNotesMode = 0;
}

void GramCheckNotesCtl::OnCheckwordsTab()
{
    // The wait cursor lasts until the method returns, so it covers the owner's work too, as
    // SendMessage comes back only when that is done.
    CWaitCursor wait;
    if (mTabs)
        mTabs->SelectTab(1);
    // The check-word and notes tabs share one expand button. Its command stays the same, but the
    // tip has to be set again at every switch.
    SetTipAndClick(mExpand, kTipExpand, lessonids::kExpandButton);
    ShowButton(mExpand, true);
    ShowButton(mGrammarTool, false);
    for (CPictBtn* button : {&mCheckword, &mPreviousCheckword, &mNextCheckword})
        ShowButton(*button, true);
    for (CPictBtn* button : {&mPreviousNote, &mNextNote, &mKeyboard})
        ShowButton(*button, false);
    mNotesMode = 0;
    if (mOwner)
        mOwner->SendMessage(WM_COMMAND, lessonids::kCheckwordsTab, 0);
}

void GramCheckNotesCtl::OnNotesTab()
{
    // The mode must be set before UpdateKeyboardButton, which returns at once while it is 0 and
    // would leave the keyboard button hidden.
    mNotesMode = 1;
    UpdateKeyboardButton();
    if (mTabs)
        mTabs->SelectTab(2);
    if (mOwner)
        mOwner->SendMessage(WM_COMMAND, lessonids::kNotesTab, 0);
    SetTipAndClick(mExpand, kTipExpandNotes, lessonids::kExpandButton);
    ShowButton(mExpand, true);
    ShowButton(mGrammarTool, false);
    ShowButton(mCheckword, true);
    ShowButton(mPreviousCheckword, false);
    ShowButton(mNextCheckword, false);
    ShowButton(mPreviousNote, true);
    ShowButton(mNextNote, true);
}

// ---- Messages ----

void GramCheckNotesCtl::OnPaint() { CPaintDC dc(this); }

void GramCheckNotesCtl::OnExpandCommand()
{
    mExpand.SetState(0);
    mExpand.Repaint();
}

void GramCheckNotesCtl::OnGrammarToolCommand()
{
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return;
    RECT rect;
    GetWindowRect(&rect);
    // The hint point is in screen coordinates, at the panel's left edge and 50 above its bottom:
    // for a panel with left 400 and bottom 700 it is (400, 650). The message carries the address
    // of this local, which is sound because SendMessage returns before the method ends.
    POINT point{rect.left, rect.bottom - 50};
    main->SendMessage(WM_SHOW_TEXT_HINT, 0, reinterpret_cast<LPARAM>(&point));
}

void GramCheckNotesCtl::OnKeyboardCommand() { ToggleKeyboardLanguage(); }

// Passes on wParam and replaces lParam with 0, unlike ListButtonPanel, which relays both.
LRESULT GramCheckNotesCtl::OnShowTip(WPARAM wParam, LPARAM)
{
    return mOwner ? mOwner->SendMessage(WM_SHOW_TIP, wParam, 0) : 0;
}

// ---- The hidden check-word and notes panels ----

BEGIN_MESSAGE_MAP(ListButtonPanel, CQVWnd)
ON_WM_PAINT()
ON_COMMAND(lessonids::kNotesTab, OnResetButtons)
ON_COMMAND(lessonids::kExpandButton, OnResetButtons)
ON_COMMAND(lessonids::kCheckwordsTab, OnResetButtons)
ON_COMMAND(lessonids::kKeyboardButton, OnKeyboardCommand)
ON_MESSAGE(WM_SHOW_TIP, OnShowTip)
ON_MESSAGE(WM_TIP_BUTTON_ENTERED, OnTipButtonEntered)
END_MESSAGE_MAP()

ListButtonPanel::ListButtonPanel(CWnd* owner, Kind kind) : mKind(kind), mOwner(owner)
{
    const RECT placement{0, 0, mWidth, mHeight};
    CreateEx(0, AfxRegisterWndClass(0), kind == Kind::Notes ? "NotesCtl" : "CheckwordCtl",
             WS_CHILD | WS_VISIBLE | kPanelStyleBit, placement, owner ? owner->m_hWnd : HWND(), kPanelId);
    *GetRect() = placement;
    // Only the notes kind has a background picture. Its colour index 15 is replaced by the
    // scheme's background index, so the picture blends with the current colours.
    if (kind == Kind::Notes)
        mBackground = std::make_unique<Image>("KestrelBitmaps\\ID_BKG_NOTES.BMP", nullptr);
    if (mBackground)
        mBackground->ReplaceColorIndex(15, GetSchemeBackgroundIndex());
    // Layout reads the picture sizes, so the buttons must be created first.
    CreateButtons();
    LayoutButtons();
}

ListButtonPanel::~ListButtonPanel()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void ListButtonPanel::CreateButtons()
{
    const bool notes = mKind == Kind::Notes;
    const int index = GramCheckNotesCtl::kPictureIndex;
    // This button leads to the other list: on the notes panel it sends the check-words tab
    // command, on the check-word panel the notes tab command. Tip and caption follow the same
    // choice.
    MakeButton(mNotes,
               {"NotesBtn", &kNotesPictures, notes ? kTipNotesButtonNotes : kTipNotesButtonCheckword,
                notes ? lessonids::kCheckwordsTab : lessonids::kNotesTab, mOwner, kNotesButtonId},
               this, index);
    mNotes.SetCaptionId(notes ? kCaptionCheckwordPanel : kCaptionNotesButton, nullptr);
    MakeButton(mExpand,
               {"ExpandBtn", &kExpandPictures, notes ? kTipExpandNotes : kTipExpand, lessonids::kExpandButton, mOwner},
               this, index);
    if (!notes)
        mExpand.SetRightClickCommands(0, lessonids::kExpandRightClick);
    MakeButton(mCheckword,
               {"CheckwordBtn", &kCheckwordPictures, kTipCheckword, lessonids::kCheckwordButton, mOwner,
                kCheckwordButtonId, 2},
               this, index);
    MakeButton(mPrevious,
               {"PrevBtn", &kPreviousPictures, notes ? kTipPreviousNote : kTipPreviousCheckword,
                notes ? lessonids::kPreviousNoteButton : lessonids::kPreviousCheckwordButton, mOwner},
               this, index);
    MakeButton(mNext,
               {"NextBtn", &kNextPictures, notes ? kTipNextNote : kTipNextCheckword,
                notes ? lessonids::kNextNoteButton : lessonids::kNextCheckwordButton, mOwner},
               this, index);
    // The check-word kind never creates mKeyboard, so code that uses it tests the kind or its
    // window first.
    if (notes)
        MakeButton(mKeyboard, {"KeyboardBtn", &kKeyboardPictures, kTipKeyboard, lessonids::kKeyboardButton, this}, this,
                   index);
}

void ListButtonPanel::LayoutButtons()
{
    const bool notes = mKind == Kind::Notes;
    const int notesX = notes ? mWidth + 16 : 16;
    Place(mNotes, notesX, 0);
    Place(mExpand, 5, 19);
    Place(mCheckword, 135, 19);
    // The arrows are set from the right, ending 6 beyond the notes button's width, with half an
    // arrow between them. For a notes picture 100 wide and arrows 20 wide, the next arrow spans 86
    // to 106 and the previous one 56 to 76.
    const int nextRight = mNotes.GetBitmapWidth() + 6;
    Place(mNext, nextRight - mNext.GetBitmapWidth(), 19);
    Place(mPrevious, nextRight - mNext.GetBitmapWidth() - mPrevious.GetBitmapWidth() / 2 - mPrevious.GetBitmapWidth(),
          19);
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    if (rightToLeft) {
        // The arrows trade tips and commands but not places or pictures. Left-to-right titles need
        // no step here, since CreateButtons has already set theirs.
        SetTipAndClick(mPrevious, notes ? kTipNextNote : kTipNextCheckword,
                       notes ? lessonids::kNextNoteButton : lessonids::kNextCheckwordButton);
        SetTipAndClick(mNext, notes ? kTipPreviousNote : kTipPreviousCheckword,
                       notes ? lessonids::kPreviousNoteButton : lessonids::kPreviousCheckwordButton);
    }
    if (!notes || !mKeyboard.GetSafeHwnd())
        return;
    const int expandRight = 5 + mExpand.GetBitmapWidth();
    // Lines up the bottom edges of the keyboard and expand buttons: with an expand picture 20 high
    // the bottom is 39, so a keyboard picture 16 high starts at 23.
    const int bottom = 19 + mExpand.GetBitmapHeight();
    Place(mKeyboard, expandRight, bottom - mKeyboard.GetBitmapHeight());
    mKeyboard.ShowWindow(CanToggleKeyboardLanguage() ? SW_SHOW : SW_HIDE);
}

// Keeps the stored size. The buttons are child windows and travel with the panel, so no new layout
// is needed.
void ListButtonPanel::MoveTo(const RECT& rect)
{
    CQVWnd::MoveTo(RECT{rect.left, rect.top, rect.left + mWidth, rect.top + mHeight});
}

void ListButtonPanel::SetCheckwordButton(bool checked)
{
    mCheckword.SetState(checked ? 8 : 0);
    Invalidate(FALSE);
}

void ListButtonPanel::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CPalette* palette = GetSchemePalette();
    // The palette must be selected and realized before anything is drawn with its colours. The old
    // one is kept so it can go back at the end.
    CPalette* previous = palette ? dc.SelectPalette(palette, FALSE) : nullptr;
    if (palette)
        dc.RealizePalette();
    CFont* font = AskPanelCaptionFont();
    CFont* previousFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    if (mKind == Kind::Notes) {
        if (mBackground)
            mBackground->DrawUnscaled(&dc, client);
        RECT over;
        mNotes.GetWindowRect(&over);
        ScreenToClient(&over);
        const std::string text = ResourceString(kCaptionNotesButton);
        dc.DrawText(text.c_str(), -1, &over, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        const ResourceLayoutInfo& layout = GetResourceLayoutInfo();
        const std::string text = ResourceString(kCaptionCheckwordPanel);
        dc.TextOut(layout.Int(ResourceLayoutInfo::kHelpLabelTextX), layout.Int(ResourceLayoutInfo::kHelpLabelTextY),
                   text.c_str(), static_cast<int>(text.size()));
    }
    // The DC gets its own font and palette back before it is released, so neither borrowed object
    // stays selected in it.
    if (previousFont)
        dc.SelectObject(previousFont);
    if (previous)
        dc.SelectPalette(previous, FALSE);
}

void ListButtonPanel::OnResetButtons()
{
    // Brings the three buttons back to state 0 after one of the mapped commands; the arrows are
    // left alone because their state shows whether they are enabled.
    for (CPictBtn* button : {&mNotes, &mExpand, &mCheckword})
        if (button->GetSafeHwnd())
            button->SetState(0);
}

void ListButtonPanel::OnKeyboardCommand()
{
    if (mKind == Kind::Notes)
        ToggleKeyboardLanguage();
}

LRESULT ListButtonPanel::OnShowTip(WPARAM wParam, LPARAM lParam)
{
    return mOwner ? mOwner->SendMessage(WM_SHOW_TIP, wParam, lParam) : 0;
}

LRESULT ListButtonPanel::OnTipButtonEntered(WPARAM wParam, LPARAM lParam)
{
    // Only the notes kind relays this message; the check-word kind answers 0.
    if (mKind != Kind::Notes || !mOwner)
        return 0;
    return mOwner->SendMessage(WM_TIP_BUTTON_ENTERED, wParam, lParam);
}
