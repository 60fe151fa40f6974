// The style sheet: the process-wide vocabulary of style names. Three fixed families (colours, font
// styles, link styles), the primitive styles and the word and segment aggregates (named sets of
// primitives) read from "QVStyleSheet.ini" in the program folder. Names are UTF-16, compared unit
// by unit; the file is lower-cased as it is read.
#pragma once

#include <map>
#include <string>
#include <vector>

using StyleName = std::u16string;
// A list of style names; member lists of aggregates are kept sorted ascending.
using StyleNameList = std::vector<StyleName>;
using StyleAggregateMap = std::map<StyleName, StyleNameList>;

class StyleSheet {
public:
    // The process-wide sheet, read from the program folder's "QVStyleSheet.ini" on first use and
    // released at process exit.
    static StyleSheet& Instance();
    // The bare file name of the sheet in the program folder.
    static constexpr const char* kFileName = "QVStyleSheet.ini";

    // Reads a sheet from the given file. A missing file, or one without a byte-order mark, gives
    // a sheet with the fixed lists only.
    explicit StyleSheet(const std::string& path);
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    bool IsColor(const StyleName& name) const;
    bool IsFontStyle(const StyleName& name) const;
    bool IsLinkStyle(const StyleName& name) const;
    bool IsPrimitive(const StyleName& name) const;
    bool IsWordAggregate(const StyleName& name) const;
    bool IsSegmentAggregate(const StyleName& name) const;
    // The sorted member list of the word aggregate of that name, else of the segment aggregate,
    // else an empty list.
    const StyleNameList& GetAggregateMembers(const StyleName& name) const;
    const StyleNameList& GetLinkStyles() const { return mLinkStyles; }
    const StyleAggregateMap& GetSegmentAggregates() const { return mSegmentAggregates; }
    const StyleAggregateMap& GetWordAggregates() const { return mWordAggregates; }
    // The [file] section's keys and trimmed values.
    const std::map<StyleName, StyleName>& GetFileMap() const { return mFileMap; }
    const StyleNameList& GetPrimitives() const { return mPrimitives; }

    // Cuts a member list at every ";" into trimmed pieces (empty ones included; the text after the
    // last ";" only when it is not empty) and sorts them.
    static StyleNameList SplitStyleList(const StyleName& value);

private:
    enum class Section { None, File, Primitives, WordAggregates, SegmentAggregates };

    void Read(const std::string& path);
    void ExpandWordAggregates();
    void ExpandSegmentAggregates();

    StyleNameList mColors;
    StyleNameList mFontStyles;
    StyleNameList mLinkStyles;
    std::map<StyleName, StyleName> mFileMap;
    StyleNameList mPrimitives;
    StyleAggregateMap mWordAggregates;
    StyleAggregateMap mSegmentAggregates;
};
