// The private-profile INI functions, with the Windows behaviour the program relies on. Texts are raw
// 8-bit bytes (no code-page conversion). The file name goes through platform::ResolvePath; a name
// read before is not resolved again while the file it led to is unchanged (one stat per call),
// nor, when it led to no file, while the folder that lacked the file is unchanged.
//
// Reading: section and key names compare without regard to case; the names given lose their
// spaces (not tabs) at both ends; values lose their leading and trailing blanks and then one pair
// of surrounding quotes ('…' or "…"); a missing file, section or key gives the default; results are
// cut to the buffer size less one. The file is read as Windows reads it (see ProfileDocument.h):
// "=value" is a key with an empty name, a header lacking "]" still opens its section, a line
// without "=" is listed with its section's entries but is no key, listings show duplicates.
//
// Writing: creates the file and the section when missing and keeps every other byte of the file as
// it was (comments included); new keys go after the section's last entry in the order written, new
// sections at the end with their name trimmed of spaces; new lines end in CR LF; a rewritten line
// keeps its line end. A section's deletion keeps the comment and blank lines that stood in it. The
// whole read-modify-write holds an advisory lock (a lock file beside the INI file), so writers in
// other processes lose nothing, and the new content goes through platform::AtomicFile. In a folder
// that refuses its user new files, a file the user may write is locked and changed in place
// instead. A read-only file is not changed (ERROR_ACCESS_DENIED). CR or LF in a name or value, "=" in a key, "]" in a
// section name, or a key starting with "[" or ";" cannot be stored faithfully and is refused
// (FALSE, ERROR_INVALID_PARAMETER); deleting a key or section removes every case-insensitive
// duplicate.
//
// Every call sets the last error to 0 first. Then, as Windows does: a cut value or list and a
// zero-size buffer give ERROR_MORE_DATA; a null buffer ERROR_INVALID_PARAMETER (result 0); a null
// section where a section is needed ERROR_INVALID_PARAMETER for reads and ERROR_FILE_NOT_FOUND for
// writes; an empty file name (or a folder) ERROR_ACCESS_DENIED; a null file name
// ERROR_FILE_NOT_FOUND; a missing file, section or key ERROR_FILE_NOT_FOUND.
#pragma once

#include "platform/windef.h"

#include <memory>

namespace platform {
class ProfileDocument;
}

// Reads one value into `buffer`: at most size-1 bytes plus a NUL; returns the bytes copied.
// A null section lists the section names, a null key the keys of the section: each name ends in a
// NUL and the list in a second NUL; when the list does not fit, the last name is cut, two NULs
// end the buffer and the result is size-2. A null default is "", and its trailing spaces are
// dropped.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);

// The value read as a decimal integer (blanks and a sign accepted, conversion stops at the first
// non-digit, no digit gives 0); the default when the key is missing or its value empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Writes "key=value". A null value deletes the key; a null key deletes the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Reads the section's entries as "key=value" (trimmed, quotes kept) and its lines without "=" as
// their text, each ending in a NUL, the list ending in a second NUL; cut like the lists above
// (result size-2 when cut).
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);

// Replaces the whole section with the given entries ("key=value\0key=value\0\0"; entries split at
// their first "="). A null list deletes the section; an empty one leaves the header alone.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR entries, LPCSTR fileName);

// The section names, as GetPrivateProfileString with a null section gives them.
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

namespace platform {

// The file as the functions above read it now, parsed, after the same one look at the disk that
// each of them takes; null when there is no file to read (last error set as they set it). A
// snapshot: it does not follow later changes, so a caller that reads many sections in a row
// looks at the disk once for all of them.
std::shared_ptr<const ProfileDocument> ReadProfileSnapshot(LPCSTR fileName);

// GetPrivateProfileString (of one key) and GetPrivateProfileInt answered from a snapshot, with the
// same results and last errors; a null snapshot answers as a missing file does. A null section or
// key gives ERROR_INVALID_PARAMETER (and an empty result) or the default.
DWORD SnapshotString(const ProfileDocument* snapshot, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                     DWORD size);
UINT SnapshotInt(const ProfileDocument* snapshot, LPCSTR section, LPCSTR key, INT defaultValue);

}  // namespace platform
