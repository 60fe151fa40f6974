// The ".DBF" header in the FoxPro 2.x layout: the 32-byte table record, one 32-byte descriptor
// per field and the 0x0D terminator. Records follow it: a delete flag (' ' or '*') and the
// fields' text, then the end mark 0x1A after the last record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FIELD4INFO;

namespace dbase {

struct DbfField {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';   // C, N, D or M
    unsigned len = 0;
    unsigned dec = 0;
    unsigned offset = 0;  // position in the record, after the delete flag
};

struct DbfHeader {
    static constexpr uint8_t kVersionPlain = 0x03;  // no memo file
    static constexpr uint8_t kVersionMemo = 0xF5;   // FoxPro 2.x with ".FPT" memo
    static constexpr uint8_t kFlagIndex = 0x01;     // a production ".CDX" belongs to the table
    static constexpr size_t kPrefixSize = 32;
    static constexpr size_t kMaxRecordLen = 65500;

    uint8_t version = kVersionPlain;
    uint32_t recCount = 0;
    uint16_t headerLen = 0;
    uint16_t recordLen = 0;
    uint8_t flags = 0;
    std::vector<DbfField> fields;

    bool hasMemo() const;
    int fieldIndex(const std::string& name) const;  // without regard to case; -1 when absent
    uint64_t recordOffset(uint32_t recNo) const { return headerLen + uint64_t(recNo - 1) * recordLen; }
};

// Reads a header from the first bytes of a file of `fileSize` bytes. Throws e4data (naming
// `path`) when it is not a table this engine reads or its records do not fit in the file.
DbfHeader parseDbfHeader(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& path);

// The length of the header that starts `data`, read from its table record (0 when too short).
size_t dbfHeaderLength(const uint8_t* data, size_t size);

// Checks a field list given to create a table; throws e4fieldName, e4fieldType or e4recordLen.
std::vector<DbfField> fieldsFromInfo(const FIELD4INFO* info);

// A complete header for these fields, dated today.
std::vector<uint8_t> buildDbfHeader(const std::vector<DbfField>& fields, uint32_t recCount, uint8_t flags);

// Writes today's date (YY-1900, MM, DD) into bytes 1 to 3 of a header.
void stampDbfDate(uint8_t* header);

}  // namespace dbase
