#include "app/Program.h"

#include "platform/framework/WinApp.h"
#include "shell/KestrelApp.h"

namespace {
CKestrelApp theApp;
}

namespace meridian {

int RunProgram(int argc, char** argv) { return platform::RunApplication(argc, argv); }

}  // namespace meridian
