// The folder browser that looks for one title's sound and video (dialog template 1110): as the
// learner walks the drives and folders it says, with a check or a cross picture each, whether the
// title's sound set and video index file are in the current folder, and OK is enabled only while
// a whole sound set is there. On OK the current folder is the answer. The media-location dialog
// runs it.
#pragma once

#include "shell/dialogs/FolderBrowserDlg.h"

#include <array>
#include <memory>
#include <string>

class Image;

class MediaFolderBrowserDlg : public FolderBrowserDlg {
public:
    explicit MediaFolderBrowserDlg(CWnd* parent);
    ~MediaFolderBrowserDlg() override;

    // Runs the browser for the title code's media; IDOK or IDCANCEL.
    INT_PTR Run(const std::string& caption, const std::string& initialFolder, const std::string& titleCode);

    void SetTitleCode(const std::string& code) { mTitleCode = code; }
    bool SoundFound() const { return mSoundFound; }
    bool VideoFound() const { return mVideoFound; }
    // The four painted texts (of statics 10067, 10068, 10062 and 10063).
    const std::string& GetText(int n) const { return mTexts.at(static_cast<size_t>(n)); }

protected:
    void PrepareControls() override;
    void OnFolderEntered() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::string mTitleCode;
    std::array<std::string, 4> mTexts;
    std::array<CRect, 4> mTextRects;
    CRect mSoundPlace;
    CRect mVideoPlace;
    std::unique_ptr<Image> mChecked;
    std::unique_ptr<Image> mUnchecked;
    bool mSoundFound = false;
    bool mVideoFound = false;
};
