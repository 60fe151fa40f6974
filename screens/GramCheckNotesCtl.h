// The button panel at the top of the check-words window: a tab strip with the grammar,
// check-words and notes tabs and, below it, the picture buttons of the current tab: the grammar
// tool on the grammar tab; the expand button, the previous and next check-word buttons and the
// check-word button on the check-words tab; the expand, keyboard, check-word and previous and next
// note buttons on the notes tab. Most buttons notify the check-words window, which turns them into
// the frame's list commands; the grammar-tool and keyboard buttons notify the panel. A tab switch
// (from the strip or from the check-words window) selects the tab and tells the check-words window.
//
// In a right-to-left title the left-hand check-word button goes to the next check-word and the
// right-hand one to the previous; the note buttons keep their commands and exchange their tips.
// Until the first tab switch no tab is current and only the grammar-tool button shows.
//
// CheckwordCtl and NotesCtl are the two simpler panels the check-words window keeps hidden: it only
// keeps their check-word button in step with the current word.
#pragma once

#include "screens/BitmapTabWnd.h"
#include "ui/CQVWnd.h"
#include "ui/controls/PictBtn.h"

#include <memory>
#include <string>

class GramCheckNotesCtl : public CQVWnd {
public:
    static constexpr int kMargin = 4;
    static constexpr int kTabHeight = 26;
    static constexpr int kPanelHeight = 48;
    static constexpr int kPictureIndex = 245;  // in place of palette index 15 of every picture

    // Builds the panel and its buttons and tab strip under `owner` (the check-words window).
    explicit GramCheckNotesCtl(CWnd* owner);
    ~GramCheckNotesCtl() override;

    // To the rectangle's top-left corner with the stored size, then Layout.
    void MoveTo(const RECT& rect) override;
    // The rectangle's size becomes the panel's; moves there and lays out.
    void SetRect(const RECT& rect);
    void Layout();

    void SetCheckwordChecked(bool checked);
    void EnableNextCheckword(bool enable);
    void EnablePreviousCheckword(bool enable);
    void EnableNextNote(bool enable);
    void EnablePreviousNote(bool enable);

    void OnGrammarTab();
    void OnCheckwordsTab();
    void OnNotesTab();

    int GetPanelHeight() const { return mHeight; }
    BitmapTabWnd* TabStrip() { return mTabs.get(); }
    CPictBtn& GrammarToolButton() { return mGrammarTool; }
    CPictBtn& KeyboardButton() { return mKeyboard; }
    CPictBtn& PreviousNoteButton() { return mPreviousNote; }
    CPictBtn& NextNoteButton() { return mNextNote; }
    CPictBtn& ExpandButton() { return mExpand; }
    CPictBtn& CheckwordButton() { return mCheckword; }
    CPictBtn& PreviousCheckwordButton() { return mPreviousCheckword; }
    CPictBtn& NextCheckwordButton() { return mNextCheckword; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnGrammarTabCommand() { OnGrammarTab(); }
    afx_msg void OnCheckwordsTabCommand() { OnCheckwordsTab(); }
    afx_msg void OnNotesTabCommand() { OnNotesTab(); }
    afx_msg void OnExpandCommand();
    afx_msg void OnGrammarToolCommand();
    afx_msg void OnKeyboardCommand();
    afx_msg LRESULT OnShowTip(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void CreateTabs();
    void UpdateKeyboardButton();
    void ShowButton(CPictBtn& button, bool show);
    // The window rectangle in the main window's client coordinates, cut to the tab strip's height,
    // and the screen's gradient there as the strip's background.
    void ColorTabStrip();

    std::unique_ptr<BitmapTabWnd> mTabs;
    CPictBtn mGrammarTool;
    CPictBtn mKeyboard;
    CPictBtn mPreviousNote;
    CPictBtn mNextNote;
    uint8_t mNotesMode = 0;
    int mMargin = kMargin;
    RECT mTopRect{0, 0, 0, 0};
    CWnd* mOwner = nullptr;
    CPictBtn mExpand;
    CPictBtn mCheckword;
    CPictBtn mPreviousCheckword;
    CPictBtn mNextCheckword;
    int mBackgroundIndex = 0;
    std::string mCheckwordsText;
    std::string mNotesText;
    int mWidth = 248;
    int mHeight = kPanelHeight;
};

// The hidden check-word and notes panels: a notes button, an expand button, the check-word button,
// previous and next buttons and, on the notes panel, the keyboard button; they notify the
// check-words window.
class ListButtonPanel : public CQVWnd {
public:
    enum class Kind { Checkword, Notes };

    ListButtonPanel(CWnd* owner, Kind kind);
    ~ListButtonPanel() override;

    // To the rectangle's top-left corner with the stored size (248 by 38).
    void MoveTo(const RECT& rect) override;
    // The check-word button checked or normal; the panel repainted.
    void SetCheckwordButton(bool checked);
    CPictBtn& CheckwordButton() { return mCheckword; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnResetButtons();
    afx_msg void OnKeyboardCommand();
    afx_msg LRESULT OnShowTip(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTipButtonEntered(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void LayoutButtons();

    Kind mKind;
    CWnd* mOwner = nullptr;
    CPictBtn mNotes;
    CPictBtn mExpand;
    CPictBtn mCheckword;
    CPictBtn mPrevious;
    CPictBtn mNext;
    CPictBtn mKeyboard;
    std::unique_ptr<Image> mBackground;
    int mWidth = 248;
    int mHeight = 38;
};

class CheckwordCtl : public ListButtonPanel {
public:
    explicit CheckwordCtl(CWnd* owner) : ListButtonPanel(owner, Kind::Checkword) {}
};

class NotesCtl : public ListButtonPanel {
public:
    explicit NotesCtl(CWnd* owner) : ListButtonPanel(owner, Kind::Notes) {}
};
