/*
 * Reads six texts from a module's version resource into fixed-size records and keeps the records
 * for the whole program. The program's record, the language resource module's record and the
 * numbered slots live in one shared object, which all accessors reach through Records(). Reading
 * and storing are separate steps: ReadVersionInfo fills whatever record it is given, and the
 * caller decides where it goes.
 */
#include "foundation/VersionInfo.h"

#include "platform/module/Module.h"
#include "platform/resource/VersionInfo.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct VersionRecords {
    VersionInfo program;
    VersionInfo resource;
    std::array<VersionInfo, kVersionInfoSlots> slots;
};

// The records are built, zero-filled, on the first call, so they can be used even while other
// static objects are being constructed.
VersionRecords& Records()
{
    static VersionRecords records;
    return records;
}

VersionInfo& Slot(int n)
{
    if (n < 0 || n >= kVersionInfoSlots)
        throw std::out_of_range("invalid vector<T> subscript");
    return Records().slots[static_cast<std::size_t>(n)];
}

// Looks only in the string table 040904E4. A text not found there leaves the field as it was,
// which is empty after ReadVersionInfo's Clear.
void CopyValue(const void* block, const char* key, char (&text)[VersionInfo::kTextSize])
{
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block, path.c_str(), &value, &length) || !value)
        return;
    // The search for the zero is bounded by the reported length, so a value without a terminator
    // is not read past its end. At most 127 characters are kept, leaving the last place for the
    // zero.
    const std::size_t count = strnlen(static_cast<const char*>(value), length);
    const std::size_t kept = count < VersionInfo::kTextSize - 1 ? count : VersionInfo::kTextSize - 1;
    std::memcpy(text, value, kept);
    text[kept] = 0;
}

}  // namespace

VersionInfo::VersionInfo() { Clear(); }

void VersionInfo::Clear()
{
    std::memset(ProductName, 0, sizeof ProductName);
    std::memset(CompanyName, 0, sizeof CompanyName);
    std::memset(FileDescription, 0, sizeof FileDescription);
    std::memset(ProductVersion, 0, sizeof ProductVersion);
    std::memset(LegalCopyright, 0, sizeof LegalCopyright);
    std::memset(LegalTrademarks, 0, sizeof LegalTrademarks);
}

bool ReadVersionInfo(HMODULE module, VersionInfo& record)
{
    record.Clear();
    const std::string file = platform::ModuleFileName(module);
    if (file.empty())
        return false;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    if (size == 0)
        return false;
    std::vector<char> block(size);
    if (!GetFileVersionInfo(file.c_str(), handle, size, block.data()))
        return false;
    // A missing text does not make the call fail; its field just stays empty.
    CopyValue(block.data(), "ProductName", record.ProductName);
    CopyValue(block.data(), "CompanyName", record.CompanyName);
    CopyValue(block.data(), "FileDescription", record.FileDescription);
    CopyValue(block.data(), "ProductVersion", record.ProductVersion);
    CopyValue(block.data(), "LegalCopyright", record.LegalCopyright);
    CopyValue(block.data(), "LegalTrademarks", record.LegalTrademarks);
    return true;
}

void SetVersionInfoSlot(int n, const VersionInfo& record) { Slot(n) = record; }

// Returns the stored record itself, so writing through the reference changes the slot.
VersionInfo& GetVersionInfoSlot(int n) { return Slot(n); }

VersionInfo& GetAppVersionInfo() { return Records().program; }

VersionInfo& GetResourceVersionInfo() { return Records().resource; }

void ResetVersionRecords()
{
    Records().program.Clear();
    Records().resource.Clear();
    for (VersionInfo& slot : Records().slots)
        slot.Clear();
}
