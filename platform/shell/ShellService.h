// Opening documents and addresses with the desktop, starting programs and showing help files: the
// shell and process functions the program calls (ShellExecute, WinHelp, StartProgram) over a
// service with backends. The Qt backend (platform/shell/qt) opens documents and addresses through
// the desktop and starts programs as processes with an argument list and a working folder, never
// through a command interpreter; the fake backend (platform/shell/fake) records what was asked.
// A program named "X.EXE" is the executable X in the program folder. Help files of the old help
// engine (".HLP") are not available: the call fails and the program takes its own path for that.
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

class ShellService {
public:
    virtual ~ShellService() = default;
    // A file that exists, with the desktop's viewer for its kind; false when none takes it.
    virtual bool OpenDocument(const std::string& path) = 0;
    // An address ("http://...", "https://...", "mailto:...") with the desktop's browser or mailer.
    virtual bool OpenAddress(const std::string& address) = 0;
    // Starts an executable with its arguments in a working folder (empty: the current one).
    virtual bool StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) = 0;
};

// ShellExecute's answers of 32 or less: why nothing was opened.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;
// WinHelp commands the program uses.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_FINDER = 0x000B;

// Opens `file` (a document, an address, or "X.EXE" with `parameters` split at blanks) from the
// working folder `directory`. Answers a value above 32 on success, else one of the SE_ERR values.
INT_PTR ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                     int show);
// Shows topic `data` of a help file. ".HLP" files are not available: FALSE. Other files open with
// the desktop's viewer.
BOOL WinHelp(HWND owner, const char* helpFile, UINT command, UINT_PTR data);

namespace platform {

// Starts a program with an argument list; false when it could not be started.
bool StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);

// One help call, as WinHelp was asked it.
struct HelpCall {
    std::string file;
    UINT command = 0;
    UINT_PTR data = 0;
};
// The help calls of the run, in order (tests read them); Clear empties the record.
const std::vector<HelpCall>& HelpCalls();
void ClearHelpCalls();

// The service the functions use: the Qt service unless a test installed another (null goes back).
ShellService& GetShellService();
void SetShellService(ShellService* service);

}  // namespace platform
