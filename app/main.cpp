// The program's entry: the one application object, then the framework's start.
#include "platform/framework/WinApp.h"
#include "shell/KestrelApp.h"

namespace {
CKestrelApp theApp;
}

int main(int argc, char** argv) { return platform::RunApplication(argc, argv); }
