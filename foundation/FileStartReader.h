// Reads the starts of many files ahead of the one thread that reads them, on threads of its own:
// each file is opened for reading as spelt, its first bytes read and a look taken at it
// (RawFileOpenAndReadStart), and the taker gets it as a RawFileStart that a RawFile adopts, so that
// it makes no call to the system for what was read ahead. The taker takes the files in the order
// of the paths, each at most once, and never waits: a file not read yet comes without descriptor
// and the taker opens it itself (as it does when the threads' open, read or look failed); a file
// skipped is closed. At most `ahead` files past the last one taken are read and held open at a
// time, into buffers made once, so descriptors and memory stay bounded however many files there
// are. The threads touch the paths, the system's calls, those buffers and the platform's spelling
// of paths (whose settings are guarded by their own locks), never the memory pool; the taker waits
// for no thread, so a thread held up by the system never holds it up. A thread writes into a
// buffer only while it holds it: a thread still reading a file that the taker took over keeps the
// next file of that buffer's place waiting. A file taken is closed by the threads too, when the
// RawFile that adopted it closes (between their reads, or once every file is begun), so that the
// taker makes no call to the system for it. The destructor stops them and closes what was not taken
// and what waits to be closed; a file closed after that closes at once.
#pragma once

#include "foundation/RawFile.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FileStartReader {
public:
    FileStartReader(std::vector<std::string> paths, int32_t startBytes, unsigned threads, size_t ahead);
    ~FileStartReader();
    FileStartReader(const FileStartReader&) = delete;
    FileStartReader& operator=(const FileStartReader&) = delete;

    // The start of paths[index] when a thread has read it, else one without descriptor (also for an
    // index past the paths or below one taken before); the files before it not taken are closed.
    RawFileStart Take(size_t index);
    // Whether a thread is done with paths[index] (read, or found unreadable) and it waits for Take.
    bool IsRead(size_t index) const;

private:
    // What a thread read of one file; its bytes are in the buffer of its place in the window.
    struct Slot {
        std::atomic<int> state{0};
        int descriptor = -1;
        int32_t count = 0;
        int16_t readStatus = 0;
        RawFileStatus status;
    };
    // The threads waiting for the window are woken after at most this many files taken, not after each.
    static constexpr size_t kWakeEvery = 32;

    // The descriptors the taker's files hand back, closed by the threads.
    class Closes : public DescriptorCloser {
    public:
        void Close(int descriptor) override;
        // Closes what waits; with `wait`, first waits until something does or Stop was called. False
        // once stopped with nothing left to close.
        bool CloseWaiting(bool wait);
        // The threads close nothing more: what waits is closed by the caller of CloseWaiting, and
        // a descriptor handed back later is closed at once.
        void Stop();

    private:
        // A waiting thread is woken once this many wait, so that a close costs the taker no wake.
        static constexpr size_t kWakeAt = 16;
        std::mutex mMutex;
        std::condition_variable mChanged;
        std::vector<int> mDescriptors;
        bool mStopped = false;
    };

    void Work();
    unsigned char* BufferOf(size_t index) { return mBuffers.get() + (index % mAhead) * mStartBytes; }
    // Closes what a thread read of slot `index`, when the taker did not take it.
    void Drop(size_t index);
    // A thread reading file `index` takes the buffer of its place, waiting while another thread
    // still writes into it, and gives it back when done (also when the taker took the file over).
    unsigned char* AcquireBuffer(size_t index);
    void ReleaseBuffer(size_t index);

    const std::vector<std::string> mPaths;
    const size_t mStartBytes;
    const size_t mAhead;
    const size_t mWakeEvery;
    std::vector<Slot> mSlots;
    // mAhead buffers of mStartBytes, left unwritten until a thread reads into them, so that their
    // pages are first touched there and not by the taker.
    std::unique_ptr<unsigned char[]> mBuffers;
    std::unique_ptr<std::atomic<bool>[]> mBufferBusy;  // whether a thread writes into each buffer
    std::atomic<size_t> mNext{0};                      // the next file a thread begins
    std::atomic<size_t> mTaken{0};                     // the files below it are done with by the taker
    std::atomic<bool> mStopping{false};
    const std::shared_ptr<Closes> mCloses = std::make_shared<Closes>();
    std::vector<std::thread> mThreads;  // last: they start once the members they use exist
};
