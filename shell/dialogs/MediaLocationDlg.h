// The media-location dialog (template 641): when a title's sound files were not found, the learner
// tells the program where the title's sound and video are: a drive (its "Common" folder), a folder
// chosen in the media folder browser, or file by file in the media-file check dialog. Each
// proposal is tried at once by sending message 1268 to the parent (the main frame), whose answer
// (bit 1 sound, bit 0 video) updates the check and cross pictures; the dialog ends by itself when
// both are found. The template's labels are place markers: their texts are painted in their
// rectangles with the label font.
//
// The result code is 2 at the start and after every try; 1 after "continue" (1276), 2001 after
// "skip" (1266). The check box 1267 is read after the run.
#pragma once

#include "QVData/TitleMediaPaths.h"
#include "foundation/UnicodeString.h"
#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CTitleListItem;
class Image;
class UnicodeStatic;

class MediaLocationDlg : public CDialog {
public:
    static constexpr int kSkipped = 2001;
    static constexpr int kContinued = 1;
    static constexpr int kTried = 2;
    static constexpr int kLabelCount = 7;

    MediaLocationDlg(bool soundAvailable, bool videoAvailable, const std::string& titlePath,
                     const std::string& driveText, const CTitleListItem* entry, uint8_t located, CWnd* parent,
                     uint8_t mode);
    ~MediaLocationDlg() override;

    // A tool that runs without a learner (the screenshot tool) answers the dialog through this
    // hook, run inside the modal loop once the dialog is shown; an empty hook waits for the learner.
    using AnswerHook = std::function<void(MediaLocationDlg&)>;
    static void SetAnswerHook(AnswerHook hook);

    int ResultCode() const { return mResultCode; }
    int GetCheck() const { return mCheck; }
    bool IsSoundAvailable() const { return mSoundAvailable; }
    bool IsVideoAvailable() const { return mVideoAvailable; }
    const TitleMediaPaths& GetRecord() const { return mRecord; }
    // The caption of button 1276: the prefix (35314 once located, else 35315) and the state.
    static std::string StatusCaption(bool sound, bool video, bool located);
    // The paths of the drive's "Common" folder for the title file name, into the record.
    static void BuildDrivePaths(const std::string& drive, const std::string& titleFileName, TitleMediaPaths& record);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSearchDrive();
    afx_msg void OnSkip();
    afx_msg void OnContinue();
    afx_msg void OnBrowse();
    afx_msg void OnCheckFiles();
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRunAnswerHook(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Sends the record with message 1268 and takes the answer; true when both are now available.
    bool TryRecord(WPARAM drive);
    // A proposal of the browser or the file check: tried without a drive; the dialog ends when
    // both are found.
    void TryProposal();
    void UpdateStatus();
    void MakeTitleDisplay();

    std::string mDriveText;
    int mCheck = 0;
    UnicodeString mTitleName;
    std::unique_ptr<UnicodeStatic> mTitleDisplay;
    uint8_t mLocated = 0;
    std::array<CRect, kLabelCount> mLabelRects;
    std::array<std::string, kLabelCount> mLabelTexts;
    CRect mSoundPlace;
    CRect mVideoPlace;
    CFont mLabelFont;
    CFont mDriveFont;
    std::unique_ptr<Image> mCheckPicture;
    std::unique_ptr<Image> mCrossPicture;
    std::string mTitlePath;
    std::string mTitleFileName;
    bool mSoundAvailable = false;
    bool mVideoAvailable = false;
    TitleMediaPaths mRecord;
    std::string mRememberedDrive;
    int mResultCode = kTried;
};
