/*
 * Keeps a table of loaded shared objects and answers the Windows module calls from it, with dlopen
 * and dlsym underneath. A file name is resolved to a real path, then to a canonical one, and that
 * is matched against the table before anything is loaded; callers get back the entry's number, not
 * a pointer. The executable has a fixed number and enters the table when a call first needs its
 * entry. One mutex guards the table, and the helpers that take the table or an entry expect it to
 * be held. A per-thread text keeps the reason for a failed load or export lookup.
 */
#include "platform/module/Module.h"

#include "platform/Immortal.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/resource/ResourceData.h"
#include "platform/winconst.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace platform {
namespace {

constexpr uint32_t kExecutableId = 1;

struct LoadedModule {
    void* dl = nullptr;
    // Identifies the loaded object itself, whichever path led to it; null when dlinfo failed.
    const link_map* map = nullptr;
    std::string path;  // canonical
    // Counts LoadLibrary calls, not dlopen calls: the entry holds a single dlopen reference
    // however high this goes.
    int references = 0;
    // Set at the first search for resources, found or not, so a module without them is not
    // searched again.
    bool resourcesLooked = false;
    const MtRcTable* resources = nullptr;
};

struct ModuleTable {
    std::mutex mutex;
    std::map<uint32_t, LoadedModule> modules;
    // Loaded modules get 2, 3 and so on. The number is not taken back when a module is freed, so
    // an old id finds no entry.
    uint32_t nextId = kExecutableId + 1;
};

ModuleTable& Table()
{
    static Immortal<ModuleTable> table;  // outlives every static destructor that frees a module
    return *table;
}

thread_local std::string gLastDetail;

// Resolves links and dots, so that two spellings of one file compare equal as strings. When that
// fails the path comes back unchanged.
std::string Canonical(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(path, ec);
    return ec ? path : p.string();
}

const link_map* MapOf(void* dl)
{
    link_map* map = nullptr;
    if (dl == nullptr || dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

// The executable's entry, made on first use. Caller holds the lock.
LoadedModule& Executable(ModuleTable& table)
{
    auto it = table.modules.find(kExecutableId);
    if (it != table.modules.end())
        return it->second;
    LoadedModule exe;
    // A null name gives dlopen's handle for the main program. It is kept in the table and not
    // closed, as FreeLibrary leaves this entry alone.
    exe.dl = dlopen(nullptr, RTLD_NOW);
    exe.map = MapOf(exe.dl);
    exe.path = Canonical("/proc/self/exe");
    exe.references = 1;
    return table.modules.emplace(kExecutableId, std::move(exe)).first->second;
}

// The entry of a handle (null: the executable). Caller holds the lock.
LoadedModule* Lookup(ModuleTable& table, HMODULE module)
{
    if (!module)
        return &Executable(table);
    if (module.id == kExecutableId)
        return &Executable(table);
    auto it = table.modules.find(module.id);
    return it == table.modules.end() ? nullptr : &it->second;
}

// A symbol of the module itself: dlsym also searches the libraries the module uses.
void* OwnSymbol(const LoadedModule& m, const char* name)
{
    dlerror();
    void* symbol = dlsym(m.dl, name);
    if (symbol == nullptr)
        return nullptr;
    Dl_info info;
    link_map* owner = nullptr;
    // dladdr1 tells which loaded object holds the address. A name that dlsym found in a
    // dependency, such as malloc in the C library, has another link map than the module and counts
    // as missing.
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != m.map)
        return nullptr;
    return symbol;
}

// A drive prefix counts as a folder too: "C:x.dll" is not looked for in the program folder.
bool HasFolder(std::string_view name)
{
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           (name.size() >= 2 && name[1] == ':');
}

// ".DLL" for a name without an extension; a final "." stands for "no extension".
std::string WithDefaultExtension(std::string_view fileName)
{
    std::string name(fileName);
    // Dots are searched for only after the last separator, so "v1.2/EngRes" still becomes
    // "v1.2/EngRes.DLL".
    size_t base = name.find_last_of("/\\");
    base = base == std::string::npos ? 0 : base + 1;
    if (base >= name.size())
        return name;  // a folder
    // "Tool." becomes "Tool", while "." and a name ending in two dots stay as they are: they fail
    // this test and already contain a dot.
    if (!name.empty() && name.back() == '.' && name.size() > base + 1 && name[name.size() - 2] != '.')
        name.pop_back();
    else if (name.find('.', base) == std::string::npos)
        name += ".DLL";
    return name;
}

std::string BaseName(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string LastModuleErrorDetail() { return gLastDetail; }

std::string FindModuleFile(std::string_view fileName, bool defaultExtension)
{
    if (fileName.empty())
        return {};
    std::string name = defaultExtension ? WithDefaultExtension(fileName) : std::string(fileName);
    // A bare name is the program's own module: never one planted in the current folder.
    const std::string candidate = ResolvePath(HasFolder(name) ? name : ProgramFolder() + name);
    if (!candidate.empty() && FileExists(candidate))
        return candidate;
    return {};
}

HMODULE FindLoadedModule(std::string_view path, bool defaultExtension)
{
    std::string file = FindModuleFile(path, defaultExtension);
    if (file.empty())
        return nullptr;
    std::string canonical = Canonical(file);
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Makes sure the executable has its entry, so that its own path can be found as well.
    Executable(table);
    for (const auto& [id, m] : table.modules) {
        if (m.path == canonical)
            return HMODULE(id);
    }
    return nullptr;
}

std::string ModuleFileName(HMODULE module)
{
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    LoadedModule* m = Lookup(table, module);
    return m ? m->path : std::string();
}

// Looks for the table symbol once per loaded module and remembers the answer. The result points
// into the module's own image, so it must not be used after the module is unloaded.
const MtRcTable* ModuleResources(HMODULE module)
{
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    LoadedModule* m = Lookup(table, module);
    if (m == nullptr)
        return nullptr;
    if (!m->resourcesLooked) {
        m->resourcesLooked = true;
        auto* resources = static_cast<const MtRcTable*>(OwnSymbol(*m, MT_RC_TABLE_SYMBOL));
        // A table with another magic or layout version is treated as no resources, since its
        // fields could not be read by this structure.
        if (resources && resources->magic == MT_RC_MAGIC && resources->layoutVersion == MT_RC_LAYOUT_VERSION)
            m->resources = resources;
    }
    return m->resources;
}

}  // namespace platform

using platform::LoadedModule;
using platform::ModuleTable;

HMODULE LoadLibrary(LPCSTR fileName)
{
    platform::gLastDetail.clear();
    if (fileName == nullptr || *fileName == '\0') {
        platform::gLastDetail = "no file name";
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string file = platform::FindModuleFile(fileName);
    if (file.empty()) {
        platform::gLastDetail = std::string("no such file: ") + fileName;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (platform::IsDirectory(file)) {
        platform::gLastDetail = file + " is a folder";
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string canonical = platform::Canonical(file);

    ModuleTable& table = platform::Table();
    std::lock_guard lock(table.mutex);
    // A file already in the table gains a reference without a new dlopen. The executable is passed
    // over here, so a request for its file goes on to the loader.
    for (auto& [id, m] : table.modules) {
        if (m.path == canonical && id != platform::kExecutableId) {
            ++m.references;
            return HMODULE(id);
        }
    }
    // Drops any older loader message, so that the one read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW binds all functions at once, so a missing symbol fails here and not at a later
    // call. RTLD_LOCAL keeps the module's exports out of the symbol search of other modules.
    void* dl = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
        const char* why = dlerror();
        platform::gLastDetail = why ? why : "cannot load";
        // The loader gives only text, so the error number is chosen by its wording. The file
        // itself was found above, so "cannot open shared object file" usually means a library it
        // needs.
        if (platform::gLastDetail.find("undefined symbol") != std::string::npos)
            SetLastError(ERROR_PROC_NOT_FOUND);
        else if (platform::gLastDetail.find("cannot open shared object file") != std::string::npos)
            SetLastError(ERROR_MOD_NOT_FOUND);
        else
            SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    const link_map* map = platform::MapOf(dl);
    // The same object under another name (a link) shares its entry.
    for (auto& [id, m] : table.modules) {
        // The dlclose gives back the extra reference that this dlopen took, leaving the entry with
        // its one. A null map is not compared, or two objects whose lookup failed would pass for
        // the same one.
        if (m.map == map && map != nullptr) {
            dlclose(dl);
            ++m.references;
            return HMODULE(id);
        }
    }
    LoadedModule entry;
    entry.dl = dl;
    entry.map = map;
    entry.path = canonical;
    entry.references = 1;
    uint32_t id = table.nextId++;
    table.modules.emplace(id, std::move(entry));
    return HMODULE(id);
}

BOOL FreeLibrary(HMODULE module)
{
    ModuleTable& table = platform::Table();
    std::lock_guard lock(table.mutex);
    // Tested before the table is searched, so it succeeds even when the executable has no entry
    // yet.
    if (module.id == platform::kExecutableId)
        return TRUE;
    auto it = table.modules.find(module.id);
    if (!module || it == table.modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two LoadLibrary calls the first FreeLibrary leaves 1 and stops here; the second
    // reaches 0 and unloads.
    if (--it->second.references > 0)
        return TRUE;
    // Copied out first, because erase destroys the entry that holds it.
    void* dl = it->second.dl;
    table.modules.erase(it);
    dlclose(dl);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    platform::gLastDetail.clear();
    ModuleTable& table = platform::Table();
    std::lock_guard lock(table.mutex);
    LoadedModule* m = platform::Lookup(table, module);
    if (m == nullptr) {
        platform::gLastDetail = "module not loaded";
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Must come before the ordinal test: null is also below 0x10000 and would be looked up as
    // "ordinal_0".
    if (procName == nullptr) {
        platform::gLastDetail = "no export name";
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // MAKEINTRESOURCE(22) becomes "ordinal_22"; a real pointer is taken as the export's name.
    std::string symbol = IS_INTRESOURCE(procName)
                             ? "ordinal_" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(procName)))
                             : std::string(procName);
    void* address = platform::OwnSymbol(*m, symbol.c_str());
    if (address == nullptr) {
        platform::gLastDetail = "no export " + symbol + " in " + m->path;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size)
{
    std::string path = platform::ModuleFileName(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Strictly less, to leave room for the NUL. A path of 10 characters needs size 11; with size
    // 10, 9 characters and a NUL are written and 10 is returned.
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

HMODULE GetModuleHandle(LPCSTR moduleName)
{
    if (moduleName == nullptr)
        return HMODULE(platform::kExecutableId);
    std::string name = platform::WithDefaultExtension(moduleName);
    // FindLoadedModule locks the table itself, so it has to run before this function takes the
    // same mutex, which is not recursive.
    if (platform::HasFolder(name)) {
        HMODULE found = platform::FindLoadedModule(name);
        if (!found)
            SetLastError(ERROR_MOD_NOT_FOUND);
        return found;
    }
    ModuleTable& table = platform::Table();
    std::lock_guard lock(table.mutex);
    platform::Executable(table);
    // A bare name is compared with the file names of the entries, whatever folder they came from.
    // Ids are visited in rising order, so the executable comes first and then the module loaded
    // earliest.
    for (const auto& [id, m] : table.modules) {
        if (platform::CompareNamesNoCase(platform::BaseName(m.path), name) == 0)
            return HMODULE(id);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
