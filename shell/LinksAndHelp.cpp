/*
 * Carries out the frame's link, web-link, help and external-program commands, asking the frame for
 * what it needs through the host. A clicked link arrives as a kind and a text; RunLinkAction turns
 * these into a word jump, a posted command, a view change with a stored request, or a document to
 * open. Text meant for the desktop passes through OpenExternal, while programs start through
 * StartProgram. Two lookups leave state for later commands: FindHelpFiles fills mHelpFiles, which
 * the contents and context help commands read, and CheckAlphabetProgram fills mAlphabetPath. Both
 * also set flags in mToolsFound.
 */
#include "shell/LinksAndHelp.h"

#include "QVData/CTitleListItem.h"
#include "QVData/ItemRecord.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerService.h"
#include "platform/fs/Paths.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/ShellService.h"
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Object.h"
#include "platform/window/Wnd.h"
#include "shell/ColorScheme.h"
#include "shell/KestrelApp.h"
#include "shell/LinkActions.h"
#include "shell/MenuManager.h"
#include "shell/ResourceText.h"
#include "shell/ScreenHelp.h"
#include "shell/ScreenView.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

#include <filesystem>
#include <memory>

// The two range entries pass the command id on, and OnWebLink and OnContextHelp work out from it
// which link or topic was chosen.
BEGIN_MESSAGE_MAP(LinksAndHelp, FrameCommandTarget)
ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
ON_MESSAGE(WM_SHOW_HELP_TOPIC, OnShowHelpTopic)
ON_COMMAND(ID_HELP_INDEX_B, OnHelpIndexCommand)
ON_COMMAND(ID_HELP_USING, OnHelpIndexCommand)
ON_COMMAND(ID_HELP_GETTING_STARTED, OnHelpGettingStarted)
ON_COMMAND_RANGE(ID_WEB_LINK_FIRST, ID_WEB_LINK_LAST, OnWebLink)
ON_COMMAND(ID_REFERENCE_PROGRAM, OnReferenceProgram)
ON_COMMAND(ID_OPTIONAL_PROGRAM, OnOptionalProgram)
ON_COMMAND(ID_SCREEN_HELP, OnScreenHelp)
ON_COMMAND_RANGE(ID_GRAMMAR_TOPIC_FIRST, ID_CONTEXT_HELP_LAST, OnContextHelp)
ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
ON_COMMAND(ID_HELP_CONTENTS_B, OnHelpContents)
ON_COMMAND(ID_LANGUAGE_HELP_CONTENTS, OnLanguageHelpContents)
ON_COMMAND(ID_ALPHABET_PROGRAM, OnAlphabetProgram)
ON_COMMAND(ID_KEYBOARD_REFERENCE_A, OnWordFormsReference)
ON_COMMAND(ID_KEYBOARD_REFERENCE_B, OnWordPairReference)
END_MESSAGE_MAP()

LinksAndHelp::LinksAndHelp(LinksAndHelpHost& host) : mHost(host) { mProgramLinks[u"alphabetreference"] = 1461; }

LinksAndHelp::~LinksAndHelp() = default;

// Null stands for "no title open", and the callers test for it rather than asking the session
// themselves.
QVDoc* LinksAndHelp::OpenDocument() const
{
    const TitleSession& session = mHost.GetTitleSession();
    return session.IsOpen() ? session.Document() : nullptr;
}

HWND LinksAndHelp::FrameHandle()
{
    CWnd* frame = mHost.FrameWindow();
    return frame ? frame->GetSafeHwnd() : HWND();
}

LRESULT LinksAndHelp::OnShowHelpTopic(WPARAM, LPARAM lParam)
{
    // The answer is 1 whether or not the help file opened, so the sender can't learn of a failure
    // from it.
    if (CKestrelApp* app = GetKestrelApp())
        app->OpenHelpFile(static_cast<UINT_PTR>(lParam), HELP_CONTEXT);
    return 1;
}

// The program's help file, or the learner is told that none is there.
void LinksAndHelp::OnHelpIndexCommand()
{
    mHost.StopPlayback();
    CKestrelApp* app = GetKestrelApp();
    // A missing application object counts as a missing help file, so the learner gets the same
    // message either way.
    if (!app || !app->OpenHelpFile(0, kHelpIndexCommand))
        mHost.ShowFrameMessage(IDS_NO_HELP_FILE);
}

void LinksAndHelp::OnHelpGettingStarted()
{
    mHost.StopPlayback();
    CKestrelApp* app = GetKestrelApp();
    if (!app || !app->OpenHelpFile(kGettingStartedTopic, HELP_CONTEXT))
        mHost.ShowFrameMessage(IDS_NO_HELP_FILE);
}

LRESULT LinksAndHelp::OnLinkClicked(WPARAM wParam, LPARAM lParam)
{
    // The link's text is ours to free, whatever becomes of the link.
    BSTR text = reinterpret_cast<BSTR>(lParam);
    const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> owner(text, &SysFreeString);
    // The length is taken from the BSTR itself, so zero characters inside the text are kept. The
    // copy stays valid after `owner` frees the original.
    const std::u16string linkText = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    return RunLinkAction(wParam, linkText);
}

// ---- Links ----

int LinksAndHelp::RunLinkAction(WPARAM kind, const std::u16string& text)
{
    // Kind 0 answers the item number, the other kinds listed answer 1 even when their action did
    // nothing, and an unknown kind (2 among them) answers 0.
    switch (kind) {
    case 0: {
        int segment = 0;
        int word = 0;
        const int item = ParseItemLink(text, segment, word);
        mHost.MakeWordCurrent(item);
        mHost.RestoreFocus();
        return item;
    }
    case 1: {
        // Only a grammar topic's command, and only while a title is open.
        const UINT command = LinkTopicCommand(text);
        // Posted rather than sent, so the topic opens only after the link's own message has been
        // handled.
        if (command != 0 && mHost.GetTitleSession().IsOpen())
            mHost.FrameWindow()->PostMessage(WM_COMMAND, command, 0);
        return 1;
    }
    case 3: return LinkToExercise(0, text);
    case 4: return LinkToExercise(ID_START_WORD_PRONUNCIATION, text);
    case 5: return LinkToExercise(ID_START_WORD_DICTATION, text);
    case 6: return LinkToExercise(ID_START_SENTENCE_PRONUNCIATION, text);
    case 7: return LinkToExercise(ID_START_SENTENCE_DICTATION, text);
    case 8: return LinkToActivity("", text);
    case 9: return LinkToActivity("CCross", text);
    case 10: return LinkToActivity("CVocab", text);
    case 11: return LinkToActivity("CPnP", text);
    case 12: return LinkToActivity("CUnscr", text);
    case 13: return LinkToActivity("CVUnsc", text);
    case 14: return LinkToConversation(nullptr);
    case 15: return LinkToConversation(&text);
    case 16: return LinkToNamedCommand(text);
    case 17: return LinkToDocument(text);
    default: return 0;
    }
}

// Sets `segment` and `word` to the 1-based numbers of the link even when no title is open, and
// then returns 0. With a title open it returns the item at that position, or the document's first
// valid item when the position is rejected.
int LinksAndHelp::ParseItemLink(const std::u16string& text, int& segment, int& word)
{
    const ItemLinkParts parts = SplitItemLink(LinkNumber(text));
    segment = parts.segment;
    word = parts.word;
    QVDoc* document = OpenDocument();
    if (!document)
        return 0;
    try {
        // The document counts from 0: link 300012 asks for segment 2, word 11.
        return document->GetWordFromSegmentAndOffset(segment - 1, word - 1);
    } catch (const qvdoc_error& error) {
        ::MessageBox(FrameHandle(), error.what(), GetAppTitle().c_str(), MB_OK);
    }
    // Reached only after a rejected position, once the learner has closed the message. `current`
    // is needed for the call alone.
    int32_t current = 0;
    int32_t firstValid = 0;
    document->CheckCurrentItem(current, firstValid);
    return firstValid;
}

// Works with 0-based segments and raises both ends by one on the way out. If the last segment is
// 9, an empty text gives 1 to 10. Without an open title it returns early, leaving 0 and 0, which
// no open title gives for its whole range.
void LinksAndHelp::ParseItemRange(const std::u16string& text, int& first, int& last)
{
    first = 0;
    last = 0;
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    last = document->GetLastSegment();
    if (!text.empty()) {
        int segment = 0;
        int word = 0;
        const int item = ParseItemLink(text, segment, word);
        int32_t start = 0;
        int32_t next = 0;
        try {
            // The bounds go into locals first, so an exception leaves `first` and `last` at the
            // whole title.
            document->GetSectionBounds(document->GetSegmentOfWord(item), start, next);
            first = start;
            last = next;
        } catch (const qvdoc_error&) {
            // The whole title.
        }
    }
    ++first;
    ++last;
}

int LinksAndHelp::LinkToExercise(int exerciseCode, const std::u16string& text)
{
    int first = 0;
    int last = 0;
    ParseItemRange(text, first, last);
    if (ScreenView* exercises = mHost.GetScreen(VIEW_EXERCISES)) {
        // Exercise kinds count from 1 in the order of the start commands:
        // ID_START_WORD_PRONUNCIATION gives 1, the next id 2. Code 0 stays 0.
        exercises->SetExerciseKind(exerciseCode == 0 ? 0 : exerciseCode - ID_START_WORD_PRONUNCIATION + 1);
        exercises->SetLinkStartRequest(exerciseCode, first, last);
    }
    // The request must be stored before this: SendMessage returns only after the command has been
    // handled, so the view change would otherwise run without it.
    mHost.FrameWindow()->SendMessage(WM_COMMAND, ID_VIEW_EXERCISES, 0);
    return 1;
}

int LinksAndHelp::LinkToActivity(const char* activity, const std::u16string& text)
{
    int first = 0;
    int last = 0;
    ParseItemRange(text, first, last);
    // The range is handed over before the switch, so the request is already there when the game
    // view comes up.
    if (ScreenView* game = mHost.GetScreen(VIEW_GAME))
        game->SetLinkRequest(activity, first, last);
    mHost.SwitchView(VIEW_GAME);
    return 1;
}

int LinksAndHelp::LinkToConversation(const std::u16string* dialogName)
{
    // A null name (kind 14) asks for no particular dialog, while kind 15 passes the link's text,
    // even if empty.
    if (ScreenView* conversation = mHost.GetScreen(VIEW_CONVERSATION))
        conversation->SetRequestedDialog(dialogName);
    mHost.FrameWindow()->SendMessage(WM_COMMAND, ID_VIEW_CONVERSATION, 0);
    return 1;
}

int LinksAndHelp::LinkToNamedCommand(const std::u16string& text)
{
    // The text is lowered to match the table's lower-case keys, so "AlphabetReference" finds
    // "alphabetreference". An unknown name does nothing.
    const auto found = mProgramLinks.find(LinkCommandKey(text));
    if (found == mProgramLinks.end())
        return 1;
    mHost.FrameWindow()->PostMessage(WM_COMMAND, static_cast<WPARAM>(found->second), 0);
    return 1;
}

int LinksAndHelp::LinkToDocument(const std::u16string& text)
{
    if (text.empty()) {
        mHost.ShowFrameMessage(IDS_NO_LINK_DOCUMENT);
        return 1;
    }
    OpenExternal(Utf8Of(text));
    return 1;
}

std::string LinksAndHelp::TitleFolder() const
{
    QVDoc* document = OpenDocument();
    // Without an open document the host's title path is used. If that is empty too, the empty
    // result makes ClassifyExternal refuse every document, though addresses still pass.
    const std::string path = document ? document->GetTitlePath() : mHost.GetTitlePath();
    if (path.empty())
        return std::string();
    return std::filesystem::path(platform::ResolvePath(path)).parent_path().string();
}

// ---- External programs ----

bool LinksAndHelp::OpenExternal(const std::string& text)
{
    std::string target;
    // What is opened is `target`, the checked address or the document's canonical path, and not
    // the text that came in.
    switch (ClassifyExternal(text, TitleFolder(), target)) {
    case ExternalTarget::Address: return platform::GetShellService().OpenAddress(target);
    case ExternalTarget::Document: return platform::GetShellService().OpenDocument(target);
    case ExternalTarget::Refused: break;
    }
    return false;
}

bool LinksAndHelp::StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (path.empty())
        return false;
    const std::string folder = GetAppDirectory();
    // A leading slash or backslash, or a colon as second character, marks a full path. Anything
    // else is appended to the program folder without a separator, so GetAppDirectory must return
    // it with one at the end.
    const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
    const std::string executable = platform::ResolvePath(ExecutableOf(absolute ? path : folder + path));
    if (executable.empty() || !platform::StartProgram(executable, arguments, platform::ResolvePath(folder)))
        return false;
    // The frame is minimized only once the program has started; on a failure it stays as it was.
    mHost.MinimizeFrame();
    return true;
}

void LinksAndHelp::ImportUniqueWordList(const std::string& listName)
{
    const std::string folder = GetAppDirectory();
    // The list's name becomes a file name in the program folder.
    if (listName.empty() || listName.find_first_of("/\\:") != std::string::npos)
        return;
    // The exported list must already be there: for the name "Verbs" this looks for "Verbs unique
    // list.DOD" in the program folder.
    if (!FileExists(folder + listName + " unique list.DOD"))
        return;
    if (!WriteImportList(folder, listName))
        return;
    // The list is named without a folder because it was just written to the program folder, which
    // StartProgram hands on along with the arguments.
    StartProgram("DOD.exe", {"tempImport.list"});
    std::string prefsPath;
    LearnerService::WriteDefaultPrefsValue(prefsPath, listName.c_str(), "CheckwordsList", "Master Vocabulary");
}

void LinksAndHelp::OnWebLink(UINT id)
{
    QVDoc* document = OpenDocument();
    const std::string titleCode = document ? GetLanguageTable().GetCode(document->GetTitleLanguage()) : "";
    const std::string section = WebLinkSection(document != nullptr, titleCode, InterfaceLanguageCode());
    // Reference codes are indexed from command 1700, so command 1703 asks for code 3.
    const size_t index = id - 1700;
    const std::string key = mHost.GetReferenceCode(index);
    const std::string value =
        key.empty() ? std::string() : ReadWebLink(GetAppDirectory() + "KESZ3Reslinks.ini", section, key);
    if (value.empty()) {
        const std::string message = ResourceText(IDS_NO_CATALOG_ADDRESS) + "\n" + value;
        ::MessageBox(FrameHandle(), message.c_str(), GetAppTitle().c_str(), MB_OK);
        return;
    }
    // A value that is present but refused by ClassifyExternal gets the same message as one the
    // desktop could not open.
    if (!OpenExternal(value))
        mHost.ShowFrameMessage(IDS_WEB_ADDRESS_FAILED);
}

void LinksAndHelp::OnReferenceProgram()
{
    std::string name;
    std::string path;
    // Both lookups must succeed, first the configured name and then its path; otherwise the
    // command silently does nothing.
    if (GetReferenceProgramName(name) && MenuManager::FindReferenceProgram(name, path))
        StartProgram(path);
}

void LinksAndHelp::OnOptionalProgram()
{
    std::string name;
    std::string path;
    if (GetOptionalProgramName(name) && MenuManager::FindReferenceProgram(name, path))
        StartProgram(path);
}

void LinksAndHelp::OnScreenHelp()
{
    CObject* made = CRuntimeClass::CreateObject(kScreenHelpPresenterClass);
    // If the class is not registered, or makes something other than a presenter, the command ends
    // without a message; an object of the wrong type is deleted first.
    std::unique_ptr<ScreenHelpPresenter> presenter(dynamic_cast<ScreenHelpPresenter*>(made));
    if (!presenter) {
        delete made;
        return;
    }
    for (const ScreenHelpTopic& topic : ScreenHelpTopics())
        presenter->ShowTopic(mHost.FrameWindow(), GetAppDirectory(), GetSchemePalette(), topic);
}

bool LinksAndHelp::CheckAlphabetProgram()
{
    char drive[4] = {};
    ReadMainIniString("@RegularCdDrive", "Drive", drive, sizeof drive);
    // The path starts out as the configured drive, is passed to the language table below, and is
    // then tested as the program's full path.
    mAlphabetPath = drive;
    QVDoc* document = mHost.GetTitleSession().Document();
    if (!document)
        throw qvdoc_current_word_error("no title is open");
    // A closed title or a current item out of range throws the document's current-word error.
    ItemRecord current;
    // The extracted record is not read afterwards; the call is there for the exception it throws.
    document->ExtractItem(document->GetCurrentItem().mItem, current);
    GetLanguageTable().GetAlphabetProgramPath(mAlphabetPath, document->GetTitleLanguage(), GetAppDirectory());
    mToolsFound[0] = !mAlphabetPath.empty() && FileExists(mAlphabetPath) ? 1 : 0;
    // An empty path stands for "not found" and makes OnAlphabetProgram search again the next time
    // it is chosen.
    if (!mToolsFound[0])
        mAlphabetPath.clear();
    return mToolsFound[0] != 0;
}

void LinksAndHelp::FindAlphabetProgram()
{
    try {
        CheckAlphabetProgram();
    } catch (const qvdoc_error&) {
        // With no usable title the program counts as not found, and the caller sees no exception.
        mToolsFound[0] = 0;
    }
}

// Mode "t" has the story window send the word pair and "c" the word forms; with no title open both
// modes send the general reference command instead. The story window's answer decides whether
// there is a program window to bring forward.
void LinksAndHelp::ShowInReferenceProgram(const std::string& mode)
{
    mHost.StopPlayback();
    if (StoryWindow* story = mHost.GetStoryWindow(); story && story->GetSafeHwnd()) {
        LRESULT answer = 0;
        if (!OpenDocument())
            answer = story->SendMessage(WM_STORY_REFERENCE_COMMAND, 0, 0);
        else if (mode == "t")
            answer = story->SendMessage(WM_STORY_SEND_WORD_PAIR, 0, 0);
        else if (mode == "c")
            answer = story->SendMessage(WM_STORY_SEND_WORD_FORMS, 0, 0);
        // A dictionary shows its meanings in the program's own dialog: no program to wait for.
        if (answer == kMeaningsShownHere)
            return;
    }
    // The reference program takes its time to show the word.
    Sleep(1000);
    for (const char* caption : {"Lexiwing", "Lexiwing!", "Lexiwing"}) {
        const HWND window = FindWindow(nullptr, caption);
        // SWP_NOMOVE and SWP_NOSIZE make the zero position and size ignored, so only the stacking
        // order changes.
        if (window)
            ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// ---- Help files ----

void LinksAndHelp::FindHelpFiles()
{
    mHost.StopPlayback();
    QVDoc* document = OpenDocument();
    // With no document open, the language comes from the session's title entry, so help can be
    // looked up before a title is opened.
    const int language = document ? document->GetTitleLanguage() : mHost.GetTitleSession().Entry().TitleLanguage;
    const LanguageTable& table = GetLanguageTable();
    std::string first = table.GetGproHelpPath(language, GetAppDirectory());
    // The second folder is tried only when a path was named but no file is there; a language
    // without such a help file keeps its empty path.
    if (!first.empty() && !FileExists(first))
        first = table.GetGproHelpPath(language, "C:\\program files\\qvi\\");
    const std::string second = table.GetGrammarHelpPath(language, GetAppDirectory());
    // The years let ChooseHelpFiles compare the two files; an empty path counts as year 0.
    const int firstYear = first.empty() ? 0 : GetFileModifiedYear(first);
    const int secondYear = second.empty() ? 0 : GetFileModifiedYear(second);
    mHelpFiles = ChooseHelpFiles(first, firstYear, second, secondYear);
    // The slots run opposite to the files: slot 2 is for the first file, slot 1 for the second,
    // and slot 0 belongs to the alphabet program.
    mToolsFound[2] = mHelpFiles.firstFound ? 1 : 0;
    mToolsFound[1] = mHelpFiles.secondFound ? 1 : 0;
}

void LinksAndHelp::OnContextHelp(UINT id)
{
    mHost.StopPlayback();
    const std::string file = ContextHelpFile(mHelpFiles, id);
    // The old help engine's files are not available: their topics take the same path as no file.
    if (file.empty() || !::WinHelp(FrameHandle(), file.c_str(), HELP_CONTEXT, id + kContextHelpOffset))
        mHost.ShowFrameMessage(IDS_NO_HELP_FILE);
    mHost.RestoreFocus();
}

void LinksAndHelp::OnHelpContents()
{
    // With neither file found the command returns before playback is stopped, so the lesson goes
    // on undisturbed.
    if (!mHelpFiles.firstFound && !mHelpFiles.secondFound)
        return;
    mHost.StopPlayback();
    if (!::WinHelp(FrameHandle(), mHelpFiles.first.c_str(), kHelpIndexCommand, 0))
        mHost.ShowFrameMessage(IDS_NO_HELP_FILE);
}

void LinksAndHelp::OnLanguageHelpContents()
{
    mHost.StopPlayback();
    if (!::WinHelp(FrameHandle(), mHelpFiles.second.c_str(), kHelpIndexCommand, 0))
        mHost.ShowFrameMessage(IDS_NO_HELP_FILE);
}

void LinksAndHelp::OnAlphabetProgram()
{
    mHost.StopPlayback();
    // A path found earlier is used again without another search. If the search finds nothing, the
    // path stays empty and StartProgram returns without starting anything.
    if (mAlphabetPath.empty()) {
        try {
            CheckAlphabetProgram();
        } catch (const qvdoc_error&) {
            return;
        }
    }
    // Other programs' windows are never found here: the program is started each time.
    StartProgram(mAlphabetPath);
}

void LinksAndHelp::OnWordFormsReference() { ShowInReferenceProgram("c"); }

void LinksAndHelp::OnWordPairReference() { ShowInReferenceProgram("t"); }
