/*
 * Lets the user pick one of the titles found in the current folder. Entering a folder rescans it
 * into mCatalog and then lays the list out again; the list pulls its rows one at a time through
 * OnNextTitle. A row's number is its position in the catalog, so OnOK can turn the list selection
 * back into an entry with EntryAt.
 */
#include "shell/dialogs/TitleFolderBrowserDlg.h"

#include "QVData/CTitleListItem.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndMessageMap.h"
#include "shell/KestrelApp.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeListBox.h"

namespace {

}  // namespace

BEGIN_MESSAGE_MAP(TitleFolderBrowserDlg, FolderBrowserDlg)
ON_LBN_DBLCLK(IDC_BROWSE_TITLES, OnTitleDoubleClick)
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextTitle)
ON_MESSAGE(WM_TITLE_LIST_OTHER_REQUEST, OnOtherRequest)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TitleFolderBrowserDlg::TitleFolderBrowserDlg(CWnd* parent) : FolderBrowserDlg(IDD_TITLE_FOLDER_BROWSER, parent) {}

TitleFolderBrowserDlg::~TitleFolderBrowserDlg() { mCatalog.DeleteAll(); }

INT_PTR TitleFolderBrowserDlg::Run(const std::string& caption, const std::string& initialFolder)
{
    // Clears the answer of an earlier run, so a cancelled dialog yields no entry and an empty
    // folder.
    mSelected = nullptr;
    mResultFolder.clear();
    return RunBrowser(caption, initialFolder);
}

UnicodeString TitleFolderBrowserDlg::RowText(const CTitleListItem& entry)
{
    UnicodeString text = entry.mName;
    text.AppendChar(kParagraphSeparator);
    return text;
}

void TitleFolderBrowserDlg::PrepareControls()
{
    CRect place(0, 0, 0, 0);
    if (CWnd* marker = GetDlgItem(IDC_BROWSE_TITLES)) {
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
        // The marker gives up its id so that the new list can take over IDC_BROWSE_TITLES, which
        // the double-click entry of the message map relies on.
        marker->SetDlgCtrlID(0);
        marker->MoveWindow(place.left, place.top, 0, 0);
        marker->ShowWindow(SW_HIDE);
    }
    mTitleList = std::make_unique<CheckwordSelectList>();
    if (!mTitleList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, place, this,
                            IDC_BROWSE_TITLES))
        mTitleList.reset();
}

void TitleFolderBrowserDlg::OnFolderEntered()
{
    // The catalog must hold the new folder's entries before the relayout, because the list's row
    // requests read it.
    mCatalog.DeleteAll();
    mTitleCount = 0;
    if (CKestrelApp* app = GetKestrelApp())
        mTitleCount = app->ScanTitleFiles(mCurrentFolder, mCatalog);
    if (!mTitleList || !mTitleList->GetSafeHwnd())
        return;
    mTitleList->RelayoutAll(TRUE);
    mTitleList->SetCurSel(mTitleCount > 0 ? 0 : -1);
}

CTitleListItem* TitleFolderBrowserDlg::EntryAt(int index)
{
    if (index < 0)
        return nullptr;
    int at = 0;
    for (CTitleListItem* entry = mCatalog.Get('F'); entry; entry = mCatalog.Get('N'), ++at)
        if (at == index)
            return entry;
    return nullptr;
}

LRESULT TitleFolderBrowserDlg::OnNextTitle(WPARAM, LPARAM lParam)
{
    auto* query = reinterpret_cast<CheckwordRowQuery*>(lParam);
    if (!query)
        return 0;
    // A negative number asks for the first row; otherwise row 2 leads to entry 3. Past the last
    // entry, or at one with an empty title code, the answer 0 leaves the query unchanged.
    const int next = query->itemNumber < 0 ? 0 : query->itemNumber + 1;
    CTitleListItem* entry = EntryAt(next);
    if (!entry || entry->mTitleCode[0] == 0)
        return 0;
    query->itemNumber = next;
    query->texts[0] = RowText(*entry);
    return 1;
}

LRESULT TitleFolderBrowserDlg::OnOtherRequest(WPARAM, LPARAM) { return 0; }

void TitleFolderBrowserDlg::OnOK()
{
    mResultFolder = mCurrentFolder;
    // An index of -1, as set for a folder without titles, makes EntryAt return null and so leads
    // to the message.
    mSelected = mTitleList ? EntryAt(mTitleList->GetCurSel()) : nullptr;
    if (!mSelected) {
        mResultFolder.clear();
        MessageBox(m_hWnd, ResourceText(IDS_NO_TITLE_SELECTED).c_str(), GetAppTitle().c_str(), MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void TitleFolderBrowserDlg::OnTitleDoubleClick()
{
    if (mBusy)
        return;
    OnOK();
}

void TitleFolderBrowserDlg::OnDestroy()
{
    if (mTitleList && mTitleList->GetSafeHwnd())
        mTitleList->DestroyWindow();
    mTitleList.reset();
    FolderBrowserDlg::OnDestroy();
}
