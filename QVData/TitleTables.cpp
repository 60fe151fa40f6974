/*
 * Turns big-endian title records into the machine's byte order in place and resolves string
 * references. The Convert methods here rewrite the numeric fields inside the buffer, after which
 * RecordInt16 and RecordInt32 can read them; on a little-endian machine a second conversion would
 * swap them back. A field that would run past the record's end stays as it was. The string helpers
 * branch on the reference's sign: a negative one carries its bytes itself, any other is looked up
 * in the pool.
 */
#include "QVData/TitleTables.h"

#include <cstring>

namespace {

// Converts the big-endian field at offset to the machine's order when it lies inside the record.
void Convert16(unsigned char* buffer, int32_t length, int32_t offset)
{
    if (offset + 2 > length)
        return;
    const int16_t v = static_cast<int16_t>((buffer[offset] << 8) | buffer[offset + 1]);
    std::memcpy(buffer + offset, &v, sizeof(v));
}

void Convert32(unsigned char* buffer, int32_t length, int32_t offset)
{
    if (offset + 4 > length)
        return;
    const uint32_t u = (uint32_t{buffer[offset]} << 24) | (uint32_t{buffer[offset + 1]} << 16) |
                       (uint32_t{buffer[offset + 2]} << 8) | buffer[offset + 3];
    const int32_t v = static_cast<int32_t>(u);
    std::memcpy(buffer + offset, &v, sizeof(v));
}

// One to three bytes left over at the end stay unconverted.
void ConvertAll32(unsigned char* buffer, int32_t length, int32_t from)
{
    for (int32_t offset = from; offset + 4 <= length; offset += 4)
        Convert32(buffer, length, offset);
}

}  // namespace

int16_t RecordInt16(const unsigned char* record, int32_t offset)
{
    int16_t v;
    // Copied bytewise because fields lie at offsets such as 2 and 6, which need not be aligned for
    // their type.
    std::memcpy(&v, record + offset, sizeof(v));
    return v;
}

int32_t RecordInt32(const unsigned char* record, int32_t offset)
{
    int32_t v;
    std::memcpy(&v, record + offset, sizeof(v));
    return v;
}

// Reads the type straight from the stream as big-endian, so the record is neither loaded nor
// passed through Convert.
int16_t ItemTable::GetItemType(int32_t number, int16_t& type)
{
    int32_t length = 0;
    int32_t position = 0;
    const int16_t status = GetRecordPlace(number, length, position);
    if (status != 0)
        return status;
    if (length < 2)
        return kCacheOutsideStream;
    return mData.ReadInt16BE(position, type);
}

void ItemTable::Convert(unsigned char* buffer, int32_t length)
{
    if (length < 2)
        return;
    // The type goes first, since the switch reads it in machine order to choose the layout of the
    // rest.
    Convert16(buffer, length, 0);
    switch (RecordInt16(buffer, 0)) {
    case kItemWord:
        Convert16(buffer, length, 2);
        // Seven fields, at 4 to 28, so a full word record takes 32 bytes; in a shorter one only
        // the fields that fit are converted.
        for (int32_t offset = 4; offset <= 28; offset += 4)
            Convert32(buffer, length, offset);
        break;
    case kItemPunctuation:
    case kItemOtherText:
    case 7: Convert32(buffer, length, 2); break;
    case 5:
        Convert32(buffer, length, 2);
        Convert16(buffer, length, 6);
        Convert16(buffer, length, 8);
        Convert32(buffer, length, 10);
        Convert16(buffer, length, 14);
        Convert16(buffer, length, 16);
        break;
    case 6:
        Convert32(buffer, length, 2);
        Convert32(buffer, length, 6);
        Convert32(buffer, length, 10);
        break;
    // With length 12 the offsets tried are 2, 6 and 10; the last would end at 14, so Convert32
    // skips it.
    case 8:
        // length / 4 values from +2, as far as the record holds them.
        for (int32_t k = 0; k < length / 4; ++k)
            Convert32(buffer, length, 2 + 4 * k);
        break;
    case 9:
        Convert32(buffer, length, 2);
        ConvertAll32(buffer, length, 6);
        break;
    case kItemValue: Convert16(buffer, length, 2); break;
    default: break;
    }
}

void WordGroupTable::Convert(unsigned char* buffer, int32_t length) { ConvertAll32(buffer, length, 0); }

void GrammarListTable::Convert(unsigned char* buffer, int32_t length) { ConvertAll32(buffer, length, 0); }

void SegmentTable::Convert(unsigned char* buffer, int32_t length)
{
    Convert32(buffer, length, 0);
    Convert16(buffer, length, 4);
    Convert32(buffer, length, 6);
}

// On a failing status the caller's record keeps its former values.
int16_t ReadSegmentRecord(SegmentTable& table, int32_t number, SegmentRecord& record)
{
    unsigned char bytes[SegmentTable::kRecordSize];
    int32_t length = 0;
    const int16_t status = table.ReadRecord(number, bytes, sizeof(bytes), length);
    if (status != 0)
        return status;
    record.firstItem = RecordInt32(bytes, 0);
    record.itemCount = RecordInt16(bytes, 4);
    record.translation = RecordInt32(bytes, 6);
    return 0;
}

// For example, -16961 negates to 0x4241 and gives the bytes 0x41, 0x42 and length 2. -1 gets no
// special treatment and decodes to one byte of value 1.
int32_t DecodeImmediateString(int32_t reference, unsigned char out[5])
{
    std::memset(out, 0, 5);
    // This value has no positive counterpart in 32 bits, so negating it would overflow.
    if (reference == INT32_MIN)
        return 0;
    uint32_t n = static_cast<uint32_t>(-reference);
    int32_t count = 0;
    // At most three bytes are taken here and one after the loop, so out[4] stays zero as the
    // terminator.
    while (n >= 256 && count < 3) {
        out[count++] = static_cast<unsigned char>(n & 0xFF);
        n >>= 8;
    }
    out[count++] = static_cast<unsigned char>(n);
    // A zero byte inside the value cuts the string: -65536 gives 0, 0, 1 and so length 0.
    return static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(out), 4));
}

int16_t GetPoolStringSize(StringPool& pool, int32_t reference, int32_t& length, int32_t& position)
{
    if (reference < 0) {
        unsigned char bytes[5];
        length = DecodeImmediateString(reference, bytes);
        // Tells the caller that the text has no place in the stream.
        position = -1;
        return 0;
    }
    return pool.GetRecordPlace(reference, length, position);
}

int16_t ReadPoolString(StringPool& pool, int32_t reference, void* buffer, int32_t room)
{
    if (reference < 0) {
        unsigned char bytes[5];
        const int32_t length = DecodeImmediateString(reference, bytes);
        // The terminating zero counts too, so four immediate bytes need room for five.
        if (length + 1 > room)
            return kStoreRecordTooLong;
        std::memcpy(buffer, bytes, static_cast<size_t>(length));
        static_cast<unsigned char*>(buffer)[length] = 0;
        return 0;
    }
    // The record's length is dropped here; GetPoolStringSize supplies it when needed.
    int32_t length = 0;
    return pool.ReadRecord(reference, buffer, room, length);
}
