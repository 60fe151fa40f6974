#include "dbase/ReplacementFile.h"

#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace dbase {

ReplacementFile::ReplacementFile(const std::string& finalPath) : mFinalPath(finalPath), mAtomic(finalPath)
{
    auto fail = [&](int error) {
        return DbError(e4create, "cannot create a file beside \"" + finalPath + "\": " + std::strerror(error));
    };
    if (!mAtomic.IsOpen())
        throw fail(mAtomic.Error());
    // A duplicate shares the open file, its position and its lock, and keeps them when the
    // atomic file closes its own descriptor on commit.
    int fd = ::fcntl(mAtomic.Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw fail(errno);
    mFile = OsFile::adopt(fd, mAtomic.TempPath());
}

OsFile ReplacementFile::commit()
{
    // A failure after the rename (flushing the folder) leaves the new file with the name: it has
    // replaced the old one all the same, and the caller must go on as it would after success.
    if (!mAtomic.Commit() && !mFile.sameFileAs(mFinalPath)) {
        throw DbError(e4rename, "cannot move \"" + mAtomic.TempPath() + "\" to \"" + mFinalPath +
                                    "\": " + std::strerror(mAtomic.Error()));
    }
    mFile.movedTo(mFinalPath);
    return std::move(mFile);
}

}  // namespace dbase
