// The program's text-entry control for course languages. The text lives in the gap buffer of its
// layout tools (4000 units at most) and is laid out and drawn like every display; characters come
// from the floating on-screen keyboard through the text-input services. The control imitates the
// system edit where its owner can see it: the edit styles, EM_LIMITTEXT, WM_GETDLGCODE and the
// EN_ notifications. It adds accent cycling (Ctrl+Up, Ctrl+Down), cut, copy and paste through the
// Unicode clipboard, and private messages by which other windows ask it to copy, cut, paste,
// clear or select all. There is no undo.
//
// Cut deletes only what reached the clipboard; typing over a selection whose replacement does not
// fit the window puts the selected text back.
#pragma once

#include "ui/EditExtractTools.h"
#include "ui/GlyphLine.h"
#include "ui/UnicodeSelectStatic.h"

#include <cstdint>

constexpr UINT ID_EDIT_LEFT_CHANGED = 9707;
constexpr UINT WM_EDIT_GET_MODIFIED = 0x25ea;
constexpr UINT WM_QUERY_KEYBOARD_TARGET = 0x25ec;
constexpr UINT WM_EDIT_COPY = 0x25ee;
constexpr UINT WM_EDIT_CUT = 0x25ef;
constexpr UINT WM_EDIT_PASTE = 0x25f0;
constexpr UINT WM_EDIT_CLEAR = 0x25f1;
constexpr UINT WM_KEYBOARD_CHANGED = 0x25f2;
constexpr UINT WM_KEYBOARD_KEY = 0x25f3;
constexpr UINT WM_EDIT_SELECT_ALL = 0x25f7;
// ES_NOHIDESEL: the selection stays shown without the focus.
constexpr DWORD kEditNoHideSelection = 0x0100;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

class UnicodeEdit : public UnicodeSelectStatic {
    DECLARE_DYNAMIC(UnicodeEdit)

public:
    explicit UnicodeEdit(const DefaultConversionList* conversions = nullptr);
    ~UnicodeEdit() override;

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void SetText(const char16_t* text) override;
    void Redraw() override;
    void OnSelectionChanged() override;
    BOOL GetScrollTargetX(int32_t* x) override;
    void ResetLayoutFrom(CSize* totalSize) override;
    void InvalidateHitLine() override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    // A direction that scrolls by itself (ES_AUTOHSCROLL, ES_AUTOVSCROLL) keeps its own position
    // and never asks for a scroll bar.
    void ClampScrollToEnabledBar(int bar, CSize* size) override;
    int32_t GetBarPos(int bar) override;
    void SetBarPos(int bar, int32_t pos) override;
    int32_t GetBarLimit(int bar) override;
    CSize GetLineSize() override;
    CSize GetPageSize() override;
    BOOL CanScrollX(CSize range, CPoint* move) override;
    BOOL CanScrollY(CSize range, CPoint* move) override;

    // ---- Editing ----
    void InsertText(const UnicodeString& text);
    void DeleteForward();
    void DeleteBackward();
    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    void ClearText();
    void OnChar(UINT character, UINT repeatCount, UINT flags);

    UnicodeEditExtractTools& EditTools() { return static_cast<UnicodeEditExtractTools&>(Tools()); }
    int32_t GetCaretOffset() { return EditTools().GetCaretOffset(); }
    int32_t GetCaretLineIndex() const { return mCaretLine.info.lineIndex; }
    POINT GetCaretPoint() const { return mCaretPoint; }
    bool IsModified() const { return mModifiedSinceFocus != 0; }

protected:
    // A typed text that begins with a line break (the on-screen keyboard's Ret key, or a line
    // break typed by its code): true when the edit acted on it itself, so that nothing is
    // inserted. The base inserts it into a multi-line edit.
    virtual bool TakeTypedLineBreak() { return false; }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnSysKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysKeyUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLimitText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetModified(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryKeyboardTarget(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCutMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPasteMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnClearMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyboardChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectAllMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // After every insertion (count units) or deletion (count 0); answers whether the text fits.
    bool TextChanged(int32_t count);
    bool OwnsScroll(int bar);
    bool Fits();
    void Notify(WORD code);
    bool DeleteSelection();
    void FillCaretLine(int32_t lineIndex);
    void PlaceSystemCaret();
    // ---- Navigation ----
    void Navigate(UINT key);
    bool CrossToNeighbour(int direction, bool& lineChanged);
    void CharacterMove(int direction);
    void WordMove(int direction);
    void MoveToPoint(POINT client);
    void MoveToLineEdge(int direction);
    void CycleAccent(int direction);
    void Synchronise();
    void ShowCaretThere();

    GlyphLine mCaretLine;
    GlyphBlock* mCaretBlock = nullptr;
    POINT mCaretPoint{0, 0};
    uint8_t mModifiedSinceFocus = 0;
    uint8_t mChangedSincePaint = 0;
    int32_t mShiftAnchor = -1;
    CDC* mNavigationDC = nullptr;
    int32_t mReleaseOffset = -1;
    POINT mOwnScroll{0, 0};
};
