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
    CMainFrame* MainFrame() const { return Frame(); }
    CKestrelApp* App() const { return app.get(); }
    const std::string& ProgramFolder() const { return programFolder; }
    std::string ProgramFile(const std::string& name) const { return ReadProgramFile(name); }
};

}  // namespace shelltest
