#include "platform/ini/PrivateProfile.h"

#include "platform/LastError.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserStore.h"
#include "platform/ini/ProfileDocument.h"
#include "platform/winconst.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::FileStamp;
using platform::ProfileDocument;

// Where a file name led the last time it was read: the path it resolved to (case found, drive
// mapped) and the real path past symbolic links, which keys the parsed files. A name that led to
// no file keeps the folder that lacked it instead, with the folder's stamp: while no entry of the
// folder is added, removed or renamed the file is still missing.
struct ResolvedName {
    std::string resolved;
    std::string real;
    bool missing = false;
    FileStamp folder;
    // A program folder's file read while the user's store serves it: where the store's copy, which
    // takes its place once a write makes it, would be.
    std::string storeCopy;
};

// A parsed file, shared with the snapshots handed out of it (a change makes a new one).
using SharedDocument = std::shared_ptr<const ProfileDocument>;

// Parsed files by real path; an entry is used only while the file on disk is unchanged. The names
// read before are kept too, so that reading an unchanged file again (or a missing one) costs one
// stat rather than a case-blind walk of every folder on its path.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::pair<FileStamp, SharedDocument>> files;
    std::map<std::string, ResolvedName> names;  // by NameKey
    std::set<std::string> tidied;               // files whose stale temporaries were removed
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// Reads the whole file; false (errno set) when it cannot be read or is not a regular file.
bool ReadWholeFile(const std::string& path, std::string& bytes, struct stat& info)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        errno = EISDIR;
        ok = false;
    }
    bytes.clear();
    char chunk[65536];
    while (ok) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// The parsed file at `path` (resolved), from the cache while unchanged; null (errno set) when it
// cannot be read.
SharedDocument Load(Cache& cache, const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        cache.files.erase(path);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        cache.files.erase(path);
        errno = EISDIR;
        return nullptr;
    }
    const auto it = cache.files.find(path);
    if (it != cache.files.end() && it->second.first == FileStamp(info)) {
        return it->second.second;
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes, info)) {
        cache.files.erase(path);
        return nullptr;
    }
    auto& entry = cache.files[path];
    entry = {FileStamp(info), std::make_shared<const ProfileDocument>(ProfileDocument::Parse(bytes))};
    return entry.second;
}

// What a file name resolves against besides itself: the drive's folder for "X:...", the current
// folder for a relative name. Empty when the name cannot be kept (an unmapped drive, no current
// folder).
std::optional<std::string> NameKey(LPCSTR fileName)
{
    std::string key(fileName);
    key += '\0';
    if (key.size() > 2 && key[1] == ':' && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'))) {
        const std::string folder = platform::DriveFolder(key[0]);
        if (folder.empty()) {
            return std::nullopt;
        }
        return key + folder;
    }
    if (key[0] == '/' || key[0] == '\\') {
        return key;
    }
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) {
        return std::nullopt;
    }
    return key + here;
}

// The folder of a resolved path ("." for a bare name).
std::string FolderOf(const std::string& resolved)
{
    const size_t slash = resolved.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : resolved.substr(0, slash);
}

// What a name read before gives while nothing it depends on changed, found with one stat: the
// document of the file it led to when that file (through any symbolic link) is unchanged, or
// "missing" when the folder that lacked it is unchanged. Nothing when the name must be resolved
// afresh.
enum class Known { Nothing, Document, Missing };

Known FindKnown(Cache& cache, const std::string& key, SharedDocument& document)
{
    const auto name = cache.names.find(key);
    if (name == cache.names.end()) {
        return Known::Nothing;
    }
    struct stat info;
    if (!name->second.storeCopy.empty() && ::lstat(name->second.storeCopy.c_str(), &info) == 0) {
        cache.names.erase(name);
        return Known::Nothing;
    }
    if (name->second.missing) {
        if (::stat(FolderOf(name->second.resolved).c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            name->second.folder == FileStamp(info)) {
            return Known::Missing;
        }
    } else if (const auto file = cache.files.find(name->second.real);
               file != cache.files.end() && ::stat(name->second.resolved.c_str(), &info) == 0 &&
               S_ISREG(info.st_mode) && file->second.first == FileStamp(info)) {
        document = file->second.second;
        return Known::Document;
    }
    cache.names.erase(name);
    return Known::Nothing;
}

// Keeps a name whose file is missing when nothing but a new entry of its folder can make it
// appear: no symbolic link stands at the path and the folder exists. A new entry moves the
// folder's modification time to the present, so the stamp tells unless the folder last changed
// within the same tick of the file clock: a folder changed in the last second is not kept.
void KeepMissing(Cache& cache, const std::string& key, const std::string& resolved)
{
    struct stat info;
    if (::lstat(resolved.c_str(), &info) == 0 || errno != ENOENT) {
        return;
    }
    if (::stat(FolderOf(resolved).c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_mtim.tv_sec >= ::time(nullptr) - 1) {
        return;
    }
    ResolvedName& name = cache.names[key];
    name.resolved = resolved;
    name.real.clear();
    name.storeCopy.clear();
    name.missing = true;
    name.folder = FileStamp(info);
}

// The last error of a file that cannot be read or written: a folder (an empty name included) is
// refused as Windows refuses it, a missing folder is a missing path.
DWORD FileError(int error) { return error == ENOENT ? ERROR_FILE_NOT_FOUND : platform::ErrnoToWin32(error); }

// The real path of an INI file name; empty (last error set) when the name cannot be resolved.
// `resolved`, when given, receives the path before symbolic links were followed. `forWrite` takes
// the path a change is made at (the user's store for a program folder it serves).
std::string ResolveIni(LPCSTR fileName, std::string* resolved = nullptr, bool forWrite = false)
{
    if (!fileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::string();
    }
    if (!*fileName) {
        SetLastError(ERROR_ACCESS_DENIED);  // Windows takes it for a folder
        return std::string();
    }
    std::string real = forWrite ? platform::ResolvePathForWrite(fileName) : platform::ResolvePath(fileName);
    if (real.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::string();
    }
    if (resolved) {
        *resolved = real;
    }
    // Write through a symbolic link to the file it names, never over the link itself.
    if (char* target = ::realpath(real.c_str(), nullptr)) {
        real = target;
        std::free(target);
    }
    return real;
}

// True for the errors of a folder that refuses its user new files.
bool RefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// An advisory lock held over a whole read-modify-write of one INI file, so that writers in other
// processes (and threads) do not lose each other's changes. The lock is a file beside the INI
// file: the INI file itself is replaced by every write, so its own inode cannot carry the lock.
// The lock file is removed on release; a waiter that wakes on a removed lock file tries again.
// In a folder that refuses new files no writer can make the lock file, nor replace the INI file:
// the INI file itself, which is then changed in place, carries the lock.
class ProfileWriteLock {
public:
    explicit ProfileWriteLock(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        mPath = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".lock";
        for (;;) {
            const int fd = ::open(mPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                                  static_cast<mode_t>(platform::NewFileMode()));
            if (fd < 0 && RefusesNewFiles(errno)) {
                LockTheFileItself(path, errno);
                return;
            }
            if (fd < 0) {
                mError = errno;
                return;
            }
            int locked;
            do {
                locked = ::flock(fd, LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            struct stat held;
            struct stat named;
            if (locked != 0 || ::fstat(fd, &held) != 0) {
                mError = errno;
                ::close(fd);
                return;
            }
            if (::lstat(mPath.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
                mFd = fd;
                return;
            }
            ::close(fd);  // the holder before us removed this one
        }
    }
    ~ProfileWriteLock()
    {
        if (mFd >= 0) {
            if (!mOnTheFile) {
                ::unlink(mPath.c_str());
            }
            ::close(mFd);
        }
    }
    ProfileWriteLock(const ProfileWriteLock&) = delete;
    ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

    bool Held() const { return mFd >= 0; }
    int Error() const { return mError; }
    int Fd() const { return mFd; }
    // The lock is on the INI file itself: its folder refuses new files.
    bool OnTheFile() const { return mOnTheFile; }

private:
    // The lock on an INI file its user may write; `refused` stays the error when there is none.
    void LockTheFileItself(const std::string& path, int refused)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        int locked = -1;
        while (fd >= 0 && (locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (locked != 0) {
            mError = refused;
            if (fd >= 0) {
                ::close(fd);
            }
            return;
        }
        mFd = fd;
        mOnTheFile = true;
    }

    std::string mPath;
    int mFd = -1;
    int mError = 0;
    bool mOnTheFile = false;
};

// The new bytes written over the file's own, the file cut to their length and flushed: for a file
// whose folder refuses the replacement. A crash midway may leave it part old, part new, which the
// replacement never does; it is taken only where the replacement cannot be made. 0 or an errno.
int ChangeInPlace(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return put < 0 ? errno : ENOSPC;
        }
        done += static_cast<size_t>(put);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

// Loads the file for a change under the write lock, applies `change` and writes the result when
// it differs. The file is read afresh: another process may have changed it since it was cached.
template <typename Change>
BOOL Modify(LPCSTR fileName, Change change)
{
    const std::string path = ResolveIni(fileName, nullptr, true);
    if (path.empty()) {
        return FALSE;
    }
    const ProfileWriteLock lock(path);
    if (!lock.Held()) {
        SetLastError(lock.Error() == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrnoToWin32(lock.Error()));
        return FALSE;
    }
    {
        // Once a run, the first write removes what writes killed midway left beside the file;
        // no write of it is under way while the lock is held.
        Cache& cache = TheCache();
        std::lock_guard cacheLock(cache.mutex);
        if (cache.tidied.insert(path).second) {
            platform::RemoveAtomicLeftovers(path);
        }
    }
    struct stat info;
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        SetLastError(platform::ErrnoToWin32(errno));
        return FALSE;
    }
    if (exists && (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::string before;
    if (exists && !ReadWholeFile(path, before, info)) {
        SetLastError(FileError(errno));
        return FALSE;
    }
    ProfileDocument document = ProfileDocument::Parse(before);
    if (!change(document)) {
        return TRUE;  // nothing to change, and no file made for it
    }
    std::string after = document.Serialize();
    if (exists && after == before) {
        return TRUE;
    }
    int error = 0;
    if (lock.OnTheFile()) {
        error = ChangeInPlace(lock.Fd(), after);
    } else {
        platform::AtomicFile file(path);
        if (!(file.Write(after.data(), after.size()) && file.Commit())) {
            error = file.Error();
        }
    }
    const bool written = error == 0;
    Cache& cache = TheCache();
    std::lock_guard cacheLock(cache.mutex);
    // A name kept as missing may lead to the file just made.
    std::erase_if(cache.names, [](const auto& name) { return name.second.missing; });
    if (!written) {
        SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrnoToWin32(error));
        cache.files.erase(path);
        return FALSE;
    }
    struct stat stored;
    if (::stat(path.c_str(), &stored) == 0) {
        cache.files[path] = {FileStamp(stored), std::make_shared<const ProfileDocument>(std::move(document))};
    } else {
        cache.files.erase(path);
    }
    return TRUE;
}

// Calls `read` with the file's document, or with null (last error set: ERROR_FILE_NOT_FOUND for a
// missing file) when there is none, under the cache's lock.
template <typename Read>
auto WithDocument(LPCSTR fileName, Read read)
{
    Cache& cache = TheCache();
    const std::optional<std::string> key = fileName && *fileName ? NameKey(fileName) : std::nullopt;
    if (key) {
        std::lock_guard lock(cache.mutex);
        SharedDocument document;
        switch (FindKnown(cache, *key, document)) {
        case Known::Document: return read(document);
        case Known::Missing: SetLastError(ERROR_FILE_NOT_FOUND); return read(document);
        case Known::Nothing: break;
        }
    }
    std::string resolved;
    const std::string path = ResolveIni(fileName, &resolved);
    if (path.empty()) {
        return read(SharedDocument());
    }
    std::lock_guard lock(cache.mutex);
    const SharedDocument document = Load(cache, path);
    if (!document) {
        const int error = errno;
        if (key && error == ENOENT) {
            KeepMissing(cache, *key, resolved);
        }
        SetLastError(FileError(error));
    } else if (key) {
        ResolvedName& name = cache.names[*key];
        name.storeCopy = platform::StoreCopyPath(resolved);
        name.resolved = std::move(resolved);
        name.real = path;
        name.missing = false;
    }
    return read(document);
}

// The value of a key in `document` as stored (trimmed, quotes kept); none (ERROR_FILE_NOT_FOUND)
// when missing, and none for a null document (whose last error its reader set).
std::optional<std::string> ValueIn(const ProfileDocument* document, LPCSTR section, LPCSTR key)
{
    std::optional<std::string> found = document ? document->Value(section, key) : std::nullopt;
    if (document && !found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    return found;
}

// The value of a key in the file, as ValueIn gives it.
std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName)
{
    return WithDocument(fileName,
                        [&](const SharedDocument& document) { return ValueIn(document.get(), section, key); });
}

// A listing of the file: the section names, a section's keys or its entries.
template <typename List>
std::vector<std::string> ReadList(LPCSTR fileName, List list)
{
    return WithDocument(fileName, [&](const SharedDocument& document) {
        return document ? list(*document) : std::vector<std::string>();
    });
}

// Copies at most size-1 bytes and a NUL. A cut value or a zero-size buffer sets ERROR_MORE_DATA.
DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size)
{
    if (size == 0) {
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    const size_t count = std::min<size_t>(value.size(), size - 1);
    if (count < value.size()) {
        SetLastError(ERROR_MORE_DATA);
    }
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// How a list answers the edge cases that differ between Windows' list functions.
struct ListRules {
    // A list that would fill the buffer exactly, final NUL included, counts as too long.
    bool exactIsShort = false;
    // An empty list (a missing file) is one NUL, not two.
    bool emptyIsOneNul = false;
};

// Copies NUL-separated names with a final NUL; a list that does not fit is cut, ends in two NULs
// and sets ERROR_MORE_DATA.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size, ListRules rules = {})
{
    if (size == 0) {
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    size_t needed = 1;
    for (const auto& item : items) {
        needed += item.size() + 1;
    }
    if (items.empty() || size == 1) {
        buffer[0] = '\0';
        if (size > 1 && !(items.empty() && rules.emptyIsOneNul)) {
            buffer[1] = '\0';
        }
        if (!items.empty()) {
            SetLastError(ERROR_MORE_DATA);
        }
        return 0;
    }
    if (needed < size || (needed == size && !rules.exactIsShort)) {
        size_t at = 0;
        for (const auto& item : items) {
            std::memcpy(buffer + at, item.data(), item.size());
            at += item.size();
            buffer[at++] = '\0';
        }
        buffer[at] = '\0';
        return static_cast<DWORD>(at);
    }
    SetLastError(ERROR_MORE_DATA);
    const size_t room = size - 2;
    size_t at = 0;
    for (const auto& item : items) {
        if (at >= room) {
            break;
        }
        const size_t count = std::min(item.size(), room - at);
        std::memcpy(buffer + at, item.data(), count);
        at += count;
        if (at < room) {
            buffer[at++] = '\0';
        }
    }
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The default without its trailing spaces (tabs stay, as Windows keeps them).
std::string_view TrimmedDefault(LPCSTR defaultValue)
{
    std::string_view value = defaultValue ? defaultValue : "";
    while (!value.empty() && value.back() == ' ') {
        value.remove_suffix(1);
    }
    return value;
}

// What GetPrivateProfileString copies for a key's stored value, or for its absence.
DWORD CopyStringValue(const std::optional<std::string>& value, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    if (!value) {
        return CopyValue(TrimmedDefault(defaultValue), buffer, size);
    }
    return CopyValue(platform::StripQuotes(*value), buffer, size);
}

// What GetPrivateProfileInt answers for a key's stored value, or for its absence.
UINT IntValue(const std::optional<std::string>& value, INT defaultValue)
{
    if (!value) {
        return static_cast<UINT>(defaultValue);
    }
    const std::string text = platform::StripQuotes(*value);
    if (text.empty()) {
        return static_cast<UINT>(defaultValue);
    }
    return platform::ParseProfileNumber(text);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would not read back as written.
bool ValidSection(std::string_view section)
{
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool ValidKey(std::string_view key)
{
    const std::string_view trimmed = platform::TrimBlanks(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != '[' && trimmed.front() != ';';
}

BOOL DeleteSection(LPCSTR section, LPCSTR fileName)
{
    return Modify(fileName, [&](ProfileDocument& document) { return document.DeleteSection(section); });
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!section) {
        return CopyList(ReadList(fileName, [](const ProfileDocument& d) { return d.SectionNames(); }), buffer, size);
    }
    if (!key) {
        return CopyList(ReadList(fileName, [&](const ProfileDocument& d) { return d.KeyNames(section); }), buffer,
                        size);
    }
    return CopyStringValue(ReadValue(section, key, fileName), defaultValue, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!section || !key) {
        return static_cast<UINT>(defaultValue);
    }
    return IntValue(ReadValue(section, key, fileName), defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!section) {
        if (!key && !value) {
            return TRUE;  // the "flush" form: every write is already on disk
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!ValidSection(section) || (key && !ValidKey(key)) || (key && value && HasLineBreak(value))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!key) {
        return DeleteSection(section, fileName);
    }
    if (!value) {
        return Modify(fileName, [&](ProfileDocument& document) { return document.DeleteKey(section, key); });
    }
    return Modify(fileName, [&](ProfileDocument& document) {
        document.SetValue(section, key, value);
        return true;
    });
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!section || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyList(ReadList(fileName, [&](const ProfileDocument& d) { return d.SectionEntries(section); }), buffer,
                    size);
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR entries, LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!section) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!ValidSection(section)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!entries) {
        return DeleteSection(section, fileName);
    }
    std::vector<std::string> lines;
    for (const char* entry = entries; *entry; entry += std::strlen(entry) + 1) {
        const std::string_view text(entry);
        const std::string_view trimmed = platform::TrimBlanks(text);
        if (HasLineBreak(text) || (!trimmed.empty() && trimmed.front() == '[')) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        lines.emplace_back(text);
    }
    return Modify(fileName, [&](ProfileDocument& document) {
        document.ReplaceSection(section, lines);
        return true;
    });
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Windows' own edges of this list: a buffer that the names fill exactly is too small, and a
    // missing file gives one NUL.
    bool missing = false;
    const std::vector<std::string> names = WithDocument(fileName, [&](const SharedDocument& document) {
        missing = !document;
        return document ? document->SectionNames() : std::vector<std::string>();
    });
    return CopyList(names, buffer, size, ListRules{true, missing});
}

namespace platform {

std::shared_ptr<const ProfileDocument> ReadProfileSnapshot(LPCSTR fileName)
{
    SetLastError(ERROR_SUCCESS);
    return WithDocument(fileName, [](const SharedDocument& document) { return document; });
}

DWORD SnapshotString(const ProfileDocument* snapshot, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                     DWORD size)
{
    SetLastError(snapshot ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (!buffer || !section || !key) {
        if (buffer && size > 0) {
            buffer[0] = '\0';
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyStringValue(ValueIn(snapshot, section, key), defaultValue, buffer, size);
}

UINT SnapshotInt(const ProfileDocument* snapshot, LPCSTR section, LPCSTR key, INT defaultValue)
{
    SetLastError(snapshot ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (!section || !key) {
        return static_cast<UINT>(defaultValue);
    }
    return IntValue(ValueIn(snapshot, section, key), defaultValue);
}

}  // namespace platform
