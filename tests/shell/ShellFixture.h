// A program folder for shell tests: a temp folder with the built language modules, the INI
// files, the fallback bitmap and, when asked, the demo title, made the program folder of the run.
#pragma once

#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace shelltest {

inline void CopyIfThere(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    if (!std::filesystem::exists(from, error))
        return;
    std::filesystem::create_directories(to.parent_path(), error);
    std::filesystem::copy(
        from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace shelltest

#include "foundation/AppGlobals.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "shell/FrameServices.h"
#include "shell/KestrelApp.h"
#include "shell/StartedProgram.h"
#include "tests/support/StandInNeighbours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace shelltest {

// The program started in-process on the virtual clock, headless, in a fresh program folder.
class ShellAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 1000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
        platform::MessageBoxScript::Start();
        SetAppExitHook([this](int status) { exitStatuses.push_back(status); });
        // Tests linked without the sound or video library start the frame with blank neighbours.
        testsupport::RegisterStandInNeighbours();
    }

    void TearDown() override
    {
        if (app) {
            if (Running().HasFrame())
                Running().Window().DestroyWindow();
            app->ExitInstance();
            app.reset();
        }
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
        platform::MessageBoxScript::Stop();
        platform::SetProgramFolder("");
        SetAppExitHook({});
    }

    // Prepares the program folder (with the demo title when asked) and makes it the program's.
    void MakeProgramFolder(bool withDemoTitle, const std::string& subfolder = "")
    {
        programFolder = subfolder.empty() ? folder.Path() : folder / subfolder;
        std::filesystem::create_directories(programFolder);
        const std::filesystem::path program = MT_PROGRAM_DIR;
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "QVStyleSheet.ini",
                                 "KestrelBitmaps", "CfgData"})
            CopyIfThere(program / name, std::filesystem::path(programFolder) / name);
        // The hint list is there, but the hint of the day stays off unless a test turns it on:
        // its modeless dialog would otherwise open over every title a test opens.
        CopyIfThere(program / "EngMRDTHINTLIST.UNI", std::filesystem::path(programFolder) / "EngMRDTHINTLIST.UNI");
        WritePrivateProfileString("Hints", "ShowHint", "0",
                                  (std::filesystem::path(programFolder) / "MRDT.ini").string().c_str());
        // So do the screens' introductions, unless a test keeps the shipped settings.
        if (!keepIntroductions)
            WritePrivateProfileString("ShowPopup", nullptr, nullptr,
                                      (std::filesystem::path(programFolder) / "MRDT.ini").string().c_str());
        if (withDemoTitle)
            for (const char* ext : {"QV6", "SN4", "in4", "sg4", "si4", "WSN", "sty"})
                CopyIfThere(program / (std::string("FE01DEMO.") + ext),
                            std::filesystem::path(programFolder) / (std::string("FE01DEMO.") + ext));
        platform::SetProgramFolder(programFolder);
    }

    // InitInstance with the command line, then the frame's start step; false when either failed.
    bool Start(std::vector<std::string> arguments = {})
    {
        app = std::make_unique<CKestrelApp>();
        arguments.insert(arguments.begin(), "meridian");
        app->SetCommandLine(arguments);
        if (!app->InitInstance())
            return false;
        const bool ran = Running().HasFrame() && Running().PrepareRun();
        platform::PumpMessages();
        return ran;
    }

    // The frame as the screens see it (null before the start), and the started program as tests
    // drive and inspect it.
    FrameServices* Services() const { return app && Running().HasFrame() ? &Running().Frame() : nullptr; }
    StartedProgram Running() const { return StartedProgram(*app); }

    std::string ReadProgramFile(const std::string& name) const
    {
        std::ifstream in(std::filesystem::path(programFolder) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::TempFolder folder;
    std::string programFolder;
    bool keepIntroductions = false;  // MakeProgramFolder keeps the shipped [ShowPopup] settings
    std::unique_ptr<CKestrelApp> app;
    std::vector<int> exitStatuses;
};

}  // namespace shelltest
