// Word content: texts, meanings and forms from the string pool, grammar entries with their
// word-category codes, word groups, list-entry texts and the game fitness test.
#include "QVData/QVDoc.h"

#include "QVData/TitleTextConversion.h"
#include "foundation/UnicodeCharDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One buffer for every pool string the process reads; it grows to the longest string read.
std::vector<unsigned char>& PoolScratch()
{
    // ReadPoolBytes hands out pointers into this buffer, so the bytes of one read stay valid only
    // until the next. The two bytes above 8192 match the two that ReadPoolBytes keeps free behind
    // a string.
    static std::vector<unsigned char> buffer(8194);
    return buffer;
}

// The codes that join a word group into one list entry, 49, 92, 223 and 375, by kind; 223 and 375
// are one kind.
int GroupCodeKind(int32_t code)
{
    // GetWordListEntryText uses the result as an index into arrays of three flags, so a new kind
    // needs larger arrays there; -1 marks a code that joins nothing.
    switch (code) {
    case 49: return 0;
    case 92: return 1;
    case 223:
    case 375: return 2;
    default: return -1;
    }
}

// Separators that make a word unfit for a game.
constexpr char16_t kGameSeparators[] = {u'-',   u'_',   u'/',   u'.',   u',',   u':',  u' ',
                                        0x060C, 0x061B, 0x061F, 0x066A, 0x066B, 0x066C};

// Keeps the list sorted and free of duplicates: 92 put into 49, 223 gives 49, 92, 223, and a
// second 92 changes nothing. GetGroupCategoryCodes relies on the codes being distinct.
void InsertCode(CategoryList& codes, int32_t code)
{
    auto at = std::lower_bound(codes.begin(), codes.end(), code);
    if (at == codes.end() || *at != code)
        codes.insert(at, code);
}

int32_t ReadCodeBE(const unsigned char* p)
{
    // Bytes 0, 0, 1, 119 give 256 + 119 = 375. Widening before the shift keeps a first byte of 128
    // or more out of an int's sign bit.
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

const UnicodeString& ParagraphSeparator()
{
    static const UnicodeString separator(u"\u2029");
    return separator;
}

// A meaning that a group's list entry leaves out: empty, in parentheses, or only blanks and '-'.
bool IsOmittedMeaning(const UnicodeString& meaning)
{
    const uint32_t length = meaning.GetLength();
    if (length == 0)
        return true;
    // Only the first and last characters count, so "(a) b (c)" is left out as well, while a lone
    // "(" is kept.
    if (meaning.GetAt(0) == u'(' && meaning.GetAt(length - 1) == u')')
        return true;
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t c = meaning.GetAt(i);
        if (c != u' ' && c != u'-')
            return false;
    }
    return true;
}

void Trim(UnicodeString& text)
{
    text.TrimLeft();
    text.TrimRight();
}

}  // namespace

// ---- pool strings ----

bool QVDoc::ReadPoolBytes(int32_t reference, const unsigned char*& bytes, int32_t& count)
{
    // On failure the caller still gets a valid pointer and a count of 0, so ReadGrammar can go on
    // and treats an unreadable string as an empty entry.
    std::vector<unsigned char>& buffer = PoolScratch();
    bytes = buffer.data();
    count = 0;
    int32_t length = 0;
    int32_t position = 0;
    if (GetPoolStringSize(mStringPool, reference, length, position) != 0)
        return false;
    if (static_cast<size_t>(length) > buffer.size() - 2)
        buffer.resize(static_cast<size_t>(length) + 2);
    bytes = buffer.data();
    if (ReadPoolString(mStringPool, reference, buffer.data(), static_cast<int32_t>(buffer.size())) != 0)
        return false;
    count = length;
    return true;
}

void QVDoc::BytesToText(const unsigned char* bytes, int32_t count, UnicodeString& out)
{
    // From version 3 on, the pool holds 16-bit units, low byte first: bytes 0x29, 0x20 give
    // U+2029, and an odd last byte is dropped. Older titles hold 8-bit text, which needs the
    // title's conversion.
    if (mVersion >= 3) {
        const int32_t units = count / 2;
        std::u16string text(static_cast<size_t>(units), u'\0');
        for (int32_t i = 0; i < units; ++i)
            text[static_cast<size_t>(i)] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        out.AssignCopy(text.data(), static_cast<uint32_t>(units));
        return;
    }
    if (!mConversion)
        throw qvdoc_error("No text conversion for the languages of the title " + mTitlePath);
    title_text::BytesToUnicode(*mConversion, bytes, count, out);
}

void QVDoc::GetPoolString(int32_t reference, UnicodeString& out)
{
    // -1 stands for no string and gives empty text without touching the pool or checking the
    // current item.
    if (reference == -1) {
        out.Empty();
        return;
    }
    // A failure of the pool's streams stands until the title is opened again, and every read
    // reports it: no text is served from before it.
    const bool poolReadable = mCaches[6].GetStatus() == 0 && mCaches[7].GetStatus() == 0;
    if (const UnicodeString* kept = poolReadable ? mPoolTexts.Find(reference) : nullptr) {
        CheckCurrentItem();
        out = *kept;
        return;
    }
    const unsigned char* bytes = nullptr;
    int32_t count = 0;
    const bool read = ReadPoolBytes(reference, bytes, count);
    // The check comes before the result is looked at, so its exception wins over the empty text of
    // a failed read.
    CheckCurrentItem();
    if (!read) {
        out.Empty();
        return;
    }
    BytesToText(bytes, count, out);
    mPoolTexts.Keep(reference, out);
}

// Copies a pool string and an ending zero into the caller's buffer and returns the units without
// the zero. 0 stands for an empty string, no string and a failed size lookup alike. The buffer
// must hold at least one unit, because that one is cleared first.
int32_t QVDoc::ReadPoolStringChecked(int32_t reference, int32_t bufferBytes, char16_t* buffer)
{
    buffer[0] = 0;
    if (reference == -1)
        return 0;
    int32_t length = 0;
    int32_t position = 0;
    if (GetPoolStringSize(mStringPool, reference, length, position) != 0)
        return 0;
    // The stored length is in bytes and two are kept for the ending zero: a buffer of 20 bytes
    // takes a string of up to 18, and one of 19 throws.
    if (length > bufferBytes - 2)
        throw qvdoc_error("Buffer overflow!");
    UnicodeString text;
    GetPoolString(reference, text);
    // 8-bit text may give more units than bytes; the buffer keeps what fits.
    const uint32_t room = static_cast<uint32_t>(bufferBytes / 2 - 1);
    const uint32_t units = std::min(text.GetLength(), room);
    std::copy(text.GetData(), text.GetData() + units, buffer);
    buffer[units] = 0;
    return static_cast<int32_t>(units);
}

void QVDoc::GetRecordText(const ItemRecord& record, UnicodeString& out) { GetPoolString(record.GetTextRef(), out); }

void QVDoc::GetRecordMeaning(const ItemRecord& record, UnicodeString& out)
{
    GetPoolString(record.GetMeaningRef(), out);
}

void QVDoc::GetRecordForm(const ItemRecord& record, UnicodeString& out) { GetPoolString(record.GetFormRef(), out); }

// ---- item texts ----

void QVDoc::GetWordText(int32_t item, UnicodeString& out)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    GetRecordText(record, out);
}

void QVDoc::GetWordMeaning(int32_t item, UnicodeString& out)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    GetRecordMeaning(record, out);
}

void QVDoc::GetWordForm(int32_t item, UnicodeString& out)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    GetRecordForm(record, out);
}

void QVDoc::GetPunctuationText(int32_t item, UnicodeString& out)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    GetPoolString(record.GetTextRef(), out);
}

void QVDoc::GetType2Text(int32_t item, UnicodeString& out) { GetPunctuationText(item, out); }

int16_t QVDoc::GetType10Value(int32_t item)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    return record.GetValue();
}

bool QVDoc::GetWordFlag(int32_t item)
{
    ItemRecord record;
    ExtractItem(item, record);
    return record.GetWordFlag() != 0;
}

// ---- grammar ----

void QVDoc::ReadGrammarList(int32_t listId, std::vector<int32_t>& references)
{
    references.clear();
    int32_t length = 0;
    int32_t position = 0;
    if (mGrammarListTable.GetRecordPlace(listId, length, position) != 0)
        throw qvdoc_error("GetWordGrammarInfo failed!");
    // A longer list is read up to its last entry that fits, so that one word never fails the title.
    int32_t list[kMaxGrammarEntries];
    // A record of 12 bytes has three entries; if they are 5, 9 and -1, the result is 5 and 9,
    // since -1 ends the list early.
    const int32_t entries = std::min<int32_t>(length / 4, kMaxGrammarEntries);
    if (mGrammarListTable.ReadAt(position, list, entries * 4) != 0)
        throw qvdoc_error("GetWordGrammarInfo failed!");
    for (int32_t i = 0; i < entries; ++i) {
        if (list[i] == -1)
            break;
        references.push_back(list[i]);
    }
}

// Collects the texts and codes of the word's grammar entries. With notes given, entries without
// codes go there and the others to text; with a null notes, all texts go to text. 16-bit entries
// are joined with U+2029 as they come; 8-bit ones are joined as bytes with line feeds and
// converted together after the loop.
void QVDoc::ReadGrammar(const ItemRecord& record, UnicodeString& text, UnicodeString* notes, CategoryList& codes)
{
    CheckCurrentItem();
    codes.clear();
    text.Empty();
    if (notes)
        notes->Empty();
    const int32_t listId = record.GetGrammarListId();
    if (listId == -1)
        return;
    std::vector<int32_t> references;
    ReadGrammarList(listId, references);
    const bool wide = mVersion >= 3;
    const int32_t unitSize = wide ? 2 : 1;
    std::string text8;
    std::string notes8;
    for (int32_t reference : references) {
        const unsigned char* bytes = nullptr;
        int32_t count = 0;
        ReadPoolBytes(reference, bytes, count);
        // The entry's text runs to the first zero unit; the word-category codes follow it.
        int32_t textBytes = 0;
        bool terminated = false;
        while (textBytes + unitSize <= count) {
            const bool zero = wide ? (bytes[textBytes] == 0 && bytes[textBytes + 1] == 0) : bytes[textBytes] == 0;
            if (zero) {
                terminated = true;
                break;
            }
            textBytes += unitSize;
        }
        // With 3 bytes of 8-bit text, a zero and one code, count is 8: (8 - 3) / 4 = 1 code,
        // starting at byte 4. With 4 bytes of 16-bit text, count is 10: (10 - 4) / 4 = 1, starting
        // at byte 6. Without a zero unit the whole string is text.
        const int32_t codeCount = terminated ? (count - textBytes) / 4 : 0;
        const int32_t codesStart = textBytes + unitSize;
        for (int32_t k = 0; k < codeCount && codesStart + 4 * k + 4 <= count; ++k)
            InsertCode(codes, ReadCodeBE(bytes + codesStart + 4 * k));
        const bool toNotes = notes && codeCount == 0;
        if (wide) {
            // An entry without text ends a 16-bit list, while an 8-bit list goes on to its next
            // entry. The entry's codes have already been added in both cases.
            if (textBytes == 0)
                break;
            UnicodeString entry;
            BytesToText(bytes, textBytes, entry);
            UnicodeString& target = toNotes ? *notes : text;
            if (!target.IsEmpty())
                target.Append(ParagraphSeparator());
            target.Append(entry);
            continue;
        }
        if (textBytes == 0)
            continue;
        std::string& target = toNotes ? notes8 : text8;
        target.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(textBytes));
        target.push_back('\n');
    }
    if (wide)
        return;
    while (!text8.empty() && text8.back() == '\n')
        text8.pop_back();
    while (!notes8.empty() && notes8.back() == '\n')
        notes8.pop_back();
    BytesToText(reinterpret_cast<const unsigned char*>(text8.data()), static_cast<int32_t>(text8.size()), text);
    if (notes)
        BytesToText(reinterpret_cast<const unsigned char*>(notes8.data()), static_cast<int32_t>(notes8.size()), *notes);
}

void QVDoc::GetWordGrammarInfo(const ItemRecord& record, UnicodeString& text, CategoryList& codes)
{
    ReadGrammar(record, text, nullptr, codes);
}

void QVDoc::GetWordGrammarAndNotes(const ItemRecord& record, UnicodeString& text, UnicodeString& notes,
                                   CategoryList& codes)
{
    ReadGrammar(record, text, &notes, codes);
}

void QVDoc::GetWordGrammar(int32_t item, UnicodeString& text, CategoryList& codes)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    GetWordGrammarInfo(record, text, codes);
}

// Filters the word's codes down to those that join a group and ends them with -1. The codes are
// distinct and only four have a kind, so five places hold them and the end mark.
int QVDoc::GetGroupCategoryCodes(int32_t item, std::array<int32_t, 5>& out)
{
    UnicodeString text;
    CategoryList codes;
    GetWordGrammar(item, text, codes);
    int count = 0;
    for (int32_t code : codes) {
        if (GroupCodeKind(code) >= 0)
            out[static_cast<size_t>(count++)] = code;
    }
    out[static_cast<size_t>(count)] = -1;
    return count;
}

// ---- word groups ----

bool QVDoc::LocateWordGroup(int32_t groupId, int32_t& note, WordGroupMembers& members)
{
    // A group's record is its note's reference followed by its members' item numbers, 4 bytes
    // each: 16 bytes hold the note and 16 / 4 - 1 = 3 members. The presets leave a group that
    // cannot be found with note -1 and no members.
    note = -1;
    members = {};
    int32_t length = 0;
    int32_t position = 0;
    if (mWordGroupTable.GetRecordPlace(groupId, length, position) != 0 || length < 4)
        return false;
    if (mWordGroupTable.ReadAt(position, &note, 4) != 0)
        return false;
    members.position = position + 4;
    members.count = length / 4 - 1;
    return true;
}

bool QVDoc::ReadWordGroupMember(const WordGroupMembers& members, int32_t index, int32_t& item)
{
    // Members are read one at a time; index 2 lies 8 bytes after the first. The false for an index
    // past the end is what stops the loop in GetWordListEntryText.
    if (index < 0 || index >= members.count)
        return false;
    return mWordGroupTable.ReadAt(members.position + 4 * index, &item, 4) == 0;
}

void QVDoc::GetWordGroupNote(const ItemRecord& record, UnicodeString& out)
{
    out.Empty();
    const int32_t group = record.GetGroupId();
    if (group == -1)
        return;
    int32_t note = -1;
    WordGroupMembers members;
    if (!LocateWordGroup(group, note, members))
        return;
    GetPoolString(note, out);
}

bool QVDoc::IsInCurrentWordGroup(int32_t item)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    const int32_t group = mCurrentItem.GetGroupId();
    // -1 means no group, so two ungrouped words do not count as being together.
    return group != -1 && group == record.GetGroupId();
}

bool QVDoc::AreAdjacentWords(int32_t firstItem, int32_t secondItem)
{
    const int32_t low = std::min(firstItem, secondItem);
    const int32_t high = std::max(firstItem, secondItem);
    // Only the items strictly between the two are looked at, and only words among them separate:
    // for 7 and 10, items 8 and 9 decide. The order of the arguments does not matter.
    for (int32_t item = low + 1; item < high; ++item) {
        if (GetItemTypeChecked(item) == kItemWord)
            return false;
    }
    return true;
}

// Builds one line of the word list: the place in brackets, the words and the meanings, with tabs
// between them and U+2029 at the end. The group's members supply the words only when the word
// itself carries a joining code; otherwise it stands alone.
void QVDoc::GetWordListEntryText(int32_t item, UnicodeString& out)
{
    CheckItem(item);
    ItemRecord word;
    ExtractItem(item, word);
    UnicodeString words;
    UnicodeString meanings;
    bool fromGroup = false;
    int32_t note = -1;
    WordGroupMembers members;
    if (word.GetGroupId() != -1 && LocateWordGroup(word.GetGroupId(), note, members)) {
        // The group's members in this word's segment, up to the first member of another segment;
        // the member limit counts in the segment, so a large group's later segments keep theirs.
        std::vector<int32_t> collected;
        int32_t member = -1;
        for (int32_t index = 0; ReadWordGroupMember(members, index, member); ++index) {
            ItemRecord record;
            ExtractItem(member, record);
            if (record.GetSegment() == word.GetSegment()) {
                collected.push_back(member);
                if (static_cast<int32_t>(collected.size()) >= kMaxGroupMembers)
                    break;
            } else if (!collected.empty()) {
                break;
            }
        }
        std::array<int32_t, 5> special{};
        const int specialCount = GetGroupCategoryCodes(item, special);
        if (specialCount > 0) {
            fromGroup = true;
            bool kinds[3] = {false, false, false};
            for (int i = 0; i < specialCount; ++i)
                kinds[GroupCodeKind(special[static_cast<size_t>(i)])] = true;
            std::vector<bool> carries(collected.size(), false);
            std::vector<std::array<bool, 3>> memberKinds(collected.size(), {false, false, false});
            for (size_t m = 0; m < collected.size(); ++m) {
                std::array<int32_t, 5> codes{};
                const int n = GetGroupCategoryCodes(collected[m], codes);
                for (int i = 0; i < n; ++i)
                    memberKinds[m][static_cast<size_t>(GroupCodeKind(codes[static_cast<size_t>(i)]))] = true;
            }
            // The entry's codes grow by the kinds its members carry.
            for (const auto& memberKind : memberKinds)
                for (int k = 0; k < 3; ++k)
                    kinds[k] = kinds[k] || memberKind[static_cast<size_t>(k)];
            // For a word with 49 in a group whose other members have 92, 223 and no code, the
            // kinds grow to all three; the members with codes are used and the one without is left
            // out.
            for (size_t m = 0; m < collected.size(); ++m)
                for (int k = 0; k < 3; ++k)
                    carries[m] = carries[m] || (kinds[k] && memberKinds[m][static_cast<size_t>(k)]);
            // previous is the last member taken, not the last one looked at, so a skipped word
            // lying between two taken ones leads to "..." and not to a blank.
            int32_t previous = -1;
            bool meaningTaken = false;
            for (size_t m = 0; m < collected.size(); ++m) {
                if (!carries[m])
                    continue;
                if (previous != -1)
                    words.Append(UnicodeString(AreAdjacentWords(previous, collected[m]) ? u" " : u"..."));
                UnicodeString text;
                GetWordText(collected[m], text);
                words.Append(text);
                UnicodeString meaning;
                GetWordMeaning(collected[m], meaning);
                // Meanings "give", "(prefix)" and "up" become "give...up": an omitted meaning adds
                // no dots of its own.
                if (!IsOmittedMeaning(meaning)) {
                    if (meaningTaken)
                        meanings.Append(UnicodeString(u"..."));
                    meanings.Append(meaning);
                    meaningTaken = true;
                }
                previous = collected[m];
            }
        }
    }
    // fromGroup stays set even when all the group's meanings were omitted; the entry then has an
    // empty meaning and does not fall back to the word's own.
    if (!fromGroup) {
        GetRecordText(word, words);
        GetRecordMeaning(word, meanings);
    }
    Trim(words);
    Trim(meanings);
    char numbers[32];
    // Both numbers count from 0 in the data and are shown from 1: segment 2, offset 4 gives [3-5].
    const int length = std::snprintf(numbers, sizeof(numbers), "[%ld-%ld]", static_cast<long>(word.GetSegment()) + 1,
                                     static_cast<long>(GetTheWordOffsetInSegment(word)) + 1);
    // The numbers go through mDefaultConverter and not mConversion, which can be null.
    title_text::BytesToUnicode(mDefaultConverter, reinterpret_cast<const unsigned char*>(numbers), length, out);
    out.AppendChar(u'\t');
    out.Append(words);
    out.AppendChar(u'\t');
    out.Append(meanings);
    out.AppendChar(0x2029);
}

// ---- games ----

bool QVDoc::IsWordUnfitForGame(int32_t item, int32_t minimumLength, int32_t maximumLength)
{
    UnicodeString text;
    GetWordText(item, text);
    // The length counts UTF-16 units, and both limits are themselves allowed. The 64-bit type lets
    // it be compared correctly with negative limits.
    const int64_t length = text.GetLength();
    if (length < minimumLength || length > maximumLength)
        return true;
    CheckCurrentItem();
    if (text.IsEmpty())
        return true;
    const char16_t first = text.GetAt(0);
    // Only the first character is tested for being shown and for being a digit; without a
    // conversion no word is fit.
    if (!mConversion || !title_text::CanShowCharacter(*mConversion, first) ||
        UnicodeCharDatabase::IsDecimalDigit(first))
        return true;
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (std::find(std::begin(kGameSeparators), std::end(kGameSeparators), text.GetAt(i)) !=
            std::end(kGameSeparators))
            return true;
    }
    // With equal languages the meaning plays no part; otherwise the word needs a meaning that
    // differs from it by more than letter case.
    if (mTitleLanguage == mTargetLanguage)
        return false;
    UnicodeString meaning;
    GetWordMeaning(item, meaning);
    if (meaning.IsEmpty())
        return true;
    UnicodeString lowerText(text);
    lowerText.MakeLower();
    meaning.MakeLower();
    return meaning == lowerText;
}
