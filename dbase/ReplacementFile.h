// A file that takes the place of another whole: the data file after a pack, an index after a
// rebuild. It is written aside through platform::AtomicFile (made exclusively beside the old
// file, flushed, given the old file's permission bits, renamed over it), and meanwhile it is an
// OsFile for positioned writes and the table lock, so that it can be locked before it has the
// name. commit() returns it open under the name with its lock kept; dropped before that, the new
// file is removed and the old one stands as it was.
#pragma once

#include "dbase/OsFile.h"
#include "platform/fs/AtomicFile.h"

#include <string>

namespace dbase {

class ReplacementFile {
public:
    // Throws e4create when no file can be made beside `finalPath`.
    explicit ReplacementFile(const std::string& finalPath);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    OsFile& file() { return mFile; }
    // Moves the new file over the old one; throws e4rename when it did not take the name.
    OsFile commit();

private:
    std::string mFinalPath;
    platform::AtomicFile mAtomic;
    OsFile mFile;  // a second descriptor of the same open file, which outlives mAtomic's
};

}  // namespace dbase
