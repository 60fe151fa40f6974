/*
 * Keeps one learner's usage-time recorder window together with the path and mode it works with.
 * Create makes the window, OpenFile settles the path and the mode, and Attach hands both over as
 * they stand at that moment, so it belongs after the other two.
 */
#include "shell/UsageTimeRecording.h"

#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "messages/ExerciseMessages.h"
#include "platform/fs/Paths.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/resource.h"

#include <fstream>
#include <stdexcept>

BEGIN_MESSAGE_MAP(UsageTimeRecording, CCmdTarget)
ON_COMMAND(ID_USAGE_NOTICE, OnCloseTimeRecord)
END_MESSAGE_MAP()

UsageTimeRecording::UsageTimeRecording() = default;

UsageTimeRecording::~UsageTimeRecording() = default;

void UsageTimeRecording::Create(CWnd* parent, const std::string& learner)
{
    // Held in a local until its window exists: a failed Create throws, frees the new object and
    // leaves mRecorder as it was.
    auto recorder = std::make_unique<TimeStatsRecorder>(learner);
    if (!recorder->Create(parent, IDC_TIME_STATS))
        throw std::runtime_error("the usage-time recorder could not be made");
    mRecorder = std::move(recorder);
}

void UsageTimeRecording::OpenFile(const std::string& learnerName, bool webOpen)
{
    // Cleared first, so that each early return below leaves an empty path and not the previous
    // learner's. The mode keeps its earlier value on those returns.
    mFile.clear();
    if (!IsWebEdition())
        return;
    // The learner's name becomes a folder name: one that would leave "CfgData" gets no file.
    const std::string learner = learnerName.substr(0, 64);
    if (learner.empty() || learner == "." || learner == ".." || learner.find_first_of("/\\:") != std::string::npos)
        return;
    const std::string folder = GetAppDirectory() + "CfgData\\" + learner;
    if (!EnsureDirectory(folder))
        return;
    mFile = folder + "\\TimeStats.txt";
    // Opening the stream truncates, so it is done only for a missing file; the unnamed stream
    // closes again at the end of the statement.
    if (!FileExists(mFile))
        std::ofstream(platform::ResolvePathForWrite(mFile), std::ios::binary);
    mSyncMode = webOpen ? 2 : 1;
}

void UsageTimeRecording::Attach(HWND webClient)
{
    if (mRecorder)
        mRecorder->Attach(mSyncMode, webClient, mFile);
}

void UsageTimeRecording::Destroy()
{
    if (!mRecorder)
        return;
    // The times go out while the recorder window still exists; the object is freed only after its
    // window is destroyed.
    mRecorder->SendTimes();
    mRecorder->DestroyWindow();
    mRecorder.reset();
}

void UsageTimeRecording::OnCloseTimeRecord()
{
    if (mRecorder)
        mRecorder->ViewEnded();
}
