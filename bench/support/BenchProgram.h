// For benchmarks that run the program: a private copy of the built program folder's files in a
// temporary folder (removed when the benchmark exits), and the clean end of a started program.
#pragma once

#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace benchprogram {

// The program files every started program needs: language modules, INI files and pictures.
inline std::vector<std::string> CommonFiles()
{
    return {"EngRes.DLL",     "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "QVStyleSheet.ini",
            "KestrelBitmaps", "Bitmaps",     "CfgData",  "QVGSample.dll",    "EngMRDTHINTLIST.UNI"};
}

// A new folder "<temp>/<prefix>_<pid>" (private to the user) with `names` copied from `programFolder`;
// a name the program folder lacks is left out. The folder goes when the process exits.
inline std::filesystem::path MakeFolder(const std::string& prefix, const std::filesystem::path& programFolder,
                                        const std::vector<std::string>& names)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    for (const std::string& name : names) {
        std::error_code error;
        fs::copy(programFolder / name, path / name, fs::copy_options::recursive, error);
    }
    ::chmod(path.c_str(), 0700);
    static struct Remover {
        std::vector<fs::path> paths;
        ~Remover()
        {
            for (const fs::path& made : paths)
                fs::remove_all(made);
        }
    } remover;
    remover.paths.push_back(path);
    return path;
}

// Closes a started program's main window and ends it.
inline void Stop(std::unique_ptr<CKestrelApp>& app)
{
    if (!app)
        return;
    if (CMainFrame* frame = app->GetMainFrame())
        frame->DestroyWindow();
    app->ExitInstance();
    app.reset();
}

}  // namespace benchprogram
