// The list of script conversions: for every script of the script table one or more entries, each
// pairing a font with the code converters of its encoding, and which entry of each script is
// selected. One global list is made at start-up; displays keep copies with their own fonts and
// selections.
#pragma once

#include "foundation/ScriptConversion.h"
#include "platform/font/LogFont.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CWnd;
class ScriptCharMap;
class UnicodeString;

class DefaultConversionList {
public:
    static constexpr int kMinPointSize = 6;
    static constexpr int kMaxPointSize = 72;

    DefaultConversionList() = default;
    // Every entry copied (converters shared, fonts copied), the point size and the selected set.
    DefaultConversionList(const DefaultConversionList& other);
    DefaultConversionList& operator=(const DefaultConversionList&) = delete;
    ~DefaultConversionList();

    // Makes the global list once (the application passes 10, 0x1FFFFF, 0); later calls keep it.
    static DefaultConversionList* InitializeList(int pointSize, uint32_t scriptMask, int option);
    // Builds this list's entries from the script table.
    void Build(int pointSize, uint32_t scriptMask, int option);

    size_t GetEntryCount() const { return mEntries.size(); }
    ScriptConversion* GetEntry(size_t index) const { return index < mEntries.size() ? mEntries[index] : nullptr; }
    uint32_t GetSelectedSet() const { return mSelectedSet; }
    int GetPointSize() const { return mPointSize; }

    // Takes over, entry by entry, the other list's converter mode, font and conversion id, then
    // its point size.
    void CopyFontsFrom(const DefaultConversionList& other, CWnd* window);

    ScriptConversion* FindSelectedByScript(uint32_t scriptFlag) const;
    ScriptConversion* FindSelectedByLanguage(int language) const;
    ScriptConversion* FindSelectedByLanguagePair(int titleLanguage, int otherLanguage) const;
    ScriptConversion* FindSelectedInScriptMask(uint32_t mask) const;
    // The entry whose id has these low 12 bits, selected or not.
    ScriptConversion* FindByConversionId(int id) const;
    ScriptConversion* ChooseConversion(ScriptConversion* current, ScriptConversion* preferred, uint32_t mask,
                                       uint32_t secondMask) const;
    // The current entry when the unit is U+2029 or its active converter can encode the unit;
    // otherwise the first other selected entry, not of the "Portuguese" script, that can.
    ScriptConversion* FindConversionForCharacter(char16_t unit, ScriptConversion* current) const;

    uint32_t GetAllScriptFlags() const;
    uint32_t ScriptFlagsFromIndexSet(uint32_t set) const;
    // The script flags of the entries that can encode the longest known sequence at the start of
    // the text; 0 when no table maps its first character.
    uint32_t ScriptFlagsOfTextStart(const UnicodeString& text) const;

    // Selects `entry` and clears the selection of the other entries of its script.
    void SelectConversion(ScriptConversion* entry);
    // Every entry that serves the language takes it as current language; returns how many did.
    int SetCurrentLanguage(int language);

    // The LOGFONT of the selected entries in the mask: the first one's, with the face, character
    // set and pitch and family cleared when there is more than one.
    void GetMergedLogFont(LOGFONT& out, uint32_t mask) const;
    // Applies a LOGFONT whose height field holds the point size in tenths to the entries in the mask.
    // Returns false, having done nothing, when the same request was the last one applied and
    // nothing has changed the list since: applying it again would give the same fonts.
    bool ApplyLogFont(const LOGFONT& font, uint32_t mask, CWnd* window);
    // The request is the one last carried out, on a list unchanged since: applying it changes nothing.
    bool IsRepeatOfLastLogFont(const LOGFONT& font, uint32_t mask) const;
    // Selects, for each script, the first entry that takes the face.
    void SelectFontFace(std::string_view face, CWnd* window);
    // The point size limited to 6..72; every entry in the mask makes its font at that size.
    void SetPointSize(int pointSize, uint32_t mask, CWnd* window);
    // Every entry makes its font for a device of that resolution (0: the screen), such as a
    // printer (ScriptFont::SetDeviceResolution).
    void SetDeviceResolution(int pixelsPerInch);
    // Every entry in the mask takes the value as its key-cap height.
    void SetFontOption(LONG value, uint32_t mask);
    void DeleteAllEntries();

    // Recomputes the selected set: bit (id & 31) for every selected entry.
    void RecomputeSelectedSet();

private:
    // True when some entry whose face is not replaceable has this face.
    bool IsFixedFace(std::string_view face) const;

    // What ApplyLogFont reads and writes of one entry.
    struct EntryFontState {
        const ScriptConversion* entry = nullptr;
        LOGFONT font;
        int pointSize = 0;
        bool available = false;
        uint16_t conversionId = 0;
        bool operator==(const EntryFontState&) const = default;
    };
    std::vector<EntryFontState> FontState() const;
    void ApplyLogFontNow(const LOGFONT& font, uint32_t mask);

    // The last request ApplyLogFont carried out and the list's state right after it.
    struct AppliedLogFont {
        LOGFONT request;
        uint32_t mask = 0;
        int pointSize = 0;
        std::vector<EntryFontState> after;
    };
    std::unique_ptr<AppliedLogFont> mLastApplied;

    // The entries in one block, as every display copies a list: mStore is reserved before it is
    // filled and never grows afterwards, so the entries keep their addresses.
    std::vector<ScriptConversion> mStore;
    std::vector<ScriptConversion*> mEntries;
    uint32_t mSelectedSet = 0;
    int mPointSize = 10;
};

// The global list and what it serves.
DefaultConversionList* GetDefaultConversionList();
// Frees the scratch buffers, the ScriptCharMap and the global list.
void DestroyDefaultConversionList();
// The ScriptCharMap of the global list (null before InitializeList).
const ScriptCharMap* GetScriptCharMap();

ScriptConversion* FindConversionByScript(uint32_t scriptFlag);
ScriptConversion* FindConversionByLanguage(int language);
ScriptConversion* FindConversionByLanguagePair(int titleLanguage, int otherLanguage);
// 8-bit text decoded by the selected entry for English (3) or the given language; empty when no
// entry serves the language.
void ConvertEnglishTextToUnicode(const char* text, UnicodeString& out);
void ConvertLanguageTextToUnicode(const char* text, UnicodeString& out, int language);
uint32_t GetScriptFlagsOfText(const UnicodeString& text);
int SetConversionLanguage(int language);

// The scripts the displays lay text out with (all bits set at first).
uint32_t GetGlobalScriptMask();
void SetGlobalScriptMask(uint32_t mask);
// Whether conversion warnings are shown (false at first); the setter returns the old value.
bool GetConversionWarningsEnabled();
bool SetConversionWarningsEnabled(bool enabled);

// Scratch buffers shared by every user: replaced by a new one of (n / 64 + 1) * 64 bytes or units
// when the current one holds n or fewer (old contents are not kept). The release calls only end
// the caller's use.
uint8_t* GetScratchByteBuffer(uint32_t n);
char16_t* GetScratchWideBuffer(uint32_t n);
void ReleaseScratchByteBuffer();
void ReleaseScratchWideBuffer();
