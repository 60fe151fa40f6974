// One running copy per name and user: an advisory lock on a file in a folder only the user can
// write: the user's runtime folder ($XDG_RUNTIME_DIR), else "meridian-<uid>" of the temp folder,
// made closed to others, else (when another user took that name) "meridian" of the user's cache
// folder. No lock can be taken when none of these is the user's own and closed to others.
// The lock is keyed by a name such as the application title and its program folder. The lock belongs
// to the open file, so it goes away when the holder releases it or its process ends.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class SingleInstance {
public:
    explicit SingleInstance(std::string_view name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock afterwards; false when another holder (another live
    // process, or another object) has it, or the lock file cannot be opened.
    bool Acquire();
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    // True when the last Acquire failed because another holder has the lock, false when it failed
    // for want of a lock file (no private folder, a file that cannot be opened).
    bool HeldByAnother() const { return mHeldByAnother; }

    // The lock file for the name; empty when there is no private folder for it.
    const std::string& LockPath() const { return mPath; }

private:
    std::string mPath;
    int mFd = -1;
    bool mHeldByAnother = false;
};

}  // namespace platform
