// The start-up bench's program: the program linked as `meridian` is, which stops once its title
// selection is shown. `bench_program_start <program folder>`; when MT_BENCH_READY_FD names a pipe
// it writes one byte to it once the window is shown.
#include "platform/fs/Paths.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/StartedProgram.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Tells the bench that the window is shown.
void SignalReady()
{
    const char* variable = std::getenv("MT_BENCH_READY_FD");
    if (!variable)
        return;
    const int descriptor = std::atoi(variable);
    const char ready = 'r';
    if (::write(descriptor, &ready, 1) != 1)
        std::perror("ready signal");
    ::close(descriptor);
}

// The program that stops once the title selection is shown.
class StartOnlyApp : public CKestrelApp {
public:
    int Run() override
    {
        const StartedProgram program(*this);
        const bool started = program.HasFrame() && program.PrepareRun() && program.Frame().GetCurrentViewId() == 2;
        platform::PumpMessages();
        if (started)
            SignalReady();
        ExitInstance();
        return started ? 0 : 1;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    platform::SetProgramFolder(argv[1]);
    StartOnlyApp app;
    char* programArgs[] = {argv[0], nullptr};
    return platform::RunApplication(1, programArgs);
}
