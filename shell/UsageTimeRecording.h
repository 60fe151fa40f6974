// The frame's usage-time recorder: the recorder window (child 3001) made with the learner's name,
// the pending usage file of the web editions ("CfgData\<learner>\TimeStats.txt"), the
// synchronisation mode that the recorder and the list manager share (0 local, 1 web offline, 2 web
// online), and the command that ends the current screen's count.
//
// A helper command target of the frame: the frame routes its command to it through OnCmdMsg. It
// needs nothing of the frame beyond what its calls pass, so a test runs it alone.
#pragma once

#include "platform/windef.h"
#include "platform/window/CmdTarget.h"

#include <memory>
#include <string>

class CWnd;
class TimeStatsRecorder;

class UsageTimeRecording : public CCmdTarget {
public:
    UsageTimeRecording();
    ~UsageTimeRecording() override;

    // Makes the recorder, a child of `parent`, for the learner; throws std::runtime_error when its
    // window cannot be made.
    void Create(CWnd* parent, const std::string& learner);
    // The web editions' pending usage file, created empty when missing (never emptied here: its
    // lines wait for the web client), and the mode from whether the web session is open. A name
    // that would leave "CfgData" gets no file; the local edition has none.
    void OpenFile(const std::string& learner, bool webOpen);
    // Hands the recorder the mode, the web client and the pending file.
    void Attach(HWND webClient);
    // Sends the recorded times and destroys the recorder.
    void Destroy();
    // The recorder; null before Create and after Destroy.
    TimeStatsRecorder* GetRecorder() const { return mRecorder.get(); }
    // The pending usage file; empty without one.
    const std::string& GetFile() const { return mFile; }
    int GetSyncMode() const { return mSyncMode; }
    void SetSyncMode(int mode) { mSyncMode = mode; }

    afx_msg void OnCloseTimeRecord();

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<TimeStatsRecorder> mRecorder;
    std::string mFile;
    int mSyncMode = 0;
};
