#include "platform/fs/FileSync.h"

#include "platform/Immortal.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

SyncObserver& Observer()
{
    // A table closed by a static destructor at exit may still flush.
    static Immortal<SyncObserver> observer;
    return *observer;
}

}  // namespace

int SyncToDisk(int fd, const std::string& path)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    if (const SyncObserver& observer = Observer()) {
        observer(path);
    }
    return 0;
}

SyncObserver SetSyncObserver(SyncObserver observer) { return std::exchange(Observer(), std::move(observer)); }

}  // namespace platform
