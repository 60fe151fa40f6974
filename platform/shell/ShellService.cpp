/*
 * Sorts what ShellExecute is given into addresses, programs and documents, and hands each to the
 * current ShellService. That service is the one set by SetShellService, or else a Qt one built on
 * first use. WinHelp opens its file as a document through the same service and also records the
 * call in a process-wide list, which HelpCalls shows and ClearHelpCalls empties.
 */
#include "platform/shell/ShellService.h"

#include "platform/Immortal.h"
#include "platform/fs/Paths.h"
#include "platform/shell/qt/QtShellService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace {

// Not owned: the service must stay alive until another pointer or null is set. Null brings back
// the Qt service.
ShellService* gOverride = nullptr;

std::vector<platform::HelpCall>& Calls()
{
    static platform::Immortal<std::vector<platform::HelpCall>> calls;
    return *calls;
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters, since std::tolower is undefined for the negative values
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // Only the text is lowered, so `tail` must be given in lower case. The size test comes first
    // because the subtraction would wrap for a shorter text.
    return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

bool IsAddress(const std::string& file)
{
    const std::string lower = Lower(file);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
}

std::vector<std::string> SplitArguments(const char* parameters)
{
    std::vector<std::string> arguments;
    std::istringstream words(parameters ? parameters : "");
    // Runs of whitespace count as one separator, and null or blank parameters give an empty list.
    for (std::string word; words >> word;)
        arguments.push_back(word);
    return arguments;
}

// "c:\\folder\\X.EXE" or "X.EXE": the executable X in the program folder.
std::string ProgramExecutable(const std::string& file)
{
    std::string name = file;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Removes the extension by length alone, so the caller must have checked that the name ends in
    // ".exe".
    name.erase(name.size() - 4);
    return platform::ResolvePath(platform::ProgramFolder() + name);
}

// A document path: relative ones from the working folder.
std::string DocumentPath(const std::string& file, const char* directory)
{
    std::string path = file;
    // A colon anywhere makes the path count as absolute, which covers drive letters. "a.txt" with
    // the directory "c:\docs" becomes "c:\docs\a.txt", while "d:\a.txt" ignores the directory.
    const bool relative = !path.empty() && path[0] != '/' && path[0] != '\\' && path.find(':') == std::string::npos;
    if (relative && directory && *directory) {
        path = directory;
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += file;
    }
    return platform::ResolvePath(path);
}

}  // namespace

INT_PTR ShellExecute(HWND, const char*, const char* file, const char* parameters, const char* directory, int)
{
    if (!file || !*file)
        return SE_ERR_FNF;
    const std::string name = file;
    ShellService& service = platform::GetShellService();
    // Addresses come before the ".exe" test, so one that ends in ".exe" is not taken for a
    // program. Callers of ShellExecute expect a value above 32 on success, which 42 meets.
    if (IsAddress(name))
        return service.OpenAddress(name) ? 42 : SE_ERR_NOASSOC;
    const std::string folder = directory && *directory ? platform::ResolvePath(directory) : std::string();
    // For a program the directory is only the working folder to start in; it plays no part in
    // finding the executable.
    if (EndsWith(name, ".exe")) {
        const std::string executable = ProgramExecutable(name);
        std::error_code error;
        // The error_code overload does not throw for a path that cannot be examined; such a path
        // counts as missing.
        if (!std::filesystem::is_regular_file(executable, error))
            return SE_ERR_FNF;
        return service.StartProgram(executable, SplitArguments(parameters), folder) ? 42 : SE_ERR_ACCESSDENIED;
    }
    const std::string path = DocumentPath(name, directory);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return SE_ERR_FNF;
    return service.OpenDocument(path) ? 42 : SE_ERR_NOASSOC;
}

BOOL WinHelp(HWND, const char* helpFile, UINT command, UINT_PTR data)
{
    const std::string file = helpFile ? helpFile : "";
    // Recorded before any test, so the list also holds calls that open nothing.
    Calls().push_back(platform::HelpCall{file, command, data});
    // Files ending in ".hlp" are refused whether they exist or not, and HELP_QUIT has nothing to
    // open.
    if (file.empty() || EndsWith(file, ".hlp") || command == HELP_QUIT)
        return FALSE;
    const std::string path = platform::ResolvePath(file);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return FALSE;
    // The service gets only the path; `command` and `data` go no further than the recorded call.
    return platform::GetShellService().OpenDocument(path) ? TRUE : FALSE;
}

namespace platform {

bool StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                  const std::string& workingFolder)
{
    return GetShellService().StartProgram(executable, arguments, workingFolder);
}

const std::vector<HelpCall>& HelpCalls() { return Calls(); }

void ClearHelpCalls() { Calls().clear(); }

ShellService& GetShellService()
{
    if (gOverride)
        return *gOverride;
    // Built at the first call that finds no override, so a program that sets its own service
    // beforehand and keeps it never creates the Qt one.
    static Immortal<QtShellService> qt;
    return *qt;
}

void SetShellService(ShellService* service) { gOverride = service; }

}  // namespace platform
