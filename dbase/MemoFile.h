// The ".FPT" memo file: a 512-byte header (next free block and block size, big-endian), then
// blocks; a memo starts on a block with its type (1 text) and length, big-endian, followed by
// its bytes. A record's memo field holds the first block's number as ten ASCII digits, or
// blanks when the memo is empty.
//
// A memo is never rewritten in place: a changed memo goes to fresh blocks and the record is
// pointed at them afterwards, so a crash leaves either the old memo or the new one.
#pragma once

#include "dbase/OsFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbase {

class MemoFile {
public:
    static constexpr uint32_t kDefaultBlockSize = 64;
    static constexpr size_t kHeaderSize = 512;

    // Opens and checks an existing memo file; throws e4open or e4memo.
    static MemoFile open(const std::string& path);
    // The bytes of a new, empty memo file.
    static std::vector<uint8_t> emptyFile();

    const std::string& path() const { return file_.path(); }

    // The memo whose number the record's 10-character field holds; throws e4memo when the
    // field or the block is damaged.
    std::string read(const uint8_t* field) const;
    // Writes `data` to fresh blocks and fills the 10-character field with their number
    // (blanks for an empty memo). The caller holds the table's write lock.
    void write(const std::string& data, uint8_t* field);
    // Flushes the file to disk.
    void sync() { file_.sync(); }

private:
    OsFile file_;
    uint32_t blockSize_ = kDefaultBlockSize;
};

}  // namespace dbase
