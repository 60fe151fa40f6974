// The list exchange file: a check-word list (".dod") or a note list (".unl") as UTF-16LE text with a
// byte-order mark and CR LF line ends, for export and import and for carrying lists to and from
// the server. A header of ten lines ("[VERSION]", the version, "[SOURCE]", the source tag, "[TYPE]",
// the type, the two language names, the list name, the item count) is followed by each item's
// twelve lines: item number, segment, offset within the segment, "0", four texts (the second the
// word, the fourth its meaning), the note's length in UTF-16 units, the note (exactly that many
// units, which may hold line ends, then CR LF), the title code and the grammar category codes
// separated by blanks. Version 2 files have no length line: the note is one ordinary line.
//
// 8-bit texts (header texts, numbers, title code) go through code page 1252; word, meaning and note
// texts are written as the UTF-16 they are. The writer writes version 3.
//
// Reading stops with an error at a note length that is negative or longer than what is left of
// the file, and a file that ends before its item count is reported rather than taken as complete.
#pragma once

#include "foundation/LINKLIST.h"
#include "foundation/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CodeConverter;

class ListFileItem {
public:
    int32_t mItem = 0;     // the word's item number in the title
    int32_t mSegment = 0;  // the segment that holds it
    int32_t mOffset = 0;   // its offset within the segment
    int32_t mFourth = 0;   // always written as 0
    UnicodeString mFirstText;
    UnicodeString mWord;
    UnicodeString mThirdText;
    UnicodeString mMeaning;
    UnicodeString mNote;
    std::string mTitleCode;
    std::vector<int32_t> mCategories;  // written up to the first negative code
};

using ListFileItemList = LINKLIST<ListFileItem>;

class ListFile {
public:
    // Widths of the header texts, terminator included.
    static constexpr std::size_t kSourceSize = 12;
    static constexpr std::size_t kTextSize = 36;
    static constexpr std::size_t kLongestTitleCode = 255;
    static constexpr std::size_t kLongestLine = 1023;

    enum class ReadError { kNone, kMissingFile, kCannotOpen, kIncompleteHeader, kBadNoteLength, kShortFile };

    ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    ~ListFile();

    // Writes a version 3 file of every item in list order (each item's fourth value is set to 0).
    // False when the file cannot be made or an item cannot be written (writing stops there).
    bool Write(ListFileItemList& items, std::string_view source, std::string_view firstLanguage,
               std::string_view secondLanguage, std::string_view listName, const std::string& path,
               std::string_view type);
    // True when the file opens and its header reads completely; the header values are then here.
    bool ReadHeader(const std::string& path);
    // Reads the header and appends every complete item to `items`. False when the file is missing
    // ("<path> \nWas Not Found" is shown), cannot be opened, has an incomplete header, has a bad
    // note length, or holds fewer items than its count; the items read so far stay appended.
    bool ReadItems(const std::string& path, ListFileItemList& items);

    const std::string& GetSource() const { return mSource; }
    const std::string& GetFirstLanguage() const { return mFirstLanguage; }
    const std::string& GetSecondLanguage() const { return mSecondLanguage; }
    const std::string& GetListName() const { return mListName; }
    const std::string& GetType() const { return mType; }
    int GetItemCount() const { return mItemCount; }
    int GetVersion() const { return mVersion; }
    ReadError GetReadError() const { return mReadError; }

private:
    class Reader;
    enum class ItemResult { kComplete, kIncomplete, kBadNoteLength };

    bool ReadHeaderFrom(Reader& reader);
    ItemResult ReadItem(Reader& reader, ListFileItem& item);
    // The line as 8-bit text (code page 1252), at most `size` - 1 characters.
    std::string Narrow(const UnicodeString& line, std::size_t size) const;
    UnicodeString Widen(std::string_view text) const;

    std::string mSource;
    std::string mType;
    std::string mFirstLanguage;
    std::string mSecondLanguage;
    std::string mListName;
    int mItemCount = 0;
    int mVersion = 0;
    std::string mPath;
    ReadError mReadError = ReadError::kNone;
    std::unique_ptr<CodeConverter> mConverter;
};
