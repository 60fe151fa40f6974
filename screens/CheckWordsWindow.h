// The check-words window: the tabbed lesson panel beside the story. Its grammar tab hosts the
// grammar help window, its check-word tab lists the learner's current check-word list with the
// current word selected when it is on the list, and its notes tab edits the current word's note. A
// button panel with the tab strip sits at its top. It shows the learner profile's check-word and
// note lists, stores notes in the notes table at every edit (an empty note deletes it and takes the
// word off the note list) and turns the learner's clicks into the frame's list commands. The frame
// creates it hidden; the screens borrow and place it.
//
// Paste into a note outside the notes tab appends the clipboard text to the stored note after one
// blank; a clipboard that offers text but cannot be read stores nothing and beeps.
#pragma once

#include "screens/GramCheckNotesCtl.h"
#include "screens/LessonPanelSupport.h"
#include "shell/LessonPanels.h"

#include <memory>

class CheckwordSelectList;
class UnicodeEdit;
class UnicodeString;

class CheckWordsWindow : public LessonPanelWnd, public CheckWordsPanel {
    DECLARE_DYNCREATE(CheckWordsWindow)

public:
    static constexpr int kListMode = 0;
    static constexpr int kGrammarMode = 1;
    static constexpr int kNotesMode = 2;
    static constexpr UINT kNoteEditId = 12001;
    static constexpr UINT kListId = 12002;

    CheckWordsWindow();
    ~CheckWordsWindow() override;

    // Creates the window and its children (hidden panels, button panel, list, note edit); false when
    // one cannot be made (the children made are freed).
    virtual BOOL Create(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* parameter);

    // ---- CheckWordsPanel (the frame) ----
    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* frame, GrammarPanel* grammar) override;
    bool UpdateForWord(int32_t word) override;
    bool ForceUpdateForWord(int32_t word) override;
    void RefreshCurrentWord() override;
    bool ToggleCurrentCheckword() override;
    void SetListMode(int mode) override;
    void ClearPanes() override;
    void SetTextFont(int pointSize, const std::string& faceName) override;
    void SetScriptFontSize(int pointSize, uint32_t scriptMask) override;
    void SetShowStress(int flag) override;
    void CopySelection() override;
    bool CanCopy() override;
    void PasteToNote() override;
    void CopyNoteToClipboard() override;
    void AppendNoteToClipboard() override;

    // ---- The screens ----
    // The rectangle of the two corners widened by 6 on the left, 12 on the right and 6 at the
    // bottom; moves there and lays out.
    void SetPlacement(POINT bottomRight, POINT topLeft);
    int GetMinimumHeight();
    void Layout();

    // ---- State, for the screens and tests ----
    void SetGrammarWindow(CWnd* grammar) { mGrammar = grammar; }
    int GetMode() const { return mMode; }
    int GetLastWord() const { return mLastWord; }
    bool IsCheckword() const { return mIsCheckword != 0; }
    GramCheckNotesCtl* ButtonPanel() { return mPanel.get(); }
    CheckwordCtl* HiddenCheckwordPanel() { return mCheckwordCtl.get(); }
    NotesCtl* HiddenNotesPanel() { return mNotesCtl.get(); }
    CheckwordSelectList* List() { return mList.get(); }
    UnicodeEdit* NoteEdit() { return mNoteEdit.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnNotesTab();
    afx_msg void OnCheckwordsTab();
    afx_msg void OnGrammarTab();
    afx_msg void OnExpand();
    afx_msg void OnExpandRightClick();
    afx_msg void OnKeyboard();
    afx_msg void OnPreviousNote();
    afx_msg void OnNextNote();
    afx_msg void OnPreviousCheckword();
    afx_msg void OnNextCheckword();
    afx_msg void OnCheckwordButton();
    afx_msg void OnNoteEdited();
    afx_msg LRESULT OnNextCheckwordRow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListGotoItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListGotoNoteItem(WPARAM wParam, LPARAM lParam);

    // A button's tip goes on to the frame with the button's wParam.
    WPARAM TipWParam(WPARAM wParam) override { return wParam; }

    DECLARE_MESSAGE_MAP()

private:
    bool CreateChildren() override;
    void DestroyChildren() override;
    int32_t CurrentItem() const;
    void SetCheckwordButtons(bool checked);
    // The n-th item of the learner's current list of `kind`, as the frame's current word.
    LRESULT GoToListItem(int kind, WPARAM n);
    // The note text of the item, empty when it has none.
    UnicodeString NoteOf(int32_t item);
    // Stores the note for the current title and note list.
    void StoreNote(int32_t item, const UnicodeString& text);
    bool IsOnList(int kind, int32_t item);
    void PutOnClipboard(const UnicodeString& text);

    std::unique_ptr<GramCheckNotesCtl> mPanel;
    CWnd* mGrammar = nullptr;  // the frame's grammar window, a child of this window
    std::unique_ptr<CheckwordCtl> mCheckwordCtl;
    std::unique_ptr<NotesCtl> mNotesCtl;
    std::unique_ptr<CheckwordSelectList> mList;
    CWnd* mNoteTarget = nullptr;
    std::unique_ptr<UnicodeEdit> mNoteEdit;
    RECT mContentRect{0, 0, 0, 0};
    uint8_t mIsCheckword = 0;
    int mMode = kGrammarMode;
    int mLastWord = -1;
    int mHeight = 0;
};
