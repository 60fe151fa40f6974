// The links of the title's texts, the web links, the external programs (the alphabet program, the
// reference program, the optional program, the word-list import tool) and the help files: which of
// them the open title has (the "tools found" that the reference menu shows), and the commands and
// messages that open them.
//
// A helper command target of the frame: the frame routes the help, reference and web-link commands
// to it through OnCmdMsg and the link and help-topic messages through TakeMessage. What it needs of
// the frame it asks through LinksAndHelpHost, so a test runs it on a small fake host.
#pragma once

#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"
#include "shell/HelpFiles.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CWnd;
class QVDoc;
class ScreenView;
class StoryWindow;
class TitleSession;

// What the links and help files ask of the main frame. UI thread only.
class LinksAndHelpHost {
public:
    virtual ~LinksAndHelpHost() = default;

    // The frame's window: the owner of boxes and help, the target of the commands a link posts.
    virtual CWnd* FrameWindow() = 0;
    // The open title: its document, its entry.
    virtual TitleSession& GetTitleSession() = 0;
    // The path of the title being opened or open; empty without one.
    virtual const std::string& GetTitlePath() const = 0;
    virtual StoryWindow* GetStoryWindow() const = 0;
    virtual ScreenView* GetScreen(int viewId) const = 0;
    virtual void SwitchView(int viewId) = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
    // Makes the item the current word (the story window shows it).
    virtual void MakeWordCurrent(int item) = 0;
    // A resource string in a box captioned with the program's title.
    virtual void ShowFrameMessage(UINT stringId) = 0;
    // The reference-links key of web-link command `index` (from the first); empty beyond the list.
    virtual std::string GetReferenceCode(size_t index) const = 0;
    // A started program takes the screen: the frame gets out of its way.
    virtual void MinimizeFrame() = 0;
};

class LinksAndHelp : public FrameCommandTarget {
public:
    static constexpr UINT_PTR kGettingStartedTopic = 250;
    static constexpr UINT kHelpIndexCommand = 3;  // the help engine's contents command

    explicit LinksAndHelp(LinksAndHelpHost& host);
    ~LinksAndHelp() override;

    // ---- Links ----
    // Runs a link of kind `kind` (0 an item, 1 a grammar topic, 3-7 an exercise, 8-13 an activity,
    // 14-15 the conversation, 16 a named program command, 17 a document); what the link's message
    // answers.
    int RunLinkAction(WPARAM kind, const std::u16string& text);
    // The item an item link names (segment x 100000 + word, both from 1); a number that names no
    // item shows the document's error and gives the first valid item.
    int ParseItemLink(const std::u16string& text, int& segment, int& word);
    // The segment range a link works on, both from 1: the whole title, or the linked item's section.
    void ParseItemRange(const std::u16string& text, int& first, int& last);

    // ---- External programs ----
    // A web or mail address, or a document inside the open title's folder, opened with the
    // desktop; false (nothing opened) for anything else.
    bool OpenExternal(const std::string& text);
    // Starts a program ("X.EXE" is the executable X) with an argument list, from the program
    // folder; false when it could not be started.
    bool StartProgram(const std::string& path, const std::vector<std::string>& arguments = {});
    // Hands "<list name> unique list.DOD" of the program folder to the import tool "DOD".
    void ImportUniqueWordList(const std::string& listName);
    // The alphabet program of the title's language: true (the first tool flag set) when it exists.
    // Throws the title document's current-word error when no title is open.
    bool CheckAlphabetProgram();
    // As CheckAlphabetProgram, with no alphabet program when the title has no current word.
    void FindAlphabetProgram();
    const std::string& GetAlphabetPath() const { return mAlphabetPath; }
    // Hands the current word to the reference program ("t" word pair, "c" word forms), then waits a
    // second and raises its windows.
    void ShowInReferenceProgram(const std::string& mode);

    // ---- Help files ----
    // The title language's help files, found at each title open.
    void FindHelpFiles();
    const HelpFileChoice& GetHelpFiles() const { return mHelpFiles; }
    // The tools of the open title: 0 the alphabet program, 1 the language help file, 2 the
    // program help file; 1 when found.
    int GetToolFound(int n) const { return mToolsFound.at(n); }

    afx_msg LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHelpIndexCommand();
    afx_msg void OnHelpGettingStarted();
    afx_msg void OnWebLink(UINT id);
    afx_msg void OnReferenceProgram();
    afx_msg void OnOptionalProgram();
    afx_msg void OnScreenHelp();
    afx_msg void OnContextHelp(UINT id);
    afx_msg void OnHelpContents();
    afx_msg void OnLanguageHelpContents();
    afx_msg void OnAlphabetProgram();
    afx_msg void OnWordFormsReference();
    afx_msg void OnWordPairReference();

protected:
    DECLARE_MESSAGE_MAP()

private:
    QVDoc* OpenDocument() const;
    int LinkToExercise(int exerciseCode, const std::u16string& text);
    int LinkToActivity(const char* activity, const std::u16string& text);
    int LinkToConversation(const std::u16string* dialogName);
    int LinkToNamedCommand(const std::u16string& text);
    int LinkToDocument(const std::u16string& text);
    // The folder of the open title; empty without one.
    std::string TitleFolder() const;
    HWND FrameHandle();

    LinksAndHelpHost& mHost;
    // The named-command links: a link's key and the command it posts.
    std::map<std::u16string, int> mProgramLinks;
    HelpFileChoice mHelpFiles;
    std::string mAlphabetPath;
    std::array<int, 3> mToolsFound{};  // alphabet program, language help file, program help file
};
