/*
 * Parses a title's style file in one pass, started by the constructor: a version line, four header
 * numbers, then as many segment lines and word lines as the third and fourth numbers say. Flags on
 * such a line give a first list of style names, which its kind number then adjusts. Segment lists
 * go into a map by segment number, while word lists become StyleRun objects that are sorted by
 * start after the last line. A line that does not scan is skipped and the rest is still read.
 */
#include "QVData/StyleFile.h"

#include "QVData/UnicodeTextReader.h"
#include "foundation/ScanUnicodeString.h"
#include "foundation/UnicodeCharDatabase.h"

#include <algorithm>
#include <limits>

namespace {

void SortNames(StyleNameList& names) { std::sort(names.begin(), names.end()); }

void RemoveAll(StyleNameList& names, std::initializer_list<const char16_t*> remove)
{
    // Takes out every copy of a name and keeps the others in order, so a sorted list stays sorted.
    // A name that is not in the list changes nothing.
    for (const char16_t* name : remove)
        names.erase(std::remove(names.begin(), names.end(), StyleName(name)), names.end());
}

// The font drop of a word line of kinds 1 to 6: 1 or 2 takes the bold away, 3 the italics.
void ApplyFontDrop(StyleNameList& names, int32_t drop)
{
    if (drop == 1 || drop == 2)
        RemoveAll(names, {u"bold"});
    else if (drop == 3)
        RemoveAll(names, {u"italics"});
}

}  // namespace

StyleFile::StyleFile(const std::string& path) : mPath(path) { Read(); }

void StyleFile::Read()
{
    UnicodeTextReader reader(mPath);
    if (reader.HasEnded())
        return;
    std::u16string line;
    reader.ReadNextLine(line);
    int32_t version = 0;
    // With another first line, or a version out of range, the results stay empty and reading stops
    // here.
    if (ScanUnicodeString(line.c_str(), "StyleFile %d", &version) != 1)
        return;
    if (version < kFirstVersion || version > kLastVersion)
        return;
    ReadBody(reader);
}

void StyleFile::ReadBody(UnicodeTextReader& reader)
{
    // Once the file has ended, the last header line read stands in for the missing ones.
    std::u16string line;
    // A line without a number leaves its field at 0, and a count of 0 makes the matching loop
    // below read nothing.
    for (int32_t* field : {&mHeaderValue1, &mHeaderValue2, &mSegmentLineCount, &mWordLineCount}) {
        if (!reader.HasEnded())
            reader.ReadNextLine(line);
        int32_t value = 0;
        if (ScanUnicodeString(line.c_str(), "%d", &value) == 1)
            *field = value;
    }

    // A rejected line still uses up one of the count. With counts 3 and 10, the next three lines
    // go to ReadSegmentLine whatever they hold, and the ten after them to ReadWordLine.
    for (int32_t n = 0; n < mSegmentLineCount && !reader.HasEnded(); ++n) {
        reader.ReadNextLine(line);
        ReadSegmentLine(line);
    }
    for (int32_t n = 0; n < mWordLineCount && !reader.HasEnded(); ++n) {
        reader.ReadNextLine(line);
        ReadWordLine(line);
    }
    // Stable, so that runs with the same start stay in file order.
    std::stable_sort(mWordRuns.begin(), mWordRuns.end(),
                     [](const StyleRun& a, const StyleRun& b) { return a.mStart < b.mStart; });
}

void StyleFile::ReadSegmentLine(const std::u16string& line)
{
    int32_t segment = 0;
    int32_t noSound = 0;
    int32_t noGames = 0;
    int32_t sectionStart = 0;
    int32_t kind = 0;
    if (ScanUnicodeString(line.c_str(), "%d %d %d %d %d", &segment, &noSound, &noGames, &sectionStart, &kind) != 5)
        return;

    StyleNameList names;
    if (noSound)
        names.push_back(u"no_segment_sound");
    if (noGames)
        names.push_back(u"no_segment_games");
    if (sectionStart)
        names.push_back(u"section_start");
    SortNames(names);
    // The kind overrides some of the flags. The line "7 1 1 0 1" first gives no_segment_games and
    // no_segment_sound; kind 1 then removes no_segment_games and adds heading, which leaves
    // heading and no_segment_sound for segment 7.
    switch (kind) {
    case 1:
        RemoveAll(names, {u"no_segment_games", u"section_start"});
        names.push_back(u"heading");
        break;
    case 2:
        RemoveAll(names, {u"no_segment_games", u"section_start"});
        names.push_back(u"subheading");
        break;
    case 3:
        RemoveAll(names, {u"section_start"});
        names.push_back(u"narrative");
        break;
    case 4:
        RemoveAll(names, {u"no_segment_games"});
        names.push_back(u"comment");
        break;
    default: break;
    }
    SortNames(names);
    // The first line for a segment wins, because emplace does not replace an entry. A line without
    // flags or a known kind still makes an entry, with an empty list.
    mSegmentStyles.emplace(segment, std::move(names));
}

void StyleFile::ReadWordLine(const std::u16string& line)
{
    int32_t unused = 0;
    int32_t first = 0;
    int32_t last = 0;
    int32_t noSound = 0;
    int32_t noGames = 0;
    int32_t bold = 0;
    int32_t italics = 0;
    int32_t underlined = 0;
    int32_t color = 0;
    int32_t fontDrop = 0;
    int32_t kind = 0;
    int32_t numbersEnd = -1;
    // The closing %n stores where the numbers ended but is not counted, hence 11 for twelve
    // targets.
    if (ScanUnicodeString(line.c_str(), "%d %d %d %d %d %d %d %d %d %d %d%n", &unused, &first, &last, &noSound,
                          &noGames, &bold, &italics, &underlined, &color, &fontDrop, &kind, &numbersEnd) != 11)
        return;
    // The run ends after its last item; a last item that leaves no room for that is no range.
    if (last == std::numeric_limits<int32_t>::max())
        return;

    StyleNameList names;
    if (noSound)
        names.push_back(u"no_word_sound");
    if (noGames)
        names.push_back(u"no_word_games");
    if (bold)
        names.push_back(u"bold");
    if (italics)
        names.push_back(u"italics");
    if (underlined)
        names.push_back(u"underlined");
    if (color == 1)
        names.push_back(u"red");
    else if (color == 2)
        names.push_back(u"green");
    else if (color == 3)
        names.push_back(u"blue");
    SortNames(names);

    StyleName linkText;
    // "0 4 6 0 0 1 0 1 3 1 2 target" arrives here with blue, bold and underlined. Kind 2 takes
    // blue and underlined away, font drop 1 takes bold, and link and title_link are added. The
    // result is a run over [4, 7) with link text "target".
    switch (kind) {
    case 1:
        RemoveAll(names, {u"italics", u"no_word_games"});
        ApplyFontDrop(names, fontDrop);
        names.push_back(u"actor_name");
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // The link text follows the eleventh number and the blanks after it; a link line that
        // ends with its numbers has no target and is a bad line.
        std::size_t at = static_cast<std::size_t>(std::max<int32_t>(numbersEnd, 0));
        while (at < line.size() && UnicodeCharDatabase::IsWhitespace(line[at]))
            ++at;
        if (at >= line.size())
            return;
        linkText = line.substr(at);
        RemoveAll(names, {u"blue", u"green", u"underlined", u"no_word_sound", u"no_word_games"});
        ApplyFontDrop(names, fontDrop);
        names.push_back(u"link");
        // Indexed by kind minus 2, so the order must follow kinds 2 to 5.
        static const char16_t* const kLinkStyles[] = {u"title_link", u"exe_link", u"kes_link", u"url_link"};
        names.push_back(kLinkStyles[kind - 2]);
        break;
    }
    case 6:
        RemoveAll(names, {u"no_word_games"});
        ApplyFontDrop(names, fontDrop);
        names.push_back(u"actor_name_no_italics");
        break;
    default: break;
    }
    SortNames(names);
    mWordRuns.emplace_back(names, linkText, first, last + 1);
}
