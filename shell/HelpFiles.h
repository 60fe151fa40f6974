// The title language's two help files (the program help file and the grammar help file) and which
// of them context help uses, from the years they were last changed; and the file name proposed for
// a text export of the lists. Pure functions: the frame finds the files and opens them.
#pragma once

#include "platform/windef.h"

#include <string>

struct HelpFileChoice {
    std::string first;   // the program help file; the second file's path when it was not found
    std::string second;  // the grammar help file
    bool firstFound = false;
    bool secondFound = false;
    // 2 the first file, 1 the second, 0 neither is from 1996 or later, -1 none found.
    int choice = -1;
};

constexpr int kContextHelpThreshold = 224;
constexpr int kRecentHelpYear = 1996;
// The help context of a context-help command: 12000 gives 0x20000.
constexpr UINT_PTR kContextHelpOffset = 119072;

// `firstYear` and `secondYear` are the years the files were last changed, 0 when missing.
HelpFileChoice ChooseHelpFiles(const std::string& first, int firstYear, const std::string& second, int secondYear);

// The file context help `command` opens: the first file up to 12000 + 224; above, while the first
// path is not empty, the file the choice names, or none.
std::string ContextHelpFile(const HelpFileChoice& files, UINT command);

// "<name><part one><part two>" with every punctuation character a blank and the blanks at both ends
// trimmed, then ".txt"; the name is UTF-8 and its non-ASCII characters stay.
std::string ExportFileName(const std::string& name, const std::string& partOne, const std::string& partTwo);
