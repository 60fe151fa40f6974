// A button drawn from up to six state bitmaps of the program's bitmap folder (for example
// "KestrelBitmaps\ID_BTN_NEXT_RES.BMP"): normal, pressed, grey, disabled, checked and focus, for states 0, 1,
// 2, 4, 8 and 16), with one or two caption lines, and click modes: 0 push, 1 radio, 2 toggle
// (the check value and the two tips swap at each click), 3 inert. A release sends WM_COMMAND with
// the click message as command id to the notify window; the radio and toggle modes first tell
// the parent with WM_COMMAND ID_RADIO_BUTTON_CLICKED.
//
// Every bitmap button draws with one shared button palette, asked of the main window
// (WM_GET_PALETTE) at the first paint while none is set.
#pragma once

#include "platform/font/CFont.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/CtlButt.h"

#include <functional>
#include <memory>
#include <string>

class CPictBtn : public CCtlButt {
public:
    CPictBtn();
    ~CPictBtn() override;

    virtual int GetBitmapWidth() const;
    virtual int GetBitmapHeight() const;
    // A null font leaves the caption font unchanged.
    virtual void SetTextFont(CFont* font);
    virtual void SetCaptionId(UINT stringId, CFont* font);
    virtual void SetCaptionText(const char* text, CFont* font);
    virtual void SetTextPos2(int x, int y);
    virtual void SetTextPos2Pt(POINT point);
    virtual void SetTextPos(int x, int y);
    // Stores the check value; state 8 when it is not 0, else state 0.
    virtual void SetCheck(int value);
    virtual void ReapplyState();
    virtual void SetOutlineColors(COLORREF a, COLORREF b);
    virtual void DrawCaption(CDC* dc);

    BOOL Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id);
    // Names relative to the bitmap folder; an empty name loads no image. Palette index `from` of
    // every image becomes `to`. An image that cannot be made shows its path and string 35296
    // and passes the exception on.
    BOOL LoadBitmaps(const char* normal, const char* pressed, const char* grey, const char* disabled,
                     const char* checked, const char* focus, int from, int to);
    BOOL LoadBitmapsTwoTone(const char* normal, const char* pressed, const char* grey, const char* disabled,
                            const char* checked, const char* focus, int from, int upper, int lower);
    void ReplaceColorIndex(int from, int to);
    void SetCaption(const char* line1, const char* line2);
    void SetButtonMode(int mode) { mMode = mode; }
    int GetButtonMode() const { return mMode; }
    void SetClickMessages(int buttonDownCommand, UINT clickMessage, int hoverValue);
    void SetRightClickCommands(int rightDownCommand, int rightUpCommand);
    void SetTipIds(int tipId, int checkedTipId, bool tipAsId);
    void SetTextColor(COLORREF colour) { mTextColour = colour; }
    void SetDisabledTextColor(COLORREF colour) { mDisabledTextColour = colour; }
    // "C" centre, "L" or "N" left, "R" right, in either case; other letters keep the alignment.
    void SetCaptionAlignment(char letter);
    int GetCaptionAlignment() const { return mCaptionAlignment; }
    void HandleButtonDown(UINT flags, POINT point);
    // A press and a release of the left button at client point (2, 2).
    void Click();

    const std::string& GetCaptionLine1() const { return mCaption1; }
    const std::string& GetCaptionLine2() const { return mCaption2; }
    // The image of a state (0, 1, 2, 4, 8 or 16); null when none is loaded.
    Image* GetStateImage(int state) const;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();

    // The button palette, asked of the main window when none is set.
    static CPalette* ButtonPalette();
    void ApplyClickMode();
    void DeleteImages();
    // Deletes the six images, then loads each named one and applies `replace` to it.
    void LoadStateImages(const char* const names[6], const std::function<void(Image&)>& replace);
    // The image drawn in the current state.
    Image* ImageOfState() const;
    void DrawCaptionLines(CDC* dc, UINT format);
    void DrawFittedLine(CDC* dc, const std::string& line, UINT format);

    char mName2[64] = {};
    COLORREF mDisabledTextColour = 0x787878;
    int mCaptionAlignment = 1;
    COLORREF mTextColour = 0;
    CFont* mFont = nullptr;  // not owned
    std::string mCaption1;
    std::string mCaption2;
    int mMarginX = 0;
    int mMarginY = 0;
    int mOffsetX = 8;
    int mOffsetY = 0;
    int mTwoToneUpper = 0;
    int mTwoToneLower = 0;
    RECT mCaptionRect{0, 0, 0, 0};
    CWnd* mCreateParent = nullptr;
    UINT mControlId = 0;
    std::unique_ptr<Image> mImages[6];  // normal, pressed, grey, disabled, checked, focus
    std::string mBitmapFolder;
    int mMode = -1;

    DECLARE_MESSAGE_MAP()
};

// The palette of every bitmap button; null for none (the next paint asks the main window).
void SetButtonPalette(CPalette* palette);
CPalette* GetButtonPalette();
