/*
 * Shows the entries of one list in a modal dialog and passes the learner's choices on to the
 * manager window. DoModal stores its arguments, and OnInitDialog then builds the controls from
 * them and fills the selector. Menu commands that can change the lists go through SendAndShow,
 * which sends them to the manager and refreshes the view by its answer. Row requests from the
 * entry list travel the same way, and the answers come back in the caller's record. mRows links
 * selector rows to descriptors that belong to the collection, so it has to be refilled when the
 * collection changes.
 */
#include "learner/ListChooserDlg.h"

#include "learner/ListManager.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/menu/Menu.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/SystemMetrics.h"
#include "shell/resource.h"
#include "ui/DisplayTextExport.h"
#include "ui/UnicodeListBox.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/PictBtn.h"

namespace {

constexpr UINT kCheckwordTitleText = 35207;
constexpr UINT kNoteTitleText = 35353;
constexpr int kHelpPaletteIndex = 15;
constexpr COLORREF kHelpGrey = 8947848;  // red, green and blue 136
constexpr int kEntryInset = 5;
constexpr int kEntryDrop = 35;

// The palette index nearest the help button's grey, in the buttons' palette.
int HelpBackgroundIndex()
{
    // Without a button palette the main window is asked for one. It gets the address of the local
    // pointer to fill in, which works because SendMessage returns only after the message is
    // handled.
    CPalette* palette = GetButtonPalette();
    if (!palette) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_GET_PALETTE, 0, reinterpret_cast<LPARAM>(&palette));
    }
    return palette ? static_cast<int>(palette->GetNearestPaletteIndex(kHelpGrey)) : kHelpPaletteIndex;
}

}  // namespace

// The list numbers are matched here as command IDs, and their handlers send the same numbers on to
// the manager as messages. Both go-to messages share one handler.
BEGIN_MESSAGE_MAP(ListChooserDlg, CDialog)
ON_CBN_SELCHANGE(ListChooserDlg::kListSelector, OnSelectorChanged)
ON_COMMAND(ListChooserDlg::kMenuButton, OnMenuButton)
ON_COMMAND(WM_NEW_LIST, OnNewList)
ON_COMMAND(WM_RENAME_LIST, OnRenameList)
ON_COMMAND(WM_CLEAR_LIST, OnClearList)
ON_COMMAND(WM_DELETE_CURRENT_LIST, OnDeleteCurrentList)
ON_COMMAND(WM_PRINT_LIST_REQUEST, OnPrintList)
ON_COMMAND(WM_IMPORT_LIST, OnImportList)
ON_COMMAND(WM_EXPORT_LIST, OnExportList)
ON_COMMAND(WM_COPY_LIST, OnCopyList)
ON_COMMAND(ListChooserDlg::kCreateYourList, OnCreateYourList)
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextCheckword)
ON_MESSAGE(WM_NEXT_NOTE, OnNextNote)
ON_MESSAGE(WM_LIST_GOTO_ITEM, OnGotoItem)
ON_MESSAGE(WM_NOTE_LIST_GOTO_ITEM, OnGotoItem)
ON_MESSAGE(WM_LIST_NAME_EXISTS, OnListNameExists)
END_MESSAGE_MAP()

ListChooserDlg::ListChooserDlg(CWnd* manager) : CDialog(kTemplate, manager), mManager(manager) {}

// The child windows are destroyed while their objects still exist, since the owning pointers free
// them only after this body. The handle checks skip a window that is already gone, such as an
// entry list that OnOK destroyed.
ListChooserDlg::~ListChooserDlg()
{
    if (mEntryList && mEntryList->GetSafeHwnd())
        mEntryList->DestroyWindow();
    if (mHelpButton && mHelpButton->GetSafeHwnd())
        mHelpButton->DestroyWindow();
}

// The arguments are stored before the base call because OnInitDialog runs inside it. mHavePath
// keeps a null path apart from an empty one, which mPath alone could not do.
INT_PTR ListChooserDlg::DoModal(int kind, UserListCollection* lists, int visible, const char* path)
{
    mKind = kind;
    mLists = lists;
    mVisible = visible;
    mHavePath = path != nullptr;
    mPath = path ? path : "";
    return CDialog::DoModal();
}

BOOL ListChooserDlg::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    if (!mVisible)
        ShowWindow(SW_HIDE);
    CRect window;
    GetWindowRect(&window);
    // Taken before Widen, because the entry list's tab stops are worked out from the original
    // width.
    const int widthBefore = window.Width();
    Widen();
    SetWindowText(LoadListText(mKind == kCheckwords ? kCheckwordTitleText : kNoteTitleText).c_str());
    CreateHelpButton();
    CreateEntryList(widthBefore);
    FillSelector();
    // The export needs the entry list, so it comes after the controls are made. Calling EndDialog
    // during initialization makes DoModal return without waiting for the learner.
    if (!mVisible && mHavePath) {
        DisplayTextExporter(*mEntryList).SaveTextToFile(mPath, false);
        EndDialog(IDOK);
    }
    return TRUE;
}

void ListChooserDlg::Widen()
{
    CRect window;
    GetWindowRect(&window);
    // A window 300 wide gives a third of 100 and grows to 500. Centering has to follow the resize,
    // as it depends on the new width.
    const int third = window.Width() / 3;
    MoveWindow(window.left - third, window.top, window.Width() + 2 * third, window.Height(), FALSE);
    CenterWindow();
}

void ListChooserDlg::CreateHelpButton()
{
    mHelpButton = std::make_unique<CPictBtn>();
    // The button starts hidden and with an empty rectangle, since its size is known only once the
    // bitmaps are loaded. If it cannot be created, the dialog goes on without it.
    if (!mHelpButton->Create("ListHelp", WS_CHILD, RECT{0, 0, 0, 0}, this, mManager, kHelpButton))
        return;
    mHelpButton->LoadBitmaps("KestrelBitmaps\\ID_BTN_NAV_HLP_RES.BMP", "KestrelBitmaps\\ID_BTN_NAV_HLP_SEL.BMP", "", "",
                             "", "", kHelpPaletteIndex, HelpBackgroundIndex());
    mHelpButton->SetClickMessages(0, ID_LIST_HELP, 0);
    mHelpButton->SetTipIds(IDS_TIP_NAV_HELP, 0, false);
    CRect client;
    GetClientRect(&client);
    const int width = mHelpButton->GetBitmapWidth();
    const int height = mHelpButton->GetBitmapHeight();
    mHelpButton->MoveWindow(client.right - 10 - width, client.top + 5, width, height);
    mHelpButton->ShowWindow(SW_SHOW);
}

void ListChooserDlg::CreateEntryList(int widthBefore)
{
    if (mKind == kCheckwords)
        mEntryList = std::make_unique<CheckwordSelectList>();
    else
        mEntryList = std::make_unique<HintList>();
    CRect client;
    GetClientRect(&client);
    // With a client height of 300 the list runs from 5 to 200, and the shift below moves it to 40
    // to 235, leaving the strip above it free.
    CRect rect(client.left + kEntryInset, client.top + kEntryInset, client.right - kEntryInset,
               client.top + client.Height() * 2 / 3);
    rect.OffsetRect(0, kEntryDrop);
    // LBS_USETABSTOPS is required for the SetTabStops call below to have any effect.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_USETABSTOPS;
    mEntryList->Create(style, rect, this, kEntryList);
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const int unit = std::max(1, static_cast<int>(LOWORD(GetDialogBaseUnits())));
    const int32_t stops[2] = {widthBefore / (4 * unit), 2 * widthBefore / (3 * unit)};
    mEntryList->SetTabStops(2, stops);
}

void ListChooserDlg::FillSelector()
{
    auto* selector = static_cast<CComboBox*>(GetDlgItem(kListSelector));
    if (!selector)
        return;
    selector->ResetContent();
    mRows.clear();
    if (!mLists)
        return;
    int selected = -1;
    // 'F' starts the walk and 'N' continues it. The collection itself keeps the position, so
    // nothing in this loop may start another walk over the same collection.
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (list->mCurrent)
            selected = static_cast<int>(mRows.size());
        if (!list->mOffered && !list->mThirdFlag)
            continue;
        // A name and its descriptor are added together so that selector row n is mRows[n]. This
        // holds only while the combo box does not sort its entries.
        selector->AddString(list->mName.c_str());
        mRows.push_back(list);
    }
    // With no current list the value stays -1, which leaves the selector without a selection.
    // SetCurSel raises no CBN_SELCHANGE, so refilling does not send WM_SELECT_LIST.
    selector->SetCurSel(selected);
}

void ListChooserDlg::OnOK()
{
    // The entry list goes first, so it cannot ask the manager for more rows while the dialog
    // closes.
    if (mEntryList && mEntryList->GetSafeHwnd())
        mEntryList->DestroyWindow();
    EndDialog(IDOK);
}

void ListChooserDlg::ClearEntrySelection()
{
    if (mEntryList && mEntryList->GetSafeHwnd())
        mEntryList->SetCurSel(-1);
}

void ListChooserDlg::OnSelectorChanged()
{
    auto* selector = static_cast<CComboBox*>(GetDlgItem(kListSelector));
    const int row = selector ? selector->GetCurSel() : -1;
    // The range check comes before the indexing, so no selection (-1) or a row beyond mRows gives
    // null. The message is sent even then, and the manager has to cope with a null descriptor.
    UserListInfo* list = row >= 0 && row < static_cast<int>(mRows.size()) ? mRows[static_cast<size_t>(row)] : nullptr;
    mManager->SendMessage(WM_SELECT_LIST, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(list));
    ClearEntrySelection();
}

void ListChooserDlg::OnMenuButton()
{
    CMenu menu;
    if (!menu.LoadMenu(kMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The entry is taken out of the popup before it is shown, though its command stays in the
    // message map.
    popup->DeleteMenu(kCreateYourList, MF_BYCOMMAND);
    CRect button;
    if (CWnd* control = GetDlgItem(kMenuButton))
        control->GetWindowRect(&button);
    // GetWindowRect gives screen coordinates, which TrackPopupMenu expects. With this dialog as
    // owner, the chosen command arrives in the message map above.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, this);
}

void ListChooserDlg::SendAndShow(UINT message, WPARAM wParam, bool refill)
{
    // The manager may destroy this dialog while it handles the message. The handle is therefore
    // kept in a local, and no member is touched until IsWindow confirms that the window still
    // exists.
    const HWND self = m_hWnd;
    const LRESULT answer = mManager->SendMessage(message, wParam, 0);
    if (!IsWindow(self))
        return;
    if (refill && answer != 0)
        FillSelector();
    ClearEntrySelection();
}

void ListChooserDlg::OnNewList() { SendAndShow(WM_NEW_LIST, 0, true); }
void ListChooserDlg::OnRenameList() { SendAndShow(WM_RENAME_LIST, 0, true); }
void ListChooserDlg::OnClearList() { SendAndShow(WM_CLEAR_LIST, 0, true); }
void ListChooserDlg::OnDeleteCurrentList() { SendAndShow(WM_DELETE_CURRENT_LIST, 1, true); }
// Printing, like exporting below, bypasses SendAndShow, so the selection and the rows shown stay
// as they are.
void ListChooserDlg::OnPrintList() { mManager->SendMessage(WM_PRINT_LIST_REQUEST); }
void ListChooserDlg::OnImportList() { SendAndShow(WM_IMPORT_LIST, 0, true); }
void ListChooserDlg::OnExportList() { mManager->SendMessage(WM_EXPORT_LIST); }
void ListChooserDlg::OnCopyList() { SendAndShow(WM_COPY_LIST, 0, true); }

void ListChooserDlg::OnCreateYourList()
{
    const std::string caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    ::MessageBox(GetSafeHwnd(), "Create your list", caption.c_str(), MB_OK);
}

LRESULT ListChooserDlg::OnNextCheckword(WPARAM, LPARAM lParam)
{
    // The manager writes into the record behind lParam, so the caller finds its row there when
    // this returns.
    return mManager->SendMessage(WM_NEXT_CHECKWORD, 1, lParam);
}

// The note list pulls with its own record; the manager answers in the check-word record's shape.
LRESULT ListChooserDlg::OnNextNote(WPARAM, LPARAM lParam)
{
    auto* note = reinterpret_cast<NoteRowQuery*>(lParam);
    if (!note)
        return 0;
    ListItemQuery query;
    // Only the item number goes out. On success the new number and text slot 2 come back, while
    // the note's other text slots are left alone; on a zero answer the whole note record stays
    // unchanged.
    query.itemNumber = note->itemNumber;
    const LRESULT answer = mManager->SendMessage(WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query));
    if (answer == 0)
        return 0;
    note->itemNumber = query.itemNumber;
    note->texts[2] = query.texts[2];
    return answer;
}

LRESULT ListChooserDlg::OnGotoItem(WPARAM wParam, LPARAM)
{
    // Whichever of the two go-to messages came in, the manager receives WM_LIST_GOTO_ITEM with the
    // same wParam.
    return mManager->SendMessage(WM_LIST_GOTO_ITEM, wParam, 0);
}

LRESULT ListChooserDlg::OnListNameExists(WPARAM, LPARAM lParam)
{
    return mManager->SendMessage(WM_LIST_NAME_EXISTS, 0, lParam);
}
