// One style run: a half-open range [start, end) of a text's positions with at most one aggregate
// style, any number of primitive styles (kept sorted; at most one colour and one link style) and
// a link text. Names are classified through the style sheet when a run is built.
#pragma once

#include "QVData/StyleSheet.h"

#include <cstdint>

class StyleRun {
public:
    // No styles, no link text.
    StyleRun(int32_t start, int32_t end);
    // The name becomes the aggregate when it is a word or segment aggregate, a primitive when it
    // is one; otherwise the run has no styles.
    StyleRun(const StyleName& name, int32_t start, int32_t end);
    StyleRun(const StyleName& name, const StyleName& linkText, int32_t start, int32_t end);
    // The first aggregate of the list (in list order) and every primitive of it, sorted; other
    // names are dropped.
    StyleRun(const StyleNameList& names, const StyleName& linkText, int32_t start, int32_t end);

    // The aggregate's first colour, else the first colour among the own primitives, else empty.
    void GetColor(StyleName& color) const;
    // The aggregate's font styles followed by those among the own primitives.
    void GetFontStyles(StyleNameList& styles) const;
    // Like GetColor for link styles.
    void GetLinkStyle(StyleName& linkStyle) const;
    // The name is one of the aggregate's members or of the own primitives (not the aggregate's
    // own name).
    bool HasStyle(const StyleName& name) const;
    // An aggregate or at least one primitive; the link text alone does not count.
    bool HasStyles() const { return !mAggregate.empty() || !mPrimitives.empty(); }

    // Adds names not yet present; a colour replaces the first colour and a link style the first
    // link style. layoutChanged becomes true when a font style is added (it is never cleared).
    void AddPrimitives(const StyleNameList& names, bool& layoutChanged);
    // Removes the first occurrence of each name; layoutChanged becomes true when a font style goes.
    // Returns whether anything was removed.
    bool RemovePrimitives(const StyleNameList& names, bool& layoutChanged);
    // Empties the aggregate when it equals the name; returns whether it did.
    bool ClearAggregateIfEqual(const StyleName& name);

    StyleName mAggregate;
    StyleNameList mPrimitives;
    StyleName mLinkText;
    int32_t mStart;
    int32_t mEnd;
};
