// The list chooser (template 624): the entries of the current check-word or note list, a drop-down
// of the lists of that kind (1277) and a context menu (button 1128, menu 634) to make, rename,
// copy, empty, delete, import, export and print lists. It changes nothing itself: every choice is
// sent to the list manager, its parent, and the dialog then shows the result. The entry list
// (control 100) pulls its rows from the manager, each with its position part. Run hidden with a
// path, it writes the current list's entries to that text file and closes itself.
#pragma once

#include "learner/UserListInfo.h"
#include "platform/dialog/Dialog.h"

#include <memory>
#include <string>
#include <vector>

class CPictBtn;
class UnicodeListBox;

class ListChooserDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 624;
    static constexpr UINT kMenu = 634;
    static constexpr int kListSelector = 1277;
    static constexpr int kMenuButton = 1128;
    static constexpr int kEntryList = 100;
    static constexpr int kHelpButton = 11;
    static constexpr UINT kCreateYourList = 1401;
    // Kind flags of DoModal.
    static constexpr int kNotes = 0;
    static constexpr int kCheckwords = 1;

    explicit ListChooserDlg(CWnd* manager);
    ~ListChooserDlg() override;

    // Runs the dialog on `lists`; hidden with a `path`, it writes the entries there and ends.
    using CDialog::DoModal;
    INT_PTR DoModal(int kind, UserListCollection* lists, int visible, const char* path);

    UnicodeListBox* GetEntryList() const { return mEntryList.get(); }
    CPictBtn* GetHelpButton() const { return mHelpButton.get(); }
    // The descriptor of each row of the list selector, in row order.
    const std::vector<UserListInfo*>& GetRows() const { return mRows; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectorChanged();
    afx_msg void OnMenuButton();
    afx_msg void OnNewList();
    afx_msg void OnRenameList();
    afx_msg void OnClearList();
    afx_msg void OnDeleteCurrentList();
    afx_msg void OnPrintList();
    afx_msg void OnImportList();
    afx_msg void OnExportList();
    afx_msg void OnCopyList();
    afx_msg void OnCreateYourList();
    afx_msg LRESULT OnNextCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextNote(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGotoItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListNameExists(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Widen();
    void CreateHelpButton();
    void CreateEntryList(int widthBefore);
    void FillSelector();
    // Sends `message` to the manager; a nonzero answer refills the selector when `refill`; the
    // entry list then loses its selection and pulls its rows again.
    void SendAndShow(UINT message, WPARAM wParam, bool refill);
    void ClearEntrySelection();

    CWnd* mManager;
    int mKind = kCheckwords;
    UserListCollection* mLists = nullptr;
    int mVisible = 1;
    std::string mPath;
    bool mHavePath = false;
    std::unique_ptr<UnicodeListBox> mEntryList;
    std::unique_ptr<CPictBtn> mHelpButton;
    std::vector<UserListInfo*> mRows;
};
