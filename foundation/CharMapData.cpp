/*
 * Maps an encoding number from 1 to 30 to its compiled character table, or to null where there is
 * none.
 */
#include "foundation/CharMapData.h"

// The result points into a static array, so it stays valid for the whole run and the caller must
// not free it.
const CompiledCharMap* FindCompiledCharMap(int encoding)
{
    using namespace charmapdata;
    // The row's place is the encoding number less one. The two empty rows stand for encodings 9
    // and 10 and keep the later ones in place; without them 11 would find the table of 13.
    static const CompiledCharMap kTables[30] = {
        {kWords1, kSize1, kGlyphs1, kGlyphSize1},
        {kWords2, kSize2, kGlyphs2, kGlyphSize2},
        {kWords3, kSize3, kGlyphs3, kGlyphSize3},
        {kWords4, kSize4, kGlyphs4, kGlyphSize4},
        {kWords5, kSize5, kGlyphs5, kGlyphSize5},
        {kWords6, kSize6, kGlyphs6, kGlyphSize6},
        {kWords7, kSize7, kGlyphs7, kGlyphSize7},
        {kWords8, kSize8, kGlyphs8, kGlyphSize8},
        {nullptr, 0, nullptr, 0},  // no table
        {nullptr, 0, nullptr, 0},  // no table
        {kWords11, kSize11, kGlyphs11, kGlyphSize11},
        {kWords12, kSize12, kGlyphs12, kGlyphSize12},
        {kWords13, kSize13, kGlyphs13, kGlyphSize13},
        {kWords14, kSize14, kGlyphs14, kGlyphSize14},
        {kWords15, kSize15, kGlyphs15, kGlyphSize15},
        {kWords16, kSize16, kGlyphs16, kGlyphSize16},
        {kWords17, kSize17, kGlyphs17, kGlyphSize17},
        {kWords18, kSize18, kGlyphs18, kGlyphSize18},
        {kWords19, kSize19, kGlyphs19, kGlyphSize19},
        {kWords20, kSize20, kGlyphs20, kGlyphSize20},
        {kWords21, kSize21, kGlyphs21, kGlyphSize21},
        {kWords22, kSize22, kGlyphs22, kGlyphSize22},
        {kWords23, kSize23, kGlyphs23, kGlyphSize23},
        {kWords24, kSize24, kGlyphs24, kGlyphSize24},
        {kWords25, kSize25, kGlyphs25, kGlyphSize25},
        {kWords26, kSize26, kGlyphs26, kGlyphSize26},
        {kWords27, kSize27, kGlyphs27, kGlyphSize27},
        {kWords28, kSize28, kGlyphs28, kGlyphSize28},
        {kWords29, kSize29, kGlyphs29, kGlyphSize29},
        {kWords30, kSize30, kGlyphs30, kGlyphSize30},
    };
    // The range is tested before the array is indexed. Encoding 9 passes it, reaches row 8, and
    // gives null for its missing words.
    if (encoding < 1 || encoding > 30 || !kTables[encoding - 1].words)
        return nullptr;
    return &kTables[encoding - 1];
}
