// The reference tools of the title selection screen: which installed tools are looked for, in
// which order, and how each becomes an entry of the screen's reference list. Nothing is read from
// a catalogue: every build looks again for the two external reference programs and, for every
// language in display order, its alphabet program (in the program folder, else on the CD drive
// named by "@RegularCdDrive" "Drive"), its second help file and its grammar help file, and lists
// those that exist. The dictionary reference server does not exist on this system, so it is
// never listed.
//
// An entry's fields: first name the caption and U+2029, second name (its row text) and code the
// caption, path the tool's file, open action (mItemKind) 2 to 7, reference kind (mMenuStatus)
// 4 to 10, title language the language or -1. Captions are strings of the interface language's
// resource module.
#pragma once

#include "platform/windef.h"

#include <functional>
#include <string>

class TitleList;

namespace reference {

// Reference kinds: the row kind of the tool in the title list.
constexpr int kGrammarHelp = 4;
constexpr int kGproHelp = 5;
constexpr int kServer = 6;
constexpr int kProgram = 7;
constexpr int kAlphabet = 8;
constexpr int kJapaneseAlphabet = 9;
constexpr int kChineseAlphabet = 10;

// Open actions.
constexpr int kStartInFolder = 2;
constexpr int kServerCommand = 3;
constexpr int kOpenHelp = 4;
constexpr int kStartWaiting = 5;
constexpr int kStartJapanese = 6;
constexpr int kStartChinese = 7;

// Caption strings of the external programs.
constexpr UINT kFirstProgramCaption = 35526;
constexpr UINT kSecondProgramCaption = 35527;

// The language resource strings that describe a reference kind, joined in this order; empty for
// a kind that is none.
std::string DescriptionOf(int kind);

// The full path of an external reference program: the first of the program folder + stem + "\"
// + name, the program folder + "..\" + stem + "\" + name, the program folder + "..\" + name and
// "C:\Program Files\QVI\" + stem + "\" + name that exists. False for an empty name or none found.
bool FindReferenceProgram(const std::string& name, std::string& path);

}  // namespace reference

class ReferenceListBuilder {
public:
    // The program folder, ending with a separator.
    explicit ReferenceListBuilder(std::string programFolder);

    // Empties the list and adds the tools that exist; answers the number added.
    int Build(TitleList& list);
    // Adds the entry when a file or folder exists at the path; true when added.
    bool AddReferenceIfPresent(TitleList& list, const std::string& path, UINT captionId, int action, int language);
    // Appends one entry of the kind set last (SetKind); it becomes the list's cursor.
    void AddReference(TitleList& list, const std::string& path, UINT captionId, int action, int language);
    void SetKind(int kind) { mKind = kind; }

private:
    // The alphabet program of a language, from the program folder or the CD drive.
    bool AddAlphabet(TitleList& list, int language, const std::string& drive);

    std::string mProgramFolder;
    int mKind = reference::kProgram;
};
