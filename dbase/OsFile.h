// One open file of a table (data, index or memo) on a POSIX descriptor: exact positioned reads
// and writes, the table's advisory lock, and files written aside and then moved into place so
// that a crash never leaves a half-written file under the table's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbase {

class OsFile {
public:
    OsFile() = default;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    ~OsFile();

    // Opens an existing file for reading and writing, or only for reading when that is all the
    // file allows. Throws e4open.
    static OsFile openExisting(const std::string& path);
    // Makes a new empty file beside `finalPath`, to be moved there by publish(). Throws e4create.
    static OsFile createBeside(const std::string& finalPath);

    bool isOpen() const { return fd_ >= 0; }
    bool readOnly() const { return readOnly_; }
    const std::string& path() const { return path_; }

    // Reads exactly n bytes at offset; throws e4read naming `what` when the file is shorter.
    void readExact(uint64_t offset, void* buffer, size_t n, const char* what) const;
    // Reads up to n bytes; returns how many there were.
    size_t readUpTo(uint64_t offset, void* buffer, size_t n) const;
    // Writes all n bytes at offset; throws e4write.
    void writeAll(uint64_t offset, const void* buffer, size_t n);
    uint64_t size() const;
    void truncate(uint64_t size);
    void sync();

    // The table lock: one byte far past any record, shared for readers, exclusive for writers.
    // Open-file-description locks, so two handles of one process exclude each other as two
    // processes do. Returns false when another handle holds a conflicting lock.
    bool tryLock(bool exclusive);
    void unlock();

    // Moves a file made by createBeside() to `finalPath`. With replace false it fails (e4create)
    // when a file of that name appeared meanwhile.
    void publish(const std::string& finalPath, bool replace);
    // Removes a file made by createBeside() that is no longer wanted.
    void discard();
    void close();

private:
    int fd_ = -1;
    bool readOnly_ = false;
    std::string path_;
};

// The path of an existing file whose name equals the last component of `path` without regard
// to case (the exact name first); empty when there is none.
std::string findFileNoCase(const std::string& path);

// `base` followed by `ext`, with ext's letters in the case of `likeExt` when that is all lower
// case (so "chkword.dbf" gets "chkword.cdx"), else as given.
std::string withExtension(const std::string& base, const std::string& ext, const std::string& likeExt);

// The extension (with its dot) of the last path component, or empty.
std::string extensionOf(const std::string& path);

}  // namespace dbase
