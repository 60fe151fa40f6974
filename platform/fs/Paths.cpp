#include "platform/fs/Paths.h"

#include "platform/Immortal.h"
#include "platform/fs/UserStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

int DriveIndex(char letter)
{
    const char folded = FoldAscii(letter);
    if (folded < 'a' || folded > 'z') {
        return -1;
    }
    return folded - 'a';
}

bool HasDrivePrefix(std::string_view path) { return path.size() >= 2 && path[1] == ':' && DriveIndex(path[0]) >= 0; }

std::string WithoutFinalSeparators(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// The process's path settings: the drive table, read from the environment on first use, and the
// program folder a test may set. One object by value, so that a test resets one thing.
struct PathSettings {
    std::mutex mutex;
    bool drivesLoaded = false;
    std::array<std::string, 26> drives;
    std::string programFolder;     // empty: the executable's folder
    std::string executableFolder;  // read once
};

// Never destroyed: a thread that resolves paths (the pictures' prefetch) may still run while the
// process's static objects go at exit.
PathSettings& Settings()
{
    static Immortal<PathSettings> settings;
    return *settings;
}

void ParseMappings(std::string_view mappings, std::array<std::string, 26>& folders)
{
    for (auto& folder : folders) {
        folder.clear();
    }
    while (!mappings.empty()) {
        const size_t end = mappings.find(';');
        const std::string_view item = mappings.substr(0, end);
        mappings = end == std::string_view::npos ? std::string_view() : mappings.substr(end + 1);
        if (item.size() < 3 || item[1] != '=' || DriveIndex(item[0]) < 0) {
            continue;
        }
        folders[DriveIndex(item[0])] = WithoutFinalSeparators(std::string(item.substr(2)));
    }
}

void LoadDrivesFromEnvironmentLocked(PathSettings& settings)
{
    const char* mappings = std::getenv("MERIDIAN_DRIVES");
    ParseMappings(mappings ? mappings : "", settings.drives);
    settings.drivesLoaded = true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` that `name` names without regard to case: the first match in byte order.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (candidate.size() != name.size() || CompareNamesNoCase(candidate, name) != 0) {
            continue;
        }
        if (!best || candidate < *best) {
            best = std::string(candidate);
        }
    }
    ::closedir(dir);
    return best;
}

// Lexical clean-up of an absolute path: no ".", "..", empty components or final "/".
std::string Normalize(const std::string& absolute)
{
    std::vector<std::string_view> parts;
    std::string_view rest(absolute);
    while (!rest.empty()) {
        const size_t end = rest.find('/');
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (const auto& part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

// Absolute, resolved for case, symbolic links of existing parts and "..". Found as the program
// folder names it, never through the user's store, which keeps its paths in the same places: a
// path and a folder compare alike wherever the store keeps either.
std::optional<std::string> CanonicalForm(std::string_view path)
{
    std::string resolved = ResolvePathOnDisk(path);
    if (resolved.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(resolved, error);
    if (error) {
        return std::nullopt;
    }
    full = std::filesystem::weakly_canonical(full, error);
    if (error) {
        return std::nullopt;
    }
    return Normalize(full.string());
}

}  // namespace

int CompareNamesNoCase(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const unsigned char cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

namespace {

// The start of a path (a drive's folder, "/" or nothing) and the rest to join to it; false for an
// unmapped drive.
bool SplitRoot(std::string_view& path, std::string& root)
{
    if (HasDrivePrefix(path)) {
        root = DriveFolder(path[0]);
        if (root.empty()) {
            return false;
        }
        path.remove_prefix(2);
    } else if (!path.empty() && IsSeparator(path[0])) {
        root = "/";
    }
    return true;
}

// The components joined with "/". With `search`, a component that does not exist is looked for
// without regard to case, until one is not found at all.
std::string Join(std::string joined, std::string_view rest, bool search)
{
    while (!rest.empty()) {
        size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::string_view component = rest.substr(0, end);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
        if (component.empty() || (component == "." && !joined.empty())) {
            continue;
        }
        const std::string folder = search ? joined : std::string();
        if (!joined.empty() && joined.back() != '/') {
            joined += '/';
        }
        const size_t componentStart = joined.size();
        joined += component;
        if (search && component != "." && component != ".." && !Exists(joined)) {
            if (std::optional<std::string> found = FindNoCase(folder, component)) {
                joined.replace(componentStart, std::string::npos, *found);
            } else {
                search = false;
            }
        }
    }
    return joined;
}

// The result ends in "/" when the path (after its root) ends in a separator.
std::string WithTrailingSeparatorOf(std::string_view path, std::string result)
{
    const bool trailingSeparator = !path.empty() && IsSeparator(path.back());
    if (trailingSeparator && !result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}

}  // namespace

std::string SpelledPath(std::string_view path)
{
    std::string root;
    if (!SplitRoot(path, root)) {
        return std::string();
    }
    std::string spelled = Join(std::move(root), path, false);
    if (IsKeptByUserStore(spelled)) {
        return ResolvePath(path);
    }
    return WithTrailingSeparatorOf(path, std::move(spelled));
}

namespace {

// The path found on the disk and then led on by `lead` (through the user's store), with the
// trailing separator it was given; empty for an unmapped drive.
std::string Resolved(std::string_view path, std::string (*lead)(const std::string&))
{
    std::string root;
    if (!SplitRoot(path, root)) {
        return std::string();
    }
    // A path that exists as given needs no search: every folder on its way exists too.
    std::string exact = Join(root, path, false);
    std::string found = Exists(exact) ? std::move(exact) : Join(std::move(root), path, true);
    return WithTrailingSeparatorOf(path, lead ? lead(found) : std::move(found));
}

}  // namespace

std::string ResolvePathOnDisk(std::string_view path) { return Resolved(path, nullptr); }

std::string ResolvePath(std::string_view path) { return Resolved(path, StoreReadPath); }

std::string ResolvePathForWrite(std::string_view path) { return Resolved(path, StoreWritePath); }

std::string ProgramFolder()
{
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (!settings.programFolder.empty()) {
        return settings.programFolder;
    }
    if (!settings.executableFolder.empty()) {
        return settings.executableFolder;
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "./";
    }
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    settings.executableFolder = folder;
    return folder;
}

void SetProgramFolder(std::string_view folder)
{
    std::string value(folder);
    if (!value.empty() && value.back() != '/') {
        value += '/';
    }
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    settings.programFolder = std::move(value);
}

void SetDriveFolder(char letter, std::string_view folder)
{
    const int index = DriveIndex(letter);
    if (index < 0) {
        return;
    }
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (!settings.drivesLoaded) {
        LoadDrivesFromEnvironmentLocked(settings);
    }
    settings.drives[index] = WithoutFinalSeparators(std::string(folder));
}

std::string DriveFolder(char letter)
{
    const int index = DriveIndex(letter);
    if (index < 0) {
        return std::string();
    }
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (!settings.drivesLoaded) {
        LoadDrivesFromEnvironmentLocked(settings);
    }
    return settings.drives[index];
}

void SetDriveMappings(std::string_view mappings)
{
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    ParseMappings(mappings, settings.drives);
    settings.drivesLoaded = true;
}

void ReloadDriveMappingsFromEnvironment()
{
    PathSettings& settings = Settings();
    std::lock_guard lock(settings.mutex);
    LoadDrivesFromEnvironmentLocked(settings);
}

bool DriveExists(char letter)
{
    const std::string folder = DriveFolder(letter);
    return !folder.empty() && IsFolder(folder);
}

int _getdrive()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        return 0;
    }
    const std::string here = Normalize(current.string());
    int best = 0;
    size_t bestLength = 0;
    for (int drive = 1; drive <= 26; ++drive) {
        const std::string folder = DriveFolder(static_cast<char>('A' + drive - 1));
        if (folder.empty()) {
            continue;
        }
        std::optional<std::string> root = CanonicalForm(folder);
        if (!root) {
            continue;
        }
        const bool inside =
            here == *root || *root == "/" ||
            (here.size() > root->size() && here.compare(0, root->size(), *root) == 0 && here[root->size()] == '/');
        if (inside && root->size() > bestLength) {
            best = drive;
            bestLength = root->size();
        }
    }
    return best;
}

int _chdrive(int drive)
{
    if (drive < 1 || drive > 26) {
        return -1;
    }
    const std::string folder = DriveFolder(static_cast<char>('A' + drive - 1));
    if (folder.empty() || ::chdir(folder.c_str()) != 0) {
        return -1;
    }
    return 0;
}

bool IsSafeComponent(std::string_view component)
{
    if (component.empty() || component == "." || component.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : component) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool SafeJoin(std::string_view folder, std::string_view component, std::string& out)
{
    if (!IsSafeComponent(component)) {
        return false;
    }
    std::string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back())) {
        const bool windowsStyle = joined.find('\\') != std::string::npos && joined.find('/') == std::string::npos;
        joined += windowsStyle ? '\\' : '/';
    }
    joined += component;
    out = std::move(joined);
    return true;
}

bool IsPathInside(std::string_view folder, std::string_view path)
{
    const std::optional<std::string> root = CanonicalForm(folder);
    const std::optional<std::string> target = CanonicalForm(path);
    if (!root || !target) {
        return false;
    }
    if (*root == "/") {
        return *target != "/";
    }
    return target->size() > root->size() + 1 && target->compare(0, root->size(), *root) == 0 &&
           (*target)[root->size()] == '/';
}

}  // namespace platform
