/*
 * Opens a title file, finds its first and last word, picks the text conversion for its languages,
 * and moves a current item from word to word or segment to segment. Open runs the whole sequence
 * and ends with the first word current; the catalog path opens the file alone, copies names and
 * languages into a list entry and closes it again. Navigation relies on the range mFirstValidItem
 * to mLastValidItem that Open sets, whose ends are words. Most failures are thrown, while opening
 * the file and the catalog path can also report them as false.
 */
#include "QVData/QVDoc.h"

#include "QVData/CTitleListItem.h"
#include "QVData/StyleRunList.h"
#include "QVData/TitleTextConversion.h"
#include "foundation/LanguageTable.h"
#include "platform/crt/Crt.h"
#include "platform/fs/CrtIo.h"
#include "platform/time/Clock.h"

#include <cctype>
#include <utility>

namespace {

// Room of the catalog's name buffers, in bytes.
constexpr int32_t kTitleNameBytes = 520;

// Runs a clean-up when the scope ends, unless it was dismissed first.
template <typename CleanUp>
class ScopeExit {
public:
    // The clean-up also runs while an exception unwinds, so it must not throw: a destructor that
    // lets a second exception out ends the program.
    explicit ScopeExit(CleanUp cleanUp) : mCleanUp(std::move(cleanUp)) {}
    ~ScopeExit()
    {
        if (mArmed)
            mCleanUp();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void Dismiss() { mArmed = false; }

private:
    CleanUp mCleanUp;
    bool mArmed = true;
};

}  // namespace

QVDoc::QVDoc()
{
    mDefaultConverter = title_text::DefaultConverter();
    // Word lists and exercise pools draw from the run-time generator.
    platform::srand(GetTickCount() & 0xFF);
}

QVDoc::~QVDoc()
{
    if (mTableFile.mOpen)
        mTableFile.Close();
}

// ---- opening and closing ----

bool QVDoc::OpenTitleFile(const std::string& path, RawFileStart* start)
{
    if (IsTitleOpen())
        return false;
    const bool adopted = start && start->descriptor >= 0 && mTableFile.Adopt(std::move(*start)) == kFileStatusOk;
    if (!adopted && mTableFile.Open(path.c_str(), platform::_O_RDONLY) != 0)
        return false;
    if (mDirectory.Open(&mTableFile, nullptr) != 0) {
        CloseTitleFile();
        return false;
    }
    return true;
}

int16_t QVDoc::CloseTitleFile()
{
    // References mean something else in the next title, so a text kept for reference 42 here must
    // not answer there.
    mPoolTexts.Clear();
    for (int table = 0; table < TitleFileDirectory::kTableCount; ++table)
        mDirectory.Store(table).Close();
    if (!mTableFile.mOpen)
        return 0;
    return mTableFile.Close();
}

void QVDoc::Close()
{
    if (IsTitleOpen())
        CloseTitleFile();
    mTitleLanguage = -1;
    mSegmentStyles.clear();
    mStyleRuns.RemoveAll();
}

void QVDoc::Open(const std::string& path)
{
    Close();
    if (!OpenTitleFile(path))
        throw qvdoc_error("Could not open file " + path);
    // A title that fails to open is closed again, so that the document is never left half open.
    ScopeExit closeUnlessOpened([this] { Close(); });
    mTitlePath = path;
    const int32_t count = GetItemCount();
    const int32_t last = count - 1;
    int32_t first = 0;
    // Both searches stop at the last candidate without testing it. Of four items with words at 1
    // and 2 they give 1 and 2; without a word among them they give 3 and 0, an empty range that
    // the current-item check reached through LoadLanguages rejects.
    if (first < last) {
        while (first < last && GetTheItemType(first) != kItemWord)
            ++first;
    }
    int32_t lastWord = last;
    if (lastWord > 0) {
        while (lastWord > 0 && GetTheItemType(lastWord) != kItemWord)
            --lastWord;
    }
    mFirstValidItem = first;
    mLastValidItem = lastWord;
    // The last word is loaded for its segment number, and also because SelectConversion, reached
    // through LoadLanguages, throws unless the current item lies in the range just set. The first
    // word replaces it further down.
    ExtractItem(lastWord, mCurrentItem);
    mLastSegment = mCurrentItem.GetSegment();
    mRangeFirstSegment = 0;
    mRangeLastSegment = mLastSegment;
    LoadLanguages();
    // Every text read goes through the conversion of the title's languages.
    if (!mConversion)
        throw qvdoc_error("No text conversion for the languages of the title " + path);
    LoadStyleFile(path);
    ExtractItem(first, mCurrentItem);
    // A title without words has no current word, whether it holds one item or several.
    if (mCurrentItem.GetType() != kItemWord || mCurrentItem.mItem < mFirstValidItem ||
        mCurrentItem.mItem > mLastValidItem)
        throw CurrentWordError();
    closeUnlessOpened.Dismiss();
}

// ---- title information for the catalog ----

bool QVDoc::ReadTitleInfo(CTitleListItem& entry, std::optional<RawFileStatus>* fileStatus, RawFileStart* start)
{
    return ReadTitleInfoFor(entry, nullptr, fileStatus, start);
}

bool QVDoc::ReadTitleInfoAndIntro(CTitleListItem& entry, UnicodeString& intro)
{
    return ReadTitleInfoFor(entry, &intro, nullptr, nullptr);
}

bool QVDoc::ReadTitleInfoFor(CTitleListItem& entry, UnicodeString* intro, std::optional<RawFileStatus>* fileStatus,
                             RawFileStart* start)
{
    // Emptied first, so a caller sees a status only if the file was opened, even when reading the
    // rest fails.
    if (fileStatus)
        fileStatus->reset();
    // A title that is already open makes this fail before closeFile exists, so that title stays
    // open.
    if (!OpenTitleFile(entry.mPath, start))
        return false;
    if (fileStatus)
        *fileStatus = mDirectory.FileStatus();
    // The catalog reads many titles through one document: the file is closed on every path.
    const ScopeExit closeFile([this] { CloseTitleFile(); });
    try {
        if (!FillTitleInfo(entry))
            return false;
        if (intro)
            GetPoolString(mHeaderStrings[8], *intro);
        return true;
    } catch (const qvdoc_error&) {
        return false;
    }
}

bool QVDoc::FillTitleInfo(CTitleListItem& entry)
{
    const int code = LoadLanguages();
    if (code == 1)
        return false;
    // 8-bit names cannot be read without the conversion of the language pair.
    if (mVersion < 3 && !mConversion)
        return false;
    char16_t name[kTitleNameBytes / 2];
    char16_t secondName[kTitleNameBytes / 2];
    ReadPoolStringChecked(mHeaderStrings[1], kTitleNameBytes, name);
    ReadPoolStringChecked(mHeaderStrings[2], kTitleNameBytes, secondName);
    entry.mName = UnicodeString(name);
    entry.mSecondName = UnicodeString(secondName);
    // Codes 2 and 3 say which language has only a fallback conversion, the title's or the
    // target's; the name read from the other header string then serves for both.
    if (code == 2)
        entry.mName = entry.mSecondName;
    else if (code == 3)
        entry.mSecondName = entry.mName;
    CheckCurrentItem();
    entry.TitleLanguage = mTitleLanguage;
    entry.TargetLanguage = mTargetLanguage;
    entry.TitleVersion = mVersion;
    return true;
}

// ---- languages and conversion ----

int QVDoc::LoadLanguages()
{
    mTitleLanguage = GetHeaderLanguageId(mHeaderStrings[6]);
    mTargetLanguage = GetHeaderLanguageId(mHeaderStrings[7]);
    return SelectConversion(mTitleLanguage, mTargetLanguage);
}

// Gives -1 for a reference of -1 or bytes that cannot be read. From version 3 on the name is
// UTF-16 with the low byte first (41 00 is A) and an odd last byte is dropped; before that its
// bytes are taken as they stand.
int32_t QVDoc::GetHeaderLanguageId(int32_t reference)
{
    const unsigned char* bytes = nullptr;
    int32_t count = 0;
    if (reference == -1 || !ReadPoolBytes(reference, bytes, count))
        return -1;
    std::string name;
    if (mVersion >= 3) {
        std::u16string units(static_cast<size_t>(count / 2), u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        name = title_text::UnicodeToBytes(mDefaultConverter, units.data(), static_cast<int32_t>(units.size()));
    } else {
        name.assign(bytes, bytes + count);
    }
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return GetLanguageTable().FindIdByName(name);
}

// Returns 0 when both languages have their own conversion, 1 when one has none or both have only
// the fallback, 2 when only the title language falls back and 3 when only the target language
// does. mConversion is set before this is known and may be null, which Open tests afterwards.
int QVDoc::SelectConversion(int32_t titleLanguage, int32_t targetLanguage)
{
    CheckCurrentItem();
    // 8-bit texts read through another conversion read otherwise.
    mPoolTexts.Clear();
    if (mVersion >= 3)
        mConversion = title_text::FindForLanguage(titleLanguage);
    else
        mConversion = title_text::FindForLanguagePair(titleLanguage, targetLanguage);
    ScriptConversion* title = title_text::FindForLanguage(titleLanguage);
    ScriptConversion* target = title_text::FindForLanguage(targetLanguage);
    if (!title || !target)
        return 1;
    const bool titleFallback = title_text::IsFallback(*title);
    const bool targetFallback = title_text::IsFallback(*target);
    if (titleFallback && targetFallback)
        return 1;
    if (titleFallback)
        return 2;
    if (targetFallback)
        return 3;
    return 0;
}

// ---- the current item and item access ----

void QVDoc::CheckCurrentItem() const
{
    if (!IsTitleOpen() || mCurrentItem.mItem < mFirstValidItem || mCurrentItem.mItem > mLastValidItem)
        throw CurrentWordError();
}

void QVDoc::CheckCurrentItem(int32_t& currentItem, int32_t& firstValidItem) const
{
    CheckCurrentItem();
    currentItem = mCurrentItem.mItem;
    firstValidItem = mFirstValidItem;
}

void QVDoc::CheckItem(int32_t item)
{
    if (item < 0)
        throw CurrentWordError();
    CheckCurrentItem();
    if (item >= GetItemCount())
        throw CurrentWordError();
}

int32_t QVDoc::GetItemCount() { return mItemTable.GetCount(); }

void QVDoc::ExtractItem(int32_t item, ItemRecord& record)
{
    // Read into a copy, so that a failed read leaves the caller's record as it was.
    ItemRecord read;
    read.mItem = item;
    int32_t length = 0;
    if (mItemTable.ReadRecord(item, read.mArea, ItemRecord::kAreaSize, length) != 0)
        throw qvdoc_error("ExtractItem failed!");
    record = read;
}

// Does not look at the current item, so Open can use it while the valid range is still being
// found.
int16_t QVDoc::GetTheItemType(int32_t item)
{
    int16_t type = 0;
    if (mItemTable.GetItemType(item, type) != 0)
        throw qvdoc_error("QVDoc::GetTheItemType failed!");
    return type;
}

int16_t QVDoc::GetItemTypeChecked(int32_t item)
{
    CheckItem(item);
    return GetTheItemType(item);
}

void QVDoc::SetCurrentItem(int32_t item) { ExtractItem(item, mCurrentItem); }

bool QVDoc::FindNextWord(int32_t& item)
{
    CheckCurrentItem();
    if (item >= mLastValidItem)
        return false;
    // mLastValidItem is itself a word, so the loop ends there at the latest and needs no bound of
    // its own.
    ++item;
    while (GetItemTypeChecked(item) != kItemWord)
        ++item;
    return true;
}

bool QVDoc::FindPreviousWord(int32_t& item)
{
    CheckCurrentItem();
    if (item <= mFirstValidItem)
        return false;
    --item;
    while (GetItemTypeChecked(item) != kItemWord)
        --item;
    return true;
}

bool QVDoc::GoToNextWord()
{
    int32_t item = mCurrentItem.mItem;
    if (!FindNextWord(item))
        return false;
    SetCurrentItem(item);
    return true;
}

bool QVDoc::GoToPreviousWord()
{
    int32_t item = mCurrentItem.mItem;
    if (!FindPreviousWord(item))
        return false;
    SetCurrentItem(item);
    return true;
}

bool QVDoc::GoToNextSegment()
{
    int32_t item = mCurrentItem.mItem;
    const int32_t segment = GetSegmentOfWord(item);
    // Lands on the first word of the next segment that has words; segments without any are passed
    // over.
    while (FindNextWord(item)) {
        if (GetSegmentOfWord(item) != segment) {
            SetCurrentItem(item);
            return true;
        }
    }
    return false;
}

bool QVDoc::GoToPreviousSegment()
{
    int32_t item = mCurrentItem.mItem;
    const int32_t segment = GetSegmentOfWord(item);
    // Going backwards, the first word met in another segment is its last one, so this lands at the
    // end of that segment and not at its start.
    while (FindPreviousWord(item)) {
        if (GetSegmentOfWord(item) != segment) {
            SetCurrentItem(item);
            return true;
        }
    }
    return false;
}

void QVDoc::GoToSegment(int32_t segment)
{
    int32_t first = 0;
    int32_t end = 0;
    GetSegmentStartEnd(segment, first, end);
    int32_t item = first;
    // With first 10, end 15 and the first word at 12, item 12 becomes current; without a word the
    // loop stops at 15.
    while (item < end && GetItemTypeChecked(item) != kItemWord)
        ++item;
    // The item after a segment without words may lie past the last item.
    CheckItem(item);
    SetCurrentItem(item);
}
