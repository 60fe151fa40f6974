// The program started once for a whole test suite, in-process on the virtual clock, headless, on
// the demo title: for suites whose tests only open dialogs or send commands over it and need no
// fresh start each.
#pragma once

#include "tests/shell/ShellFixture.h"

namespace shelltest {

class SharedProgram : public ShellAppTest {
public:
    void TestBody() override {}
    // Prepares the program folder with the demo title and starts on it; false when that failed.
    bool Begin()
    {
        SetUp();
        MakeProgramFolder(true);
        return Start({"FE01DEMO.QV6"});
    }
    void End() { TearDown(); }
    using ShellAppTest::Running;
    using ShellAppTest::Services;
    CKestrelApp* App() const { return app.get(); }
    const std::string& ProgramFolder() const { return programFolder; }
    std::string ProgramFile(const std::string& name) const { return ReadProgramFile(name); }
};

// A suite over one SharedProgram: started before the suite's first test, ended after its last;
// each test starts with fresh scripted answers.
class SharedProgramSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Program() = std::make_unique<SharedProgram>();
        Started() = Program()->Begin();
    }

    static void TearDownTestSuite()
    {
        Program()->End();
        Program().reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Started());
        ASSERT_TRUE(Running().HasFrame());
        platform::MessageBoxScript::Start();
    }

    void TearDown() override { platform::PumpMessages(); }

    static std::unique_ptr<SharedProgram>& Program()
    {
        static std::unique_ptr<SharedProgram> program;
        return program;
    }
    static bool& Started()
    {
        static bool started = false;
        return started;
    }
    FrameServices* Services() const { return Program()->Services(); }
    StartedProgram Running() const { return Program()->Running(); }
};

}  // namespace shelltest
