/*
 * Turns the header of a table into a DbfHeader and back into bytes. Reading goes through
 * parseDbfHeader, which checks each part before relying on it; creating goes through
 * fieldsFromInfo, which checks the caller's list, and then buildDbfHeader, which lays the result
 * out without checking again. Both ways use upper, validName and checkWidth, so a created field
 * meets the same rules when it is read back. Field offsets count from 1 on both ways, since byte 0
 * of a record is the delete flag.
 */
#include "dbase/DbfHeader.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace dbase {

namespace {

constexpr size_t kDescriptorSize = 32;
constexpr uint8_t kTerminator = 0x0D;

std::string upper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The widths each type allows; the same rule for reading and for creating.
const char* checkWidth(char type, unsigned len, unsigned dec)
{
    switch (type) {
    case 'C':
        if (len < 1 || len > 254)
            return "a character field is 1 to 254 wide";
        return dec == 0 ? nullptr : "a character field has no decimals";
    case 'N':
        if (len < 1 || len > 20)
            return "a numeric field is 1 to 20 wide";
        // The point and one digit before it need two places: width 5 takes up to 3 decimals, while
        // 4 fail because 4 + 2 > 5.
        if (dec > 0 && dec + 2 > len)
            return "a numeric field's decimals leave no room for the integer part";
        return nullptr;
    case 'D': return len == 8 && dec == 0 ? nullptr : "a date field is 8 wide";
    case 'M': return len == 10 && dec == 0 ? nullptr : "a memo field is 10 wide";
    default: return "the type is not C, N, D or M";
    }
}

bool validName(const std::string& name)
{
    // Ten characters leave at least one zero byte in the descriptor's 11-byte name slot. The casts
    // matter because the ctype functions do not take negative char values.
    if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

}  // namespace

bool DbfHeader::hasMemo() const
{
    for (const DbfField& f : fields) {
        if (f.type == 'M')
            return true;
    }
    return false;
}

int DbfHeader::fieldIndex(const std::string& name) const
{
    std::string u = upper(name);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == u)
            return static_cast<int>(i);
    }
    return -1;
}

size_t dbfHeaderLength(const uint8_t* data, size_t size)
{
    if (size < DbfHeader::kPrefixSize)
        return 0;
    return getLE16(data + 8);
}

DbfHeader parseDbfHeader(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& path)
{
    auto fail = [&](const std::string& why) {
        return DbError(e4data, "\"" + path + "\" is not a sound table: " + why);
    };
    if (size < DbfHeader::kPrefixSize)
        throw fail("the file is shorter than a table header");
    DbfHeader h;
    h.version = data[0];
    if (h.version != DbfHeader::kVersionPlain && h.version != DbfHeader::kVersionMemo)
        throw fail("unknown version byte " + std::to_string(h.version));
    h.recCount = getLE32(data + 4);
    h.headerLen = getLE16(data + 8);
    h.recordLen = getLE16(data + 10);
    h.flags = data[28];
    // size is what the buffer holds, fileSize the whole file. The field loop reads only below
    // headerLen, so this check keeps it inside the buffer.
    if (h.headerLen > size)
        throw fail("the header is cut short");
    if (h.headerLen < DbfHeader::kPrefixSize + kDescriptorSize + 1)
        throw fail("the header length " + std::to_string(h.headerLen) + " leaves no room for a field");

    unsigned offset = 1;
    size_t pos = DbfHeader::kPrefixSize;
    while (true) {
        // The list ends at the terminator, not at headerLen, so bytes between the two are left
        // unread.
        if (pos >= h.headerLen)
            throw fail("the field list has no terminator");
        if (data[pos] == kTerminator)
            break;
        if (pos + kDescriptorSize > h.headerLen)
            throw fail("a field descriptor runs past the header");
        const uint8_t* d = data + pos;
        DbfField f;
        // A name with no zero in its 11 bytes comes out 11 long, and validName then refuses it.
        size_t nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0)
            ++nameLen;
        f.name = upper(std::string(reinterpret_cast<const char*>(d), nameLen));
        f.type = static_cast<char>(std::toupper(d[11]));
        f.len = d[16];
        f.dec = d[17];
        // Summed from the widths; the offset stored in the descriptor is not consulted.
        f.offset = offset;
        if (!validName(f.name))
            throw fail("field " + std::to_string(h.fields.size() + 1) + " has an invalid name");
        if (const char* why = checkWidth(f.type, f.len, f.dec))
            throw fail("field " + f.name + ": " + why);
        if (h.fieldIndex(f.name) >= 0)
            throw fail("field " + f.name + " appears twice");
        offset += f.len;
        h.fields.push_back(f);
        pos += kDescriptorSize;
    }
    if (h.fields.empty())
        throw fail("the table has no fields");
    // offset has grown to the delete flag plus the widths: fields of 10 and 8 need a record length
    // of 19.
    if (offset != h.recordLen)
        throw fail("the record length " + std::to_string(h.recordLen) + " differs from the fields' total " +
                   std::to_string(offset));
    if (h.hasMemo() != (h.version == DbfHeader::kVersionMemo))
        throw fail("the version byte and the memo fields disagree");
    // Widened to 64 bits, because 50,000,000 records of 100 bytes already pass the 32-bit range.
    // Bytes after the last record are allowed, as the end mark sits there.
    uint64_t needed = h.headerLen + uint64_t(h.recCount) * h.recordLen;
    if (needed > fileSize) {
        throw fail("the header counts " + std::to_string(h.recCount) + " records, which need " +
                   std::to_string(needed) + " bytes, but the file has " + std::to_string(fileSize));
    }
    return h;
}

std::vector<DbfField> fieldsFromInfo(const FIELD4INFO* info)
{
    if (!info || !info[0].name)
        throw DbError(e4fieldName, "a table needs at least one field");
    std::vector<DbfField> fields;
    unsigned offset = 1;
    // The list ends at the first entry with a null name; a list without one would be read past its
    // end.
    for (const FIELD4INFO* fi = info; fi->name; ++fi) {
        DbfField f;
        f.name = upper(fi->name);
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(fi->type)));
        f.len = fi->len;
        f.dec = fi->dec;
        f.offset = offset;
        if (!validName(f.name))
            throw DbError(e4fieldName, std::string("invalid field name \"") + fi->name + "\"");
        for (const DbfField& other : fields) {
            if (other.name == f.name)
                throw DbError(e4fieldName, "field " + f.name + " appears twice");
        }
        if (const char* why = checkWidth(f.type, f.len, f.dec))
            throw DbError(e4fieldType, "field " + f.name + ": " + why);
        offset += f.len;
        // offset includes the delete flag. Staying within this limit also lets buildDbfHeader
        // store the record length in 16 bits.
        if (offset > DbfHeader::kMaxRecordLen)
            throw DbError(e4recordLen,
                          "the record is longer than " + std::to_string(DbfHeader::kMaxRecordLen) + " bytes");
        fields.push_back(f);
    }
    // At 255 fields the header is 32 + 255 * 32 + 1 = 8193 bytes, which fits its 16-bit length.
    if (fields.size() > 255)
        throw DbError(e4fieldName, "a table has at most 255 fields");
    return fields;
}

std::vector<uint8_t> buildDbfHeader(const std::vector<DbfField>& fields, uint32_t recCount, uint8_t flags)
{
    size_t headerLen = DbfHeader::kPrefixSize + fields.size() * kDescriptorSize + 1;
    // Zero filling supplies the end of each name and the bytes that are not set below.
    std::vector<uint8_t> h(headerLen, 0);
    bool memo = false;
    unsigned recordLen = 1;
    for (const DbfField& f : fields) {
        memo = memo || f.type == 'M';
        recordLen += f.len;
    }
    h[0] = memo ? DbfHeader::kVersionMemo : DbfHeader::kVersionPlain;
    stampDbfDate(h.data());
    putLE32(&h[4], recCount);
    putLE16(&h[8], static_cast<uint16_t>(headerLen));
    putLE16(&h[10], static_cast<uint16_t>(recordLen));
    h[28] = flags;
    size_t pos = DbfHeader::kPrefixSize;
    for (const DbfField& f : fields) {
        std::memcpy(&h[pos], f.name.data(), f.name.size());
        h[pos + 11] = static_cast<uint8_t>(f.type);
        putLE32(&h[pos + 12], f.offset);
        h[pos + 16] = static_cast<uint8_t>(f.len);
        h[pos + 17] = static_cast<uint8_t>(f.dec);
        pos += kDescriptorSize;
    }
    h[pos] = kTerminator;
    return h;
}

void stampDbfDate(uint8_t* header)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year already counts from 1900 and is stored as it is, while tm_mon counts from 0 and
    // needs the 1 added.
    header[1] = static_cast<uint8_t>(local.tm_year);
    header[2] = static_cast<uint8_t>(local.tm_mon + 1);
    header[3] = static_cast<uint8_t>(local.tm_mday);
}

}  // namespace dbase
