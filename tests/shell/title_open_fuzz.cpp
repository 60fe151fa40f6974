// Opens arbitrary bytes as a title through the main frame, as a learner choosing it in the
// catalogue does, and goes through the screens (the real ones, activities and exercises among
// them): the title opens and every screen switch works, or the title's error is shown and the
// title selection comes back, the program whole (the current screen shown with the tab bar on it,
// shown on the title selection, the main window enabled). The program never ends on a title's
// bytes, and no exception leaves the open or a switch.
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/ScreenView.h"
#include "shell/StartedProgram.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include "foundation/AppGlobals.h"
#include "platform/ObjectIds.h"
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
#include <cstdio>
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
        // The program ends before the layer's own statics go, as it does when it runs: the table of
        // object ids, which the activities screen is the first to use, is made before the end is
        // registered, so that it goes after it.
        platform::FindObjectById(0, typeid(void));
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
    frame->GetTitleSession().Entry() = program.entry;
    frame->GetTitleSession().Open(program.entry.mPath);
    platform::PumpMessages();
    // A title that did not open, or failed later, leaves the learner on the title selection.
    auto fail = [](const char* what) {
        std::fprintf(stderr, "title_open_fuzz: %s\n", what);
        std::abort();
    };
    auto checkWhole = [&] {
        if (!program.app->GetTitleSession().IsOpen() && frame->GetCurrentViewId() != VIEW_TITLE_SELECTION)
            fail("no title open, and not on the title selection");
        CWnd* tabs = running.Windows().tabBar;
        ScreenView* current = frame->GetCurrentScreen();
        if (!current || !tabs || tabs->GetParent() != current->GetScreenWindow())
            fail("the tab bar is not on the current screen");
        if (!(current->GetScreenWindow()->GetStyle() & WS_VISIBLE))
            fail("the current screen is hidden");
        // A screen may hide the tabs while an exercise runs; the title selection always shows them.
        if (frame->GetCurrentViewId() == VIEW_TITLE_SELECTION && !(tabs->GetStyle() & WS_VISIBLE))
            fail("the title selection has no tab bar");
        if (!running.Window().IsWindowEnabled())
            fail("the main window is disabled");
    };
    checkWhole();
    for (int view :
         {VIEW_GAME, VIEW_READING, VIEW_TEXT, VIEW_LISTEN_SPEAK, VIEW_GAME, VIEW_ZOOM, VIEW_THEATER, VIEW_EXERCISES}) {
        if (!program.app->GetTitleSession().IsOpen())
            break;
        frame->SwitchView(view);
        platform::PumpMessages();
        checkWhole();
    }
    if (program.app->GetTitleSession().IsOpen())
        running.GiveUpTitle();
    platform::PumpMessages();
    if (program.app->GetTitleSession().IsOpen() || frame->GetCurrentViewId() != VIEW_TITLE_SELECTION)
        std::abort();
    return 0;
}
