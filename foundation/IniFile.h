// One INI file read and written through the private-profile functions: strings, integers and flags
// by section and key. Missing keys are not errors: the readers return false and leave defaults to
// the caller; a stored value "NotFound" reads as missing. Only write failures are shown, in a
// message box. The path keeps the case it was given; names are found without regard to case by the
// platform's path helper.
#pragma once

#include "platform/windef.h"

#include <cstddef>
#include <string>

class IniFile {
public:
    IniFile() = default;

    bool SetFileName(const char* path);
    const char* GetFileName() const { return mPath.c_str(); }
    // Passes the object where the private-profile functions expect a file name.
    operator LPCSTR() const { return mPath.c_str(); }

    // At most size - 2 characters and a NUL; false (and an empty buffer) when the key is missing.
    bool ReadString(const char* section, const char* key, char* buffer, std::size_t size) const;
    // The value as a decimal integer (blanks and sign accepted, stops at the first non-digit, no
    // digit gives 0); false with value untouched when the key is missing.
    bool ReadInt(const char* section, const char* key, int& value) const;
    // flag becomes 0, then 1 when the stored integer is not 0; false when the key is missing.
    bool ReadBool(const char* section, const char* key, BYTE& flag) const;
    bool WriteString(const char* section, const char* key, const char* value) const;
    bool WriteInt(const char* section, const char* key, int value) const;

private:
    std::string mPath;
};
