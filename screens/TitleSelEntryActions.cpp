// Starting reference programs, opening help files and checking server entries.
#include "screens/TitleSelEntryActions.h"

#include "QVData/CTitleListItem.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellService.h"
#include "shell/LinkActions.h"

#include <vector>

namespace titlesel {

namespace {

// WinHelp's command that shows a help file's contents.
constexpr UINT kHelpContents = 0x0003;

}  // namespace

// The leading :: picks the global function of the same name, which cuts the ".EXE"; without it
// this function would call itself without end.
std::string ExecutableOf(const std::string& path) { return platform::ResolvePath(::ExecutableOf(path)); }

std::string FolderOf(const std::string& path)
{
    // The separator stays on the result: "REF\X.EXE" gives "REF\".
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool StartReferenceProgram(const CTitleListItem& entry, bool inOwnFolder)
{
    if (entry.mPath.empty())
        return false;
    // An empty folder asks for no change of the current folder.
    const std::string folder = inOwnFolder ? platform::ResolvePath(FolderOf(entry.mPath)) : std::string();
    return platform::StartProgram(ExecutableOf(entry.mPath), std::vector<std::string>(), folder);
}

bool OpenReferenceHelp(const CTitleListItem& entry)
{
    return WinHelp(HWND(), entry.mPath.c_str(), kHelpContents, 0) != FALSE;
}

bool IsServerEntryInside(const CTitleListItem& entry, const std::string& programFolder)
{
    // The title code is checked first, so a bad code fails even without a path. An empty path
    // passes, as it can't point outside the folder.
    if (!platform::IsSafeComponent(entry.mTitleCode))
        return false;
    return entry.mPath.empty() || platform::IsPathInside(programFolder, entry.mPath);
}

}  // namespace titlesel
