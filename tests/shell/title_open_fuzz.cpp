// Opens arbitrary bytes as a title through the main frame, as a learner choosing it in the
// catalogue does: the title opens, or its error is shown and the title selection comes back. The
// program never ends on a title's bytes, and no exception leaves the open.
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/ScreenView.h"
#include "shell/StartedProgram.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include "foundation/AppGlobals.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "tests/support/StandInNeighbours.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Program {
    testsupport::TempFolder folder;
    std::unique_ptr<CKestrelApp> app;
    CTitleListItem entry;
    fs::path titlePath;
};

// The program started once, headless on the virtual clock, over a program folder holding the
// demo title; the fuzzed bytes replace that title's file.
Program& Started()
{
    static Program* program = [] {
        auto* p = new Program;
        platform::Clock::UseVirtual(true, 1000);
        setenv("XDG_RUNTIME_DIR", p->folder.Path().c_str(), 1);
        platform::MessageBoxScript::Start();
        SetAppExitHook([](int) { std::abort(); });
        testsupport::RegisterStandInNeighbours();
        const fs::path from = MT_PROGRAM_DIR;
        const fs::path to = p->folder.Path();
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "QVStyleSheet.ini",
                                 "KestrelBitmaps", "CfgData", "FE01DEMO.QV6", "FE01DEMO.sty"})
            shelltest::CopyIfThere(from / name, to / name);
        WritePrivateProfileString("Hints", "ShowHint", "0", (to / "MRDT.ini").string().c_str());
        platform::SetProgramFolder(to.string());
        p->app = std::make_unique<CKestrelApp>();
        p->app->SetCommandLine({"meridian"});
        if (!p->app->InitInstance() || !StartedProgram(*p->app).HasFrame() || !StartedProgram(*p->app).PrepareRun())
            std::abort();
        platform::PumpMessages();
        TitleList& titles = p->app->GetTitles();
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
            if (std::string(entry->mTitleCode) == "FE01DEMO")
                p->entry = *entry;
        if (p->entry.mPath.empty())
            std::abort();
        p->titlePath = to / "FE01DEMO.QV6";
        // The program ends before the layer's own statics go, as it does when it runs.
        std::atexit([] {
            Program& started = Started();
            if (const StartedProgram running(*started.app); running.HasFrame())
                running.Window().DestroyWindow();
            started.app->ExitInstance();
            started.app.reset();
            platform::MessageQueue::Clear();
            platform::Scheduler::Clear();
        });
        return p;
    }();
    return *program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Program& program = Started();
    {
        std::ofstream title(program.titlePath, std::ios::binary | std::ios::trunc);
        title.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const StartedProgram running(*program.app);
    if (!running.HasFrame() || !running.Frame().GetCurrentScreen())
        std::abort();
    FrameServices* frame = &running.Frame();
    platform::MessageBoxScript::ClearRecord();
    frame->GetCurrentScreen()->SetCurrentTitle(program.entry);
    frame->OpenTitle(program.entry.mPath);
    platform::PumpMessages();
    const bool open = program.app->IsTitleOpen();
    // A title that did not open leaves the learner on the title selection.
    if (!open && frame->GetCurrentViewId() != VIEW_TITLE_SELECTION)
        std::abort();
    if (open)
        running.GiveUpTitle();
    platform::PumpMessages();
    if (program.app->IsTitleOpen() || frame->GetCurrentViewId() != VIEW_TITLE_SELECTION)
        std::abort();
    return 0;
}
