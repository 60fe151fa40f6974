// What opening an entry of the title selection screen does outside the screen: starting a
// reference program (with an argument list, never through a command interpreter), opening a
// help file at its contents, and the check that a server catalogue entry stays inside the
// program's folders before it is written to the main INI file or opened.
//
// A program path names "X.EXE": the executable is X in the same folder (found without regard to
// case). Action 2 starts it with its own folder as the current folder; actions 5 to 7 start it in
// the program's current folder. Help files of the old help engine are not available on this
// system: the help call fails and nothing opens.
#pragma once

#include <string>

class CTitleListItem;

namespace titlesel {

// The executable of a program path: the path without its ".EXE" (any case), resolved.
std::string ExecutableOf(const std::string& path);
// The folder part of a path (up to its last "\" or "/"), empty when it has none.
std::string FolderOf(const std::string& path);
// Starts the entry's program; `inOwnFolder` makes its folder the current folder. False when it
// could not be started.
bool StartReferenceProgram(const CTitleListItem& entry, bool inOwnFolder);
// Opens the entry's help file at its contents; false when it is not available.
bool OpenReferenceHelp(const CTitleListItem& entry);
// A server catalogue entry whose title code is a plain name and whose path, when it has one,
// lies inside the program folder.
bool IsServerEntryInside(const CTitleListItem& entry, const std::string& programFolder);

}  // namespace titlesel
