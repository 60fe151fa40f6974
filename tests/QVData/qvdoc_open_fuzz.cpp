// Opens arbitrary bytes as a title and reads what the program reads of an open title: words with
// their texts, grammar, groups and list entries, segments with their texts and sections, searches
// and the word-sound file. Failures must come as the qvdoc_error family, never as a crash.
#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The folder is a function-local static, so it is made on the first call and shared by later
// inputs. TempPath(".QV6") therefore names the same file, title.QV6, each time, and an input
// overwrites it.
std::string TempPath(const char* extension)
{
    static const testsupport::TempFolder folder;
    return folder / (std::string("title") + extension);
}

void ReadWords(QVDoc& doc)
{
    // The count comes from the fuzzed bytes, so the cap of 300 bounds the work one input can ask
    // for.
    const int32_t count = std::min<int32_t>(doc.GetItemCount(), 300);
    for (int32_t item = 0; item < count; ++item) {
        // The try sits inside the loop: a qvdoc_error drops only the remaining reads of this item,
        // and the next item is still tried.
        try {
            if (doc.GetTheItemType(item) != kItemWord) {
                UnicodeString text;
                doc.GetPunctuationText(item, text);
                continue;
            }
            UnicodeString text;
            UnicodeString notes;
            CategoryList codes;
            doc.GetWordText(item, text);
            doc.GetWordMeaning(item, text);
            doc.GetWordForm(item, text);
            ItemRecord record;
            doc.ExtractItem(item, record);
            doc.GetWordGrammarAndNotes(record, text, notes, codes);
            doc.GetWordGroupNote(record, text);
            doc.GetWordListEntryText(item, text);
            doc.IsWordUnfitForGame(item, 1, 20);
            doc.IsInCurrentWordGroup(item);
            doc.GetWordOffsetOfItem(item);
        } catch (const qvdoc_error&) {
        }
    }
}

void ReadSegments(QVDoc& doc)
{
    // GetLastSegment gives an index, not a count, hence the <= below; with the cap, segments 0 to
    // 60 are read at most.
    const int32_t last = std::min<int32_t>(doc.GetLastSegment(), 60);
    for (int32_t segment = 0; segment <= last; ++segment) {
        try {
            UnicodeString text;
            doc.GetTheSegmentTranslation(segment, text);
            doc.GetSegmentText(segment, text);
            int32_t start = 0;
            int32_t next = 0;
            doc.GetSectionBounds(segment, start, next);
            if (doc.CountWordsInSegment(segment, {}) > 0)
                doc.GetSegmentTextMarkingWord(doc.GetWordFromSegmentAndOffset(segment, 0), true, text);
        } catch (const qvdoc_error&) {
        }
    }
}

void Search(QVDoc& doc)
{
    try {
        doc.FindNextWordText(UnicodeString(u"*e"));
        doc.FindPreviousWordForm(UnicodeString(u"a*"), true);
        doc.FindNextWordWithCategories({12});
        // Each step moves the document's own current word; the walk ends at the last word or once
        // it lands past item 300.
        while (doc.GoToNextWord()) {
            if (doc.GetCurrentItem().mItem > 300)
                break;
        }
        doc.GoToPreviousSegment();
    } catch (const qvdoc_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FakeFontProvider fonts;
    // The comma expression turns the call into a bool initializer, so the list is built once per
    // process. The fonts are static and declared first, so they exist before it and stay for later
    // inputs.
    static const bool listBuilt = (qvdata_test::BuildConversionList(fonts), true);
    (void)listBuilt;
    const std::string path = TempPath(".QV6");
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = path;
    UnicodeString intro;
    // The scan runs outside any try block, so an exception of any kind leaving it ends the run; a
    // bad title has to show in its result instead.
    doc.ReadTitleInfoAndIntro(entry, intro);
    try {
        doc.Open(path);
    } catch (const qvdoc_error&) {
        std::remove(path.c_str());
        return 0;
    }
    ReadWords(doc);
    ReadSegments(doc);
    Search(doc);
    const std::string soundPath = TempPath(".WSN");
    try {
        if (doc.GetLastValidItem() < 100000)
            doc.WriteWordSoundFile(soundPath);
    } catch (const qvdoc_error&) {
    }
    doc.Close();
    std::remove(soundPath.c_str());
    std::remove(path.c_str());
    return 0;
}
