/*
 * Fetches a module's version block and answers queries on the caller's copy of it.
 * GetFileVersionInfoSize and GetFileVersionInfo each fetch the block anew through VersionBlockOf,
 * so neither depends on the other having run. VerQueryValue is not told the buffer's length and
 * takes its bound from the size field in bytes 4 to 7, which GetFileVersionInfo rewrites to the
 * number of bytes copied. Its answers are pointers into the caller's buffer and last only as long
 * as that buffer does.
 */
#include "platform/resource/VersionInfo.h"

#include "platform/LastError.h"
#include "platform/fs/Paths.h"
#include "platform/module/ElfSymbol.h"
#include "platform/module/Module.h"
#include "platform/resource/ResourceData.h"
#include "platform/winconst.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The fixed information and the translation pairs are returned as pointers to raw block bytes,
// which callers read as native numbers.
static_assert(std::endian::native == std::endian::little, "version blocks are handed out in place");

namespace {

// Bounded little-endian reads over a version block.
class BlockReader {
public:
    BlockReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    // Subtracting from size_ instead of adding to offset keeps a large count from wrapping. With
    // size 100, offset 60 and count 0xFFFFFFFF, the count is compared with 40 and refused.
    bool Has(uint32_t offset, uint32_t count) const { return offset <= size_ && count <= size_ - offset; }
    // Neither this nor U32 checks bounds; the caller must have made sure that the bytes are there.
    uint16_t U16(uint32_t o) const { return static_cast<uint16_t>(data_[o] | (data_[o + 1] << 8)); }
    uint32_t U32(uint32_t o) const
    {
        return static_cast<uint32_t>(data_[o]) | (static_cast<uint32_t>(data_[o + 1]) << 8) |
               (static_cast<uint32_t>(data_[o + 2]) << 16) | (static_cast<uint32_t>(data_[o + 3]) << 24);
    }
    // A text field: u16 length (with its NUL) and the bytes. Advances `o`; null when malformed.
    const char* Text(uint32_t& o, uint32_t& length) const
    {
        if (!Has(o, 2))
            return nullptr;
        length = U16(o);
        // The final byte must be NUL because callers use the result as a C string. A length of 0
        // is refused first, since it has no final byte to look at. The text "ABC" has length 4 and
        // moves `o` on by 6.
        if (length == 0 || !Has(o + 2, length) || data_[o + 2 + length - 1] != 0)
            return nullptr;
        const char* text = reinterpret_cast<const char*>(data_ + o + 2);
        o += 2 + length;
        return text;
    }

private:
    const uint8_t* data_;
    uint32_t size_;
};

// Drops empty parts, so a lone backslash gives an empty list and "\VarFileInfo\Translation" gives
// two parts. The views point into the text behind `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t sep = path.find('\\');
        std::string_view part = path.substr(0, sep);
        if (!part.empty())
            parts.push_back(part);
        if (sep == std::string_view::npos)
            break;
        path.remove_prefix(sep + 1);
    }
    return parts;
}

constexpr size_t kMaxVersionBlock = 1u << 20;

// The version block of a module file: from the module when it is loaded, else read from the file
// without loading it. Empty with the last error set when there is none.
std::vector<uint8_t> VersionBlockOf(LPCSTR fileName)
{
    std::string file = fileName ? platform::FindModuleFile(fileName, false) : std::string();
    if (file.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    std::vector<uint8_t> block;
    if (HMODULE module = platform::FindLoadedModule(file, false)) {
        const MtRcTable* table = platform::ModuleResources(module);
        if (table && table->versionInfo)
            block.assign(table->versionInfo, table->versionInfo + table->versionInfoSize);
    } else if (platform::ReadElfSymbolBytes(file, MT_RC_VERSION_SYMBOL, kMaxVersionBlock, block) ==
               platform::ElfSymbolResult::NotElf) {
        SetLastError(ERROR_BAD_FORMAT);
        return {};
    }
    // An empty block ends here too, as when a loaded module has no table or no version data. The
    // size is tested first so that the comparison has its four bytes.
    if (block.size() < mtrc::kVersionStringsOffset || std::memcmp(block.data(), mtrc::kVersionMagic, 4) != 0) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return {};
    }
    return block;
}

}  // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    return static_cast<DWORD>(VersionBlockOf(fileName).size());
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data)
{
    std::vector<uint8_t> block = VersionBlockOf(fileName);
    if (block.empty())
        return FALSE;
    // The magic and the size field fill the first 8 bytes, and VerQueryValue reads both before it
    // knows any bound.
    if (data == nullptr || length < 8) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    uint32_t size = static_cast<uint32_t>(block.size());
    // A block of 300 bytes copied into a buffer of 100 is marked as 100 bytes long, so queries
    // treat the rest as absent.
    uint32_t copied = length < size ? length : size;
    auto* out = static_cast<uint8_t*>(data);
    std::memcpy(out, block.data(), copied);
    for (int i = 0; i < 4; ++i)  // the block's size is what the caller holds
        out[4 + i] = static_cast<uint8_t>(copied >> (8 * i));
    return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length)
{
    // Cleared before any test, so that each FALSE return leaves a null pointer and a length of 0.
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    if (block == nullptr || subBlock == nullptr || buffer == nullptr)
        return FALSE;
    const auto* data = static_cast<const uint8_t*>(block);
    if (std::memcmp(data, mtrc::kVersionMagic, 4) != 0)
        return FALSE;
    // This first reader spans only the header and fetches the size that bounds the real reader. A
    // copy cut below 60 bytes fails the next test, even for the fixed information.
    uint32_t size = BlockReader(data, 8).U32(4);
    BlockReader r(data, size);
    if (!r.Has(0, mtrc::kVersionStringsOffset))
        return FALSE;
    auto answer = [&](const void* p, UINT n) {
        *buffer = const_cast<void*>(p);
        if (length)
            *length = n;
        return TRUE;
    };

    std::vector<std::string_view> parts = SplitPath(subBlock);
    if (parts.empty())
        return answer(data + mtrc::kVersionFixedOffset, mtrc::kVersionFixedSize);

    uint32_t o = mtrc::kVersionStringsOffset;
    if (!r.Has(o, 4))
        return FALSE;
    uint32_t count = r.U32(o);
    o += 4;
    bool wantString = parts.size() == 3 && platform::EqualNamesNoCase(parts[0], "StringFileInfo");
    // Runs for translation queries as well: the entries vary in length, so walking over them is
    // the only way to find where the translations begin.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t blockLength = 0, keyLength = 0, valueLength = 0;
        const char* name = r.Text(o, blockLength);
        const char* key = name ? r.Text(o, keyLength) : nullptr;
        const char* value = key ? r.Text(o, valueLength) : nullptr;
        if (value == nullptr)
            return FALSE;
        if (wantString && platform::EqualNamesNoCase(name, parts[1]) && platform::EqualNamesNoCase(key, parts[2]))
            return answer(value, static_cast<UINT>(std::strlen(value) + 1));
    }
    if (parts.size() != 2 || !platform::EqualNamesNoCase(parts[0], "VarFileInfo") ||
        !platform::EqualNamesNoCase(parts[1], "Translation"))
        return FALSE;
    // Rounds up to the next multiple of 4, counted from the start of the block: 101 becomes 104
    // and 104 stays.
    o = (o + 3) & ~3u;
    if (!r.Has(o, 4))
        return FALSE;
    uint32_t translations = r.U32(o);
    o += 4;
    // The count is compared with size / 4 before it is multiplied. Otherwise 0x40000001 * 4 would
    // wrap to 4 and could pass the bounds test.
    if (translations == 0 || translations > size / 4 || !r.Has(o, translations * 4))
        return FALSE;
    return answer(data + o, translations * 4);
}
