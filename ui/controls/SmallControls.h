// Three small helpers of dialogs and windows: LinkLabel, a one-line label drawn like a hyperlink
// (blue, underlined, centred) that sends its command to the parent when clicked;
// ScrollingTextPanel, a white panel showing a long text word-wrapped in Arial 16 with its own
// vertical scroll bar (its range is the wrapped text's height, worked out at each paint); and
// StCursor, a scoped change of the mouse cursor to a system cursor.
#pragma once

#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/window/Wnd.h"

#include <string>

class LinkLabel : public CWnd {
public:
    LinkLabel();
    ~LinkLabel() override;

    // Stores the command and the LOGFONT with underline forced on, makes the font, keeps the text.
    void SetFontAndText(int commandId, LOGFONT font, const std::string& text);
    int GetCommandId() const { return mCommandId; }
    const LOGFONT& GetLogFont() const { return mLogFont; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);

private:
    int mCommandId = 0;
    CFont mFont;
    LOGFONT mLogFont;
    std::string mText;

    DECLARE_MESSAGE_MAP()
};

class ScrollingTextPanel : public CWnd {
public:
    ScrollingTextPanel();
    ~ScrollingTextPanel() override;

    void SetText(const std::string& text) { mText = text; }
    const std::string& GetText() const { return mText; }
    int GetScrollPosition() const { return mScrollPos; }
    int GetScrollRange() const { return mScrollRange; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

private:
    std::string mText;
    CFont mFont;
    int mScrollPos = 0;
    int mScrollRange = 500;
    int mLineStep = 10;

    DECLARE_MESSAGE_MAP()
};

class StCursor {
public:
    // Shows the system cursor `systemCursorId` (32514 the hourglass) when it exists.
    explicit StCursor(UINT systemCursorId);
    // Puts the previous cursor back when one was kept.
    virtual ~StCursor();
    StCursor(const StCursor&) = delete;
    StCursor& operator=(const StCursor&) = delete;

private:
    HCURSOR mPrevious;
    bool mKept = false;
};
