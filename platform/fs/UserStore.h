// The user's own store of a program folder that the user cannot write. An administrator installs
// the program folder once for every user of the computer and makes it read-only; what the program
// writes into it (the main INI file, the web user file, the learners' folder "CfgData", usage
// files, downloaded titles and media) goes to a folder of the user's own instead:
//   $XDG_DATA_HOME (else ~/.local/share) "/meridian-tongues" + the program folder's real path
// one folder per program folder. A path in the program folder is read from the store when the
// store has it, else from the program folder; a change is made in the store, to a copy of the
// program folder's file when there is one. So each user keeps their own settings and learners, and
// what the program folder holds is never changed. A program folder the user can write is used as
// it always was, and the store stays out of the way.
//
// platform::ResolvePath answers through the store and platform::ResolvePathForWrite makes what a
// change needs in it (Paths.h); the file, INI and listing functions of this layer use the two, so
// the code above needs no more than those when it writes a file of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The store's folder for the current program folder, ending in "/"; empty while the program folder
// can be written (or no data home is known), when nothing is redirected.
std::string UserStoreFolder();

// What a path of this machine (as ResolvePathOnDisk gives it) leads to through the store. Paths
// outside the program folder, and every path while the store is not in use, are given back as they
// are. For reading: the store's copy when there is one, else the program folder's file when there
// is one, else the store path that a new file gets.
std::string StoreReadPath(const std::string& onDisk);
// For a change: the store path, with the store's folders on its way made where the program folder
// has them, and the program folder's file copied to it first when it has one and the store does
// not. When that copy cannot be made the path is given back as it is (the change then fails).
std::string StoreWritePath(const std::string& onDisk);
// Where the store keeps its copy of `onDisk`, a path in the program folder, whether or not the copy
// exists; empty when the store does not serve the path. Looks, but makes nothing.
std::string StoreCopyPath(const std::string& onDisk);
// True when `path` (as StoreReadPath gives it) lies in the program folder while the store serves
// it: the store keeps it as it is, so it counts as writable but is never changed, moved or deleted.
bool IsKeptByUserStore(const std::string& path);
// The folders a listing of `onDisk` (a folder) reads, first to last: its folder in the store and
// the folder itself, those of them that exist. A name in an earlier folder hides the same name
// (without regard to case) in a later one.
std::vector<std::string> ListedFolders(const std::string& onDisk);

// Tests: whether the program folder counts as one the user can write (nothing: ask the file
// system, the default). Root may write any folder, so a test run as root says "no" here.
void SetProgramFolderWritable(std::optional<bool> writable);

}  // namespace platform
