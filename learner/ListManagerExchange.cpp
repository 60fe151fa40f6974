// The list manager's exchange files: exporting and importing a list through the file dialogs, the
// export before an upload and the adoption of a downloaded list.
#include "learner/ListManager.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleCode.h"
#include "foundation/AppGlobals.h"
#include "foundation/CodeConverter.h"
#include "foundation/LanguageTable.h"
#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "platform/fs/Paths.h"
#include "learner/ListNameDlg.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/fs/FileSystem.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr UINT kImportCaptionText = 35172;
constexpr UINT kImportNameTakenPrompt = 35192;
constexpr UINT kImportNamePrompt = 35193;
constexpr UINT kOtherTitleText = 35210;
constexpr UINT kNothingTakenText = 35211;
constexpr UINT kCheckwordFilesText = 35453;
constexpr UINT kNoteFilesText = 35454;
constexpr int kDumpEncoding = 5;

// The file name part of a path, without folder and extension (either separator counts).
std::string ListNameFromPath(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot of the file name is cut, and the folder is already gone by now, so a dot
    // in a folder name does no harm: "C:\lists.old\Unit 3.b.dod" gives "Unit 3.b".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// The import's record of what it read beside what the title holds: "<title code> DOD Debug.txt" in
// the system's folder for temporary files (the current folder is often the program folder, which
// may be read-only), made only for a title code that is a plain name.
class ImportDump {
public:
    // Each step that fails leaves its member null instead of throwing: without a file, Line does
    // nothing; without a converter, the file is still made but its texts come out blank. An import
    // therefore never depends on the record being there.
    explicit ImportDump(const std::string& titleCode)
    {
        // The code comes from the imported file's first record, not from the open title, so it is
        // checked before it becomes part of a path.
        if (!IsSafeTitleCode(titleCode))
            return;
        CodeConverter* converter = nullptr;
        if (CreateCodeConverter(kDumpEncoding, converter))
            mConverter.reset(converter);
        std::error_code error;
        // The overload with an error code reports a missing folder through `error` and does not
        // throw out of the constructor.
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        const std::filesystem::path path = folder / (titleCode + " DOD Debug.txt");
        mFile = std::fopen(path.c_str(), "wb");
    }
    ~ImportDump()
    {
        if (mFile)
            std::fclose(mFile);
    }
    // A copy would hold the same FILE pointer and close it a second time.
    ImportDump(const ImportDump&) = delete;
    ImportDump& operator=(const ImportDump&) = delete;

    void Line(const UnicodeString& fromFile, const UnicodeString& inTitle)
    {
        if (mFile)
            std::fprintf(mFile, "%s %s \n", Bytes(fromFile).c_str(), Bytes(inTitle).c_str());
    }

private:
    std::string Bytes(const UnicodeString& text)
    {
        if (!mConverter || text.IsEmpty())
            return {};
        uint32_t length = 0;
        // The converter hands over a new array, which the unique_ptr frees; the string is built
        // from the reported length, so no closing zero is needed.
        std::unique_ptr<char[]> bytes(mConverter->UnicodeToNewBytes(text.GetData(), text.GetLength(), length));
        return bytes ? std::string(bytes.get(), length) : std::string();
    }

    std::FILE* mFile = nullptr;
    std::unique_ptr<CodeConverter> mConverter;
};

}  // namespace

// One walk finds the place, and this relies on the list being ascending already: the search stops
// at the first larger number, so a duplicate behind it would be missed. With 3, 7, 12 in the list,
// 9 passes 3 and 7 and goes in before 12, 7 is refused, and 15 is appended, as is any item into an
// empty list. The walk moves the list's own position, so don't call this in the middle of another
// Get('N') walk of the same list.
bool InsertAscending(WORDLIST& items, int32_t item)
{
    for (int32_t* at = items.Get('F'); at; at = items.Get('N')) {
        if (*at == item)
            return false;
        if (*at > item) {
            items.Insert(new int32_t(item), 'B');
            return true;
        }
    }
    items.Append(new int32_t(item));
    return true;
}

// ---- file dialogs ----

namespace {

struct ListFileKind {
    const char* extension;
    const char* pattern;
    UINT description;
    const char* type;
};

// Any kind other than notes, even none, gets the check-word answer; the callers that open dialogs
// return earlier when no item list is in use.
ListFileKind FileKindOf(int kind)
{
    if (kind == ListManager::kNotes)
        return {"UNL", "unl", kNoteFilesText, "NOTE LIST"};
    return {"DOD", "dod", kCheckwordFilesText, "WORD LIST"};
}

std::string FileFilter(const ListFileKind& fileKind)
{
    CWnd* main = AfxGetMainWnd();
    const std::string caption = main ? main->GetWindowTextString() : std::string();
    const std::string description = LoadListText(fileKind.description);
    // The dialog's filter format is a shown text and a pattern parted by a bar, with two bars as
    // the end: "Caption Description (*.dod)|*.dod||".
    return caption + " " + description + " (*." + fileKind.pattern + ")|*." + fileKind.pattern + "||";
}

}  // namespace

void ListManager::ExportList()
{
    if (!mItems || !mCurrentList)
        return;
    const ListFileKind fileKind = FileKindOf(mKind);
    const std::string filter = FileFilter(fileKind);
    const std::string initial = GetAppDirectory() + mCurrentList->mName;
    CFileDialog dialog(FALSE, fileKind.extension, initial.c_str(), OFN_LONGNAMES | OFN_OVERWRITEPROMPT, filter.c_str(),
                       mChooser);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    bool written = false;
    {
        // The inner block ends the wait cursor before a failure message can open.
        CWaitCursor wait;
        const LanguageTable& languages = GetLanguageTable();
        // A file exported by hand carries the languages' upper names, while an upload in SendList
        // carries their display names.
        written = WriteListFile(path, languages.GetUpperName(mDoc->GetTitleLanguage()),
                                languages.GetUpperName(mDoc->GetTargetLanguage()));
    }
    // A file that could not be written is told, never passed over as exported.
    if (!written) {
        const std::string text = path + " \nCould Not Be Written";
        const std::string caption = LoadListText(kListCaptionText);
        MessageBox(mChooser ? mChooser->GetSafeHwnd() : HWND(), text.c_str(), caption.c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
    }
    RefreshCurrentLists();
}

bool ListManager::WriteListFile(const std::string& path, const std::string& firstLanguage,
                                const std::string& secondLanguage)
{
    ListFileItemList items;
    CollectItems(items);
    const ListFileKind fileKind = FileKindOf(mKind);
    return mListFile->Write(items, "KS", firstLanguage, secondLanguage, mCurrentList ? mCurrentList->mName : "", path,
                            fileKind.type);
}

void ListManager::CollectItems(ListFileItemList& items)
{
    if (!mItems)
        return;
    const std::string& titleCode = GetCurrentTitleCode();
    // The numbers are copied out first because Get('N') goes on from a position kept in the list
    // itself. The loop below calls the document and sends the frame a message, and a walk of the
    // same list on the way would otherwise upset this one.
    std::vector<int32_t> numbers;
    for (int32_t* item = mItems->Get('F'); item; item = mItems->Get('N'))
        numbers.push_back(*item);
    for (int32_t number : numbers) {
        // The record stays owned here until it is complete, so an exception from one of the
        // document calls frees the half-filled record.
        auto record = std::make_unique<ListFileItem>();
        record->mItem = number;
        try {
            record->mSegment = mDoc->GetSegmentOfWord(number);
            record->mOffset = mDoc->GetWordOffsetOfItem(number);
            mDoc->GetWordText(number, record->mWord);
            mDoc->GetWordMeaning(number, record->mMeaning);
            UnicodeString grammar;
            CategoryList codes;
            mDoc->GetWordGrammar(number, grammar, codes);
            record->mCategories.assign(codes.begin(), codes.end());
        } catch (const qvdoc_error&) {
            continue;  // a number the title refuses is left out like a non-word
        }
        // The frame may write its value through this pointer while SendMessage waits; without an
        // answer the field stays 0. The address is that of a local, so the message must never be
        // posted.
        int32_t fourth = 0;
        if (mFrame)
            ::SendMessage(mFrame->GetSafeHwnd(), WM_LIST_EXPORTING, 0, reinterpret_cast<LPARAM>(&fourth));
        record->mFourth = fourth;
        if (mKind == kNotes)
            mProfile->GetNoteText(number, record->mNote);
        record->mTitleCode = titleCode;
        items.Append(record.release());
    }
}

void ListManager::ImportList()
{
    if (!mItems || !mLists)
        return;
    const ListFileKind fileKind = FileKindOf(mKind);
    const std::string filter = FileFilter(fileKind);
    const std::string initial = GetAppDirectory() + "*." + fileKind.extension;
    CFileDialog dialog(TRUE, fileKind.extension, initial.c_str(), OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                       filter.c_str(), mChooser);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    std::string headerName;
    if (mListFile->ReadHeader(path))
        headerName = mListFile->GetListName();
    // An unreadable header leaves the name empty. The name found only chooses the prompt and fills
    // the dialog; the list is made under the name the dialog returns.
    const UINT prompt = ListNameExists(headerName) ? kImportNameTakenPrompt : kImportNamePrompt;
    ListNameDlg names(DialogParent(), LoadListText(kImportCaptionText), LoadListText(prompt), headerName, 1);
    if (names.DoModal() != IDOK)
        return;
    const char letter = mKind == kCheckwords ? 'c' : 'n';
    auto list = std::make_unique<UserListInfo>(names.GetName(), GetCurrentTitleCode(), 1, mProfile->GetName(), letter);
    ListFileItemList fileItems;
    {
        CWaitCursor wait;
        mListFile->ReadItems(path, fileItems);
    }
    ListTimeLog* log = LogInUse();
    // The list being left is logged, saved and unmarked before DeleteAll below. Saved after it, a
    // check-word list would be written without its items.
    if (mCurrentList) {
        if (log) {
            log->ListChanged(mCurrentList->mName);
            log->ListLeft(mCurrentList->mName);
        }
        if (mKind == kCheckwords)
            mProfile->SaveCheckwordList(*mCurrentList);
        mCurrentList->mCurrent = 0;
    }
    mItems->DeleteAll();
    MarkCurrent(*list);
    // The collection now owns the descriptor. This must come before ImportItems, which stores
    // notes under the name of mCurrentList.
    mCurrentList = mLists->Append(list.release());
    if (mKind == kNotes)
        mProfile->SetCurrentNoteList(mCurrentList);
    // Fetching a download sets this to 0 and leaves it so; without the reset, an import by hand
    // after a download would show no messages.
    mInteractive = 1;
    ImportItems(fileItems);
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    // The new list gets its own change entry, after the refresh, under the name of whichever list
    // is then current.
    if (log && mCurrentList)
        log->ListChanged(mCurrentList->mName);
}

// Each record must pass in turn: the title code has to match, an item number has to be given or
// found, and the document has to call it a word. What remains goes into the list in use, so
// callers set the kind and the current list first.
void ListManager::ImportItems(ListFileItemList& fileItems)
{
    if (!mItems)
        return;
    std::unique_ptr<ImportDump> dump;
    // The dump exists whenever there is a first record, which is also the only case in which the
    // loop below runs, so its use there needs no null check.
    if (ListFileItem* first = fileItems.Get('F'))
        dump = std::make_unique<ImportDump>(first->mTitleCode);
    const std::string& titleCode = GetCurrentTitleCode();
    const std::string listName = mCurrentList ? mCurrentList->mName : std::string();
    const HWND parent = mChooser ? mChooser->GetSafeHwnd() : HWND();
    bool toldOtherTitle = false;
    int taken = 0;
    for (ListFileItem* record = fileItems.Get('F'); record; record = fileItems.Get('N')) {
        UnicodeString inTitle;
        try {
            mDoc->GetWordText(record->mItem, inTitle);
        } catch (const qvdoc_error&) {
            // A refused number, such as a negative one still to be looked up, leaves the title's
            // side of the dump line blank and does not end the record's import.
            inTitle.Empty();
        }
        dump->Line(record->mWord, inTitle);
        if (platform::CompareNamesNoCase(record->mTitleCode, titleCode) != 0) {
            // The message comes once per import. Three records of another title give one box here
            // and, as nothing was taken, the second box after the loop.
            if (!toldOtherTitle && mInteractive) {
                const std::string text = LoadListText(kOtherTitleText);
                const std::string caption = LoadListText(kListCaptionText);
                MessageBox(parent, text.c_str(), caption.c_str(), MB_OK | MB_ICONQUESTION);
            }
            toldOtherTitle = true;
            continue;
        }
        int32_t item = record->mItem;
        // A negative number means the record is placed by segment and offset: item -1 with segment
        // 12 and offset 3 asks the document for the word there. If either of these is negative
        // too, the record is dropped.
        if (item < 0) {
            if (record->mSegment < 0 || record->mOffset < 0)
                continue;
            try {
                item = mDoc->GetWordFromSegmentAndOffset(record->mSegment, record->mOffset);
            } catch (const qvdoc_error&) {
                continue;
            }
        }
        if (!IsWordItem(item))
            continue;
        // The note is stored before the duplicate check, so a second record of the same item still
        // hands its note on although the item is not added again.
        if (mKind == kNotes)
            mProfile->GetNotesTable().SetNote(titleCode, listName, item, record->mNote);
        // Only items new to the list count, so a file whose items are all there already also ends
        // in the nothing-taken message.
        if (InsertAscending(*mItems, item))
            ++taken;
    }
    if (taken == 0 && mInteractive) {
        const std::string text = LoadListText(kNothingTakenText);
        const std::string caption = LoadListText(kListCaptionText);
        MessageBox(parent, text.c_str(), caption.c_str(), MB_OK | MB_ICONQUESTION);
    }
    // Destroying the dump closes its file before the refresh.
    dump.reset();
    RefreshCurrentLists();
}

// ---- the server's copies ----

int ListManager::SendList(int kind, const std::string& path)
{
    CWaitCursor wait;
    // The kind comes first, since TakeMarkedList looks in the collection that UseKind has put in
    // use.
    UseKind(kind);
    // The list written is the marked one: the synchronisation marks a list before its upload.
    TakeMarkedList();
    const LanguageTable& languages = GetLanguageTable();
    const bool written = WriteListFile(path, languages.LoadDisplayName(mDoc->GetTitleLanguage()),
                                       languages.LoadDisplayName(mDoc->GetTargetLanguage()));
    RefreshCurrentLists();
    if (written)
        return 1;
    // A failed export must not leave an older file to be uploaded as this list.
    DeleteFile(path.c_str());
    return 0;
}

// Needs UseKind beforehand, as the items and the collection are used without a null check. The
// items in use are emptied at once, so a caller that wants to keep the list being left must save
// it before.
UserListInfo* ListManager::TakeFetchedList(const std::string& name, const std::string& titleCode)
{
    mItems->DeleteAll();
    if (mCurrentList)
        mCurrentList->mCurrent = 0;
    // The synchronisation tells lists apart by their exact names, so the list replaced is the one
    // of exactly this name: a local list whose name differs in letter case keeps its items.
    UserListInfo* found = nullptr;
    const std::string& current = GetCurrentTitleCode();
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (platform::CompareNamesNoCase(list->mTitleCode, current) == 0 && list->mName == name) {
            found = list;
            break;
        }
    }
    if (!found) {
        const char letter = mKind == kCheckwords ? 'c' : 'n';
        // The search compares with the open title's code, but a new descriptor gets the code
        // passed in, which for note lists can be the synchronisation's.
        found = mLists->Append(new UserListInfo(name, titleCode, 1, mProfile->GetName(), letter));
        MarkCurrent(*found);
    }
    found->mCurrent = 1;
    mCurrentList = found;
    return found;
}

int ListManager::FetchCheckwordList(const std::string& path)
{
    // Silences the messages of ImportItems; the value stays until ImportList sets it back.
    mInteractive = 0;
    UseKind(kCheckwords);
    // The list left is saved but not stamped as changed: taking a download changes nothing in it,
    // and a stamp of now would have the synchronisation send it up and make it current again.
    if (mCurrentList)
        mProfile->SaveCheckwordList(*mCurrentList);
    ListFileItemList fileItems;
    const std::string name = ListNameFromPath(path);
    mListFile->ReadItems(path, fileItems);
    UserListInfo* list = TakeFetchedList(name, GetCurrentTitleCode());
    // A download is not checked against the title; an item the title refuses is shed by the walk.
    for (ListFileItem* record = fileItems.Get('F'); record; record = fileItems.Get('N'))
        InsertAscending(*mItems, record->mItem);
    // The list is made current in the profile before it is saved, and both follow the filling of
    // the items, so the save finds the downloaded content.
    mProfile->SetCurrentCheckwordList(list);
    mProfile->SaveCheckwordList(*list);
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

int ListManager::FetchNoteList(const std::string& path)
{
    UseKind(kNotes);
    ListFileItemList fileItems;
    const std::string name = ListNameFromPath(path);
    mListFile->ReadItems(path, fileItems);
    // Outside a synchronisation the stored code may be empty; the open title's code then takes its
    // place.
    UserListInfo* list = TakeFetchedList(name, mSyncTitleCode.empty() ? GetCurrentTitleCode() : mSyncTitleCode);
    mProfile->SetCurrentNoteList(list);
    mInteractive = 0;
    // Unlike check-words, notes go through the checked import: it stores each note text under the
    // list's name and, with messages off, drops records of other titles silently.
    ImportItems(fileItems);
    // ImportItems ends with RefreshCurrentLists, which settles the current list anew, so the
    // profile is told again from mCurrentList and not from `list`.
    mProfile->SetCurrentNoteList(mCurrentList);
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

LRESULT ListManager::OnImportList(WPARAM, LPARAM)
{
    ImportList();
    return 1;
}

LRESULT ListManager::OnExportList(WPARAM, LPARAM)
{
    ExportList();
    return 1;
}

LRESULT ListManager::OnFetchCheckwordList(WPARAM, LPARAM lParam)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    // The path is copied into a string for the call, so the sender's buffer need only last as long
    // as the message. A null path changes nothing and still answers 1.
    return path ? FetchCheckwordList(path) : 1;
}

LRESULT ListManager::OnFetchNoteList(WPARAM, LPARAM lParam)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    return path ? FetchNoteList(path) : 1;
}

LRESULT ListManager::OnSendCheckwordList(WPARAM, LPARAM lParam)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    // A null path answers 0, the same as a failed export, so the sender does not go on to upload.
    return path ? SendList(kCheckwords, path) : 0;
}

LRESULT ListManager::OnSendNoteList(WPARAM, LPARAM lParam)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    return path ? SendList(kNotes, path) : 0;
}
