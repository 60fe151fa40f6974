/*
 * Copies the bytes a named dynamic symbol covers straight out of a 64-bit little-endian ELF file,
 * without loading it as a library. The path overload opens the file and wraps it in a positioned
 * reader; the reader overload does the parsing, so any byte source can stand in for a file.
 * Control runs from the header to the first dynamic symbol table, its string table, the matching
 * symbol and the section holding its data. Sizes and indexes from the file are checked before they
 * are used.
 */
#include "platform/module/ElfSymbol.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kSectionHeaderSize = 64;
constexpr size_t kSymbolSize = 24;
constexpr uint32_t kSectionNoBits = 8;
constexpr uint32_t kSectionDynSym = 11;
constexpr uint16_t kMaxSections = 4096;
constexpr uint64_t kMaxSymbols = 1u << 20;
constexpr uint16_t kFirstReservedIndex = 0xFF00;

// Built byte by byte, so neither host byte order nor alignment matters: bytes 34 12 give 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }
uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

struct Section {
    uint32_t type = 0;
    uint64_t address = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

bool ReadSection(const FileBytesReader& read, uint64_t tableOffset, uint16_t index, Section& s)
{
    uint8_t h[kSectionHeaderSize];
    if (!read(tableOffset + uint64_t{index} * kSectionHeaderSize, sizeof h, h))
        return false;
    s.type = U32(h + 4);
    s.address = U64(h + 16);
    s.offset = U64(h + 24);
    s.size = U64(h + 32);
    s.link = U32(h + 40);
    return true;
}

}  // namespace

ElfSymbolResult ReadElfSymbolBytes(const FileBytesReader& read, std::string_view symbol, size_t maxSize,
                                   std::vector<uint8_t>& out)
{
    out.clear();
    uint8_t header[kHeaderSize];
    if (!read(0, sizeof header, header) || header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' ||
        header[3] != 'F' || header[4] != 2 /* 64-bit */ || header[5] != 1 /* little-endian */)
        return ElfSymbolResult::NotElf;
    uint64_t sectionTable = U64(header + 0x28);
    uint16_t sectionHeaderSize = U16(header + 0x3A);
    uint16_t sectionCount = U16(header + 0x3C);
    // ReadSection steps through the table in fixed 64-byte entries, so any other entry size is
    // refused.
    if (sectionHeaderSize != kSectionHeaderSize || sectionCount == 0 || sectionCount > kMaxSections)
        return ElfSymbolResult::NotElf;

    for (uint16_t i = 0; i < sectionCount; ++i) {
        Section dynsym;
        if (!ReadSection(read, sectionTable, i, dynsym))
            return ElfSymbolResult::NotElf;
        if (dynsym.type != kSectionDynSym)
            continue;
        Section names;
        // The link field is the index of the string table holding the symbol names. It is compared
        // at full width first, since the cast to 16 bits could turn a large value into a valid
        // index.
        if (dynsym.link >= sectionCount || !ReadSection(read, sectionTable, static_cast<uint16_t>(dynsym.link), names))
            return ElfSymbolResult::NoSymbol;
        uint64_t count = dynsym.size / kSymbolSize;
        if (count > kMaxSymbols)
            return ElfSymbolResult::NoSymbol;
        // The extra byte takes the terminating NUL, so a search for "foo" reads "foob" from
        // "foobar" and rejects it.
        std::vector<uint8_t> name(symbol.size() + 1);
        for (uint64_t k = 0; k < count; ++k) {
            uint8_t sym[kSymbolSize];
            if (!read(dynsym.offset + k * kSymbolSize, sizeof sym, sym))
                return ElfSymbolResult::NoSymbol;
            uint32_t nameOffset = U32(sym);
            if (nameOffset >= names.size || names.size - nameOffset < name.size())
                continue;
            if (!read(names.offset + nameOffset, name.size(), name.data()))
                continue;
            if (name.back() != 0 ||
                std::string_view(reinterpret_cast<const char*>(name.data()), symbol.size()) != symbol)
                continue;
            uint16_t sectionIndex = U16(sym + 6);
            uint64_t value = U64(sym + 8);
            uint64_t size = U64(sym + 16);
            Section home;
            // Index 0 marks an undefined symbol, reserved indexes name no real section, and a
            // no-bits section such as .bss has no bytes in the file. The first name match decides;
            // later symbols are not tried.
            if (sectionIndex == 0 || sectionIndex >= kFirstReservedIndex || sectionIndex >= sectionCount ||
                !ReadSection(read, sectionTable, sectionIndex, home) || home.type == kSectionNoBits)
                return ElfSymbolResult::NoSymbol;
            // Each test keeps the next subtraction from wrapping. With a section at 0x1000 of size
            // 0x100, a symbol at 0x10F0 may have 0x10 bytes but not 0x11.
            if (size == 0 || size > maxSize || value < home.address || value - home.address > home.size ||
                size > home.size - (value - home.address))
                return ElfSymbolResult::NoSymbol;
            out.resize(size);
            if (!read(home.offset + (value - home.address), size, out.data())) {
                out.clear();
                return ElfSymbolResult::NoSymbol;
            }
            return ElfSymbolResult::Found;
        }
        return ElfSymbolResult::NoSymbol;
    }
    return ElfSymbolResult::NoSymbol;
}

ElfSymbolResult ReadElfSymbolBytes(const std::string& path, std::string_view symbol, size_t maxSize,
                                   std::vector<uint8_t>& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ElfSymbolResult::NotElf;
    FileBytesReader read = [fd](uint64_t offset, size_t count, uint8_t* into) {
        if (offset > static_cast<uint64_t>(INT64_MAX) - count)
            return false;
        size_t done = 0;
        while (done < count) {
            // pread may deliver less than asked, so the loop continues where it stopped; end of
            // file or an error fails the whole read.
            ssize_t n = ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    ElfSymbolResult result = ReadElfSymbolBytes(read, symbol, maxSize, out);
    ::close(fd);
    return result;
}

}  // namespace platform
