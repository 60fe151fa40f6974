/*
 * Reads and writes text through the private-profile functions and builds the other types on it:
 * ReadBool goes through ReadInt, ReadInt through ReadString, and WriteInt through WriteString. A
 * missing key is recognised by a default text and travels up that chain as false.
 */
#include "foundation/IniFile.h"

#include "platform/LastError.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kNotFound[] = "NotFound";
constexpr std::size_t kIntBufferSize = 124;

int ParseDecimal(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint32_t value = 0;
    // Unsigned arithmetic wraps on too many digits, where signed overflow would be undefined; "
    // -12ab" gives -12.
    while (*p >= '0' && *p <= '9')
        value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

bool IniFile::SetFileName(const char* path)
{
    mPath = path ? path : "";
    return true;
}

bool IniFile::ReadString(const char* section, const char* key, char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    // The value is read whole enough to tell the "NotFound" default from a short buffer's cut.
    const std::size_t readSize = size - 1 > sizeof(kNotFound) ? size - 1 : sizeof(kNotFound);
    // Size 4 still reads into 9 bytes, room for the default's 8 letters and its NUL; size 124
    // reads into 123.
    std::vector<char> value(readSize, 0);
    SetLastError(0);
    GetPrivateProfileString(section, key, kNotFound, value.data(), static_cast<DWORD>(readSize), mPath.c_str());
    if (std::strcmp(value.data(), kNotFound) == 0)
        return false;
    if (size >= 2) {
        // strncpy writes no NUL when it cuts, so one is set after it: size 4 turns "abcdef" into
        // "ab".
        std::strncpy(buffer, value.data(), size - 2);
        buffer[size - 2] = 0;
    }
    return true;
}

bool IniFile::ReadInt(const char* section, const char* key, int& value) const
{
    char text[kIntBufferSize];
    if (!ReadString(section, key, text, sizeof text))
        return false;
    // Text without digits, such as "yes", counts as found and gives 0.
    value = ParseDecimal(text);
    return true;
}

bool IniFile::ReadBool(const char* section, const char* key, BYTE& flag) const
{
    // Cleared first, so that a missing key leaves 0 and not the caller's old value.
    flag = 0;
    int value = 0;
    if (!ReadInt(section, key, value))
        return false;
    flag = value != 0 ? 1 : 0;
    return true;
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) const
{
    SetLastError(0);
    if (WritePrivateProfileString(section, key, value, mPath.c_str()))
        return true;
    // Taken at once, before formatting or the message box can change it.
    const DWORD error = GetLastError();
    char text[1024];
    std::snprintf(text, sizeof text, "An Error Occured while writing to the Ini File\nSection %s Entry %s\nError #%d",
                  section ? section : "", key ? key : "", static_cast<int>(error));
    MessageBox(HWND{}, text, "Error", MB_OK);
    return false;
}

bool IniFile::WriteInt(const char* section, const char* key, int value) const
{
    char text[16];
    // The longest int, -2147483648, needs 11 characters and a NUL.
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(section, key, text);
}
