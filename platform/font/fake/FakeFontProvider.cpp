/*
 * Builds fonts whose metrics come from arithmetic on the request rather than from a font file. The
 * provider keeps the faces, the substitutes and a shared rules object; Realize picks a face name
 * and hands it to a FakeFont with the current rules. Setters put the new state in place first and
 * call NoteFontsChanged last.
 */
#include "platform/font/fake/FakeFontProvider.h"

#include "platform/font/LogFont.h"
#include "platform/fs/Paths.h"

#include <algorithm>
#include <strings.h>

namespace {

class FakeFont : public ProvidedFont {
public:
    FakeFont(std::string face, const FontRequest& request, std::shared_ptr<const FakeFontProvider::Rules> rules)
        : mFace(std::move(face)), mRules(std::move(rules))
    {
        // Both signs give the same cell: a height of -13 or 13 gives descent 13 / 5 = 2, ascent 11
        // and average width 6. The floor of 1 below keeps a height of 1 from giving a zero width.
        const int cell = request.height < 0 ? -request.height : (request.height > 0 ? request.height : 16);
        mMetrics.height = cell;
        mMetrics.descent = cell / 5;
        mMetrics.ascent = cell - mMetrics.descent;
        mMetrics.aveCharWidth = request.width > 0 ? request.width : std::max(1, cell / 2);
        mMetrics.maxCharWidth = std::max(1, cell);
        mEm = cell;
        // Semibold (600) already counts as bold, so Advance adds the extra from there up.
        mBold = request.weight >= FW_SEMIBOLD;
    }

    std::string FaceName() const override { return mFace; }
    FontMetrics Metrics() const override { return mMetrics; }
    bool HasCharacter(char32_t ch) const override { return !mRules->missing.contains(ch); }
    uint32_t GlyphIndex(char32_t ch) const override { return HasCharacter(ch) ? static_cast<uint32_t>(ch) : 0; }
    int Advance(char32_t ch) const override
    {
        // A value from SetAdvance holds whatever the size or requested width; the bold extra still
        // comes on top, so 9 with an extra of 1 gives 10.
        auto it = mRules->advances.find(ch);
        const int base = it != mRules->advances.end() ? it->second : mMetrics.aveCharWidth;
        return base + (mBold ? mRules->boldExtra : 0);
    }
    double PixelsPerEm() const override { return mEm; }

private:
    std::string mFace;
    std::shared_ptr<const FakeFontProvider::Rules> mRules;
    FontMetrics mMetrics;
    double mEm = 16;
    bool mBold = false;
};

}  // namespace

FakeFontProvider::FakeFontProvider() : mRules(std::make_shared<Rules>()) {}

void FakeFontProvider::AddFace(std::string face, std::vector<BYTE> charsets)
{
    if (charsets.empty())
        charsets.push_back(ANSI_CHARSET);
    // A face of the same name is replaced and moves to the end of the list, which can change the
    // first face that Realize falls back on. This must run before `face` is moved from.
    RemoveFace(face);
    mFaces.push_back(FontFaceInfo{std::move(face), std::move(charsets)});
    platform::NoteFontsChanged();
}

void FakeFontProvider::RemoveFace(std::string_view face)
{
    std::erase_if(mFaces, [&](const FontFaceInfo& info) { return platform::EqualNamesNoCase(info.face, face); });
    platform::NoteFontsChanged();
}

void FakeFontProvider::SetDefaultFace(std::string face)
{
    mDefaultFace = std::move(face);
    platform::NoteFontsChanged();
}

// Rules are copied on change so that fonts already made keep the rules they were made with.
void FakeFontProvider::SetAdvance(char32_t ch, int advance)
{
    auto rules = std::make_shared<Rules>(*mRules);
    rules->advances[ch] = advance;
    mRules = std::move(rules);
    platform::NoteFontsChanged();
}

void FakeFontProvider::SetMissing(char32_t ch)
{
    auto rules = std::make_shared<Rules>(*mRules);
    rules->missing.insert(ch);
    mRules = std::move(rules);
    platform::NoteFontsChanged();
}

void FakeFontProvider::SetBoldExtra(int pixels)
{
    auto rules = std::make_shared<Rules>(*mRules);
    rules->boldExtra = pixels;
    mRules = std::move(rules);
    platform::NoteFontsChanged();
}

int FakeFontProvider::BoldExtra() const { return mRules->boldExtra; }

void FakeFontProvider::AddSubstitute(std::string face, std::string installed)
{
    mSubstitutes.emplace_back(std::move(face), std::move(installed));
    platform::NoteFontsChanged();
}

const std::vector<FontFaceInfo>& FakeFontProvider::Faces() { return mFaces; }

std::string FakeFontProvider::SubstituteFace(std::string_view face)
{
    // The first matching entry wins and its result is not looked up again, so a second entry for
    // the same name has no effect.
    for (const auto& [from, to] : mSubstitutes) {
        if (platform::EqualNamesNoCase(from, face))
            return to;
    }
    return std::string(face);
}

std::unique_ptr<ProvidedFont> FakeFontProvider::Realize(const FontRequest& request)
{
    for (const FontFaceInfo& info : mFaces) {
        if (platform::EqualNamesNoCase(info.face, request.face))
            return std::make_unique<FakeFont>(info.face, request, mRules);
    }
    // The default name is not looked up in mFaces, so it is realised even if no such face was
    // added.
    if (!mDefaultFace.empty())
        return std::make_unique<FakeFont>(mDefaultFace, request, mRules);
    if (mFaces.empty())
        return nullptr;
    return std::make_unique<FakeFont>(mFaces.front().face, request, mRules);
}
