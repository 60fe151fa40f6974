// The interface language's fonts, from the fonts file "KestrelFonts.ini" in the program folder:
// the language's standard and title faces and character set, the named fonts that windows create
// on request and own, and the 15 style fonts (ids 100 to 114) made once and shared. One manager
// exists per interface language (GetFontManager, foundation/ResourceLanguage.h).
//
// The fonts file: [FaceName] <code> and <code>Title give the two faces, [Charset] <code> the
// character set of every font; each font's section holds the twelve numeric LOGFONT fields under
// their own names ("lfHeight" ... "lfPitchAndFamily") and "FaceType", "S" for the standard face or
// "T" for the title face. Whatever is missing reads as 0 or empty.
#pragma once

#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {
class ProfileDocument;
}

class FontManager {
public:
    // Named fonts by index: 0 "StandardDisplayFont", 1 "StandardTitleFont", ... 23 "TitleGameFont",
    // 24 "PrintScoreFont".
    static constexpr int kNamedFontCount = 25;
    static constexpr int kFirstStyleId = 100;
    static constexpr int kLastStyleId = 114;
    static constexpr int kStyleFontCount = kLastStyleId - kFirstStyleId + 1;
    static constexpr int kDefaultStoryStyle = 106;
    static constexpr int kDefaultBaseSize = 120;

    // Reads the language's faces and character set and creates the style fonts.
    FontManager(std::string_view programFolder, std::string_view languageCode);
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Fills the fields the named font's section gives, then its face (by FaceType) and the
    // language's character set. False, with the record untouched, for an index outside 0..24.
    bool ReadNamedLogFont(LOGFONT& font, int index) const;
    // The same for style ids 100 to 114.
    bool ReadStyleLogFont(int id, LOGFONT& font) const;

    // Create a named font into `font` (which must be empty); true when made. Fonts made here are
    // counted until DeleteFont releases them.
    bool CreateNamedFont(CFont& font, int index);
    // "StandardDisplayFont" with the height replaced when not 0 and the weight when not 0.
    bool CreateDisplayFont(int height, int weight, CFont& font);
    // "StandardTitleFont" with the height replaced only when above 0 and the weight when not 0.
    bool CreateTitleFont(int height, int weight, CFont& font);
    // The LOGFONT of "StandardDisplayFont" with the height replaced when above 0 and the weight
    // when not 0.
    void GetDisplayLogFont(int height, int weight, LOGFONT& font) const;
    // The display font at the learner's reference size, weight 400, in the reference face.
    void GetReferenceLogFont(LOGFONT& font) const;
    // Character set := the language's; face := the standard face for 'S', the title face for 'T',
    // unchanged otherwise.
    void ApplyFaceType(char letter, LOGFONT& font) const;

    // The style font of ids 100 to 114 and true; any other id gives the "styleType_DefaultStory"
    // font and false. The manager owns these fonts.
    bool GetStyleFont(int id, CFont*& font);
    // Deletes a font made by the create operations and counts it off; a null or empty object is
    // left alone.
    void DeleteFont(CFont* font);

    // The interface's base font size in tenths of a point (one value for the whole program).
    static void SetBaseSize(int tenths);
    static int GetBaseSize();

    // The learner's reference and title reference fonts, copied in by the main frame.
    void SetReferenceFont(std::string_view face, int size);
    void SetTitleReferenceFont(std::string_view face, int size);
    const char* GetReferenceFaceName() const { return mReferenceFace; }
    const char* GetTitleReferenceFaceName() const { return mTitleReferenceFace; }
    int GetTitleReferenceSize() const { return mTitleReferenceSize; }

    // Fonts made by the create operations and not yet deleted, and the most there ever were.
    int GetLiveFontCount() const { return mLiveFonts; }
    int GetPeakFontCount() const { return mPeakFonts; }

private:
    // Reads one font's section from `fonts`, a snapshot of the fonts file (null when it is missing).
    void ReadSection(const platform::ProfileDocument* fonts, const char* section, LOGFONT& font) const;
    bool CreateCounted(const LOGFONT& logFont, CFont& font);

    int mLiveFonts = 0;
    int mPeakFonts = 0;
    char mReferenceFace[LF_FACESIZE + 1] = {};
    char mTitleReferenceFace[LF_FACESIZE + 1] = {};
    int mReferenceSize = 0;
    int mTitleReferenceSize = 0;
    std::array<CFont, kStyleFontCount> mStyleFonts;
    std::string mIniPath;
    std::string mLanguageCode;
    char mStandardFace[LF_FACESIZE + 1] = {};
    char mTitleFace[LF_FACESIZE + 1] = {};
    int mCharset = 0;
};

// Makes the configuration globals create a FontManager whenever the interface language is loaded.
// The application calls it once before loading the interface language.
void InstallFontManager();
