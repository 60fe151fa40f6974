/*
 * Runs the on-screen keyboard window: a sheet with a keyboard page and a preferences page that
 * types into a target window. The keyboard page answers the picture's requests for key caps and
 * key presses from the current keyboard's key map and the typing state, then delivers the result
 * to the target as character messages. A choice of keyboard, by the user or by code, passes
 * through OnSelEndOk and then OnSelChange, which makes it current and reports it to the sheet. The
 * sheet remembers the interface, title and default Latin keyboards by name and keeps the list of
 * attached edits. Showing and hiding go through a timer, so a later request can replace one that
 * has not yet run.
 */
#include "ui/keyboard/KeyMapPS.h"

#include "ui/UnicodeEdit.h"
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/KeyMapData.h"
#include "ui/keyboard/KeyboardArray.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/KeyboardPlacement.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeCharDatabase.h"
#include "platform/controls/ControlMessages.h"
#include "platform/font/Fonts.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Input.h"
#include "platform/window/SystemMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kSheetStyle = 0x80C020C6;
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kCapsTimer = 2;
// In milliseconds. A hide followed by ShowFor within this time never reaches the screen, because
// the request is replaced before the timer fires.
constexpr UINT kShowDelay = 250;
// Shorter than kShowDelay, so the picture's Caps Lock state is normally brought up to date before
// the sheet appears.
constexpr UINT kCapsDelay = 100;
constexpr UINT kKeyCapFlags = 0x821;  // centred on one line, no prefix
constexpr UINT kVerticalCentre = 4;
constexpr UINT kBottom = 8;
constexpr int kPictureGap = 6;

// The labels of the keys that give no character of their own.
const char* LabelOf(int position)
{
    // The cases are positions in kKeyCodes, not key codes, since the two Shift, Ctrl, Alt and
    // Enter keys share their codes. Null tells OnKeyCapRequest to ask the key map instead.
    switch (position) {
    case 13: return "BS";
    case 14: return "Tab";
    case 28: return "Cap";
    case 40:
    case 72: return "Ret";  // and the keypad's Enter
    case 41:
    case 52: return "Shft";
    case 53:
    case 57: return "Ctrl";
    case 54:
    case 56: return "Alt";
    case 55: return "Sp";
    default: return nullptr;
    }
}

// Without a conversion the record keeps the font it came with. Otherwise fontHandle may end up
// null, but the font description is still filled, from the script's general font.
void FillKeyCapFont(ScriptConversion* conversion, KeyCapRecord& cap)
{
    if (!conversion)
        return;
    const HFONT font = conversion->GetScriptFont().GetKeyCapFont(cap.doubleHeight != 0);
    cap.fontHandle = font;
    if (!font || !platform::GetFontLogFont(font, &cap.font))
        cap.font = conversion->GetScriptFont().GetLogFont();
}

}  // namespace

// ---- The keyboard page ----

BEGIN_MESSAGE_MAP(KeyMapDisplay, CPropertyPage)
ON_MESSAGE(WM_KEYCAP_REQUEST, OnKeyCapRequest)
ON_MESSAGE(WM_KEYCAP_FONT_OPTION, OnFontOption)
ON_MESSAGE(WM_KEYBOARD_PRESS, OnKeyPress)
ON_MESSAGE(WM_KEYBOARD_DELIVER, OnDeliver)
ON_MESSAGE(WM_KEYBOARD_KEY_POSITION, OnKeyPosition)
ON_CBN_SELENDOK(IDC_KEYBOARD_COMBO, OnSelEndOk)
ON_CBN_SELCHANGE(IDC_KEYBOARD_COMBO, OnSelChange)
END_MESSAGE_MAP()

KeyMapDisplay::KeyMapDisplay(KeyMapPS& sheet, KeyboardArray& keyboards)
    : CPropertyPage(IDD_KEYBOARD_PAGE), mSheet(sheet), mKeyboards(keyboards)
{
}

// Null before the page has a window or when the control is not a combo box, so each caller tests
// the result.
CComboBox* KeyMapDisplay::GetCombo() const
{
    return m_hWnd ? dynamic_cast<CComboBox*>(GetDlgItem(IDC_KEYBOARD_COMBO)) : nullptr;
}

BOOL KeyMapDisplay::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The picture goes below the combo box; the page grows to hold it.
    RECT comboRect{8, 8, 8, 30};
    if (CComboBox* combo = GetCombo()) {
        combo->GetWindowRect(&comboRect);
        ScreenToClient(&comboRect);
        // The height is set to 24 whatever the control reports, so the picture starts 24 + 6 = 30
        // below the top of the combo box.
        comboRect.bottom = comboRect.top + 24;
    }
    const SIZE size = CKBD1::PreferredSize();
    const RECT pictureRect{comboRect.left, comboRect.bottom + kPictureGap, comboRect.left + size.cx,
                           comboRect.bottom + kPictureGap + size.cy};
    mPicture.Create(pictureRect, this, IDC_KEYBOARD_PICTURE);
    RECT page;
    GetWindowRect(&page);
    // The left margin is repeated on the right. Taking the larger value means the page can grow
    // here but not shrink; KeyMapPS::Fit later enlarges the sheet to match.
    mPageWidth = std::max<int>(page.right - page.left, pictureRect.right + comboRect.left);
    const int pageHeight = std::max<int>(page.bottom - page.top, pictureRect.bottom + kPictureGap);
    SetWindowPos(nullptr, 0, 0, mPageWidth, pageHeight, SWP_NOMOVE | SWP_NOZORDER);

    if (CComboBox* combo = GetCombo())
        mKeyboards.FillKeyboardCombo(*combo, KeyboardArray::kAllLanguages);
    KeyboardElement* start =
        mKeyboards.FindKeyboard(1, mSheet.GetStartInterfaceLanguage(), mSheet.GetStartTitleLanguage());
    if (start) {
        // Makes the keyboard current directly and not through OnSelChange, so the sheet's
        // remembered names and the attached edits are not touched during start-up.
        MakeCurrent(start);
        if (CComboBox* combo = GetCombo())
            combo->SetCurSel(combo->FindStringExact(-1, start->GetName().c_str()));
    }
    return TRUE;
}

// Keeps the page, the typing state and the picture's name on the same keyboard. The picture's name
// matters beyond display: OnSelEndOk compares against it to detect a change.
void KeyMapDisplay::MakeCurrent(KeyboardElement* keyboard)
{
    mKeyboard = keyboard;
    mTyping.SetKeyboard(keyboard);
    mPicture.SetKeyboardName(keyboard ? keyboard->GetName() : std::string());
    if (keyboard)
        mKeyboards.SelectInGroup(*keyboard);
}

std::string KeyMapDisplay::SelectedName() const
{
    std::string name;
    CComboBox* combo = GetCombo();
    if (combo && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), name);
    return name;
}

void KeyMapDisplay::ForwardKeyToPicture(UINT keyCode, UINT repeatCount, UINT keyFlags)
{
    if (mPicture.m_hWnd)
        mPicture.SendMessage(WM_KEYBOARD_KEY_DOWN, keyCode, MAKELPARAM(repeatCount, keyFlags));
}

void KeyMapDisplay::TypeCharacter(char16_t code)
{
    // The message below carries 0 instead of the character, so the text has to be pending before
    // it is sent. SendMessage returns only after the target has handled it, which is why the text
    // can be emptied right after.
    mTyping.SetPendingText(UnicodeString(code, 1));
    if (CWnd* target = mSheet.TargetWindow())
        target->SendMessage(WM_CHAR, 0, 1);
    mTyping.EmptyPendingText();
}

void KeyMapDisplay::SelectKeyboardByName(const std::string& name)
{
    CComboBox* combo = GetCombo();
    if (!combo)
        return;
    const int found = combo->FindStringExact(-1, name.c_str());
    // An unknown name selects the first entry. The two handlers are then called by hand,
    // OnSelEndOk first because it sets the flag that OnSelChange reads.
    combo->SetCurSel(found < 0 ? 0 : found);
    OnSelEndOk();
    OnSelChange();
}

void KeyMapDisplay::OnSelEndOk() { mSelectionChanged = SelectedName() != mPicture.GetKeyboardName(); }

void KeyMapDisplay::OnSelChange()
{
    const bool changed = mSelectionChanged;
    if (changed) {
        if (KeyboardElement* keyboard = mKeyboards.KeyboardByName(SelectedName())) {
            MakeCurrent(keyboard);
            SetAccentLanguage(keyboard->GetFirstLanguage());
            SetAccentScript(keyboard->GetScriptFlag());
            // A dead mark typed on the previous keyboard must not combine with the first key of
            // the new one.
            mTyping.ClearDeadMark();
            mSheet.KeyboardChosen(*keyboard);
        }
    }
    mSelectionChanged = false;
    // Focus goes back to the text even when the same keyboard was chosen again, since using the
    // combo box takes it away.
    if (CWnd* target = mSheet.TargetWindow())
        target->SetFocus();
    // AttachedWindows returns a copy, so an edit that attaches or detaches while handling the
    // message does not disturb this loop.
    for (HWND edit : mSheet.AttachedWindows())
        ::SendMessage(edit, WM_KEYBOARD_CHANGED, changed ? 1 : 0, 0);
}

LRESULT KeyMapDisplay::OnKeyCapRequest(WPARAM, LPARAM lParam)
{
    auto* cap = reinterpret_cast<KeyCapRecord*>(lParam);
    if (!cap)
        return 0;
    // Cleared before any return, so a key without a character shows no text left from an earlier
    // request. It also supplies the closing 0 that strncpy may not write for a label.
    std::memset(cap->text, 0, sizeof(cap->text));
    cap->codeCount = 0;
    cap->deadKey = 0;
    // Labels come before the keyboard test, so these keys are marked even when no keyboard is
    // current.
    if (const char* label = LabelOf(cap->position)) {
        FillKeyCapFont(FindConversionByScript(1), *cap);
        std::strncpy(cap->text, label, sizeof(cap->text) - 1);
        cap->drawFlags = kKeyCapFlags | kVerticalCentre;
        return 1;
    }
    if (!mKeyboard || cap->position < 0 || cap->position >= keyboard_data::kKeyCount)
        return 0;
    const KeyMap& map = mKeyboard->GetKeyMap();
    char16_t units[6];
    bool dead = false;
    const int count = map.CharsFor(units, 6, &dead, map.KeyCodeAt(cap->position),
                                   mTyping.ShiftStateFor(cap->position, cap->modifiers));
    cap->deadKey = dead ? 1 : 0;
    const DefaultConversionList* list = GetDefaultConversionList();
    if (count == 0 || !list)
        return 1;
    // The first unit alone picks the conversion, and with it the font and codes for the whole key.
    // For layout 10's AltGr а́, which is two units, the letter decides and not the accent.
    ScriptConversion* conversion =
        list->FindConversionForCharacter(units[0], FindConversionByScript(mKeyboard->GetScriptFlag()));
    if (!conversion)
        return 1;
    FillKeyCapFont(conversion, *cap);
    CodeConverter* converter = conversion->GetConverterSet().GetActive();
    if (!converter)
        return 1;
    uint16_t codes[7] = {};
    cap->codeCount = static_cast<int32_t>(converter->UnicodeToCodes(units, static_cast<uint32_t>(count), codes, 7));
    // The buffer takes seven codes but six at most are passed on, so the count is cut before the
    // copy. The text is limited likewise, with its seventh byte forced to 0.
    cap->codeCount = std::min<int32_t>(cap->codeCount, 6);
    std::copy_n(codes, cap->codeCount, cap->codes);
    converter->UnicodeToBytes(units, static_cast<uint32_t>(count), cap->text, 7);
    cap->text[6] = 0;
    // The first code decides the alignment for the whole cap; it is 0 when nothing was converted,
    // because the array starts zeroed.
    cap->drawFlags = kKeyCapFlags | (converter->IsDescenderCode(codes[0]) ? kBottom : kVerticalCentre);
    return 1;
}

LRESULT KeyMapDisplay::OnFontOption(WPARAM wParam, LPARAM)
{
    if (DefaultConversionList* list = GetDefaultConversionList())
        list->SetFontOption(static_cast<LONG>(wParam), 0x1FFFFF);
    return 0;
}

LRESULT KeyMapDisplay::OnKeyPress(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const KeyPressRecord*>(lParam);
    if (!record)
        return -1;
    // The press only goes into the typing state here; OnDeliver later reads the dead mark or
    // pending text from it and sends the message.
    return mTyping.Press(record->key, record->flags, record->modifiers);
}

LRESULT KeyMapDisplay::OnDeliver(WPARAM, LPARAM)
{
    CWnd* target = mSheet.TargetWindow();
    if (!target)
        return 0;
    // A waiting dead mark takes precedence, and pending text is then not sent.
    if (mTyping.GetDeadMark() != kNoDeadMark) {
        target->SendMessage(WM_DEADCHAR, mTyping.GetDeadMark(), 1);
        return 0;
    }
    const UnicodeString& pending = mTyping.GetPendingText();
    // Only the first unit fits the message. For а́ the target receives а, while the full text
    // stays pending in mTyping; with nothing pending a marker is sent instead.
    target->SendMessage(WM_CHAR, pending.IsEmpty() ? kNoKeyMarker : pending.GetAt(0), 1);
    return 0;
}

LRESULT KeyMapDisplay::OnKeyPosition(WPARAM wParam, LPARAM)
{
    return mKeyboard ? mKeyboard->GetKeyMap().IndexOfKey(static_cast<uint16_t>(wParam)) : -1;
}

// ---- The preferences page ----

BEGIN_MESSAGE_MAP(KeyMapPreferences, CPropertyPage)
ON_BN_CLICKED(IDC_TYPE_CODE_BUTTON, OnTypeCode)
ON_BN_CLICKED(IDC_USE_DEFAULT_LATIN, OnDefaultLatinChosen)
ON_CBN_SELCHANGE(IDC_DEFAULT_LATIN_COMBO, OnDefaultLatinChosen)
END_MESSAGE_MAP()

KeyMapPreferences::KeyMapPreferences(KeyMapPS& sheet, KeyboardArray& keyboards)
    : CPropertyPage(IDD_KEYBOARD_PREFERENCES), mSheet(sheet), mKeyboards(keyboards)
{
}

BOOL KeyMapPreferences::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DEFAULT_LATIN_COMBO)))
        mKeyboards.FillLatinKeyboardCombo(*combo);
    // Comes after the combo box is filled, because Refresh finds the default Latin keyboard by
    // looking for its name among the entries.
    Refresh();
    return TRUE;
}

void KeyMapPreferences::Refresh()
{
    // While Apply runs, mBusy keeps a nested Refresh from rewriting the controls that Apply is
    // reading. Calls made before the page has a window are dropped too, and OnInitDialog catches
    // up.
    if (!m_hWnd || mBusy)
        return;
    SetDlgItemText(IDC_INTERFACE_KEYBOARD, mSheet.GetInterfaceKeyboardName().c_str());
    SetDlgItemText(IDC_TITLE_KEYBOARD, mSheet.GetTitleKeyboardName().c_str());
    CheckDlgButton(IDC_USE_DEFAULT_LATIN, mSheet.GetUseDefaultLatin() ? 1 : 0);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DEFAULT_LATIN_COMBO))) {
        combo->SetCurSel(combo->FindStringExact(-1, mSheet.GetDefaultLatinName().c_str()));
        combo->EnableWindow(mSheet.GetUseDefaultLatin());
    }
}

void KeyMapPreferences::OnTypeCode()
{
    if (!UpdateData(TRUE))
        return;
    const std::string text = GetDlgItemTextString(IDC_CHARACTER_CODE);
    // The text is hexadecimal, so "20AC" gives €. Text without leading hex digits gives 0, which
    // the next test rejects along with unassigned codes.
    const auto code = static_cast<char16_t>(std::strtoul(text.c_str(), nullptr, 16) & 0xFFFF);
    if (code != 0 && !UnicodeCharDatabase::IsUnassigned(code))
        mSheet.GetDisplay().TypeCharacter(code);
}

void KeyMapPreferences::OnDefaultLatinChosen() { Apply(); }

void KeyMapPreferences::Apply()
{
    mBusy = true;
    const bool use = IsDlgButtonChecked(IDC_USE_DEFAULT_LATIN) != 0;
    // Starts from the stored name, so ticking the box with nothing selected in the combo box keeps
    // the earlier keyboard.
    std::string name = mSheet.GetDefaultLatinName();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DEFAULT_LATIN_COMBO))) {
        combo->EnableWindow(use);
        if (combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), name);
    }
    if (KeyboardElement* keyboard = mKeyboards.KeyboardByName(name))
        SetDefaultLatinKeyboard(keyboard->GetFirstLanguage(), use);
    mBusy = false;
}

// ---- The sheet ----

BEGIN_MESSAGE_MAP(KeyMapPS, CPropertySheet)
ON_WM_TIMER()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

KeyMapPS::KeyMapPS(KeyboardArray& keyboards, int interfaceLanguage, int titleLanguage)
    : CPropertySheet(IDS_KEYBOARD_CAPTION), mDisplay(*this, keyboards), mPreferences(*this, keyboards),
      mKeyboards(keyboards), mInterfaceLanguage(interfaceLanguage), mTitleLanguage(titleLanguage)
{
    // The pages must be added before Create, which builds the tabs from them.
    AddPage(&mDisplay);
    AddPage(&mPreferences);
    Create(nullptr, kSheetStyle, 0);
    // Set before the title keyboard is selected, because SetTitleKeyboardName compares with this
    // name and shows this keyboard when asked to notify.
    if (KeyboardElement* keyboard = mKeyboards.KeyboardForLanguage(interfaceLanguage))
        mInterfaceKeyboard = keyboard->GetName();
    SelectKeyboardForLanguage(titleLanguage, true);
}

KeyMapPS::~KeyMapPS()
{
    // The window goes while the page members still exist; they are destroyed only after this body.
    if (m_hWnd)
        DestroyWindow();
}

KeyboardElement* KeyMapPS::KeyboardNamed(const std::string& name) const
{
    for (int i = 0; i < mKeyboards.GetCount(); ++i) {
        if (mKeyboards.GetAt(i)->GetName() == name)
            return mKeyboards.GetAt(i);
    }
    return nullptr;
}

void KeyMapPS::NotifyMain(UINT message, WPARAM wParam)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(message, wParam, 0);
}

CWnd* KeyMapPS::TargetWindow() const
{
    // The remembered window may have been destroyed since, so it is checked at each use. The
    // parent that replaces it can be null, and callers test for that.
    if (mTarget && IsWindow(mTarget))
        return CWnd::FromHandle(mTarget);
    return GetParent();
}

void KeyMapPS::Attach(CWnd* edit)
{
    ++mReferences;
    if (!edit)
        return;
    // Keeps repeated attachments of one edit side by side, which AttachedWindows relies on to list
    // each window once. With A, B in the list, attaching A again finds the last A, and base()
    // points just after it, giving A, A, B.
    const auto last = std::find(mAttached.rbegin(), mAttached.rend(), edit);
    mAttached.insert(last == mAttached.rend() ? mAttached.end() : last.base(), edit);
}

int KeyMapPS::Detach(CWnd* edit)
{
    // Removes one attachment only, so an edit attached twice stays in the list. The count below
    // goes down even for null, matching Attach.
    const auto found = std::find(mAttached.begin(), mAttached.end(), edit);
    if (edit && found != mAttached.end())
        mAttached.erase(found);
    if (mTarget && edit && edit->m_hWnd == mTarget)
        mTarget = HWND();
    return --mReferences;
}

std::vector<HWND> KeyMapPS::AttachedWindows() const
{
    std::vector<HWND> windows;
    const CWnd* previous = nullptr;
    for (const CWnd* edit : mAttached) {
        if (edit != previous && edit->m_hWnd)
            windows.push_back(edit->m_hWnd);
        previous = edit;
    }
    return windows;
}

void KeyMapPS::ShowFor(bool show, const POINT* position)
{
    // Pending timers are dropped first, so only the latest request takes effect.
    KillTimer(kShowTimer);
    KillTimer(kCapsTimer);
    if (show) {
        mShowRequest = kShow;
        if (position) {
            PlaceAt(*position);
            mPlacedByCaller = true;
        }
    } else {
        mShowRequest = kHide;
    }
    SetTimer(kCapsTimer, kCapsDelay);
    SetTimer(kShowTimer, kShowDelay);
}

void KeyMapPS::Hide()
{
    KillTimer(kShowTimer);
    KillTimer(kCapsTimer);
    mShowRequest = kHide;
    SetTimer(kShowTimer, kShowDelay);
}

void KeyMapPS::PlaceAt(POINT screenPoint)
{
    SetWindowPos(nullptr, screenPoint.x, screenPoint.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeyMapPS::OnTimer(UINT_PTR id)
{
    // Stops the timer first because ShowOrHide may start the same one again; killing it afterwards
    // would cancel that retry.
    KillTimer(id);
    if (id == kShowTimer)
        ShowOrHide();
    else if (id == kCapsTimer)
        SyncCapsLock();
}

void KeyMapPS::ShowOrHide()
{
    if (mShowRequest == kHide) {
        ShowWindow(SW_HIDE);
        mPlacedByCaller = false;
        return;
    }
    CWnd* target = TargetWindow();
    if (!target)
        return;
    // The target may not be on the screen yet, so the request is tried again every 250 ms until it
    // is.
    if (!target->IsWindowVisible()) {
        SetTimer(kShowTimer, kShowDelay);
        return;
    }
    // Has to precede the placement, which uses the sheet's final size. A sheet already visible, or
    // placed by the caller, stays where it is.
    if (!mFitted)
        Fit();
    if (!IsWindowVisible() && !mPlacedByCaller)
        PlaceBesideTarget(*target);
    // Above the program's windows, without taking the activation from the window typed into: the
    // sheet was made before them and would otherwise open behind the main window.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
}

void KeyMapPS::PlaceBesideTarget(CWnd& target)
{
    RECT edit;
    target.GetWindowRect(&edit);
    RECT sheet;
    GetWindowRect(&sheet);
    // The whole screen is the fallback if the work area cannot be read.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const SIZE size{sheet.right - sheet.left, sheet.bottom - sheet.top};
    PlaceAt(keyboard::PlaceBeside(edit, size, work));
}

void KeyMapPS::Fit()
{
    // Set before the early returns, so fitting is attempted once.
    mFitted = true;
    CTabCtrl* tabs = GetTabControl();
    RECT page;
    if (!tabs || !mDisplay.m_hWnd)
        return;
    mDisplay.GetWindowRect(&page);
    RECT tabRect;
    tabs->GetWindowRect(&tabRect);
    RECT display = tabRect;
    tabs->AdjustRect(FALSE, &display);
    // Compares the page with the area inside the tabs. If the page is 600 wide and the area 540,
    // both the tab control and the sheet widen by 60, which keeps the margins; a negative
    // difference counts as 0.
    const int grow = (page.right - page.left) - (display.right - display.left);
    const int growDown = (page.bottom - page.top) - (display.bottom - display.top);
    if (grow <= 0 && growDown <= 0)
        return;
    const int dx = std::max(grow, 0);
    const int dy = std::max(growDown, 0);
    tabs->SetWindowPos(nullptr, 0, 0, tabRect.right - tabRect.left + dx, tabRect.bottom - tabRect.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT sheet;
    GetWindowRect(&sheet);
    SetWindowPos(nullptr, 0, 0, sheet.right - sheet.left + dx, sheet.bottom - sheet.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeyMapPS::SyncCapsLock()
{
    CKBD1& picture = mDisplay.GetPicture();
    if (!picture.m_hWnd)
        return;
    // The low bit is the lock's toggle state, not whether the key is held down.
    const bool physical = (GetKeyState(VK_CAPITAL) & 1) != 0;
    const bool shown = (picture.GetCapsState() & 2) != 0;
    if (physical == shown)
        return;
    // A press and release flips the picture's state, so they are sent only when the two differ.
    picture.SendMessage(WM_KEYBOARD_KEY_DOWN, VK_CAPITAL, 1);
    picture.SendMessage(WM_KEYBOARD_KEY_UP, VK_CAPITAL, 1);
}

void KeyMapPS::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CPropertySheet::OnActivate(state, other, minimized);
    if (state != WA_INACTIVE)
        return;
    // Hiding waits for the timer, so a ShowFor that follows the loss of activation keeps the sheet
    // open.
    mShowRequest = kHide;
    SetTimer(kShowTimer, kShowDelay);
}

void KeyMapPS::SelectKeyboardForLanguage(int language, bool notify)
{
    if (KeyboardElement* keyboard = mKeyboards.KeyboardForLanguage(language))
        SetTitleKeyboardName(keyboard->GetName(), notify);
}

void KeyMapPS::SetTitleKeyboardName(const std::string& name, bool notify)
{
    if (notify || name == mInterfaceKeyboard) {
        mShownKind = 1;
        NotifyMain(WM_KEYBOARD_SELECTED, 1);
    }
    if (mShownKind == 1)
        mDisplay.SelectKeyboardByName(mInterfaceKeyboard);
    if (name != mTitleKeyboard) {
        // Stored before the selection, because that reaches KeyboardChosen, which compares the new
        // keyboard's group with mTitleKeyboard. Unless the title keyboard is the one shown, only
        // the name changes.
        mTitleKeyboard = name;
        if (mShownKind == 0)
            mDisplay.SelectKeyboardByName(name);
    }
    mPreferences.Refresh();
}

void KeyMapPS::SetDefaultLatin(const KeyboardElement& keyboard, bool use)
{
    mUseDefaultLatin = use;
    mDefaultLatin = keyboard.GetName();
    mPreferences.Refresh();
    NotifyMain(WM_DEFAULT_LATIN_KEYBOARD_CHANGED, use ? 1 : 0);
}

int KeyMapPS::ToggleKeyboard()
{
    // From the title keyboard, or from one that is neither, this goes to the interface keyboard.
    // mShownKind is not changed here but in KeyboardChosen, once the selection has gone through.
    mDisplay.SelectKeyboardByName(mShownKind == 1 ? mTitleKeyboard : mInterfaceKeyboard);
    return 1;
}

void KeyMapPS::KeyboardChosen(KeyboardElement& keyboard)
{
    const KeyboardElement* title = KeyboardNamed(mTitleKeyboard);
    const KeyboardElement* interface = KeyboardNamed(mInterfaceKeyboard);
    WPARAM selected = 0;
    // The title keyboard is tested first, but when both names are equal the choice counts as the
    // interface keyboard. Storing the chosen name makes a variant from the same group the one that
    // ToggleKeyboard returns to.
    if (title && keyboard.InSameGroup(*title) && mTitleKeyboard != mInterfaceKeyboard) {
        mShownKind = 0;
        mTitleKeyboard = keyboard.GetName();
        selected = 1;
    } else if (interface && keyboard.InSameGroup(*interface)) {
        mShownKind = 1;
        mInterfaceKeyboard = keyboard.GetName();
    } else {
        mShownKind = -1;
    }
    mPreferences.Refresh();
    NotifyMain(WM_KEYBOARD_SELECTED, selected);
    const KeyboardElement* latin = KeyboardNamed(mDefaultLatin);
    // The default Latin keyboard follows a switch to another variant of its group; the name test
    // avoids setting the same one again.
    if (latin && keyboard.InSameGroup(*latin) && keyboard.GetName() != mDefaultLatin)
        SetDefaultLatinKeyboard(keyboard.GetFirstLanguage(), mUseDefaultLatin);
}
