/*
 * Reads a tag's 1024-byte header into plain fields and writes it back. parse rejects headers whose
 * key length, format or expression lengths the engine cannot use; build starts from zeroed bytes
 * and derives the FOR flag and the text positions from the strings it holds.
 */
#include "dbase/CdxTagHeader.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

constexpr size_t kPool = 512;
constexpr size_t kPoolSize = 512;
constexpr size_t kUniqueMark = 480;

// The stored length counts the closing zero; stopping at the first zero keeps it out of the
// string.
std::string poolText(const uint8_t* pool, size_t pos, size_t len)
{
    const auto* p = reinterpret_cast<const char*>(pool + pos);
    return std::string(p, strnlen(p, len));
}

}  // namespace

// The caller must supply all 1024 bytes.
CdxTagHeader CdxTagHeader::parse(const uint8_t* data, uint32_t offset, const char* path)
{
    auto fail = [&](const std::string& why) {
        return DbError(e4index, std::string("\"") + path + "\" is damaged: the tag header at offset " +
                                    std::to_string(offset) + " " + why);
    };
    CdxTagHeader h;
    h.root = getLE32(data);
    h.counter = getLE32(data + kCounterOffset);
    h.keyLen = getLE16(data + 12);
    h.options = data[14];
    h.descending = getLE16(data + 502) != 0;
    if (h.keyLen < 1 || h.keyLen > 240)
        throw fail("gives a key length of " + std::to_string(h.keyLen));
    if (!(h.options & kCompact))
        throw fail("is not of a compact index");
    size_t keyExprLen = getLE16(data + 510);
    size_t forLen = getLE16(data + 506);
    // The second length is compared with what the first leaves over, so the two together stay
    // within the 512-byte pool.
    if (keyExprLen > kPoolSize || forLen > kPoolSize - keyExprLen)
        throw fail("has expressions longer than their pool");
    h.keyExpr = poolText(data + kPool, 0, keyExprLen);
    if (h.options & kHasFor)
        h.forExpr = poolText(data + kPool, keyExprLen, forLen);
    // The cast through int16_t brings negative codes back with their sign.
    if (data[kUniqueMark] == 'U' && data[kUniqueMark + 1] == '4')
        h.uniqueCode = static_cast<int16_t>(getLE16(data + kUniqueMark + 2));
    return h;
}

void CdxTagHeader::build(uint8_t* data) const
{
    std::memset(data, 0, kSize);
    putLE32(data, root);
    putLE32(data + kCounterOffset, counter);
    putLE16(data + 12, keyLen);
    // The FOR flag follows the text, whatever the options held before.
    uint8_t opts = options;
    if (forExpr.empty())
        opts &= static_cast<uint8_t>(~kHasFor);
    else
        opts |= kHasFor;
    data[14] = opts;
    data[15] = 1;
    putLE16(data + 16, static_cast<uint16_t>(kSize));
    putLE16(data + 18, 512);
    if (unique() && uniqueCode != 0) {
        data[kUniqueMark] = 'U';
        data[kUniqueMark + 1] = '4';
        putLE16(data + kUniqueMark + 2, static_cast<uint16_t>(static_cast<int16_t>(uniqueCode)));
    }
    putLE16(data + 502, descending ? 1 : 0);
    // The creator keeps both texts short enough for the pool; cut rather than overrun.
    size_t keyExprLen = std::min(keyExpr.size() + 1, kPoolSize / 2);
    // Each text gets at most half the pool, closing zero included, so 255 characters. A key
    // expression "NAME" takes 5 bytes, and the FOR text then starts at pool position 5. The zeroes
    // come from the memset above.
    size_t forLen = std::min(forExpr.size() + 1, kPoolSize / 2);
    std::memcpy(data + kPool, keyExpr.data(), keyExprLen - 1);
    std::memcpy(data + kPool + keyExprLen, forExpr.data(), forLen - 1);
    putLE16(data + 504, static_cast<uint16_t>(keyExprLen));
    putLE16(data + 506, static_cast<uint16_t>(forLen));
    putLE16(data + 508, 0);
    putLE16(data + 510, static_cast<uint16_t>(keyExprLen));
}

}  // namespace dbase
