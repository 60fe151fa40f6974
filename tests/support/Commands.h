// Running a command-line tool from a test: its exit status and everything it wrote to its standard
// output, and the page count of a PDF as `pdfinfo` reads it.
#pragma once

#include <string>

namespace testsupport {

struct CommandRun {
    // The exit status, -1 when the command could not be run or did not exit normally.
    int status = -1;
    std::string output;
};

// Runs `command` through the shell; redirect its standard error in the command to see it too.
CommandRun RunCommand(const std::string& command);

// The page count `pdfinfo` reads from the file; -1 when it reads none.
int PdfPageCount(const std::string& path);

}  // namespace testsupport
