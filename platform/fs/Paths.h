// The program's paths are Windows paths ("CfgData\Default\Prefs.ini", "D:\Common\Cd.Snd"); this
// helper turns them into real paths of this machine. Every component is found without regard to
// case, drive letters map to folders through a table, and paths built from outside text are
// checked to stay inside the folder they are meant for.
#pragma once

#include "platform/windef.h"

#include <string>
#include <string_view>

namespace platform {

// Turns a Windows or Linux path into a real path. "\" and "/" both separate components. Each
// component that exists is found without regard to case (ASCII folding): the exact spelling wins,
// else the first match in byte order. From the first component that does not exist on, the given
// spelling is kept, so a path to be created resolves to the name it will get. A leading "X:" maps
// through the drive table; a relative path stays relative to the current folder. A trailing
// separator is kept. Returns an empty string when the path names a drive that is not mapped.
// A path in a program folder that the user cannot write leads through the user's store
// (UserStore.h): to the store's copy when there is one, else to the program folder's file when
// there is one, else to the store, where a new file is made.
std::string ResolvePath(std::string_view path);
// ResolvePath for a path about to be changed or made: in a program folder the user cannot write,
// the store path, with the store's folders on its way made and the program folder's file copied
// there first. Elsewhere the same as ResolvePath.
std::string ResolvePathForWrite(std::string_view path);
// ResolvePath without the user's store: the program folder's own file.
std::string ResolvePathOnDisk(std::string_view path);
// The path as spelt, turned into a real path with no look at the disk: what ResolvePath answers
// whenever this path exists (so a caller that opened it need not resolve it). Empty when the
// path names a drive that is not mapped. A path in a program folder served by the user's store is
// resolved, since the store may hold its copy.
std::string SpelledPath(std::string_view path);

// The folder of the running executable (from /proc/self/exe), ending in "/".
std::string ProgramFolder();
// Replaces the program folder (tests); an empty folder returns to the executable's folder.
// A missing final "/" is added.
void SetProgramFolder(std::string_view folder);

// Drive letters. The table is read once from the environment variable MERIDIAN_DRIVES
// ("D=/mnt/cd;E=/x") and can then be changed here. An unmapped drive does not exist.
void SetDriveFolder(char letter, std::string_view folder);  // an empty folder unmaps the letter
std::string DriveFolder(char letter);                       // "" when unmapped; no final "/"
void SetDriveMappings(std::string_view mappings);           // replaces the table: "D=/mnt/cd;E=/x"
void ReloadDriveMappingsFromEnvironment();
// True when the letter is mapped and its folder exists (drive probing A to Z).
bool DriveExists(char letter);

// The current drive as _getdrive gives it (1 = A ... 26 = Z): the mapped drive whose folder holds
// the current folder (the longest such mapping), 0 when none does.
int _getdrive();
// Makes a drive current (1 = A ... 26 = Z): the current folder becomes the drive's folder.
// 0 on success, -1 when the drive is not mapped or its folder is missing.
int _chdrive(int drive);

// Components that come from outside text (title codes, stock numbers, list and learner names):
// false when empty, ".", containing "..", "\", "/", ":" or a control character (below 0x20 or 0x7F).
bool IsSafeComponent(std::string_view component);
// Appends a checked component to a folder (with a separator when the folder lacks one).
// Returns false, leaving `out` untouched, when the component is not safe.
bool SafeJoin(std::string_view folder, std::string_view component, std::string& out);
// True when `path` lies strictly below `folder` once both are resolved (case, drives, "." and
// "..", symbolic links of the parts that exist).
bool IsPathInside(std::string_view folder, std::string_view path);

// Compares two names with ASCII case folding, as the file helpers do: <0, 0 or >0.
int CompareNamesNoCase(std::string_view a, std::string_view b);
inline bool EqualNamesNoCase(std::string_view a, std::string_view b) { return CompareNamesNoCase(a, b) == 0; }

}  // namespace platform
