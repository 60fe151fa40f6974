// The TempMedia cache of the web client: the folder "TempMedia" under the program folder that
// holds downloaded movies and exchanged files, emptied when the client is made and destroyed.
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/fs/FileSystem.h"
#include "web/WebClientWnd.h"

std::string WebClientWnd::TempMediaFolder() const
{
    const std::string& program = GetAppDirectory();
    // Without a program folder there is no cache: never a folder relative to wherever we run.
    if (program.empty())
        return std::string();
    std::string folder = program;
    AddBackslash(folder);
    return folder + kTempMediaName + "\\";
}

void WebClientWnd::PrepareTempMedia()
{
    EmptyTempMedia();
    mFreeSpaceLimit = kDefaultFreeSpaceLimit;
    const std::string folder = TempMediaFolder();
    if (!folder.empty())
        EnsureDirectory(folder);
}

int WebClientWnd::EmptyTempMedia()
{
    const std::string folder = TempMediaFolder();
    if (folder.empty())
        return 0;
    WIN32_FIND_DATA entry;
    const HFINDFILE find = FindFirstFile((folder + "*.*").c_str(), &entry);
    if (find == INVALID_FIND_HANDLE)
        return 0;
    do {
        // Folders stay; a file that cannot be deleted is left.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFile((folder + entry.cFileName).c_str());
    } while (FindNextFile(find, &entry));
    FindClose(find);
    return 0;
}
