// The title document: the open title as the rest of the program sees it. It keeps the title file
// open through its record stores, knows the valid items (the first to the last word), the last
// segment, an active segment range, the title and target languages with their text conversion,
// the title's style runs and segment styles, and one current item (the current word).
//
// Failures are thrown as the qvdoc_error family (QVDocExceptions.h): store failures as
// qvdoc_error or qvdoc_segment_error, failed state and argument checks as
// qvdoc_current_word_error. Operations that take an item number check, in this order, that it is
// not negative, that a title is open, that the current item is valid and that the number is below
// the item count.
#pragma once

#include "QVData/ItemRecord.h"
#include "QVData/PageCache.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/SegmentStyleMap.h"
#include "QVData/StyleRunList.h"
#include "QVData/StyleSheet.h"
#include "QVData/PoolTextCache.h"
#include "QVData/TitleFileDirectory.h"
#include "QVData/TitleTables.h"
#include "foundation/RawFile.h"
#include "foundation/UnicodeString.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CTitleListItem;
class CodeConverter;
class ScriptConversion;
class WORDLIST;

// Word-category codes, ascending.
using CategoryList = std::vector<int32_t>;
// Word-category code -> number of words.
using CategoryCountMap = std::map<int32_t, int32_t>;

// Whether a word's text matches a search text: a leading "*" matches any beginning, a trailing
// "*" any ending; case is ignored. An empty search text matches only an empty word.
bool MatchSearchText(const UnicodeString& wordText, const UnicodeString& searchText);

class QVDoc {
public:
    // The readers' limits: entries read of a grammar list, and group members joined in one
    // segment's list entry.
    static constexpr int32_t kMaxGrammarEntries = 100;
    static constexpr int32_t kMaxGroupMembers = 50;

    QVDoc();
    virtual ~QVDoc();
    QVDoc(const QVDoc&) = delete;
    QVDoc& operator=(const QVDoc&) = delete;

    // ---- opening, state and the current word ----

    // Closes the previous title and opens path; the first word becomes current. Throws
    // qvdoc_error "Could not open file " + path when the file or its header cannot be read, or
    // when the title's languages have no text conversion; "ExtractItem failed!" or
    // qvdoc_current_word_error when the title has no usable word.
    void Open(const std::string& path);
    // Closes the title file; the valid range, segments, current item and target language keep
    // their values.
    void Close();
    // With `start`, a start of that file read ahead (FileStartReader), the file is that start's:
    // what was read ahead is not read again. A start without descriptor opens `path`.
    bool OpenTitleFile(const std::string& path, RawFileStart* start = nullptr);
    int16_t CloseTitleFile();
    bool IsTitleOpen() const { return mTableFile.mOpen != 0; }

    // Title information for the catalog; the document must not have a title open. The title file
    // is closed again on every path. fileStatus, when given, receives what the open file told of
    // its size and last change (none when the file did not open or could not tell).
    // With `start`, the file read ahead is read (OpenTitleFile).
    bool ReadTitleInfo(CTitleListItem& entry, std::optional<RawFileStatus>* fileStatus = nullptr,
                       RawFileStart* start = nullptr);
    bool ReadTitleInfoAndIntro(CTitleListItem& entry, UnicodeString& intro);
    bool FillTitleInfo(CTitleListItem& entry);

    // Sets the title and target languages from header strings [6] and [7] and selects the
    // conversion; returns the code of SelectConversion.
    int LoadLanguages();
    int32_t GetHeaderLanguageId(int32_t reference);
    // 0 both languages have their own conversion, 1 one is missing or both fall back to the
    // system font, 2 only the title language falls back, 3 only the target language does.
    int SelectConversion(int32_t titleLanguage, int32_t targetLanguage);
    // Reads the title's style file (beside the title file, extension "sty").
    void LoadStyleFile(const std::string& path);

    // Throws qvdoc_current_word_error unless a title is open and the current item is valid.
    void CheckCurrentItem() const;
    void CheckCurrentItem(int32_t& currentItem, int32_t& firstValidItem) const;
    // Reads item's record; qvdoc_error "ExtractItem failed!" on any store failure.
    void ExtractItem(int32_t item, ItemRecord& record);
    int16_t GetTheItemType(int32_t item);
    int16_t GetItemTypeChecked(int32_t item);
    int32_t GetItemCount();
    void SetCurrentItem(int32_t item);
    bool FindNextWord(int32_t& item);
    bool FindPreviousWord(int32_t& item);
    bool GoToNextWord();
    bool GoToPreviousWord();
    bool GoToNextSegment();
    bool GoToPreviousSegment();
    void GoToSegment(int32_t segment);

    // ---- word content ----

    void GetPoolString(int32_t reference, UnicodeString& out);
    // The pool string's units into buffer (bufferBytes bytes, zero-terminated); qvdoc_error
    // "Buffer overflow!" when the stored string is longer than bufferBytes - 2 bytes.
    int32_t ReadPoolStringChecked(int32_t reference, int32_t bufferBytes, char16_t* buffer);
    void GetRecordText(const ItemRecord& record, UnicodeString& out);
    void GetRecordMeaning(const ItemRecord& record, UnicodeString& out);
    void GetRecordForm(const ItemRecord& record, UnicodeString& out);
    void GetWordText(int32_t item, UnicodeString& out);
    void GetWordMeaning(int32_t item, UnicodeString& out);
    void GetWordForm(int32_t item, UnicodeString& out);
    void GetPunctuationText(int32_t item, UnicodeString& out);
    void GetType2Text(int32_t item, UnicodeString& out);
    int16_t GetType10Value(int32_t item);
    bool GetWordFlag(int32_t item);

    void GetWordGrammarInfo(const ItemRecord& record, UnicodeString& text, CategoryList& codes);
    void GetWordGrammarAndNotes(const ItemRecord& record, UnicodeString& text, UnicodeString& notes,
                                CategoryList& codes);
    void GetWordGrammar(int32_t item, UnicodeString& text, CategoryList& codes);
    // The item's codes among 49, 92, 223 and 375, ascending, followed by -1; returns how many.
    int GetGroupCategoryCodes(int32_t item, std::array<int32_t, 5>& codes);

    void GetWordGroupNote(const ItemRecord& record, UnicodeString& out);
    bool IsInCurrentWordGroup(int32_t item);
    bool AreAdjacentWords(int32_t firstItem, int32_t secondItem);
    // "[segment-offset]", a tab, the words, a tab, the meanings and U+2029.
    void GetWordListEntryText(int32_t item, UnicodeString& out);
    bool IsWordUnfitForGame(int32_t item, int32_t minimumLength, int32_t maximumLength);

    // ---- segments, sections and segment texts ----

    // [first, end) of the segment; qvdoc_segment_error "GetSegmentStartEnd failed!".
    void GetSegmentStartEnd(int32_t segment, int32_t& firstItem, int32_t& endItem);
    void GetTheSegmentTranslation(int32_t segment, UnicodeString& out);
    int32_t GetSegmentOfWord(int32_t item);
    int32_t GetTheWordOffsetInSegment(const ItemRecord& record);
    int32_t GetWordOffsetOfItem(int32_t item);
    int32_t GetWordFromSegmentAndOffset(int32_t segment, int32_t n);
    int32_t CountWordsInSegment(int32_t segment, const StyleNameList& excluded);
    bool IsWordExcluded(int32_t item, const StyleNameList& excluded);
    bool IsSectionStart(const StyleNameList& segmentStyles);
    void GetSectionBounds(int32_t segment, int32_t& sectionStart, int32_t& nextSectionStart);
    void SetSegmentRange(int32_t firstSegment, int32_t lastSegment);
    // paragraphMode: 1 a paragraph break gives U+2029, 2 a blank, other values nothing.
    void BuildSegmentText(int32_t segment, int32_t maskItem, int paragraphMode, bool ignoreStyles, bool removeMarks,
                          UnicodeString& out);
    void GetSegmentText(int32_t segment, UnicodeString& out);
    void GetSegmentTextMarkingWord(int32_t item, bool removeMarks, UnicodeString& out);

    // ---- word search and word lists ----

    bool WordHasAllCategories(int32_t item, const CategoryList& categories);
    int32_t FindNextWordWithCategories(const CategoryList& categories);
    int32_t FindPreviousWordWithCategories(const CategoryList& categories);
    int32_t FindNextWordText(const UnicodeString& searchText);
    int32_t FindNextWordForm(const UnicodeString& searchText, bool sameWordFlag);
    int32_t FindPreviousWordText(const UnicodeString& searchText);
    int32_t FindPreviousWordForm(const UnicodeString& searchText, bool sameWordFlag);
    void CountWordCategories(CategoryCountMap& counts);
    void FillWordListByCategory(int32_t code, WORDLIST& list, bool distinct);
    void FillWordListByCategoryAll(int32_t code, WORDLIST& list);
    void FillWordListByCategoryDistinct(int32_t code, WORDLIST& list);

    // ---- the word-sound file ----

    // Writes one little-endian 32-bit sound reference per item up to the last valid item (0 for
    // items that are not words). The file is written under a temporary name made exclusively
    // beside it and renamed when complete, so a failure never leaves a partial file behind and a
    // link planted at either name is never followed.
    bool WriteWordSoundFile(const std::string& path);

    // ---- state read by the rest of the program ----

    int16_t GetVersion() const { return mVersion; }
    // The header's ten string references ([1] name, [2] second name, [6] and [7] the languages,
    // [8] the introduction).
    const std::array<int32_t, 10>& GetHeaderStrings() const { return mHeaderStrings; }
    // Language ids of the title and of its translations; the title's is -1 while none is open.
    int32_t GetTitleLanguage() const { return mTitleLanguage; }
    int32_t GetTargetLanguage() const { return mTargetLanguage; }
    // The first and last words of the title (-1 before the first open).
    int32_t GetFirstValidItem() const { return mFirstValidItem; }
    int32_t GetLastValidItem() const { return mLastValidItem; }
    // The segment of the last word, and the active segment range.
    int32_t GetLastSegment() const { return mLastSegment; }
    int32_t GetRangeFirstSegment() const { return mRangeFirstSegment; }
    int32_t GetRangeLastSegment() const { return mRangeLastSegment; }
    // The current word's record; its item number is -1 before the first open.
    const ItemRecord& GetCurrentItem() const { return mCurrentItem; }
    // The text conversion of the title's languages; null when they have none.
    ScriptConversion* GetConversion() const { return mConversion; }
    // The title's word style runs (positions are item numbers) and segment styles.
    const StyleRunList& GetStyleRuns() const { return mStyleRuns; }
    void SetStyleRuns(const std::vector<StyleRun>& runs);
    const SegmentStyleMap& GetSegmentStyles() const { return mSegmentStyles; }
    const std::string& GetTitlePath() const { return mTitlePath; }
    // Whether Open reads the title's style file (set once at start-up from the edition).
    void SetReadStyleFile(bool read) { mReadStyleFile = read ? 1 : 0; }

private:
    // Throws qvdoc_current_word_error unless item is not negative, a title is open, the current
    // item is valid and item is below the item count.
    void CheckItem(int32_t item);
    // The pool string's bytes, in the process's shared pool-string buffer (valid until the next
    // read); false (count 0) when the store fails.
    bool ReadPoolBytes(int32_t reference, const unsigned char*& bytes, int32_t& count);
    // Turns stored bytes into text: UTF-16 units from version 3 on, else the title's conversion.
    void BytesToText(const unsigned char* bytes, int32_t count, UnicodeString& out);
    // The grammar list's entry references, up to the first -1; a longer list is read up to its
    // 100th entry.
    void ReadGrammarList(int32_t listId, std::vector<int32_t>& references);
    // Where a word group's member items lie in its record, read one at a time.
    struct WordGroupMembers {
        int32_t position = 0;
        int32_t count = 0;
    };
    // The group's note reference and its members; false when the record cannot be read.
    bool LocateWordGroup(int32_t groupId, int32_t& note, WordGroupMembers& members);
    // The member item at index; false past the last member or when the store fails.
    bool ReadWordGroupMember(const WordGroupMembers& members, int32_t index, int32_t& item);
    void ReadGrammar(const ItemRecord& record, UnicodeString& text, UnicodeString* notes, CategoryList& codes);
    bool ReadSegmentRecordChecked(int32_t segment, SegmentRecord& record);
    // Title information, and the introduction when asked for, of the entry's title file.
    bool ReadTitleInfoFor(CTitleListItem& entry, UnicodeString* intro, std::optional<RawFileStatus>* fileStatus,
                          RawFileStart* start);

    // The title file's tables, each read through the caches it is bound to.
    PageCache mCaches[10];
    ItemTable mItemTable{mCaches[0], mCaches[1]};
    WordGroupTable mWordGroupTable{mCaches[2], mCaches[3]};
    GrammarListTable mGrammarListTable{mCaches[4], mCaches[5]};
    StringPool mStringPool{mCaches[6], mCaches[7]};
    SegmentTable mSegmentTable{mCaches[8]};
    ExtraFixedTable mExtraFixedTable{mCaches[9]};
    TitleFileDirectory mDirectory{0,           mItemTable,    mWordGroupTable, mGrammarListTable,
                                  mStringPool, mSegmentTable, mExtraFixedTable};
    // The title file: the directory and the stores read it at the positions they give.
    RawFile mTableFile;
    const int16_t& mVersion = mDirectory.mVersion;
    const std::array<int32_t, 10>& mHeaderStrings = mDirectory.mHeaderStrings;

    int32_t mTitleLanguage = -1;
    int32_t mTargetLanguage = -1;
    int32_t mFirstValidItem = -1;
    int32_t mLastValidItem = -1;
    int32_t mLastSegment = -1;
    int32_t mRangeFirstSegment = -1;
    int32_t mRangeLastSegment = -1;
    ItemRecord mCurrentItem;
    ScriptConversion* mConversion = nullptr;
    CodeConverter* mDefaultConverter = nullptr;
    // The pool texts read last (cleared with the title and with its conversion).
    PoolTextCache mPoolTexts;
    StyleRunList mStyleRuns;
    SegmentStyleMap mSegmentStyles;
    std::string mTitlePath;
    uint8_t mReadStyleFile = 1;
};
