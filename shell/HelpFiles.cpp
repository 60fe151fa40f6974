/*
 * Picks between two help files by their years and builds export file names, using only the
 * arguments given.
 */
#include "shell/HelpFiles.h"

#include "shell/resource.h"

#include <cctype>

HelpFileChoice ChooseHelpFiles(const std::string& first, int firstYear, const std::string& second, int secondYear)
{
    HelpFileChoice files;
    files.first = first;
    files.second = second;
    files.firstFound = firstYear != 0;
    files.secondFound = secondYear != 0;
    // A missing first file is replaced by the second's name, though firstFound stays false.
    if (!files.firstFound)
        files.first = second;
    // The first file wins when both are recent; 0 means that a file exists but neither is recent.
    if (firstYear >= kRecentHelpYear)
        files.choice = 2;
    else if (secondYear >= kRecentHelpYear)
        files.choice = 1;
    else if (files.firstFound || files.secondFound)
        files.choice = 0;
    else
        files.choice = -1;
    return files;
}

std::string ContextHelpFile(const HelpFileChoice& files, UINT command)
{
    // Commands up to the threshold use the first file; above it only a recent file serves,
    // otherwise the name is empty.
    if (command <= static_cast<UINT>(ID_GRAMMAR_TOPIC_FIRST + kContextHelpThreshold) || files.first.empty())
        return files.first;
    switch (files.choice) {
    case 2: return files.first;
    case 1: return files.second;
    default: return std::string();
    }
}

std::string ExportFileName(const std::string& name, const std::string& partOne, const std::string& partTwo)
{
    std::string text = name + partOne + partTwo;
    // Bytes from 0x80 up are left alone, which keeps multibyte characters whole. "A-1" with "?"
    // becomes "A 1.txt".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80 && std::ispunct(static_cast<unsigned char>(c)))
            c = ' ';
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return ".txt";
    const size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1) + ".txt";
}
