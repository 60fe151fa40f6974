// The keyboard picture (CKBD1, control 1003 of the keyboard page): draws the keys of the keyboard
// whose name it holds (property 1), asking its parent page for every key cap, and turns clicks on
// keys into key presses for the page. Clicking Shift, Caps Lock, Ctrl or Alt latches that key
// (Ctrl with Alt is AltGr); Shift, Ctrl and Alt let go after the next character key. Physical
// keys forwarded by the edit control reach it as 9715 and key-up messages: it reports the press
// to the page and shows the key down until it goes up. Property 2 has bit 1 set while the
// picture's Caps Lock is down; key 20 pressed from outside toggles it.
#pragma once

#include "platform/window/Wnd.h"

#include <cstdint>

struct KeyCapRecord;
#include <string>

class CKBD1 : public CWnd {
public:
    // The picture's class id, as the program holds it.
    static constexpr const char* kClassId = "{3D7284C6-5B70-11D0-997F-00AA004CA751}";

    CKBD1() = default;
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    // The size the picture draws in.
    static SIZE PreferredSize();

    // Property 1.
    std::string GetKeyboardName() const { return mName; }
    void SetKeyboardName(const std::string& name);
    // Property 2.
    int32_t GetCapsState() const { return mCaps ? 2 : 0; }
    // The modifier flags of the latched keys (Caps Lock 2, Shift 4, AltGr 8).
    uint32_t LatchedModifiers() const;
    int GetPressedPosition() const { return mPressed; }
    // The picture's rectangle of a key position, empty for positions it does not show.
    static RECT KeyRect(int position);
    static int PositionAt(POINT point);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyUpMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DrawKey(CDC& dc, int position);
    void DrawCodes(CDC& dc, const KeyCapRecord& cap, const RECT& box);
    void ClickKey(int position);
    // Reports a press to the page; gives the key's position.
    int Report(uint16_t key, uint32_t flags, uint32_t modifiers);

    std::string mName;
    bool mCaps = false;
    bool mShift = false;
    bool mCtrl = false;
    bool mAlt = false;
    int mPressed = -1;
};
