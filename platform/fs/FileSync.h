// Flushing a file's written bytes to the disk, so that they survive a power cut and not only the
// end of the process. Every flush of the program's files goes through SyncToDisk, so that a test
// can see which files were flushed (a flush itself leaves nothing to observe): the observer is
// told of each file flushed, and it never changes what is flushed.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Flushes the open file `fd`, known by the program as `path`; returns 0 or the errno of the
// failure. Interrupted flushes are retried.
int SyncToDisk(int fd, const std::string& path);

// Called with `path` after each flush that SyncToDisk did; empty (the default) for none. Returns
// the observer it replaces. For tests: set on one thread while no other thread writes files.
using SyncObserver = std::function<void(const std::string& path)>;
SyncObserver SetSyncObserver(SyncObserver observer);

}  // namespace platform
