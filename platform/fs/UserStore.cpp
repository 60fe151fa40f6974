#include "platform/fs/UserStore.h"

#include "platform/Immortal.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

constexpr char kStoreName[] = "meridian-tongues";

std::string WithoutFinalSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool EntryExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The store of one program folder: worked out once for the folder and the user's environment.
struct StoreState {
    std::string key;                        // the program folder and the environment it was worked out for
    std::string store;                      // the store's folder without final "/"; empty: not in use
    std::vector<std::string> programPaths;  // the program folder as absolute paths lead into it
};

// The process's store settings. One object by value, so that a test resets one thing.
struct StoreSettings {
    std::mutex mutex;
    std::optional<bool> writable;
    bool known = false;
    StoreState state;
};

// Never destroyed: a thread that resolves paths may still run while static objects go at exit.
StoreSettings& StoreSettingsOf()
{
    static Immortal<StoreSettings> settings;
    return *settings;
}

// The user's data home as the XDG base folders name it; empty when nothing names one.
std::string DataHome()
{
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') {
        return WithoutFinalSlashes(xdg);
    }
    std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/') {
        const passwd* entry = ::getpwuid(::geteuid());
        home = entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
    }
    if (home.empty()) {
        return std::string();
    }
    home = WithoutFinalSlashes(home);
    return (home == "/" ? std::string() : home) + "/.local/share";
}

bool FolderWritable(const std::string& folder, const std::optional<bool>& writable)
{
    if (writable) {
        return *writable;
    }
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

StoreState WorkOut(const std::string& key, const std::string& programFolder, const std::optional<bool>& writable)
{
    StoreState state;
    state.key = key;
    std::error_code error;
    const std::filesystem::path given = std::filesystem::absolute(programFolder, error).lexically_normal();
    if (error) {
        return state;
    }
    char* real = ::realpath(given.c_str(), nullptr);
    if (!real) {
        return state;
    }
    const std::string realFolder = WithoutFinalSlashes(real);
    std::free(real);
    if (realFolder == "/" || FolderWritable(realFolder, writable)) {
        return state;
    }
    const std::string home = DataHome();
    if (home.empty()) {
        return state;
    }
    const std::string store = home + "/" + kStoreName + realFolder;
    // A store inside the program folder could not be written either.
    if (store.compare(0, realFolder.size() + 1, realFolder + "/") == 0) {
        return state;
    }
    state.store = store;
    state.programPaths.push_back(realFolder);
    if (const std::string spelled = WithoutFinalSlashes(given.string()); spelled != realFolder) {
        state.programPaths.push_back(spelled);
    }
    return state;
}

// The store for the current program folder and environment.
StoreState Current()
{
    const std::string programFolder = ProgramFolder();
    const std::string key = programFolder + '\n' + Environment("XDG_DATA_HOME") + '\n' + Environment("HOME");
    StoreSettings& settings = StoreSettingsOf();
    std::lock_guard lock(settings.mutex);
    if (!settings.known || settings.state.key != key) {
        settings.state = WorkOut(key, programFolder, settings.writable);
        settings.known = true;
    }
    return settings.state;
}

// The absolute path, without "." and ".." and a final "/"; empty when there is no current folder.
std::string Absolute(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        const std::string here = CurrentDirectory();
        if (here.empty()) {
            return std::string();
        }
        absolute = here + "/" + absolute;
    }
    return WithoutFinalSlashes(std::filesystem::path(absolute).lexically_normal().string());
}

// The part of `path` below the program folder ("" for the folder itself); nothing when outside.
std::optional<std::string> BelowProgramFolder(const StoreState& state, const std::string& path)
{
    const std::string absolute = Absolute(path);
    for (const std::string& folder : state.programPaths) {
        if (absolute == folder) {
            return std::string();
        }
        if (absolute.size() > folder.size() + 1 && absolute.compare(0, folder.size(), folder) == 0 &&
            absolute[folder.size()] == '/') {
            return absolute.substr(folder.size() + 1);
        }
    }
    return std::nullopt;
}

// The part of `path` below a program folder the store serves; nothing when the store is not in use
// or the path lies outside.
std::optional<std::string> Served(const StoreState& state, const std::string& path)
{
    return state.store.empty() ? std::nullopt : BelowProgramFolder(state, path);
}

// Where the program folder's `relative` lies in the store (found without regard to case).
std::string InStore(const StoreState& state, const std::string& relative)
{
    return relative.empty() ? state.store : ResolvePathOnDisk(state.store + "/" + relative);
}

// Makes the store's folders on the way to `relative` where the program folder has them; false
// when one is missing from both or cannot be made.
bool MakeStoreFolders(const StoreState& state, const std::string& relative)
{
    std::error_code error;
    std::filesystem::create_directories(state.store, error);
    if (error) {
        return false;
    }
    std::string store = state.store;
    std::string program = state.programPaths.front();
    size_t start = 0;
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
        const std::string component = relative.substr(start, slash - start);
        start = slash + 1;
        program += "/" + component;
        const std::string next = ResolvePathOnDisk(store + "/" + component);
        if (!EntryExists(next) && (!IsDirectory(program) || (::mkdir(next.c_str(), 0777) != 0 && errno != EEXIST))) {
            return false;
        }
        store = next;
    }
    return true;
}

// The program folder's file copied whole to the store; nothing is left there when it fails.
bool CopyIntoStore(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    AtomicFile copy(to);
    char chunk[65536];
    bool ok = copy.IsOpen();
    while (ok) {
        const ssize_t got = ::read(in, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = copy.Write(chunk, static_cast<size_t>(got));
    }
    ::close(in);
    return ok && copy.Commit();
}

}  // namespace

std::string UserStoreFolder()
{
    const StoreState state = Current();
    return state.store.empty() ? std::string() : state.store + "/";
}

std::string StoreReadPath(const std::string& onDisk)
{
    const StoreState state = Current();
    const std::optional<std::string> relative = Served(state, onDisk);
    if (!relative) {
        return onDisk;
    }
    const std::string stored = InStore(state, *relative);
    if (EntryExists(stored) || !EntryExists(onDisk)) {
        return stored;
    }
    return onDisk;
}

std::string StoreWritePath(const std::string& onDisk)
{
    const StoreState state = Current();
    const std::optional<std::string> relative = Served(state, onDisk);
    if (!relative) {
        return onDisk;
    }
    std::string stored = InStore(state, *relative);
    if (EntryExists(stored)) {
        return stored;
    }
    if (!MakeStoreFolders(state, *relative)) {
        return stored;
    }
    stored = InStore(state, *relative);
    const std::string program = state.programPaths.front() + (relative->empty() ? "" : "/" + *relative);
    struct stat info;
    if (::stat(program.c_str(), &info) != 0) {
        return stored;
    }
    if (S_ISDIR(info.st_mode)) {
        ::mkdir(stored.c_str(), 0777);
        return stored;
    }
    return CopyIntoStore(program, stored) ? stored : onDisk;
}

std::string StoreCopyPath(const std::string& onDisk)
{
    const StoreState state = Current();
    const std::optional<std::string> relative = Served(state, onDisk);
    return relative ? InStore(state, *relative) : std::string();
}

bool IsKeptByUserStore(const std::string& path) { return Served(Current(), path).has_value(); }

std::vector<std::string> ListedFolders(const std::string& onDisk)
{
    const StoreState state = Current();
    const std::optional<std::string> relative = Served(state, onDisk);
    if (!relative) {
        return {onDisk};
    }
    std::vector<std::string> folders;
    if (const std::string stored = InStore(state, *relative); IsDirectory(stored)) {
        folders.push_back(stored);
    }
    if (folders.empty() || IsDirectory(Absolute(onDisk))) {
        folders.push_back(onDisk);
    }
    return folders;
}

void SetProgramFolderWritable(std::optional<bool> writable)
{
    StoreSettings& settings = StoreSettingsOf();
    std::lock_guard lock(settings.mutex);
    settings.writable = writable;
    settings.known = false;
}

}  // namespace platform
