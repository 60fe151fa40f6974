// One open file of a table (data, index or memo) on a POSIX descriptor: exact positioned reads
// and writes, the table's advisory lock, and new files written aside and then given their name,
// so that a crash never leaves a half-written file under a table's name. Files that replace
// another whole go through ReplacementFile.h.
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
    // Makes a new empty file beside `finalPath` (with the permission bits of a new file), to be
    // given that name by publish(). Throws e4create.
    static OsFile createBeside(const std::string& finalPath);
    // Takes over `fd`, a file open for reading and writing that is known by `path`.
    static OsFile adopt(int fd, const std::string& path);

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
    // Whether `path` names this very file (and not one that replaced it, or nothing).
    bool sameFileAs(const std::string& path) const;
    void truncate(uint64_t size);
    void sync();

    // The table lock: one byte far past any record, shared for readers, exclusive for writers.
    // Open-file-description locks, so two handles of one process exclude each other as two
    // processes do. Returns false when another handle holds a conflicting lock.
    bool tryLock(bool exclusive);
    void unlock();

    // Gives a file made by createBeside() the name `finalPath`; fails (e4create) when a file of
    // that name appeared meanwhile.
    void publish(const std::string& finalPath);
    // Removes a file made by createBeside() that is no longer wanted.
    void discard();
    // The file was moved to `path`.
    void movedTo(const std::string& path) { path_ = path; }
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

// Removes the files that were being written to take the name `path` (by createBeside() or a
// ReplacementFile) and were left behind by a process that died first. The caller makes sure
// that no such file is still being written.
void removeLeftoversOf(const std::string& path);

}  // namespace dbase
