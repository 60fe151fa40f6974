// Reads the bytes of a data symbol that a module file exports, without loading the module: the
// version calls read a module's version block this way when the module is not loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads `count` bytes at `offset` of the file into `out`; false when they are not all there.
using FileBytesReader = std::function<bool(uint64_t offset, size_t count, uint8_t* out)>;

enum class ElfSymbolResult { Found, NotElf, NoSymbol };

// Looks `symbol` up among the dynamic symbols of a 64-bit little-endian ELF file and copies its
// bytes (at most `maxSize`) into `out`. NoSymbol also covers a symbol whose bytes are not stored
// in the file.
ElfSymbolResult ReadElfSymbolBytes(const FileBytesReader& read, std::string_view symbol, size_t maxSize,
                                   std::vector<uint8_t>& out);

// The same on a file by its real path.
ElfSymbolResult ReadElfSymbolBytes(const std::string& path, std::string_view symbol, size_t maxSize,
                                   std::vector<uint8_t>& out);

}  // namespace platform
