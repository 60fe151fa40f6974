// The numbers of the standard controls, with their Windows values: the messages that drive them
// (BM_*, EM_*, LB_*, CB_*, SBM_*, PBM_*, TCM_*), their styles and their notification codes
// beyond the common ones in winconst.h.
#pragma once

#include "platform/winconst.h"
#include "platform/windef.h"

// ---- buttons ----
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
// CButton steps a three-state box by adding one modulo 3, so these three values must stay 0, 1 and
// 2.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
// A bit of its own above the check values, so that BM_GETSTATE can return both in one number.
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;
// The button types are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of both 1 and 2.
// Compare with == after masking with BS_TYPEMASK.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
// Covers the four low bits in which each type above fits; the other style bits must be kept when
// the type changes.
constexpr DWORD BS_TYPEMASK = 0xF;

// ---- statics ----
constexpr DWORD SS_LEFT = 0x0;
// The alignments are values under SS_TYPEMASK, and SS_LEFT is 0, so it can only be recognised by
// comparing the masked style.
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_TYPEMASK = 0x1F;
// Lies outside SS_TYPEMASK and so combines with any type. Windows statics report clicks only with
// this style.
constexpr DWORD SS_NOTIFY = 0x100;
constexpr WORD STN_CLICKED = 0;

// ---- edits ----
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// Two names for one number, so a message map needs a single entry for both.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// Zero is the absence of ES_CENTER and ES_RIGHT and cannot be tested with &. The styles from
// ES_MULTILINE on are separate bits.
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_UPPERCASE = 0x8;
constexpr DWORD ES_LOWERCASE = 0x10;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
// A WORD because a control's notification code travels in the high half of the wParam of
// WM_COMMAND.
constexpr WORD EN_MAXTEXT = 0x0501;

// ---- list boxes ----
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr int LB_OKAY = 0;
// Results must be compared with LB_ERR, not with zero, since 0 is also the index of the first
// item.
constexpr int LB_ERR = -1;
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
// In Windows this style or LBS_EXTENDEDSEL makes a multiple-selection list, which is driven by
// LB_SETSEL and not by LB_SETCURSEL.
constexpr DWORD LBS_MULTIPLESEL = 0x8;
constexpr DWORD LBS_HASSTRINGS = 0x40;
constexpr DWORD LBS_USETABSTOPS = 0x80;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
constexpr DWORD LBS_EXTENDEDSEL = 0x800;
constexpr DWORD LBS_NOSEL = 0x4000;

// ---- combo boxes ----
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr int CB_OKAY = 0;
// Also what CB_GETCURSEL returns when nothing is selected, as CComboBox keeps -1 for that.
constexpr int CB_ERR = -1;
// The three kinds share the two low bits, and CBS_DROPDOWNLIST (3) includes both others. Testing
// style & CBS_SIMPLE would be true for it too, so CComboBox::Kind masks with 0x3 and compares.
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
// Looked at when an item is added with CB_ADDSTRING; CB_INSERTSTRING puts the item at the index
// given.
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;

// ---- scroll-bar controls ----
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// ---- progress bars ----
constexpr UINT PBM_SETRANGE = WM_USER + 1;
// Numbers from WM_USER up have a meaning only within one window class, so these must be sent to
// progress bars alone.
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
// Takes each limit as a full 32-bit value, where PBM_SETRANGE packs both into 16-bit halves of
// lParam.
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;

// ---- status bars ----
constexpr UINT SB_SETPARTS = WM_USER + 4;
// The same number as PBM_SETRANGE32, just as SB_SETPARTS equals PBM_SETSTEP; the class of the
// receiving window decides which is meant.
constexpr UINT SB_GETPARTS = WM_USER + 6;

// ---- tab controls ----
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_INSERTITEM = 0x1307;
constexpr UINT TCM_DELETEITEM = 0x1308;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
// Negative, unlike the WM_COMMAND codes: tab controls report through WM_NOTIFY, in the signed code
// field of NMHDR.
constexpr int TCN_SELCHANGE = -551;
// Comes before the change, and in Windows the parent can refuse the change by returning TRUE;
// TCN_SELCHANGE follows once it is done.
constexpr int TCN_SELCHANGING = -552;

// What WM_DRAWITEM asks the owner of an owner-drawn control to draw.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x1;
// The ODS_ values are separate bits and may be set together, so test them with &.
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_FOCUS = 0x10;
// The sender fills this in and passes its address in the lParam of WM_DRAWITEM, with the control's
// id in wParam. CButton sets neither itemID nor itemData, so both stay 0 for a button.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem;
    // Belongs to the sender's paint and must not be used after the message returns.
    HDC hDC;
    // For a button this is the client rectangle, so drawing starts from the control's own corner.
    RECT rcItem;
    DWORD_PTR itemData = 0;
};

// The header of a WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom = 0;
    // Signed, to hold negative codes such as TCN_SELCHANGE.
    int code = 0;
};

// The class names of the standard controls (compared without regard to case).
constexpr const char* kButtonClass = "Button";
constexpr const char* kStaticClass = "Static";
constexpr const char* kEditClass = "Edit";
constexpr const char* kListBoxClass = "ListBox";
constexpr const char* kComboBoxClass = "ComboBox";
constexpr const char* kScrollBarClass = "ScrollBar";
// The last three are the names Windows gives its common controls; resources and window creation
// refer to them by this exact spelling, apart from case.
constexpr const char* kProgressClass = "msctls_progress32";
constexpr const char* kStatusBarClass = "msctls_statusbar32";
constexpr const char* kTabControlClass = "SysTabControl32";

// Message-map entries of control notifications (the parent's map).
#include "platform/window/CmdTarget.h"
// The id is the child control's and the function belongs to the parent. For the automatic kinds
// the check has already changed when the handler runs.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
// Sent for the user's choice, not for CB_SETCURSEL. The selection and the text are already the new
// ones, so the handler can read GetCurSel.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
// Follows the user's typing only; text set by the program through WM_SETTEXT does not send it.
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
// Pairs with ON_CBN_DROPDOWN; a simple combo box sends neither, as its list does not open or
// close.
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
