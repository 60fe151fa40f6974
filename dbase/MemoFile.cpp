/*
 * Keeps texts of varying length in a file of equal blocks, while the table's record holds just a
 * block number in decimal digits. open() reads the block size, by which read() and write() turn
 * block numbers into offsets. write() appends the memo, advances the next free block in the file
 * header and then fills in the field; read() follows the field back and checks position and length
 * against the file size before fetching the text. Changing a memo leaves its old blocks unused.
 */
#include "dbase/MemoFile.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

constexpr size_t kFieldLen = 10;
// A memo starts with its type and its length in bytes, four bytes each, high byte first.
constexpr size_t kBlockHeader = 8;
constexpr uint32_t kTypeText = 1;
// Memos longer than this are taken for damage rather than read into memory.
constexpr uint32_t kMaxMemo = 64u << 20;

}  // namespace

MemoFile MemoFile::open(const std::string& path)
{
    MemoFile m;
    m.file_ = OsFile::openExisting(path);
    uint8_t header[8];
    if (m.file_.readUpTo(0, header, sizeof header) != sizeof header || m.file_.size() < kHeaderSize)
        throw DbError(e4memo, "\"" + path + "\" is not a sound memo file: it is shorter than its header");
    m.blockSize_ = getBE16(header + 6);
    // write() divides by the block size, so zero must be refused here.
    if (m.blockSize_ == 0)
        throw DbError(e4memo, "\"" + path + "\" is not a sound memo file: its block size is 0");
    return m;
}

std::vector<uint8_t> MemoFile::emptyFile()
{
    std::vector<uint8_t> h(kHeaderSize, 0);
    // The header size rounded up to whole blocks, so that the first memo starts behind the header.
    putBE32(h.data(), static_cast<uint32_t>((kHeaderSize + kDefaultBlockSize - 1) / kDefaultBlockSize));
    putBE16(h.data() + 6, static_cast<uint16_t>(kDefaultBlockSize));
    return h;
}

std::string MemoFile::read(const uint8_t* field) const
{
    size_t i = 0;
    while (i < kFieldLen && field[i] == ' ')
        ++i;
    if (i == kFieldLen)
        return {};
    uint64_t block = 0;
    // Digits end at the first blank. Ten digits times a 16-bit block size stay well within 64
    // bits.
    for (; i < kFieldLen && field[i] != ' '; ++i) {
        if (field[i] < '0' || field[i] > '9') {
            throw DbError(e4memo, "a memo field of \"" + path() + "\"'s table holds \"" +
                                      std::string(reinterpret_cast<const char*>(field), kFieldLen) +
                                      "\", not a block number");
        }
        block = block * 10 + static_cast<uint64_t>(field[i] - '0');
    }
    if (block == 0)
        return {};
    uint64_t offset = block * blockSize_;
    uint64_t size = file_.size();
    auto fail = [&](const std::string& why) {
        return DbError(e4memo, "\"" + path() + "\" is damaged: memo block " + std::to_string(block) + " " + why);
    };
    if (offset < kHeaderSize || offset + kBlockHeader > size)
        throw fail("lies outside the file");
    uint8_t head[kBlockHeader];
    file_.readExact(offset, head, sizeof head, "memo block header");
    uint32_t type = getBE32(head);
    uint32_t len = getBE32(head + 4);
    if (type > kTypeText)
        throw fail("is not the start of a memo");
    // Checked before the string is allocated, so a damaged length cannot claim a huge buffer.
    if (len > kMaxMemo || offset + kBlockHeader + len > size)
        throw fail("runs past the end of the file");
    std::string data(len, '\0');
    file_.readExact(offset + kBlockHeader, data.data(), len, "memo");
    return data;
}

void MemoFile::write(const std::string& data, uint8_t* field)
{
    // An empty memo takes no block: the field is blanked, which read() turns back into an empty
    // string.
    if (data.empty()) {
        std::memset(field, ' ', kFieldLen);
        return;
    }
    if (data.size() > kMaxMemo)
        throw DbError(e4memo, "a memo of " + std::to_string(data.size()) + " bytes is too long for \"" + path() + "\"");
    uint8_t header[8];
    file_.readExact(0, header, sizeof header, "header");
    // Never below the file's end, so that a damaged next-block number cannot overwrite memos,
    // and never past it: the number is the file's end as its last writer left it.
    uint64_t next = getBE32(header);
    // Rounded up, because the last memo is not padded to a full block. With 64-byte blocks, a file
    // of 1000 bytes ends at block 16; a memo of 100 bytes then takes 2 blocks, leaving 1132 bytes
    // and next free block 18, which rounding gives again.
    uint64_t endBlock = (file_.size() + blockSize_ - 1) / blockSize_;
    if (next > endBlock) {
        throw DbError(e4memo, "\"" + path() + "\" is damaged: its next free block " + std::to_string(next) +
                                  " lies past the end of the file (block " + std::to_string(endBlock) + ")");
    }
    uint64_t first = std::max<uint64_t>({next, endBlock, uint64_t((kHeaderSize + blockSize_ - 1) / blockSize_)});
    uint64_t blocks = (kBlockHeader + data.size() + blockSize_ - 1) / blockSize_;
    if (first + blocks > 0xFFFFFFFFu)
        throw DbError(e4memo, "\"" + path() + "\" is full");

    std::vector<uint8_t> out(kBlockHeader + data.size());
    putBE32(out.data(), kTypeText);
    putBE32(out.data() + 4, static_cast<uint32_t>(data.size()));
    std::memcpy(out.data() + kBlockHeader, data.data(), data.size());
    // The memo goes out before the header and the field change, so if this write throws, both
    // still hold their old values.
    file_.writeAll(first * blockSize_, out.data(), out.size());
    putBE32(header, static_cast<uint32_t>(first + blocks));
    file_.writeAll(0, header, 4);

    // The limit above keeps the number within ten digits, so it fits the field, right-aligned.
    // Only the caller's buffer changes here; storing the record is up to the caller.
    std::string digits = std::to_string(first);
    std::memset(field, ' ', kFieldLen);
    std::memcpy(field + kFieldLen - digits.size(), digits.data(), digits.size());
}

}  // namespace dbase
