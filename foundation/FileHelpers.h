// Path building and file tests on the program's paths (8-bit texts, Windows or Linux separators),
// found without regard to case through the platform's path helper.
#pragma once

#include <string>

// Appends a backslash unless the string is empty or already ends in a separator ("\" or "/").
void AddBackslash(std::string& path);
// The folder of the program file, ending in a separator.
void GetProgramFolder(std::string& folder);
// A file or folder of that path exists.
bool FileExists(const std::string& path);
// True when the path does not exist; otherwise clears the read-only attribute and deletes the file.
bool DeleteFileIfExists(const std::string& path);
bool IsDirectory(const std::string& path);
// The folder exists or could be made (one level only).
bool EnsureDirectory(const std::string& path);
// The year of the file's last change in local time; 0 when it does not exist.
int GetFileModifiedYear(const std::string& path);
