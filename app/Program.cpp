/*
 * Answers a help request with the usage text and status 0, and otherwise hands the whole command
 * line to the framework.
 */
#include "app/Program.h"

#include "platform/framework/WinApp.h"
#include "shell/KestrelApp.h"
#include "usage.h"

#include <cstdio>
#include <cstring>

namespace {
CKestrelApp theApp;

bool AsksForHelp(int argc, char** argv)
{
    // Starts at 1 to skip the program's path; a help flag counts at any later position, even after
    // a title.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

}  // namespace

namespace meridian {

int RunProgram(int argc, char** argv)
{
    // The usage, not a title named "--help".
    if (AsksForHelp(argc, argv)) {
        std::fputs(kMeridianUsage, stdout);
        std::fflush(stdout);
        return 0;
    }
    return platform::RunApplication(argc, argv);
}

}  // namespace meridian
