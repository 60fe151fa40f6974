/*
 * Builds the fonts of one interface language from the sections of the fonts file. The constructor
 * settles the two faces and the character set first, because ReadSection ends in ApplyFaceType,
 * which puts them into each LOGFONT it reads. Style fonts are made once and lent out as pointers,
 * while named, display and title fonts go through CreateCounted into the caller's object and come
 * back through DeleteFont. The base size is one value for the whole process, not part of a
 * manager.
 */
#include "ui/FontManager.h"

#include "foundation/FontManagerProvider.h"
#include "platform/ini/PrivateProfile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The position is the index callers pass, and kStandardDisplayFont and kStandardTitleFont rely on
// the first two places, so reordering changes which section an index reads.
constexpr const char* kNamedSections[FontManager::kNamedFontCount] = {
    "StandardDisplayFont", "StandardTitleFont",  "StandardHintFont",    "StandardButtonFont",
    "ConPracButtonFont",   "MainBigButtonFont",  "LittleBigButtonFont", "MainTagFont",
    "BoldMainTagFont",     "RotatedLabelFont",   "LySBigFont",          "LySMediumFont",
    "LySLittleFont",       "SoundHelpFont",      "SoundLabelFont",      "GameViewBigFont",
    "GameViewMediumFont",  "GameViewLittleFont", "ListViewTitleFont",   "LargeGameFont",
    "SmallGameFont",       "GameFont",           "CaptionGameFont",     "TitleGameFont",
    "PrintScoreFont",
};

// The position is the style id minus kFirstStyleId: id 106, the fallback in GetStyleFont, gives 6
// and so "styleType_DefaultStory".
constexpr const char* kStyleSections[FontManager::kStyleFontCount] = {
    "styleType_TitleList",
    "styleType_Button",
    "styleType_LargeDescriptiveLabel",
    "styleType_SmallDescriptiveLabel",
    "styleType_NavigationTab",
    "styleType_HelperTab",
    "styleType_DefaultStory",
    "styleType_DefaultHelper",
    "styleType_FlybyHint",
    "styleType_ActivityTitle",
    "styleType_ActivityDescription",
    "styleType_TextUnderBitmapButton",
    "styleType_SoundGraphLabel",
    "styleType_GameLetters",
    "styleType_SmallRotatedFont",
};

constexpr int kStandardDisplayFont = 0;
constexpr int kStandardTitleFont = 1;
constexpr int kReferenceWeight = 400;

int gBaseSize = FontManager::kDefaultBaseSize;

bool IsStyleId(int id) { return id >= FontManager::kFirstStyleId && id <= FontManager::kLastStyleId; }

// Reads a face name of at most 31 characters into a 33-byte field.
void ReadFace(const platform::ProfileDocument* fonts, const char* key, char (&face)[LF_FACESIZE + 1])
{
    platform::SnapshotString(fonts, "FaceName", key, "", face, LF_FACESIZE);
}

// The fonts file as it is now: each reading of a font's fields looks at the disk once.
std::shared_ptr<const platform::ProfileDocument> FontsFile(const std::string& path)
{
    return platform::ReadProfileSnapshot(path.c_str());
}

void CopyFace(std::string_view from, char (&to)[LF_FACESIZE + 1])
{
    // The cap leaves the last byte free for the terminator: with LF_FACESIZE 32, a 40-byte name
    // keeps 32 bytes and to[32] becomes 0.
    const std::size_t count = std::min<std::size_t>(from.size(), LF_FACESIZE);
    std::memcpy(to, from.data(), count);
    to[count] = 0;
}

// The manager per interface language that the configuration globals ask for.
class FontManagerFactory final : public FontManagerProvider {
public:
    FontManager* Create(const std::string& programFolder, const std::string& languageCode, int baseSizeTenths) override
    {
        auto* manager = new FontManager(programFolder, languageCode);
        // Must follow the construction, because the constructor puts the base size back to
        // kDefaultBaseSize and would wipe out the configured value.
        FontManager::SetBaseSize(baseSizeTenths);
        return manager;
    }
    void Destroy(FontManager* manager) override { delete manager; }
};

}  // namespace

// programFolder must end in a path separator, as the file name is appended to it directly.
FontManager::FontManager(std::string_view programFolder, std::string_view languageCode)
    : mIniPath(std::string(programFolder) + "KestrelFonts.ini"), mLanguageCode(languageCode)
{
    gBaseSize = kDefaultBaseSize;
    // One snapshot serves the faces, the character set and the style sections, so they agree with
    // each other; the shared pointer keeps it alive for the raw pointers passed below.
    const std::shared_ptr<const platform::ProfileDocument> fonts = FontsFile(mIniPath);
    ReadFace(fonts.get(), mLanguageCode.c_str(), mStandardFace);
    ReadFace(fonts.get(), (mLanguageCode + "Title").c_str(), mTitleFace);
    mCharset = static_cast<int>(platform::SnapshotInt(fonts.get(), "Charset", mLanguageCode.c_str(), 0));
    for (int id = kFirstStyleId; id <= kLastStyleId; ++id) {
        LOGFONT logFont;
        ReadSection(fonts.get(), kStyleSections[id - kFirstStyleId], logFont);
        // Bypasses CreateCounted, so style fonts do not show in the live or peak counts.
        mStyleFonts[static_cast<std::size_t>(id - kFirstStyleId)].CreateFontIndirect(&logFont);
    }
}

FontManager::~FontManager() = default;

void FontManager::ReadSection(const platform::ProfileDocument* fonts, const char* section, LOGFONT& font) const
{
    auto readInt = [&](const char* key) { return static_cast<LONG>(platform::SnapshotInt(fonts, section, key, 0)); };
    // Keeps the low eight bits: 255 stays 255, 256 becomes 0 and -1 becomes 255.
    auto readByte = [&](const char* key) { return static_cast<BYTE>(readInt(key) & 0xFF); };
    font.lfHeight = readInt("lfHeight");
    font.lfWidth = readInt("lfWidth");
    font.lfEscapement = readInt("lfEscapement");
    font.lfOrientation = readInt("lfOrientation");
    font.lfWeight = readInt("lfWeight");
    font.lfItalic = readByte("lfItalic");
    font.lfUnderline = readByte("lfUnderline");
    font.lfStrikeOut = readByte("lfStrikeOut");
    font.lfOutPrecision = readByte("lfOutPrecision");
    font.lfClipPrecision = readByte("lfClipPrecision");
    font.lfQuality = readByte("lfQuality");
    font.lfPitchAndFamily = readByte("lfPitchAndFamily");

    // Room for one letter and the terminator; without a "FaceType" entry the letter stays 0 and
    // ApplyFaceType sets just the character set.
    char faceType[2] = {};
    platform::SnapshotString(fonts, section, "FaceType", "", faceType, sizeof faceType);
    ApplyFaceType(faceType[0], font);
}

bool FontManager::ReadNamedLogFont(LOGFONT& font, int index) const
{
    if (index < 0 || index >= kNamedFontCount)
        return false;
    ReadSection(FontsFile(mIniPath).get(), kNamedSections[index], font);
    return true;
}

bool FontManager::ReadStyleLogFont(int id, LOGFONT& font) const
{
    if (!IsStyleId(id))
        return false;
    ReadSection(FontsFile(mIniPath).get(), kStyleSections[id - kFirstStyleId], font);
    return true;
}

bool FontManager::CreateCounted(const LOGFONT& logFont, CFont& font)
{
    // A failed creation leaves both counts alone. The peak never falls: three fonts made, one
    // deleted and one made again give 3 live and a peak of 3.
    if (!font.CreateFontIndirect(&logFont))
        return false;
    ++mLiveFonts;
    mPeakFonts = std::max(mPeakFonts, mLiveFonts);
    return true;
}

bool FontManager::CreateNamedFont(CFont& font, int index)
{
    LOGFONT logFont;
    if (!ReadNamedLogFont(logFont, index))
        return false;
    return CreateCounted(logFont, font);
}

bool FontManager::CreateDisplayFont(int height, int weight, CFont& font)
{
    LOGFONT logFont;
    // The index is a constant within range, so the result cannot be false and is not tested.
    ReadNamedLogFont(logFont, kStandardDisplayFont);
    // A negative height counts here but not in CreateTitleFont or GetDisplayLogFont: given -12,
    // this font takes it while those two keep the section's height.
    if (height != 0)
        logFont.lfHeight = height;
    if (weight != 0)
        logFont.lfWeight = weight;
    return CreateCounted(logFont, font);
}

bool FontManager::CreateTitleFont(int height, int weight, CFont& font)
{
    LOGFONT logFont;
    ReadNamedLogFont(logFont, kStandardTitleFont);
    if (height > 0)
        logFont.lfHeight = height;
    if (weight != 0)
        logFont.lfWeight = weight;
    return CreateCounted(logFont, font);
}

void FontManager::GetDisplayLogFont(int height, int weight, LOGFONT& font) const
{
    ReadNamedLogFont(font, kStandardDisplayFont);
    if (height > 0)
        font.lfHeight = height;
    if (weight != 0)
        font.lfWeight = weight;
}

void FontManager::GetReferenceLogFont(LOGFONT& font) const
{
    // Until SetReferenceFont has run the size is 0, which keeps the display section's own height.
    // The face is set afterwards because this call may already have put in the one FaceType names.
    GetDisplayLogFont(mReferenceSize, kReferenceWeight, font);
    SetLogFontFace(font, mReferenceFace);
}

void FontManager::ApplyFaceType(char letter, LOGFONT& font) const
{
    font.lfCharSet = static_cast<BYTE>(mCharset);
    if (letter == 'S')
        SetLogFontFace(font, mStandardFace);
    else if (letter == 'T')
        SetLogFontFace(font, mTitleFace);
}

bool FontManager::GetStyleFont(int id, CFont*& font)
{
    if (!IsStyleId(id)) {
        // The caller gets a non-null pointer even on false. A style font must not go to
        // DeleteFont, which would destroy the shared font and lower a count it was never part of.
        font = &mStyleFonts[kDefaultStoryStyle - kFirstStyleId];
        return false;
    }
    font = &mStyleFonts[static_cast<std::size_t>(id - kFirstStyleId)];
    return true;
}

void FontManager::DeleteFont(CFont* font)
{
    // A font whose creation failed has no handle and was not counted, so leaving here keeps the
    // live count in step.
    if (!font || font->GetSafeHandle() == HFONT{})
        return;
    --mLiveFonts;
    font->DeleteObject();
}

void FontManager::SetBaseSize(int tenths) { gBaseSize = tenths; }

int FontManager::GetBaseSize() { return gBaseSize; }

void FontManager::SetReferenceFont(std::string_view face, int size)
{
    CopyFace(face, mReferenceFace);
    mReferenceSize = size;
}

void FontManager::SetTitleReferenceFont(std::string_view face, int size)
{
    CopyFace(face, mTitleReferenceFace);
    mTitleReferenceSize = size;
}

void InstallFontManager()
{
    // Static so that the address handed to the provider setter stays valid after this function
    // returns; repeated calls pass the same object.
    static FontManagerFactory factory;
    SetFontManagerProvider(&factory);
}
