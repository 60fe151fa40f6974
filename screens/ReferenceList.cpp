// Looking for the installed reference tools and making their list entries.
#include "screens/ReferenceList.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/UnicodeString.h"
#include "platform/framework/WinApp.h"
#include "platform/resource/Resources.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace reference {

namespace {

// Japanese and Chinese each have two language ids, and AddAlphabet treats both ids of a pair
// alike.
constexpr int kJapanese = 7;
constexpr int kJapaneseAlternate = 27;
constexpr int kChinese = 9;
constexpr int kChineseAlternate = 21;
// "Drive" is read into a 4-byte buffer: at most three characters.
constexpr size_t kDriveBufferSize = 4;

// A missing string gives an empty text, so a caption or description may be empty but loading never
// fails.
std::string LoadString(UINT id) { return platform::FindString(AfxGetResourceHandle(), id).value_or(""); }

// Cuts at the last dot only: "Tool.exe" gives "Tool", "a.b.exe" gives "a.b", and a name without a
// dot is returned whole.
std::string Stem(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string DescriptionOf(int kind)
{
    // One row for each reference kind from 4 to 10, in the order of the constants. Kind 7 uses row
    // 7 - 4 = 3, the one with four strings. A new kind needs its row at the matching place and the
    // range check below adjusted.
    static const std::array<std::vector<UINT>, 7> kStrings = {{
        {35581, 35582, 35583},
        {35587, 35588, 35589},
        {35584, 35585, 35586},
        {35658, 35659, 35700, 35701},
        {35593, 35594},
        {35595, 35596},
        {35597, 35598, 35599},
    }};
    // Keeps the index below within the seven rows.
    if (kind < kGrammarHelp || kind > kChineseAlphabet)
        return std::string();
    std::string text;
    for (UINT id : kStrings[static_cast<size_t>(kind - kGrammarHelp)])
        text += LoadString(id);
    return text;
}

bool FindReferenceProgram(const std::string& name, std::string& path)
{
    if (name.empty())
        return false;
    // The pieces are joined without adding a separator, so the folder has to end with one. For
    // "C:\App\" and "Tool.exe" the first candidate is "C:\App\Tool\Tool.exe" and the second
    // "C:\App\..\Tool\Tool.exe".
    const std::string folder = GetAppDirectory();
    const std::string stem = Stem(name);
    for (const std::string& candidate : {folder + stem + "\\" + name, folder + "..\\" + stem + "\\" + name,
                                         folder + "..\\" + name, "C:\\Program Files\\QVI\\" + stem + "\\" + name}) {
        // The first hit wins, so a copy under the program folder goes before the others. The path
        // is written only on success; after false it still holds what the caller had in it.
        if (FileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace reference

ReferenceListBuilder::ReferenceListBuilder(std::string programFolder) : mProgramFolder(std::move(programFolder)) {}

// Takes the reference kind from mKind, not from a parameter, so the caller must set it before each
// entry of another kind.
void ReferenceListBuilder::AddReference(TitleList& list, const std::string& path, UINT captionId, int action,
                                        int language)
{
    const std::string caption = reference::LoadString(captionId);
    UnicodeString text;
    // The caption comes from the interface language's resources, so it is converted by that
    // language's id and not by the language of the tool.
    ConvertLanguageTextToUnicode(caption.c_str(), text, GetResourceLanguageId());
    auto* entry = new CTitleListItem;
    entry->mName = text;
    // The separator goes into the first name only; the second name, which is shown in the row,
    // stays without it.
    entry->mName.AppendChar(u'\u2029');
    entry->mSecondName = text;
    entry->SetTitleCode(caption);
    entry->mPath = path;
    entry->mItemKind = action;
    entry->mMenuStatus = mKind;
    entry->TitleLanguage = language;
    // The entry is handed over to the list here, and the builder keeps no pointer to it.
    list.Append(entry);
}

bool ReferenceListBuilder::AddReferenceIfPresent(TitleList& list, const std::string& path, UINT captionId, int action,
                                                 int language)
{
    if (!FileExists(path))
        return false;
    AddReference(list, path, captionId, action, language);
    return true;
}

// Adds at most one entry for a language: the copy in the program folder if there is one, else the
// one on the CD. It leaves mKind changed, so the caller has to set it again before adding anything
// else.
bool ReferenceListBuilder::AddAlphabet(TitleList& list, int language, const std::string& drive)
{
    const LanguageTable& table = GetLanguageTable();
    int action = reference::kStartWaiting;
    mKind = reference::kAlphabet;
    // The two special languages get their own kind and their own way of starting; all others keep
    // the general values set above.
    if (language == reference::kJapanese || language == reference::kJapaneseAlternate) {
        mKind = reference::kJapaneseAlphabet;
        action = reference::kStartJapanese;
    } else if (language == reference::kChinese || language == reference::kChineseAlternate) {
        mKind = reference::kChineseAlphabet;
        action = reference::kStartChinese;
    }
    const std::string program = table.GetAlphabetProgramName(language);
    const UINT caption = static_cast<UINT>(table.GetAlphabetStringId(language));
    if (AddReferenceIfPresent(list, mProgramFolder + program, caption, action, language))
        return true;
    // With drive "D" this looks in "D:\Alphabet\". A program from the CD is opened with
    // kStartWaiting for every language, while the kind chosen above stays.
    return AddReferenceIfPresent(list, drive + ":\\Alphabet\\" + program, caption, reference::kStartWaiting, language);
}

int ReferenceListBuilder::Build(TitleList& list)
{
    // Starting from an empty list makes the returned count equal to the number of entries, and a
    // second build adds no duplicates.
    list.DeleteAll();
    int count = 0;
    mKind = reference::kProgram;
    std::string name;
    std::string path;
    GetReferenceProgramName(name);
    // The path is used only if the search succeeded, as the && makes sure. Language -1 marks a
    // tool that belongs to no single language.
    if (reference::FindReferenceProgram(name, path) &&
        AddReferenceIfPresent(list, path, reference::kFirstProgramCaption, reference::kStartInFolder, -1))
        ++count;
    // Emptied so that the first program's name cannot be searched for again if the next call
    // writes nothing.
    name.clear();
    GetOptionalProgramName(name);
    mKind = reference::kProgram;
    if (reference::FindReferenceProgram(name, path) &&
        AddReferenceIfPresent(list, path, reference::kSecondProgramCaption, reference::kStartInFolder, -1))
        ++count;

    // Zeroed, so the text is terminated even if nothing is read into it.
    char drive[reference::kDriveBufferSize] = {};
    ReadMainIniString("@RegularCdDrive", "Drive", drive, sizeof drive);
    const LanguageTable& table = GetLanguageTable();
    // Runs by sort position and not by id, which gives the list its display order. A language adds
    // up to three entries: alphabet program, second help file and grammar help.
    for (int position = 0; position < LanguageTable::kLanguageCount; ++position) {
        const int language = table.GetIdAtSortIndex(position);
        // A position can hold an id that is not valid; it must be skipped before the tables are
        // asked for names.
        if (!LanguageTable::IsValidId(language))
            continue;
        if (AddAlphabet(list, language, drive))
            ++count;
        // AddAlphabet has just changed the kind, so it is set anew here and again for the grammar
        // help.
        mKind = reference::kGproHelp;
        if (AddReferenceIfPresent(list, mProgramFolder + table.GetGproHelpName(language),
                                  static_cast<UINT>(table.GetGproStringId(language)), reference::kOpenHelp, language))
            ++count;
        mKind = reference::kGrammarHelp;
        if (AddReferenceIfPresent(list, mProgramFolder + table.GetGrammarHelpName(language),
                                  static_cast<UINT>(table.GetGrammarStringId(language)), reference::kOpenHelp,
                                  language))
            ++count;
    }
    return count;
}
