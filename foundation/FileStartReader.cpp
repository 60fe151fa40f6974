#include "foundation/FileStartReader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The threads' niceness, added to the process's own.
constexpr int kThreadNiceness = 5;

// A slot's states: no thread has begun it, a thread reads it, its start waits for the taker, the
// taker is done with it (taken, skipped, or taken over while a thread read it).
enum SlotState : int { kEmpty, kReading, kRead, kDone };

}  // namespace

FileStartReader::FileStartReader(std::vector<std::string> paths, int32_t startBytes, unsigned threads, size_t ahead)
    : mPaths(std::move(paths)), mStartBytes(static_cast<size_t>(std::max(startBytes, 0))),
      mAhead(std::clamp<size_t>(ahead, 1, std::max<size_t>(mPaths.size(), 1))),
      mWakeEvery(std::clamp<size_t>(mAhead / 4, 1, kWakeEvery)), mSlots(mPaths.size())
{
    if (mPaths.empty())
        return;
    mBuffers = std::make_unique_for_overwrite<unsigned char[]>(mAhead * mStartBytes);
    mBufferBusy = std::make_unique<std::atomic<bool>[]>(mAhead);
    // One processor is the taker's.
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned others = processors > 1 ? processors - 1 : 1;
    const size_t count = std::min<size_t>(std::clamp(threads, 1u, others), mPaths.size());
    // Without threads (none could be made) the taker reads every file itself.
    try {
        for (size_t i = 0; i < count; ++i)
            mThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
}

FileStartReader::~FileStartReader()
{
    mStopping.store(true);
    mTaken.store(mPaths.size() + mAhead);
    mTaken.notify_all();
    mCloses->Stop();
    for (std::thread& thread : mThreads)
        thread.join();
    mCloses->CloseWaiting(false);
    for (size_t i = 0; i < mSlots.size(); ++i)
        Drop(i);
}

void FileStartReader::Closes::Close(int descriptor)
{
    std::unique_lock lock(mMutex);
    if (mStopped) {
        lock.unlock();
        ::close(descriptor);
        return;
    }
    mDescriptors.push_back(descriptor);
    if (mDescriptors.size() == kWakeAt) {
        lock.unlock();
        mChanged.notify_one();
    }
}

bool FileStartReader::Closes::CloseWaiting(bool wait)
{
    std::vector<int> closing;
    {
        std::unique_lock lock(mMutex);
        if (wait)
            mChanged.wait(lock, [this] { return mStopped || mDescriptors.size() >= kWakeAt; });
        closing.swap(mDescriptors);
        if (mStopped && closing.empty())
            return false;
    }
    for (const int descriptor : closing)
        ::close(descriptor);
    return true;
}

void FileStartReader::Closes::Stop()
{
    {
        std::lock_guard lock(mMutex);
        mStopped = true;
    }
    mChanged.notify_all();
}

void FileStartReader::Work()
{
    // Below the taker's priority: on a machine with few processors the taker keeps its own, and the
    // threads read in the time it leaves.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kThreadNiceness);
    for (;;) {
        mCloses->CloseWaiting(false);
        const size_t index = mNext.fetch_add(1);
        if (index >= mPaths.size())
            break;
        // The window: no more than mAhead files past the last one taken are read and held open.
        for (size_t taken = mTaken.load(); index >= taken + mAhead; taken = mTaken.load())
            mTaken.wait(taken);
        if (mStopping.load())
            return;
        // The buffer of the file's place may still be written by a thread reading an earlier file
        // of that place which the taker took over meanwhile: this one waits until it is done. The
        // buffer is held before the file is claimed, so that a thread claims a file only while no
        // other writes into its buffer, and a thread that comes late finds its file taken over.
        unsigned char* buffer = AcquireBuffer(index);
        Slot& slot = mSlots[index];
        int state = kEmpty;
        if (!slot.state.compare_exchange_strong(state, kReading)) {
            ReleaseBuffer(index);
            continue;  // the taker was there first
        }
        slot.count = static_cast<int32_t>(mStartBytes);
        slot.descriptor =
            RawFileOpenAndReadStart(mPaths[index].c_str(), slot.count, buffer, slot.readStatus, slot.status);
        state = kReading;
        // Taken over meanwhile: the taker opened the file itself, and this one closes.
        const bool published = slot.state.compare_exchange_strong(state, kRead);
        if (!published && slot.descriptor >= 0) {
            ::close(slot.descriptor);
            slot.descriptor = -1;
        }
        ReleaseBuffer(index);
    }
    // Every file is begun: the thread closes what the taker hands back until the reader goes.
    while (mCloses->CloseWaiting(true)) {}
}

unsigned char* FileStartReader::AcquireBuffer(size_t index)
{
    std::atomic<bool>& busy = mBufferBusy[index % mAhead];
    for (bool expected = false; !busy.compare_exchange_weak(expected, true); expected = false)
        busy.wait(true);
    return BufferOf(index);
}

void FileStartReader::ReleaseBuffer(size_t index)
{
    std::atomic<bool>& busy = mBufferBusy[index % mAhead];
    busy.store(false);
    busy.notify_all();
}

bool FileStartReader::IsRead(size_t index) const
{
    return index < mSlots.size() && mSlots[index].state.load() == kRead;
}

void FileStartReader::Drop(size_t index)
{
    Slot& slot = mSlots[index];
    if (slot.state.exchange(kDone) == kRead && slot.descriptor >= 0) {
        ::close(slot.descriptor);
        slot.descriptor = -1;
    }
}

RawFileStart FileStartReader::Take(size_t index)
{
    const size_t taken = mTaken.load();
    if (index >= mSlots.size() || index < taken)
        return RawFileStart();
    for (size_t i = taken; i < index; ++i)
        Drop(i);
    RawFileStart start;
    Slot& slot = mSlots[index];
    if (slot.state.exchange(kDone) == kRead && slot.descriptor >= 0) {
        start.descriptor = std::exchange(slot.descriptor, -1);
        start.requested = static_cast<int32_t>(mStartBytes);
        start.count = slot.count;
        start.readStatus = slot.readStatus;
        start.status = slot.status;
        start.closer = mCloses;
        const unsigned char* bytes = BufferOf(index);
        start.bytes.assign(bytes, bytes + std::max(slot.count, 0));
    }
    mTaken.store(index + 1);
    // The threads waiting for the window are woken a batch at a time, and whenever the take passed
    // a batch's end (files skipped), so that none waits for a wake that does not come.
    if ((index + 1) / mWakeEvery != taken / mWakeEvery)
        mTaken.notify_all();
    return start;
}
