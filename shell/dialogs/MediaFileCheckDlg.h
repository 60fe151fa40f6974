// The media-file check dialog (template 638): the learner names a title's sound and video files
// one by one. Typing a folder proposes the file names of the chosen sound kind (1 "Cd.snd",
// 2 "Cd2.snd", 3 "<name>.sn3", 4 "<name>.sn4" with the matching ".in", ".sg" and ".si" files)
// and of the chosen video kind (".AVI" or ".MOV"). The caller presets the folder box and reads the
// five paths after IDOK.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class MediaFileCheckDlg : public CDialog {
public:
    MediaFileCheckDlg(CWnd* parent, const std::string& titleFileName);

    void SetFolderText(const std::string& folder) { mFolderText = folder; }
    const std::string& GetFolderText() const { return mFolderText; }
    // The folder kept with exactly one trailing backslash.
    const std::string& GetKeptFolder() const { return mFolder; }
    const std::string& GetVideoPath() const { return mVideoPath; }
    const std::string& GetIndexPath() const { return mIndexPath; }
    const std::string& GetSegmentPath() const { return mSegmentPath; }
    const std::string& GetSegmentIndexPath() const { return mSegmentIndexPath; }
    const std::string& GetSoundDataPath() const { return mSoundDataPath; }
    bool IsChanged() const { return mChanged != 0; }

    // The proposals of sound kind `kind` (1 to 4) from the kept folder and the title name.
    void FillSoundNames(int kind);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSoundKind1();
    afx_msg void OnSoundKind2();
    afx_msg void OnSoundKind3();
    afx_msg void OnSoundKind4();
    afx_msg void OnVideoAvi();
    afx_msg void OnVideoMov();
    afx_msg void OnClear();
    afx_msg void OnBrowse();
    afx_msg void OnFolderKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ChooseSoundKind(int kind);
    void ChooseVideoKind(const char* extension, int button);

    std::string mTitleFileName;
    std::string mFolder;
    std::string mVideoPath;
    std::string mFolderText;
    std::string mIndexPath;
    std::string mSegmentPath;
    std::string mSegmentIndexPath;
    std::string mSoundDataPath;
    int mChanged = 0;
};
