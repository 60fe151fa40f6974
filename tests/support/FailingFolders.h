// Folders where writing fails as it does on a learner's computer, for the tests of what the program
// does then:
// - SmallDisk: a small memory file system of the test's own (a tmpfs mounted in a mount namespace
//   of the calling thread, so nothing else sees it and it goes with the process), filled up to
//   its last byte on demand. Mounting needs the right to (root); Mounted() tells whether it was
//   given, and a test skips without it.
// - RefusingFolder: a folder that refuses new files while the files in it stay writable, as a
//   folder owned by another user does. Its write permission is taken away and, since root ignores
//   permissions, the calling thread gives up that privilege until the object goes.
// Both work on the calling thread only: make and use them on the thread that writes.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class SmallDisk {
public:
    // A file system of `bytes` bytes (rounded up to whole pages) mounted on a fresh folder.
    explicit SmallDisk(uint64_t bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mMounted; }
    // The mounted folder, without a final "/".
    const std::string& Path() const { return mPath; }
    // Fills the disk with a file of its own until not one more byte fits, or until only `leave`
    // bytes are free; true when it is full that far.
    bool Fill(uint64_t leave = 0);
    // Removes the filling file: the disk has room again.
    void Free();
    uint64_t FreeBytes() const;

private:
    std::string mPath;
    bool mMounted = false;
};

class RefusingFolder {
public:
    explicit RefusingFolder(std::string folder);
    ~RefusingFolder();
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    // Whether the folder now refuses new files (checked by trying to make one).
    bool Refuses() const { return mRefuses; }

private:
    std::string mFolder;
    unsigned mMode = 0;
    bool mDroppedPrivilege = false;
    bool mRefuses = false;
};

}  // namespace testsupport
