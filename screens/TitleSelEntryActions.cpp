// Starting reference programs, opening help files and checking server entries.
#include "screens/TitleSelEntryActions.h"

#include "QVData/CTitleListItem.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellService.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace titlesel {

namespace {

// WinHelp's command that shows a help file's contents.
constexpr UINT kHelpContents = 0x0003;

bool EndsWithExe(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".exe";
}

}  // namespace

std::string ExecutableOf(const std::string& path)
{
    const std::string stem = EndsWithExe(path) ? path.substr(0, path.size() - 4) : path;
    return platform::ResolvePath(stem);
}

std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool StartReferenceProgram(const CTitleListItem& entry, bool inOwnFolder)
{
    if (entry.mPath.empty())
        return false;
    const std::string folder = inOwnFolder ? platform::ResolvePath(FolderOf(entry.mPath)) : std::string();
    return platform::StartProgram(ExecutableOf(entry.mPath), std::vector<std::string>(), folder);
}

bool OpenReferenceHelp(const CTitleListItem& entry)
{
    return WinHelp(HWND(), entry.mPath.c_str(), kHelpContents, 0) != FALSE;
}

bool IsServerEntryInside(const CTitleListItem& entry, const std::string& programFolder)
{
    if (!platform::IsSafeComponent(entry.mTitleCode))
        return false;
    return entry.mPath.empty() || platform::IsPathInside(programFolder, entry.mPath);
}

}  // namespace titlesel
