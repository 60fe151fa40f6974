// The folder browser that lists the titles of the current folder (dialog template 631) and returns
// the one the learner picks; the media-management commands run it. The titles are read by the
// application's title-folder scan into the dialog's own catalog, and shown in a Unicode list that
// asks for its rows with message 9720. OK (or a double click on a title) without a selected title
// says so (string 35298) and keeps the dialog open.
#pragma once

#include "QVData/TitleList.h"
#include "shell/dialogs/FolderBrowserDlg.h"

#include <memory>
#include <string>

class CheckwordSelectList;
class CTitleListItem;

class TitleFolderBrowserDlg : public FolderBrowserDlg {
public:
    explicit TitleFolderBrowserDlg(CWnd* parent);
    ~TitleFolderBrowserDlg() override;

    // Runs the browser; on IDOK the selected entry and the result folder are the answer.
    INT_PTR Run(const std::string& caption, const std::string& initialFolder);

    // The chosen entry: it belongs to the dialog's own catalog and lives as long as the dialog.
    CTitleListItem* GetSelectedEntry() const { return mSelected; }
    const std::string& GetResultFolder() const { return mResultFolder; }
    int GetTitleCount() const { return mTitleCount; }
    // The title list's row text: the entry's first name and a paragraph separator.
    static UnicodeString RowText(const CTitleListItem& entry);

protected:
    void PrepareControls() override;
    void OnFolderEntered() override;
    void OnOK() override;
    afx_msg void OnTitleDoubleClick();
    afx_msg LRESULT OnNextTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOtherRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CTitleListItem* EntryAt(int index);

    TitleList mCatalog;
    std::unique_ptr<CheckwordSelectList> mTitleList;
    int mTitleCount = 0;
    CTitleListItem* mSelected = nullptr;
    std::string mResultFolder;
};
