/*
 * Turns the rows of the script table into entries that pair a font with converters, and keeps
 * track of which entries are selected. Build puts the entries into mStore and their addresses into
 * mEntries, row by row, so entries of one row lie side by side; SelectConversion and the font
 * methods rely on that order. The searches walk mEntries from the front and return the first
 * match. Font requests go entry by entry through ScriptFont and may then move a script's
 * selection. The free functions that search work on one global list, which InitializeList must
 * make first; until then they give null, 0 or empty text.
 */
#include "foundation/DefaultConversionList.h"

#include "foundation/ScriptCharMap.h"
#include "foundation/ScriptTable.h"
#include "foundation/UnicodeString.h"

#include <algorithm>
#include <strings.h>

namespace {

// The lengths are compared first because a string_view need not end in a zero byte; strncasecmp
// then reads no further than that length.
bool SameFace(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::unique_ptr<DefaultConversionList> gList;
// Built from the finished gList, so its index sets refer to positions in that list.
std::shared_ptr<const ScriptCharMap> gCharMap;
uint32_t gScriptMask = 0xFFFFFFFFu;
bool gWarnings = false;
std::vector<uint8_t> gScratchBytes;
std::vector<char16_t> gScratchUnits;

}  // namespace

// The last applied request is not copied, so the first ApplyLogFont on a copy is always carried
// out.
DefaultConversionList::DefaultConversionList(const DefaultConversionList& other)
    : mSelectedSet(other.mSelectedSet), mPointSize(other.mPointSize)
{
    // Reserving first is essential: mEntries holds addresses inside mStore, and a reallocation
    // during the loop would leave the earlier ones dangling.
    mStore.reserve(other.mEntries.size());
    mEntries.reserve(other.mEntries.size());
    for (const ScriptConversion* entry : other.mEntries)
        mEntries.push_back(&mStore.emplace_back(*entry));
}

DefaultConversionList::~DefaultConversionList() = default;

DefaultConversionList* DefaultConversionList::InitializeList(int pointSize, uint32_t scriptMask, int option)
{
    if (gList)
        return gList.get();
    gList = std::make_unique<DefaultConversionList>();
    gList->Build(pointSize, scriptMask, option);
    // The map reads the entries, so it can only be made once Build has filled the list.
    gCharMap = std::make_shared<const ScriptCharMap>(*gList);
    return gList.get();
}

void DefaultConversionList::Build(int pointSize, uint32_t scriptMask, int option)
{
    mLastApplied.reset();
    DeleteAllEntries();
    mPointSize = pointSize;
    // At most one entry per descriptor, or the fallback of a row.
    size_t most = 0;
    // Counts an upper bound, since fonts that are missing leave places unused. A row of 3
    // descriptors adds 3, whether all three, one or only the fallback end up in the list.
    for (const ScriptRow& row : GetScriptTable())
        most += (row.flag & scriptMask) ? std::max(row.descriptorCount, 1) : 0;
    mStore.reserve(most);
    for (const ScriptRow& row : GetScriptTable()) {
        if (!(row.flag & scriptMask))
            continue;
        bool any = false;
        for (int d = 0; d < row.descriptorCount; ++d) {
            const ScriptDescriptor& descriptor = row.descriptors[d];
            // With a nonzero option these descriptors are passed over before their font is tried;
            // a row with no others ends in the fallback below.
            if (option && descriptor.secondByte == 0)
                continue;
            ScriptConversion& entry = mStore.emplace_back();
            if (!entry.SetUp(row.flag, row.name, row.direction, row.defaultLanguage, descriptor, pointSize)) {
                // The entry was placed in mStore before it was known to work, so it is taken off
                // again. The reference is dead from here on, and mEntries has not seen it.
                mStore.pop_back();
                continue;  // its font is not there
            }
            // The id is the position the entry is about to get in mEntries, so it must be set
            // before the push_back. Skipped descriptors leave no gap: after five kept entries the
            // next id is 5.
            entry.SetConversionId(static_cast<uint16_t>(mEntries.size() & ScriptConversion::kNumberMask));
            // The first descriptor of the row whose font could be set up becomes the selected one.
            entry.SetSelected(!any);
            any = true;
            mEntries.push_back(&entry);
        }
        if (any)
            continue;
        // None of the script's fonts exists: the system font draws it with the first encoding.
        ScriptConversion& fallback = mStore.emplace_back();
        // The result is not tested, because the entry is kept either way and SetUpFallback
        // follows.
        fallback.SetUp(row.flag, row.name, row.direction, row.defaultLanguage, row.descriptors[0], pointSize);
        fallback.SetUpFallback(pointSize);
        fallback.SetConversionId(static_cast<uint16_t>(mEntries.size() & ScriptConversion::kNumberMask));
        fallback.SetSelected(true);
        mEntries.push_back(&fallback);
    }
    RecomputeSelectedSet();
}

// Selected entries with ids 0 and 3 give binary 1001, that is 9. Only the low five bits of an id
// choose the bit, so ids 1 and 33 share bit 1. Whoever changes an id or a selection has to call
// this afterwards.
void DefaultConversionList::RecomputeSelectedSet()
{
    mSelectedSet = 0;
    for (const auto& entry : mEntries) {
        if (entry->IsSelected())
            mSelectedSet |= uint32_t{1} << (entry->GetConversionId() & 31);
    }
}

// Entries are paired by position alone, so both lists should come from the same rows in the same
// order. Entries beyond the shorter list stay as they are.
void DefaultConversionList::CopyFontsFrom(const DefaultConversionList& other, CWnd* window)
{
    const size_t n = std::min(mEntries.size(), other.mEntries.size());
    for (size_t i = 0; i < n; ++i) {
        ScriptConversion& mine = *mEntries[i];
        const ScriptConversion& theirs = *other.mEntries[i];
        mine.GetConverterSet().SetMode(theirs.GetConverterSet().GetMode());
        // The copy is made again for this window's device on first use.
        mine.GetScriptFont() = theirs.GetScriptFont();
        mine.SetConversionId(theirs.GetConversionId());
    }
    mPointSize = other.mPointSize;
    // The set's bits come from the ids just taken over, so the old set no longer holds.
    RecomputeSelectedSet();
    (void)window;
}

// The flag must be equal, not merely overlap; for a mask of several scripts there is
// FindSelectedInScriptMask.
ScriptConversion* DefaultConversionList::FindSelectedByScript(uint32_t scriptFlag) const
{
    for (const auto& entry : mEntries) {
        if (entry->IsSelected() && entry->GetScriptFlag() == scriptFlag)
            return entry;
    }
    return nullptr;
}

ScriptConversion* DefaultConversionList::FindSelectedByLanguage(int language) const
{
    for (const auto& entry : mEntries) {
        if (entry->IsSelected() && entry->HasLanguageInList(language))
            return entry;
    }
    return nullptr;
}

ScriptConversion* DefaultConversionList::FindSelectedByLanguagePair(int titleLanguage, int otherLanguage) const
{
    for (const auto& entry : mEntries) {
        if (entry->IsSelected() && entry->HasLanguagePair(titleLanguage, otherLanguage))
            return entry;
    }
    return nullptr;
}

ScriptConversion* DefaultConversionList::FindSelectedInScriptMask(uint32_t mask) const
{
    for (const auto& entry : mEntries) {
        if (entry->IsSelected() && (entry->GetScriptFlag() & mask))
            return entry;
    }
    return nullptr;
}

// Higher bits in the argument are ignored: 0x3005 finds the entry numbered 5.
ScriptConversion* DefaultConversionList::FindByConversionId(int id) const
{
    for (const auto& entry : mEntries) {
        if (entry->GetNumber() == (id & ScriptConversion::kNumberMask))
            return entry;
    }
    return nullptr;
}

// Tries candidates from the most to the least specific. With mask 6 and secondMask 4, a selected
// entry of flag 4 is sought first, and only then one of flag 2 or 4. The preferred or current
// entry is returned even if it is not selected; null means no selected entry lies in the mask.
ScriptConversion* DefaultConversionList::ChooseConversion(ScriptConversion* current, ScriptConversion* preferred,
                                                          uint32_t mask, uint32_t secondMask) const
{
    if (preferred && (preferred->GetScriptFlag() & mask))
        return preferred;
    // The current entry counts only when no preference was given; a preferred entry outside the
    // mask leads straight to the search.
    if (!preferred && current && (current->GetScriptFlag() & mask))
        return current;
    if (ScriptConversion* both = FindSelectedInScriptMask(mask & secondMask))
        return both;
    return FindSelectedInScriptMask(mask);
}

ScriptConversion* DefaultConversionList::FindConversionForCharacter(char16_t unit, ScriptConversion* current) const
{
    if (current) {
        const CodeConverter* active = current->GetConverterSet().GetActive();
        // The paragraph separator stays with the current entry even if its converter cannot encode
        // it, so it causes no change of conversion.
        if (unit == 0x2029 || (active && active->CanEncode(&unit, 1)))
            return current;
    }
    for (const auto& entry : mEntries) {
        // The current entry has already failed the test above. The excluded script can still be
        // used as the current entry, but is not switched to.
        if (entry == current || !entry->IsSelected() || entry->GetScriptFlag() == kScriptPortuguese)
            continue;
        const CodeConverter* active = entry->GetConverterSet().GetActive();
        if (active && active->CanEncode(&unit, 1))
            return entry;
    }
    return nullptr;
}

uint32_t DefaultConversionList::GetAllScriptFlags() const
{
    uint32_t flags = 0;
    for (const auto& entry : mEntries)
        flags |= entry->GetScriptFlag();
    return flags;
}

// Bit i stands for position i in mEntries, so a set of 5 combines the flags of entries 0 and 2.
// The limit of 32 keeps the shift within the width of the type, and bits beyond the last entry are
// ignored.
uint32_t DefaultConversionList::ScriptFlagsFromIndexSet(uint32_t set) const
{
    uint32_t flags = 0;
    for (size_t i = 0; i < mEntries.size() && i < 32; ++i) {
        if (set & (uint32_t{1} << i))
            flags |= mEntries[i]->GetScriptFlag();
    }
    return flags;
}

uint32_t DefaultConversionList::ScriptFlagsOfTextStart(const UnicodeString& text) const
{
    if (!gCharMap)
        return 0;
    // The map's positions are those of the global list, so the result fits this list only if its
    // entries have the same order, as in a copy.
    const uint32_t set = gCharMap->MapFirst(text);
    if (set & ScriptCharMap::kUnmapped)
        return 0;
    return ScriptFlagsFromIndexSet(set);
}

// The entry must belong to this list, because it is recognised by address. A foreign one would
// clear its script's selection and set none.
void DefaultConversionList::SelectConversion(ScriptConversion* selected)
{
    if (!selected)
        return;
    bool passed = false;
    for (const auto& entry : mEntries) {
        if (entry->GetScriptFlag() != selected->GetScriptFlag()) {
            // Entries of one script are neighbours, so the first one of another script after the
            // selected entry ends the walk.
            if (passed)
                break;
            continue;
        }
        entry->SetSelected(entry == selected);
        passed = passed || entry == selected;
    }
    RecomputeSelectedSet();
}

// Unselected entries take the language too, so they already have it when they are selected later.
int DefaultConversionList::SetCurrentLanguage(int language)
{
    int count = 0;
    for (const auto& entry : mEntries) {
        if (!entry->SupportsLanguage(language))
            continue;
        entry->SetCurrentLanguage(language);
        ++count;
    }
    return count;
}

void DefaultConversionList::GetMergedLogFont(LOGFONT& out, uint32_t mask) const
{
    // Stays all zero when no selected entry lies in the mask.
    out = LOGFONT{};
    bool first = true;
    for (const auto& entry : mEntries) {
        if (!entry->IsSelected() || !(entry->GetScriptFlag() & mask))
            continue;
        if (first) {
            out = entry->GetScriptFont().GetLogFont();
            first = false;
            continue;
        }
        // Several fonts: no one face, character set or pitch stands for them all.
        out.lfCharSet = 0;
        out.lfPitchAndFamily = 0;
        SetLogFontFace(out, "");
    }
}

// Looks at the whole list, whatever its selection, and so also finds a face that belongs to an
// entry outside the caller's mask.
bool DefaultConversionList::IsFixedFace(std::string_view face) const
{
    if (face.empty())
        return false;
    for (const auto& entry : mEntries) {
        const ScriptFont& font = entry->GetScriptFont();
        if (!font.IsFaceReplaceable() && SameFace(font.GetFace(), face))
            return true;
    }
    return false;
}

std::vector<DefaultConversionList::EntryFontState> DefaultConversionList::FontState() const
{
    std::vector<EntryFontState> state;
    state.reserve(mEntries.size());
    for (const auto& entry : mEntries) {
        const ScriptFont& font = entry->GetScriptFont();
        state.push_back({entry, font.GetLogFont(), font.GetPointSize(), font.IsAvailable(), entry->GetConversionId()});
    }
    return state;
}

bool DefaultConversionList::ApplyLogFont(const LOGFONT& font, uint32_t mask, CWnd* window)
{
    (void)window;
    // The fonts a request gives depend only on the request and the list, so repeating the last
    // request on an untouched list (every screen switch does) is skipped.
    if (IsRepeatOfLastLogFont(font, mask))
        return false;
    ApplyLogFontNow(font, mask);
    // The snapshot has to be taken after the fonts are applied. Other methods need not clear it: a
    // font, size or id they change makes the next comparison fail.
    mLastApplied = std::make_unique<AppliedLogFont>(AppliedLogFont{font, mask, mPointSize, FontState()});
    return true;
}

bool DefaultConversionList::IsRepeatOfLastLogFont(const LOGFONT& font, uint32_t mask) const
{
    // The snapshot comparison comes last because FontState builds a new vector; a different
    // request is told apart before that.
    return mLastApplied && mLastApplied->request == font && mLastApplied->mask == mask &&
           mLastApplied->pointSize == mPointSize && mLastApplied->after == FontState();
}

// Gives each entry in the mask the requested font as far as it can take it, then settles one
// selection per script: the first entry that ends up with the requested face, or else the first
// whose font could be made. If no font could be made, the script's selection is left alone.
void DefaultConversionList::ApplyLogFontNow(const LOGFONT& font, uint32_t mask)
{
    // The height arrives in tenths of a point: 120 gives 12, and 125 also gives 12, as the
    // division drops the rest.
    mPointSize = font.lfHeight / 10;
    const std::string requested(LogFontFace(font));
    const bool fixed = IsFixedFace(requested);
    const LONG height = ScriptFont::HeightForPointSize(mPointSize);

    uint32_t script = 0;
    ScriptConversion* remembered = nullptr;
    bool matched = false;
    // Runs when a script's entries are over, at the change to the next script and once after the
    // loop. The initial script value 0 makes the first call do nothing.
    auto finishScript = [&] {
        if (script && !matched && remembered)
            SelectConversion(remembered);
    };
    for (const auto& owned : mEntries) {
        ScriptConversion* entry = owned;
        if (!(entry->GetScriptFlag() & mask))
            continue;
        if (entry->GetScriptFlag() != script) {
            finishScript();
            script = entry->GetScriptFlag();
            remembered = nullptr;
            matched = false;
        }
        ScriptFont& scriptFont = entry->GetScriptFont();
        const LOGFONT own = scriptFont.GetLogFont();
        LOGFONT request = font;
        request.lfHeight = height;
        // A face that belongs to a fixed entry is not forced on replaceable ones; the emptied name
        // is filled with the entry's own face below.
        if (fixed && scriptFont.IsFaceReplaceable())
            SetLogFontFace(request, "");
        // Character set and pitch stay the entry's own; the size, the other attributes and, where
        // allowed, the face come from the request.
        request.lfCharSet = own.lfCharSet;
        request.lfPitchAndFamily = own.lfPitchAndFamily;
        if (LogFontFace(request).empty() || !scriptFont.IsFaceReplaceable())
            SetLogFontFace(request, LogFontFace(own));

        const bool sameFace = SameFace(LogFontFace(request), LogFontFace(own)) && request.lfCharSet == own.lfCharSet &&
                              request.lfPitchAndFamily == own.lfPitchAndFamily;
        bool made = (scriptFont.IsFaceReplaceable() || sameFace) && scriptFont.TryLogFont(request, mPointSize);
        if (!made) {
            // Second try: the entry's former font, with its own attributes, at the new height.
            LOGFONT resized = own;
            resized.lfHeight = height;
            made = scriptFont.TryLogFont(resized, mPointSize);
        }
        if (!made)
            continue;
        if (!remembered)
            remembered = entry;
        // Compares the face the entry really has now with the one first asked for, so an entry
        // that fell back to its own face does not count as a match. Later entries of the script
        // still get their fonts.
        if (!matched && SameFace(scriptFont.GetFace(), requested)) {
            SelectConversion(entry);
            matched = true;
        }
    }
    finishScript();
}

// Goes through all scripts without a mask. A script in which no entry takes the face keeps its
// selection.
void DefaultConversionList::SelectFontFace(std::string_view face, CWnd* window)
{
    (void)window;
    const bool fixed = IsFixedFace(face);
    uint32_t script = 0;
    bool done = false;
    for (const auto& owned : mEntries) {
        ScriptConversion* entry = owned;
        if (entry->GetScriptFlag() != script) {
            script = entry->GetScriptFlag();
            done = false;
        }
        if (done)
            continue;
        ScriptFont& scriptFont = entry->GetScriptFont();
        bool takes = false;
        if (scriptFont.IsFaceReplaceable()) {
            if (!fixed && !face.empty()) {
                // Starts from the entry's present font, so only the face changes and the size
                // stays.
                LOGFONT request = scriptFont.GetLogFont();
                SetLogFontFace(request, face);
                takes = scriptFont.TryLogFont(request, scriptFont.GetPointSize());
            }
        } else {
            takes = SameFace(scriptFont.GetFace(), face);
        }
        if (takes) {
            SelectConversion(entry);
            done = true;
        }
    }
}

// Entries outside the mask keep their size, though the list's own point size changes for all.
void DefaultConversionList::SetPointSize(int pointSize, uint32_t mask, CWnd* window)
{
    mPointSize = std::clamp(pointSize, kMinPointSize, kMaxPointSize);
    for (const auto& entry : mEntries) {
        if (entry->GetScriptFlag() & mask)
            entry->GetScriptFont().SetPointSize(mPointSize, window);
    }
}

void DefaultConversionList::SetDeviceResolution(int pixelsPerInch)
{
    for (const auto& entry : mEntries)
        entry->GetScriptFont().SetDeviceResolution(pixelsPerInch);
}

void DefaultConversionList::SetFontOption(LONG value, uint32_t mask)
{
    for (const auto& entry : mEntries) {
        if (entry->GetScriptFlag() & mask)
            entry->GetScriptFont().SetKeyCapHeight(value);
    }
}

// Entry pointers handed out earlier are invalid after this. The remembered request goes too, as
// its snapshot holds such pointers.
void DefaultConversionList::DeleteAllEntries()
{
    mLastApplied.reset();
    mEntries.clear();
    mStore.clear();
    mSelectedSet = 0;
}

// ------------------------------------------------------------------------------------------
// The global list.

DefaultConversionList* GetDefaultConversionList() { return gList.get(); }

void DestroyDefaultConversionList()
{
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    // Pointers to the buffers are invalid from here on.
    std::vector<uint8_t>().swap(gScratchBytes);
    std::vector<char16_t>().swap(gScratchUnits);
    gCharMap.reset();
    gList.reset();
}

const ScriptCharMap* GetScriptCharMap() { return gCharMap.get(); }

ScriptConversion* FindConversionByScript(uint32_t scriptFlag)
{
    return gList ? gList->FindSelectedByScript(scriptFlag) : nullptr;
}

ScriptConversion* FindConversionByLanguage(int language)
{
    return gList ? gList->FindSelectedByLanguage(language) : nullptr;
}

ScriptConversion* FindConversionByLanguagePair(int titleLanguage, int otherLanguage)
{
    return gList ? gList->FindSelectedByLanguagePair(titleLanguage, otherLanguage) : nullptr;
}

void ConvertEnglishTextToUnicode(const char* text, UnicodeString& out) { ConvertLanguageTextToUnicode(text, out, 3); }

void ConvertLanguageTextToUnicode(const char* text, UnicodeString& out, int language)
{
    ScriptConversion* entry = FindConversionByLanguage(language);
    if (!entry) {
        out.Empty();
        return;
    }
    entry->BytesToUnicode(text, out);
}

uint32_t GetScriptFlagsOfText(const UnicodeString& text) { return gList ? gList->ScriptFlagsOfTextStart(text) : 0; }

int SetConversionLanguage(int language) { return gList ? gList->SetCurrentLanguage(language) : 0; }

uint32_t GetGlobalScriptMask() { return gScriptMask; }

void SetGlobalScriptMask(uint32_t mask) { gScriptMask = mask; }

bool GetConversionWarningsEnabled() { return gWarnings; }

bool SetConversionWarningsEnabled(bool enabled)
{
    const bool old = gWarnings;
    gWarnings = enabled;
    return old;
}

uint8_t* GetScratchByteBuffer(uint32_t n)
{
    // A buffer of exactly n elements is also replaced, so index n is always usable: 63 gives 64,
    // while 64 gives 128. The widening to size_t keeps the sum from wrapping for a very large n. A
    // replacement invalidates pointers from earlier calls.
    if (gScratchBytes.size() <= n)
        gScratchBytes.assign((size_t{n} / 64 + 1) * 64, 0);
    return gScratchBytes.data();
}

char16_t* GetScratchWideBuffer(uint32_t n)
{
    if (gScratchUnits.size() <= n)
        gScratchUnits.assign((size_t{n} / 64 + 1) * 64, 0);
    return gScratchUnits.data();
}

// Nothing is freed here; the memory stays for the next request until DestroyDefaultConversionList.
void ReleaseScratchByteBuffer() {}

void ReleaseScratchWideBuffer() {}
