// Reads arbitrary bytes as an INI file through the private-profile functions with buffers of
// fuzzed sizes: every copy stays inside its buffer, ends in its NUL(s) and counts what it copied,
// and numbers read without fault. Input: four buffer sizes (one byte each), then the file.
// Each input's file lives in a scratch folder only while the input runs; the folder is removed
// when the run ends.
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kGuard = '\x5A';
constexpr size_t kGuardBytes = 16;

const testsupport::TempFolder& Scratch()
{
    static const testsupport::TempFolder folder;
    return folder;
}

// A buffer of `size` bytes followed by guard bytes that no call may touch.
class GuardedBuffer {
public:
    explicit GuardedBuffer(DWORD size) : mSize(size), mBytes(size + kGuardBytes, kGuard) {}
    LPSTR Data() { return mBytes.data(); }
    DWORD Size() const { return mSize; }
    const char* Begin() const { return mBytes.data(); }

    void CheckGuards() const
    {
        for (size_t i = mSize; i < mBytes.size(); ++i) {
            if (mBytes[i] != kGuard)
                std::abort();
        }
    }

private:
    DWORD mSize;
    std::vector<char> mBytes;
};

// A value copy: at most size-1 bytes and a NUL.
void CheckValueCopy(const GuardedBuffer& buffer, DWORD copied)
{
    buffer.CheckGuards();
    if (buffer.Size() == 0) {
        if (copied != 0)
            std::abort();
        return;
    }
    if (copied > buffer.Size() - 1 || buffer.Begin()[copied] != '\0')
        std::abort();
}

// A list copy: names ended by NULs, the list by a second NUL; a cut list gives size-2, a list
// that fits exactly size-1.
void CheckListCopy(const GuardedBuffer& buffer, DWORD copied)
{
    buffer.CheckGuards();
    if (buffer.Size() < 2) {
        if (copied != 0)
            std::abort();
        return;
    }
    if (copied > buffer.Size() - 1 || buffer.Begin()[copied] != '\0')
        std::abort();
    if (copied == buffer.Size() - 1 && buffer.Begin()[copied - 1] != '\0')
        std::abort();
}

// The NUL-separated names of a list read into a big buffer, at most `limit` of them.
std::vector<std::string> Names(const char* list, DWORD length, size_t limit)
{
    std::vector<std::string> names;
    for (DWORD at = 0; at < length && names.size() < limit;) {
        const std::string name(list + at);
        names.push_back(name);
        at += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// Reads every section's names, keys, entries and values with the fuzzed buffer sizes.
void ReadEverything(const char* file, const DWORD sizes[4])
{
    GuardedBuffer sectionNames(sizes[0]);
    CheckListCopy(sectionNames, GetPrivateProfileSectionNames(sectionNames.Data(), sectionNames.Size(), file));

    std::vector<char> big(4096);
    const DWORD allSections = GetPrivateProfileSectionNames(big.data(), static_cast<DWORD>(big.size()), file);
    for (const std::string& section : Names(big.data(), allSections, 4)) {
        GuardedBuffer keys(sizes[1]);
        CheckListCopy(keys, GetPrivateProfileString(section.c_str(), nullptr, "", keys.Data(), keys.Size(), file));
        GuardedBuffer entries(sizes[2]);
        CheckListCopy(entries, GetPrivateProfileSection(section.c_str(), entries.Data(), entries.Size(), file));

        std::vector<char> keyList(4096);
        const DWORD allKeys = GetPrivateProfileString(section.c_str(), nullptr, "", keyList.data(),
                                                      static_cast<DWORD>(keyList.size()), file);
        for (const std::string& key : Names(keyList.data(), allKeys, 4)) {
            GuardedBuffer value(sizes[3]);
            CheckValueCopy(value, GetPrivateProfileString(section.c_str(), key.c_str(), "default \t ", value.Data(),
                                                          value.Size(), file));
            (void)GetPrivateProfileInt(section.c_str(), key.c_str(), -7, file);
        }
        GuardedBuffer missing(sizes[3]);
        CheckValueCopy(missing, GetPrivateProfileString(section.c_str(), "\x01missing", "default \t ", missing.Data(),
                                                        missing.Size(), file));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const DWORD sizes[4] = {data[0], data[1], data[2], data[3]};
    const std::string path = Scratch() / "fuzz.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 4), static_cast<std::streamsize>(size - 4));
    }
    ReadEverything(path.c_str(), sizes);
    std::filesystem::remove(path);
    return 0;
}
