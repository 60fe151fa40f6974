// For benchmarks that run the program: a private copy of the built program folder's files in a
// temporary folder (removed when the benchmark exits), the program started on a title, and the
// clean end of a started program.
#pragma once

#include "shell/KestrelApp.h"
#include "shell/StartedProgram.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "screens/IntroPopupDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

// Gives the copies under `copy` the modification times of the files under `original`, as an
// installed program's files have: the program keeps decoded pictures only of files that were not
// changed moments before it read them.
inline void KeepTimes(const std::filesystem::path& original, const std::filesystem::path& copy)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::last_write_time(copy, fs::last_write_time(original, error), error);
    if (!fs::is_directory(original, error))
        return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(original, error)) {
        const fs::path made = copy / fs::relative(entry.path(), original, error);
        fs::last_write_time(made, entry.last_write_time(error), error);
    }
}

// A new folder "<temp>/<prefix>_<pid>" (private to the user) with `names` copied from `programFolder`,
// with their times; a name the program folder lacks is left out. The folder goes when the process
// exits.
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
        if (!error)
            KeepTimes(programFolder / name, path / name);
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

// Starts the program in `folder` on the title file `title` as `meridian` starts it, into `app`:
// boxes are answered by the script, introduction popups met on the way as Escape answers them, and
// a prompt for the title's media is cancelled. The frame once the title is open, else null.
inline FrameServices* StartOnTitle(std::unique_ptr<CKestrelApp>& app, const std::string& folder,
                                   const std::string& title)
{
    if (!std::filesystem::exists(std::filesystem::path(folder) / title))
        return nullptr;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    platform::SetProgramFolder(folder);
    platform::MessageBoxScript::Start();
    IntroPopupDlg::SetAnswerHook([](IntroPopupDlg& popup) { popup.EndDialog(IDCANCEL); });
    MediaLocationDlg::SetAnswerHook([](MediaLocationDlg& dialog) { dialog.EndDialog(IDCANCEL); });
    app = std::make_unique<CKestrelApp>();
    app->SetCommandLine({"meridian", title});
    if (!app->InitInstance())
        return nullptr;
    const StartedProgram program(*app);
    if (!program.HasFrame() || !program.PrepareRun())
        return nullptr;
    platform::PumpMessages();
    return app->GetTitleSession().IsOpen() ? &program.Frame() : nullptr;
}

// Closes a started program's main window and ends it.
inline void Stop(std::unique_ptr<CKestrelApp>& app)
{
    if (!app)
        return;
    if (const StartedProgram program(*app); program.HasFrame())
        program.Window().DestroyWindow();
    app->ExitInstance();
    app.reset();
}

}  // namespace benchprogram
