// A font provider for tests: a chosen set of faces, each covering every character, with metrics
// and advances that follow fixed rules, so widths, heights and "font present" or "font missing"
// come out exactly.
//
// For a request of LOGFONT height h the cell height c is -h when h < 0, h when h > 0, 16 when 0;
// descent = c / 5, ascent = c - descent, no leading; average width = c / 2 (at least 1), or the
// LOGFONT width when it is given; maximum width = c. Every character advances by the average
// width unless SetAdvance gave it another value; bold adds BoldExtra() to every advance.
// A face that is not present is replaced by the default face (the first face added unless
// SetDefaultFace chose another); with no face at all nothing can be realised.
#pragma once

#include "platform/font/FontProvider.h"

#include <map>
#include <memory>
#include <set>

class FakeFontProvider : public FontProvider {
public:
    FakeFontProvider();

    // Adds a face covering the given character sets (ANSI when none are given).
    void AddFace(std::string face, std::vector<BYTE> charsets = {});
    void RemoveFace(std::string_view face);
    void SetDefaultFace(std::string face);
    // Fixed advance of one character, for every face and size.
    void SetAdvance(char32_t ch, int advance);
    // Characters that no face has (they draw the missing-glyph box, which advances like any other).
    void SetMissing(char32_t ch);
    void SetBoldExtra(int pixels);
    int BoldExtra() const;
    // Face substitutions, as the Qt provider's table does (none unless added).
    void AddSubstitute(std::string face, std::string installed);

    const std::vector<FontFaceInfo>& Faces() override;
    std::string SubstituteFace(std::string_view face) override;
    std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) override;

    struct Rules {
        std::map<char32_t, int> advances;
        std::set<char32_t> missing;
        int boldExtra = 0;
    };

private:
    std::vector<FontFaceInfo> mFaces;
    std::string mDefaultFace;
    std::vector<std::pair<std::string, std::string>> mSubstitutes;
    // Shared with the fonts already made, which keep working after later changes of other rules.
    std::shared_ptr<Rules> mRules;
};
