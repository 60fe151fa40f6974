// Finding a word of the open title: the go-to-segment dialog, the searches by text, by word form
// and by grammar category, and their repeats forwards and backwards, which use what the last
// search of the title kept.
//
// A helper command target of the frame: the frame routes the search commands to it through
// OnCmdMsg. What it needs of the frame it asks through TitleSearchHost, so a test runs it on a
// small fake host.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

#include <cstdint>
#include <vector>

class CWnd;
class TitleSession;

// What the searches ask of the main frame. UI thread only.
class TitleSearchHost {
public:
    virtual ~TitleSearchHost() = default;

    // The frame's window: the owner of the dialogs and boxes, the target of WM_GOTO_ITEM.
    virtual CWnd* FrameWindow() = 0;
    // The open title: its document, open or not.
    virtual TitleSession& GetTitleSession() = 0;
    // The grammar panel, whose topics the category search offers; null without one.
    virtual CWnd* GetGrammarHelp() const = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
    // Makes the item the current word (the story window shows it).
    virtual void MakeWordCurrent(int item) = 0;
    // A search was run: its repeat commands become available.
    virtual void EnableRepeatSearch() = 0;
};

class TitleSearch : public FrameCommandTarget {
public:
    explicit TitleSearch(TitleSearchHost& host);
    ~TitleSearch() override;

    // The go-to-segment dialog on the current word; the word chosen, or -1 when none was (a
    // title-document error is told in a message box).
    int ChooseSegmentWord();
    // The search by word category over `codes` (the grammar window's codes of the title): the
    // dialog, then the next (OK) or previous word with every checked category becomes current.
    void RunCategorySearch(const std::vector<int32_t>& codes);
    // A title opens: no search of it was run yet.
    void ForgetSearch() { mSearchDone = false; }
    // The texts kept from the last search by text and by word form, for the repeat searches.
    const UnicodeString& GetSearchText() const { return mSearchText; }
    const UnicodeString& GetFormText() const { return mFormText; }
    bool IsSearchDone() const { return mSearchDone; }

    afx_msg void OnGoToSegment();
    afx_msg void OnFindText();
    afx_msg void OnFindWordForm();
    afx_msg void OnFindGrammar();
    afx_msg void OnFindAgain();
    afx_msg void OnFindPrevious();

protected:
    DECLARE_MESSAGE_MAP()

private:
    HWND FrameHandle();
    // The current word's item number; -1 without one.
    int CurrentWordItem() const;
    // Makes the word current as a chosen list row does (WM_GOTO_ITEM).
    void GoToWord(int item);
    void FindWord(bool byForm);
    // A search the learner ran (0 text, 1 word forms, 2 grammar categories), kept for its repeats.
    void SetSearch(int mode, const UnicodeString& text, const std::vector<int32_t>& categories = {});
    // The item found becomes the current word; -1 shows resource string `notFoundText`.
    void ShowSearchResult(int item, UINT notFoundText);
    void RepeatSearch(bool forward);

    TitleSearchHost& mHost;
    bool mSearchDone = false;
    int mSearchMode = 0;
    UnicodeString mSearchText;
    UnicodeString mFormText;
    std::vector<int32_t> mSearchCategories;
};
