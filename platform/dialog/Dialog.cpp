/*
 * Turns dialog templates into windows, runs them modal or modeless, and offers the item calls that
 * work on a dialog handle. DoModal and Create both look up the template and end in
 * CreateFromTemplate, which makes the window, menu, font and controls before it sends
 * WM_INITDIALOG, so OnInitDialog finds every control in place. A modal run passes through
 * RunModalWith, which disables the owner around the loop. EndDialog only sets mResult and mEnded;
 * the loop sees the flag and the window is destroyed after it, not inside a handler. The item
 * methods of CDialog forward to the handle functions at the end.
 */
#include "platform/dialog/Dialog.h"

#include "platform/LastError.h"
#include "platform/controls/AnsiText.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlMessages.h"
#include "platform/crt/Crt.h"
#include "platform/font/CFont.h"
#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/dialog/DataExchange.h"
#include "platform/menu/Menu.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/DialogCodes.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CLOSE()
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

namespace {

constexpr DWORD DS_CENTER = 0x800;

std::optional<platform::DialogTemplate> FindTemplate(UINT id)
{
    if (auto tpl = platform::LoadDialogTemplate(AfxGetResourceHandle(), id))
        return tpl;
    // With a null resource handle the first lookup has already searched the executable, so a
    // second one could find nothing new.
    if (AfxGetResourceHandle())
        return platform::LoadDialogTemplate(HINSTANCE(), id);
    return std::nullopt;
}

// Visibility and enabling are tested at the moment of the call, so a control that is hidden or
// disabled later drops out of the tab order without a change of style.
bool IsTabStop(const CWnd* w)
{
    return w && (w->GetStyle() & WS_TABSTOP) && w->IsWindowVisible() && w->IsWindowEnabled();
}

}  // namespace

// Each edge is converted by itself and MulDiv rounds to the nearest pixel. With base units of 8 by
// 16, a width of 50 gives 50 * 8 / 4 = 100 and a height of 14 gives 14 * 16 / 8 = 28.
RECT platform::DialogUnitsToPixels(const RECT& units)
{
    const LONG base = GetDialogBaseUnits();
    const int bx = LOWORD(static_cast<DWORD>(base));
    const int by = HIWORD(static_cast<DWORD>(base));
    return RECT{MulDiv(units.left, bx, 4), MulDiv(units.top, by, 8), MulDiv(units.right, bx, 4),
                MulDiv(units.bottom, by, 8)};
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : mTemplateId(templateId), mParent(parent) {}

CDialog::~CDialog()
{
    // The window goes before the font it uses.
    if (m_hWnd)
        DestroyWindow();
    DestroyTemplateMenu();
}

void CDialog::DestroyTemplateMenu()
{
    if (mMenu)
        DestroyMenu(mMenu);
    // Clearing the handle makes a second call do nothing; DoModal frees the menu and the
    // destructor calls this again.
    mMenu = HMENU();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    // Zero and null keep what the constructor or an earlier call set; other values replace it for
    // later runs too.
    if (templateId)
        mTemplateId = templateId;
    if (parent)
        mParent = parent;
    const auto tpl = FindTemplate(mTemplateId);
    if (!tpl)
        return FALSE;
    mModal = false;
    mEnded = false;
    if (!CreateFromTemplate(*tpl, mParent))
        return FALSE;
    // CreateFromTemplate makes the window without WS_VISIBLE, so the dialog first appears here,
    // with its controls already filled.
    if (tpl->style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

DWORD CDialog::WindowExStyle(DWORD style, DWORD exStyle)
{
    if ((style & DS_SYSMODAL) && !(style & WS_CHILD))
        exStyle |= WS_EX_TOPMOST;
    return exStyle;
}

// The top-level parent is taken because disabling a mere child window would leave the rest of its
// frame open to input during the modal run.
CWnd* CDialog::ModalOwner() const
{
    CWnd* owner = mParent ? mParent : CWnd::GetActiveWindow();
    return owner ? owner->GetTopLevelParent() : nullptr;
}

INT_PTR CDialog::DoModal()
{
    const auto tpl = FindTemplate(mTemplateId);
    // Answered before the owner is touched, so a missing template never disables it.
    if (!tpl)
        return -1;
    const INT_PTR result = RunModalWith([&](CWnd* owner) { return CreateFromTemplate(*tpl, owner); });
    // RunModalWith has destroyed the window by now, so no window still shows this menu.
    DestroyTemplateMenu();
    return result;
}

INT_PTR CDialog::RunModalWith(const std::function<BOOL(CWnd* owner)>& create)
{
    CWnd* owner = ModalOwner();
    // The handle is kept beside the pointer because the owner may be destroyed while the dialog
    // runs; after the loop only the handle is used, and only once IsWindow confirms it.
    const HWND ownerHandle = owner ? owner->m_hWnd : HWND();
    // An owner that was already disabled, say by an outer modal dialog, must stay disabled
    // afterwards.
    const bool ownerWasEnabled = owner && owner->IsWindowEnabled();
    mModal = true;
    mEnded = false;
    // This result stands when the window is destroyed without a call to EndDialog.
    mResult = IDCANCEL;
    if (ownerWasEnabled)
        owner->EnableWindow(FALSE);
    if (create(owner))
        RunModal();
    else
        mResult = -1;
    mModal = false;
    // The owner is enabled before the dialog goes, since a disabled window cannot take the
    // activation and another window would get it.
    if (ownerWasEnabled && IsWindow(ownerHandle))
        ::EnableWindow(ownerHandle, TRUE);
    if (m_hWnd)
        DestroyWindow();
    if (ownerHandle && IsWindow(ownerHandle))
        CWnd::FromHandle(ownerHandle)->SetActiveWindow();
    return mResult;
}

void CDialog::RunModal()
{
    const HWND self = m_hWnd;
    // OnInitDialog may already have called EndDialog; such a dialog is never shown.
    if (!mEnded)
        ShowWindow(SW_SHOW);
    if (platform::MessageBoxScript::Active()) {
        RunScripted();
        return;
    }
    platform::RunModalLoop([&] { return mEnded || !IsWindow(self); });
}

// Plays the scripted steps against the live dialog, one per pass. Messages are pumped before each
// step, so a step sees the effects of the one before it, and the end of the dialog is noticed
// before another step runs.
void CDialog::RunScripted()
{
    const HWND self = m_hWnd;
    // Read now, because the window may be gone when the record is written.
    std::string caption = GetWindowTextString();
    auto steps = platform::DialogScript::TakeAnswer();
    size_t next = 0;
    for (;;) {
        platform::PumpMessages();
        if (mEnded || !IsWindow(self))
            break;
        if (!steps || next >= steps->size()) {
            // The script gave no answer, or its steps ran out with the dialog still open. The last
            // field tells these apart: true when there were steps. The dialog is cancelled so that
            // the run cannot hang.
            platform::DialogScript::Record({mTemplateId, caption, IDCANCEL, steps.has_value()});
            EndDialog(IDCANCEL);
            return;
        }
        (*steps)[next++](*this);
    }
    platform::DialogScript::Record({mTemplateId, caption, mResult, false});
}

// Nothing is destroyed here, so a handler may call this and go on using the window. A modal dialog
// stays on screen until RunModalWith destroys it.
void CDialog::EndDialog(int result)
{
    mResult = result;
    mEnded = true;
    if (!mModal && m_hWnd)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::CreateFromTemplate(const platform::DialogTemplate& tpl, CWnd* parentOrOwner)
{
    platform::RegisterStandardControls();
    const bool child = (tpl.style & WS_CHILD) != 0;
    RECT client = platform::DialogUnitsToPixels(RECT{0, 0, tpl.cx, tpl.cy});
    // The template gives the size of the client area; this grows it by the frame, caption and menu
    // bar.
    AdjustWindowRectEx(&client, tpl.style, tpl.menuId ? TRUE : FALSE, tpl.exStyle);
    const RECT at = platform::DialogUnitsToPixels(RECT{tpl.x, tpl.y, tpl.x, tpl.y});
    POINT origin{at.left, at.top};
    // The template position of a popup counts from the client area of its owner, so it is moved to
    // screen coordinates. A child's position is already relative to its parent.
    if (parentOrOwner && !child)
        parentOrOwner->ClientToScreen(&origin);
    const RECT rect{origin.x, origin.y, origin.x + (client.right - client.left),
                    origin.y + (client.bottom - client.top)};
    const std::string caption = platform::ToAnsi(tpl.caption);
    if (!CreateEx(WindowExStyle(tpl.style, tpl.exStyle), platform::kDialogClass, caption.c_str(),
                  tpl.style & ~WS_VISIBLE, rect, parentOrOwner ? parentOrOwner->m_hWnd : HWND(), 0))
        return FALSE;
    const HWND self = m_hWnd;
    if (tpl.menuId && !child) {
        HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(tpl.menuId));
        if (!menu && AfxGetResourceHandle())
            menu = LoadMenu(HINSTANCE(), MAKEINTRESOURCE(tpl.menuId));
        // The window rectangle made room for the bar, so the client area keeps the template's size.
        if (menu && ::SetMenu(self, menu))
            mMenu = menu;
    }
    if (tpl.pointSize && !tpl.faceName.empty()) {
        LOGFONT font;
        font.lfHeight = platform::FontHeightFromPoints(tpl.pointSize, 96);
        font.lfWeight = tpl.weight;
        font.lfItalic = tpl.italic;
        font.lfCharSet = tpl.charset;
        // Cut to LF_FACESIZE - 1 characters so that the copy below, which includes the terminator,
        // fits lfFaceName.
        const std::string face = platform::ToAnsi(tpl.faceName).substr(0, LF_FACESIZE - 1);
        std::memcpy(font.lfFaceName, face.c_str(), face.size() + 1);
        auto made = std::make_unique<CFont>();
        if (made->CreateFontIndirect(&font)) {
            mTemplateFont = std::move(made);
            SetFont(mTemplateFont.get(), FALSE);
        }
    }
    for (const platform::DialogItemTemplate& item : tpl.items) {
        const std::string className = platform::ToAnsi(item.className);
        const std::string text = platform::ToAnsi(item.text);
        const RECT place = platform::DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy});
        // An id of all ones is reduced to its 16-bit form, the width in which WM_COMMAND carries
        // ids.
        const UINT id = item.id == 0xFFFFFFFFu ? 0xFFFFu : item.id;
        const HWND control =
            CreateWindowEx(item.exStyle, className.c_str(), text.c_str(), item.style | WS_CHILD, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, self, HMENU(id), HINSTANCE(), nullptr);
        // One failed control fails the whole dialog; destroying the window takes the controls made
        // so far with it.
        if (!control) {
            std::fprintf(stderr, "dialog %u: control %u of class \"%s\" could not be made\n", mTemplateId, id,
                         className.c_str());
            DestroyWindow();
            return FALSE;
        }
        // WM_SETFONT on the dialog does not reach its children, so each control is told
        // separately.
        if (mTemplateFont)
            ::SendMessage(control, WM_SETFONT, static_cast<WPARAM>(mTemplateFont->GetSafeHandle().id), FALSE);
    }
    // Remembered so that a move or resize made by the WM_INITDIALOG handler can be recognised
    // below.
    const RECT before = [&] {
        RECT r;
        GetWindowRect(&r);
        return r;
    }();
    CWnd* first = NextTabStop(nullptr, true);
    const LRESULT setFocus = SendMessage(WM_INITDIALOG, first ? static_cast<WPARAM>(first->m_hWnd.id) : 0, 0);
    // The handler may have destroyed the window, and nothing after this may touch it then.
    if (!IsWindow(self))
        return FALSE;
    RECT after;
    GetWindowRect(&after);
    // DS_CENTER centres in any case; without it the dialog is centred only if the handler left its
    // rectangle alone, so a position set in OnInitDialog survives.
    if (!child && (tpl.style & DS_CENTER || after == before))
        CenterWindow();
    // A zero answer means that the handler placed the focus itself. The tab stop is looked up
    // again because the handler may have hidden or disabled the first one.
    if (setFocus && !mEnded)
        if (CWnd* focus = NextTabStop(nullptr, true))
            GotoDlgCtrl(focus);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Sent as a command instead of calling OnCancel, so a class that maps IDCANCEL to its own handler,
// as CPropertySheet does, gets the close as well.
void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

LRESULT CDialog::OnGetDlgCode(WPARAM, LPARAM) { return 0; }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ERASEBKGND || GetClassLong(m_hWnd, GCL_HBRBACKGROUND))
        return CWnd::DefWindowProc(message, wParam, lParam);
    const HDC dc(static_cast<uint32_t>(wParam));
    RECT client;
    GetClientRect(&client);
    // A nonzero answer is the handle of the brush to paint with; it stays the property of whoever
    // answered.
    const LRESULT answered = SendMessage(WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(m_hWnd.id));
    if (answered)
        return FillRect(dc, &client, HBRUSH(static_cast<uint32_t>(answered)));
    CBrush window(GetSysColor(COLOR_WINDOW));
    return FillRect(dc, &client, window);
}

// A dialog that does not override this has nothing to check, so its UpdateData succeeds and OnOK
// closes it.
void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const platform::DataExchangeFailure&) {
        // Nothing is rolled back: members read before the failing control keep their new values.
        return FALSE;
    }
    return TRUE;
}

void CDialog::MapDialogRect(RECT* rect) const
{
    if (rect)
        *rect = platform::DialogUnitsToPixels(*rect);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    control->SetFocus();
    // Controls that report DLGC_HASSETSEL, such as edits, get their whole text selected, so that
    // typing replaces it.
    if (GetDlgCode(control->m_hWnd, nullptr) & DLGC_HASSETSEL)
        control->SendMessage(EM_SETSEL, 0, -1);
}

// Searches the children in order, or in reverse, starting just after `from` and wrapping round.
// With four children and `from` at index 2 it tries 3, 0, 1 and 2, so `from` comes last and is
// returned if it is the only tab stop. A null `from`, or one that is not a direct child, starts at
// index 0. Without children the loop does not run.
CWnd* CDialog::NextTabStop(CWnd* from, bool forward) const
{
    std::vector<HWND> order = Children();
    if (!forward)
        std::reverse(order.begin(), order.end());
    auto start = from ? std::find(order.begin(), order.end(), from->m_hWnd) : order.end();
    const size_t n = order.size();
    const size_t begin = start == order.end() ? 0 : static_cast<size_t>(start - order.begin()) + 1;
    for (size_t k = 0; k < n; ++k) {
        CWnd* w = CWnd::FromHandle(order[(begin + k) % n]);
        if (IsTabStop(w))
            return w;
    }
    return nullptr;
}

void CDialog::NextDlgCtrl()
{
    CWnd* focus = GetFocus();
    // When the focus is outside the dialog, the search starts from the first control.
    if (CWnd* next = NextTabStop(focus && IsChild(focus) ? focus : nullptr, true))
        GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl()
{
    CWnd* focus = GetFocus();
    if (CWnd* prev = NextTabStop(focus && IsChild(focus) ? focus : nullptr, false))
        GotoDlgCtrl(prev);
}

// The first button in child order with exactly this style wins.
int CDialog::GetDefID() const
{
    for (HWND h : Children())
        if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(h));
            button && button->GetButtonStyle() == BS_DEFPUSHBUTTON)
            return button->GetDlgCtrlID();
    return IDOK;
}

// Answering TRUE consumes the key, so the control never sees it; FALSE lets it go on to normal
// dispatch.
BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_hWnd)
        return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    // Keys meant for windows outside this dialog are left alone.
    if (target != this && !IsChild(target))
        return FALSE;
    // The control is asked first, so one that needs Enter, Tab or Escape for itself keeps it.
    if (target != this && platform::ControlWantsKey(msg->hwnd, *msg))
        return FALSE;
    switch (msg->wParam) {
    case VK_RETURN:
        ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDefID()), BN_CLICKED), 0);
        return TRUE;
    case VK_ESCAPE: ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return TRUE;
    case VK_TAB:
        // GetKeyState sets the high bit while the key is down, which makes the value negative.
        if (GetKeyState(VK_SHIFT) < 0)
            PrevDlgCtrl();
        else
            NextDlgCtrl();
        return TRUE;
    default: return FALSE;
    }
}

// The leading :: is needed here and in the forwarders below; without it the name would find the
// member itself.
void CDialog::SetDlgItemText(int id, const char* text) { ::SetDlgItemText(m_hWnd, id, text); }

std::string CDialog::GetDlgItemTextString(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowTextString() : std::string();
}

int CDialog::GetDlgItemText(int id, char* buffer, int size) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
}

void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }

UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CDialog::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }

UINT CDialog::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    // A handle that belongs to some other kind of window fails the cast and is refused.
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog));
    if (!d)
        return FALSE;
    d->EndDialog(static_cast<int>(result));
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!IsWindow(dialog) || !rect)
        return FALSE;
    *rect = platform::DialogUnitsToPixels(*rect);
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    const HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Leaves the caller an empty string instead of whatever the buffer held.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The longest text, "-2147483648", takes 12 characters with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

// Accepts a decimal number with blanks around it and nothing else: " 42 " gives 42, "42x" and an
// empty text give 0. Since 0 is also a valid number, only `translated` tells a failure from a real
// zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    char text[64];
    GetWindowText(item, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would spoil the test
    // below.
    errno = 0;
    const long long value = std::strtoll(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    if (end == p || (end && *end) || errno == ERANGE)
        return 0;
    // The value was parsed in 64 bits so that both ranges can be checked. "-5" passes as signed
    // and returns 4294967291, which the caller casts back to int; as unsigned it is refused.
    if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK));
}

// The range is inclusive, so the ids of a group have to be consecutive and free of unrelated
// buttons. A `checkId` outside the range leaves the whole group unchecked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog))
        return FALSE;
    for (int id = firstId; id <= lastId; ++id)
        SendMessage(GetDlgItem(dialog, id), BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}
