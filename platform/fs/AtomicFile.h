// A file written whole or not at all. The new content goes to a temporary file made exclusively
// beside the target (never following a link planted at its name); Commit flushes it, gives it the
// existing target's permission bits (else 0666 less the umask), renames it over the target and
// flushes the folder. A link at the target is replaced, not followed: resolve the target first
// when writing through a link is wanted. Without Commit the temporary file is removed, so a failed
// write leaves the old target as it was; a process killed meanwhile leaves it for
// RemoveAtomicLeftovers.
//
// Every call after the first failure fails; Error() gives the errno of that first failure.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class AtomicFile {
public:
    // `finalPath` is a real (resolved) Linux path; its folder must exist.
    explicit AtomicFile(const std::string& finalPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return mFd >= 0; }
    int Fd() const { return mFd; }
    const std::string& TempPath() const { return mTempPath; }

    // Writes every byte, retrying after interruptions and short writes.
    bool Write(const void* data, size_t size);
    bool Commit();
    int Error() const { return mError; }

private:
    bool Fail(int error);
    void Discard();

    std::string mFinalPath;
    std::string mTempPath;
    int mFd = -1;
    int mError = 0;
    bool mCommitted = false;
};

// The process's umask, read without changing it.
unsigned ProcessUmask();
// The permission bits a new file gets: 0666 less the process's umask.
unsigned NewFileMode();

// Removes the temporary files that an AtomicFile for `finalPath` left behind when its process died
// before Commit: the regular files named "." + the target's name + "." + six letters or digits
// beside it. The caller makes sure that no such file is still being written (it holds the lock
// under which the target is written).
void RemoveAtomicLeftovers(const std::string& finalPath);

}  // namespace platform
