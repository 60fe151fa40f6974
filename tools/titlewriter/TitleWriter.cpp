/*
 * Builds a Title in memory and turns it into the bytes of a title file: a header followed by up to
 * six tables. The Add methods append items and keep the segments in step with them. WriteTitle
 * then passes every text through one Pool, which hands out a number for each distinct byte string,
 * and the other tables hold those numbers instead of text. The order in which strings enter the
 * pool fixes their numbers, and all of them must be in before the pool itself is written as table
 * 3. Numbers are stored high byte first, but the units of 16-bit text low byte first.
 */
#include "tools/titlewriter/TitleWriter.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace titlewriter {

namespace {

// Keeps the low 16 bits, high byte first: 0x0102 gives 01 02 and -1 gives FF FF.
void PutInt16(std::vector<uint8_t>& out, int32_t v)
{
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void PutInt32(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    out.push_back(static_cast<uint8_t>(u >> 24));
    out.push_back(static_cast<uint8_t>(u >> 16));
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u));
}

// Decides where AddText cuts. The ASCII apostrophe counts as a letter, so "don't" stays one word,
// while the curly one (U+2019) lies in the punctuation block and splits it in three. A hyphen
// splits as well.
bool IsWordChar(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return true;
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return true;
    if (c == U'\'')
        return true;
    // Letters beyond ASCII: everything from Latin-1 letters up, except the general punctuation
    // block and a few Latin-1 signs.
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F))
        return true;
    return false;
}

// The string pool: every distinct byte string once, numbered in order of first use.
class Pool {
public:
    // From version 3 on, text is stored in 16-bit units; before that, in single bytes.
    explicit Pool(int16_t version) : mWide(version >= 3) {}

    // A given reference is passed on unchecked and, like none, puts nothing into the pool.
    int32_t Reference(const TextValue& value)
    {
        switch (value.kind) {
        case TextValue::Kind::None: return -1;
        case TextValue::Kind::Reference: return value.reference;
        case TextValue::Kind::Text: break;
        }
        return Intern(Encode(value.text));
    }

    int32_t Intern(const std::vector<uint8_t>& bytes)
    {
        // Strings are compared as bytes, and the range constructor keeps zero bytes inside them,
        // which 16-bit text and grammar records contain.
        std::string key(bytes.begin(), bytes.end());
        auto found = mIndex.find(key);
        if (found != mIndex.end())
            return found->second;
        // The number is the position in mRecords, so writing the records in that order makes the
        // references match the table.
        const int32_t ref = static_cast<int32_t>(mRecords.size());
        mRecords.push_back(bytes);
        mIndex.emplace(std::move(key), ref);
        return ref;
    }

    // The text's bytes: UTF-16 units low byte first, or one byte per code point.
    std::vector<uint8_t> Encode(const std::u32string& text) const
    {
        std::vector<uint8_t> bytes;
        for (char32_t c : text) {
            if (!mWide) {
                // This also stops badly formed UTF-8 in an 8-bit title, because DecodeUtf8
                // replaces it with U+FFFD.
                if (c > 0xFF)
                    throw std::runtime_error("a character above U+00FF in an 8-bit title");
                bytes.push_back(static_cast<uint8_t>(c));
                continue;
            }
            if (c > 0xFFFF) {
                // Splits into a surrogate pair: for U+1F600 `v` is 0xF600, the units are D83D and
                // DE00, and the bytes 3D D8 00 DE.
                const char32_t v = c - 0x10000;
                PutUnit(bytes, static_cast<char16_t>(0xD800 + (v >> 10)));
                PutUnit(bytes, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                PutUnit(bytes, static_cast<char16_t>(c));
            }
        }
        return bytes;
    }

    // Appends one zero character, two bytes wide in 16-bit titles. WriteTitle uses it to mark
    // where a grammar text ends and its codes begin.
    void Terminate(std::vector<uint8_t>& bytes) const
    {
        bytes.push_back(0);
        if (mWide)
            bytes.push_back(0);
    }

    const std::vector<std::vector<uint8_t>>& Records() const { return mRecords; }

private:
    static void PutUnit(std::vector<uint8_t>& bytes, char16_t u)
    {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }

    bool mWide;
    std::vector<std::vector<uint8_t>> mRecords;
    std::map<std::string, int32_t> mIndex;
};

// A keyed table: an index stream of record starts, then the data stream.
void PutKeyedTable(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& records)
{
    // The index length in bytes comes first, then the starts, then the length of the data, then
    // the data. Two records of 3 and 5 bytes give 8, 0, 3, 8 and the 8 data bytes.
    PutInt32(out, static_cast<int32_t>(records.size() * 4));
    int32_t start = 0;
    for (const auto& r : records) {
        PutInt32(out, start);
        start += static_cast<int32_t>(r.size());
    }
    PutInt32(out, start);
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
}

void PutFixedTable(std::vector<uint8_t>& out, const std::vector<Segment>& records, Pool& pool)
{
    // Ten bytes a record: 4 for the first item, 2 for the count, 4 for the translation.
    PutInt32(out, static_cast<int32_t>(records.size() * 10));
    for (const Segment& s : records) {
        PutInt32(out, s.first);
        PutInt16(out, s.count);
        // By now the pool table is already in the output, so this call may only look up strings.
        // WriteTitle interns the translations beforehand, and asking again returns the same
        // numbers.
        PutInt32(out, pool.Reference(s.translation));
    }
}

}  // namespace

std::u32string DecodeUtf8(const std::string& utf8)
{
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        // The high bits of the first byte tell how many bytes follow. A byte that cannot start a
        // character becomes U+FFFD and is skipped alone.
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last character is cut short by the end of the text: one U+FFFD stands for all that
        // remains, and no byte past the end is read.
        if (i + extra >= utf8.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t n = static_cast<uint8_t>(utf8[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Only the first byte is given up, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD and then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

// The counterpart of DecodeUtf8. Each range takes the shortest form that holds it, so U+00E9
// becomes C3 A9.
std::string EncodeUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextValue TextValue::Utf8(const std::string& utf8) { return Of(DecodeUtf8(utf8)); }

void Title::BeginSegment(TextValue translation)
{
    Segment s;
    // The segment begins at the item that will be added next; Add then raises its count item by
    // item.
    s.first = static_cast<int32_t>(items.size());
    s.translation = std::move(translation);
    segments.push_back(std::move(s));
}

void Title::Add(Item item)
{
    // Items added before any segment was begun get one without a translation, so that
    // segments.back() below exists.
    if (segments.empty())
        BeginSegment(TextValue::None());
    // A negative segment means that none was given; a word that names one keeps it.
    if (item.type == 0 && item.segment < 0)
        item.segment = static_cast<int32_t>(segments.size() - 1);
    // Counting goes by position: the item belongs to the latest segment's run even if the word
    // names another segment.
    ++segments.back().count;
    items.push_back(std::move(item));
}

void Title::AddWord(const std::string& text, const std::string& meaning, int32_t sound)
{
    Item w;
    w.type = 0;
    w.text = TextValue::Utf8(text);
    if (!meaning.empty())
        w.meaning = TextValue::Utf8(meaning);
    w.sound = sound;
    Add(std::move(w));
}

void Title::AddPunctuation(const std::string& text)
{
    Item p;
    p.type = 1;
    p.text = TextValue::Utf8(text);
    Add(std::move(p));
}

void Title::AddSpace()
{
    Item s;
    s.type = 3;
    Add(std::move(s));
}

void Title::AddParagraph()
{
    Item p;
    p.type = 4;
    Add(std::move(p));
}

// Cuts plain text into items: "Hi, you" becomes a word, the punctuation ",", a space and a word.
// Each space is an item of its own, while neighbouring signs such as "?!" stay together. Tabs and
// line breaks count as punctuation here, not as spaces or paragraphs.
void Title::AddText(const std::string& utf8)
{
    const std::u32string text = DecodeUtf8(utf8);
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U' ') {
            AddSpace();
            ++i;
            continue;
        }
        size_t j = i;
        const bool word = IsWordChar(c);
        // The first character always matches its own class, so `j` moves at least one step and the
        // outer loop ends.
        while (j < text.size() && text[j] != U' ' && IsWordChar(text[j]) == word)
            ++j;
        Item item;
        item.type = word ? 0 : 1;
        item.text = TextValue::Of(text.substr(i, j - i));
        Add(std::move(item));
        i = j;
    }
}

std::vector<uint8_t> WriteTitle(const Title& title)
{
    Pool pool(title.version);
    // Two 16-bit numbers, six table offsets and nine string references make 4 + 24 + 36 = 64
    // bytes; from version 2 on a tenth reference makes 68.
    const size_t headerSize = title.version > 1 ? 68 : 64;

    // Header strings first, so that they take the first pool references.
    std::array<int32_t, 10> headerRefs{};
    for (size_t i = 0; i < headerRefs.size(); ++i)
        headerRefs[i] = pool.Reference(title.header[i]);

    // Grammar lists: one record per word that has entries, in item order.
    std::vector<std::vector<uint8_t>> grammarRecords;
    std::vector<int32_t> grammarIds(title.items.size(), -1);
    for (size_t i = 0; i < title.items.size(); ++i) {
        const Item& item = title.items[i];
        // -2 marks an id that was not given. Any other value, -1 included, is written as it
        // stands, and no grammar record is built for that item.
        if (item.grammarId != -2) {
            grammarIds[i] = item.grammarId;
            continue;
        }
        if (item.type != 0 || item.grammar.empty())
            continue;
        std::vector<uint8_t> record;
        for (const GrammarEntry& e : item.grammar) {
            // Each entry adds one pool reference to the record, reached in one of three ways: raw
            // bytes are interned untouched, a given reference is copied, and a text is joined with
            // its codes into a single pooled string.
            if (e.rawBytes) {
                PutInt32(record, pool.Intern(e.bytes));
                continue;
            }
            if (e.text.kind == TextValue::Kind::Reference) {
                PutInt32(record, e.text.reference);
                continue;
            }
            std::vector<uint8_t> bytes = pool.Encode(e.text.text);
            pool.Terminate(bytes);
            // The codes are high byte first even after 16-bit text. In an 8-bit title, "n" with
            // code 5 becomes 6E 00 00 00 00 05.
            for (int32_t code : e.codes)
                PutInt32(bytes, code);
            PutInt32(record, pool.Intern(bytes));
        }
        // The id counts grammar records, not items: if only items 0 and 2 have entries, their ids
        // are 0 and 1.
        grammarIds[i] = static_cast<int32_t>(grammarRecords.size());
        grammarRecords.push_back(std::move(record));
    }

    // Items.
    std::vector<std::vector<uint8_t>> itemRecords;
    itemRecords.reserve(title.items.size());
    for (size_t i = 0; i < title.items.size(); ++i) {
        const Item& item = title.items[i];
        std::vector<uint8_t> r;
        // The type decides the record's length: 32 bytes for a word, 6 for types 1 and 2, 2 for
        // types 3 and 4, 4 for type 10.
        PutInt16(r, item.type);
        switch (item.type) {
        case 0:
            PutInt16(r, item.flag);
            // Text, meaning and form are interned in this order, after all grammar strings;
            // reordering the calls would renumber the pool.
            PutInt32(r, pool.Reference(item.text));
            PutInt32(r, pool.Reference(item.meaning));
            PutInt32(r, pool.Reference(item.form));
            PutInt32(r, item.sound);
            PutInt32(r, item.group);
            PutInt32(r, item.segment);
            PutInt32(r, grammarIds[i]);
            break;
        case 1:
        case 2: PutInt32(r, pool.Reference(item.text)); break;
        case 3:
        case 4: break;
        case 10: PutInt16(r, item.value); break;
        default: r.insert(r.end(), item.rawBody.begin(), item.rawBody.end()); break;
        }
        itemRecords.push_back(std::move(r));
    }

    // Word groups: note, then the members.
    std::vector<std::vector<uint8_t>> groupRecords;
    for (size_t g = 0; g < title.groups.size(); ++g) {
        const Group& group = title.groups[g];
        std::vector<uint8_t> r;
        PutInt32(r, pool.Reference(group.note));
        // An explicit list is written even when it is empty, leaving a record with just the note.
        if (group.explicitMembers) {
            for (int32_t m : group.members)
                PutInt32(r, m);
        } else {
            // Otherwise the members are the item indexes of the words that name this group, in
            // ascending order.
            for (size_t i = 0; i < title.items.size(); ++i)
                if (title.items[i].type == 0 && title.items[i].group == static_cast<int32_t>(g))
                    PutInt32(r, static_cast<int32_t>(i));
        }
        groupRecords.push_back(std::move(r));
    }

    // Segment translations enter the pool before the pool table is written.
    for (const Segment& s : title.segments)
        pool.Reference(s.translation);
    for (const Segment& s : title.extra)
        pool.Reference(s.translation);

    // The header's room is reserved first, so that out.size() is a table's offset from the start
    // of the file. The real header is copied in at the end, once all offsets are known.
    std::vector<uint8_t> out(headerSize, 0);
    // An empty table is left out of the file and keeps the offset -1.
    std::array<int32_t, 6> offsets{-1, -1, -1, -1, -1, -1};
    auto keyed = [&](int table, const std::vector<std::vector<uint8_t>>& records) {
        if (records.empty())
            return;
        offsets[table] = static_cast<int32_t>(out.size());
        PutKeyedTable(out, records);
    };
    auto fixed = [&](int table, const std::vector<Segment>& records) {
        if (records.empty())
            return;
        offsets[table] = static_cast<int32_t>(out.size());
        PutFixedTable(out, records, pool);
    };
    keyed(0, itemRecords);
    keyed(1, groupRecords);
    keyed(2, grammarRecords);
    // No new string may enter the pool after this point, as its reference would have no record in
    // the file.
    keyed(3, pool.Records());
    fixed(4, title.segments);
    fixed(5, title.extra);

    std::vector<uint8_t> head;
    PutInt16(head, title.version);
    PutInt16(head, title.kind);
    for (int32_t o : offsets)
        PutInt32(head, o);
    for (size_t i = 0; i < 9; ++i)
        PutInt32(head, headerRefs[i]);
    if (title.version > 1)
        PutInt32(head, headerRefs[9]);
    // `head` must be exactly headerSize bytes long: a field added above without raising headerSize
    // would overwrite the start of the first table.
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

bool WriteTitleFile(const Title& title, const std::string& path)
{
    // The bytes are built before the file is opened, so when WriteTitle throws, for instance over
    // a character too wide for an 8-bit title, an existing file is not emptied.
    const std::vector<uint8_t> bytes = WriteTitle(title);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace titlewriter
