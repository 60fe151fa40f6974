// A column of up to 20 picture buttons drawn together over a gradient, with optional names and
// rounded selection frames around the selected button. Each button is a TransparentBtn lying over
// its cell; the window keeps five pictures per button (normal, hover, down, pressed, disabled) and
// switches the one shown as the mouse moves over, presses and releases a button. A button's click
// command goes to the window's parent; the window itself hears from its buttons through the
// command ranges 13800-13819 (hover), 13830-13849 (down) and 13860-13879 (up), the index being the
// id less the range start. An id naming no button in use (the range ends 13820, 13850 and 13880,
// or an index past the button count) is ignored.
//
// Drawn into an off-screen bitmap of the client size, then copied. The window owns its buttons
// and pictures. UI thread only.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/window/Wnd.h"
#include "screens/KestrelView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Image;
class TransparentBtn;

// The pictures of one button: each path is the prefix followed by the name; an empty disabled
// name gives the button no disabled picture.
struct ActivityButtonPictures {
    std::string prefix;
    std::string normal;
    std::string hover;
    std::string down;
    std::string pressed;
    std::string unused;
    std::string disabled;
};

// What a constructor reads: the palette every picture takes and the buttons' pictures.
struct ActivityButtonSet {
    CPalette* palette = nullptr;
    std::vector<ActivityButtonPictures> buttons;
};

class ActivityBtnWnd : public CWnd, public GradientBackgroundChild {
public:
    static constexpr int kMaxButtons = 20;
    static constexpr UINT kHoverFirst = 13800;
    static constexpr UINT kDownFirst = 13830;
    static constexpr UINT kUpFirst = 13860;
    static constexpr int kFirstCommand = 1800;
    static constexpr COLORREF kFrameColor = 0xDDDDDD;
    static constexpr COLORREF kFrameShadowColor = 0xFF0000;

    // The picture shown on a button.
    enum Picture { kNone = -1, kNormal = 0, kHover, kDown, kPressed, kDisabled, kPictureKinds };

    // A screen's column of `count` buttons, 50 pixels a row.
    ActivityBtnWnd(CWnd* parentView, int count, const ActivityButtonSet& set);
    // A panel's single button, a row as high as its normal picture.
    ActivityBtnWnd(CWnd* parent, const ActivityButtonSet& set);
    // Empty: a subclass does its own set-up.
    ActivityBtnWnd();
    ~ActivityBtnWnd() override;
    ActivityBtnWnd(const ActivityBtnWnd&) = delete;
    ActivityBtnWnd& operator=(const ActivityBtnWnd&) = delete;

    // Creates the window and `count` buttons (at most 20) with their pictures; button i gets the
    // click command 1800 + i with the parent as its notify window.
    void Setup(CWnd* parent, int count, const ActivityButtonSet& set);
    // The hidden child window "TestColor" under the parent, id 1000, with the frame defaults.
    void CreateBtnWindow();
    // Button count, and each button's command (0 without an array) and name (empty without one,
    // at most 35 characters).
    void SetButtons(int count, int ignored, const char* const* names, const int* commands);
    // The first button takes the state and shows its normal (0), pressed (1), disabled (4) or down
    // (8) picture; 4 makes the window ignore presses and releases.
    void SetButtonState(int state);
    void SetSingleButtonRightClickCommands(int downCommand, int upCommand);
    void SetSingleButtonClickMessages(int downCommand, int clickCommand);
    // One tip string id per button in use.
    void SetTipIds(const int* ids);
    void SetTipWindow(CWnd* tip);
    // Deletes the buttons and their pictures, then the window.
    BOOL DestroyWindow() override;

    void SetBackgroundColors(COLORREF start, COLORREF end) override;
    void SetFrames(bool left, bool right);
    // Names mode: the names are drawn in their rectangles, and a release inside a name sends
    // that button's command.
    void SetNamesMode(bool on) { mNamesMode = on; }
    void SetName(int index, const std::string& name, const RECT& rect);

    int GetButtonCount() const { return mButtonCount; }
    int GetHoverIndex() const { return mHoverIndex; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    int GetState() const { return mState; }
    int GetRowHeight() const { return mRowHeight; }
    int GetCommand(int index) const;
    Picture GetShownPicture(int index) const;
    Image* GetPicture(int index, Picture kind) const;
    TransparentBtn* GetButton(int index) const;

protected:
    afx_msg void OnHover(UINT id);
    afx_msg void OnButtonDown(UINT id);
    afx_msg void OnButtonUp(UINT id);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // The button index of a notification, or -1 when it names no button in use.
    int IndexOf(UINT id, UINT first) const;
    void Show(int index, Picture kind);
    void DeleteButtons();
    // Draws with `draw` into an off-screen bitmap of the client size and copies it to the
    // screen; false (drawing nothing) for an empty client.
    static bool PaintOffscreen(CDC& screen, const RECT& client, const std::function<void(CDC*)>& draw);
    // Steps 2 to 6 of the paint, into the off-screen context.
    void DrawButtons(CDC* dc, const RECT& client);
    void DrawSelectionFrames(CDC* dc, const RECT& cell);
    void DrawFrameBands(CDC* dc, const RECT& client, const RECT& cell);

    COLORREF mGradientStart = 0;
    COLORREF mGradientEnd = 0;
    int mRowHeight = 50;
    int mState = 0;
    bool mLeftFrame = false;
    bool mRightFrame = false;
    COLORREF mFrameColor = kFrameColor;
    COLORREF mFrameShadowColor = kFrameShadowColor;
    std::array<RECT, kMaxButtons> mNameRects{};
    bool mNamesMode = false;
    std::array<std::string, kMaxButtons> mNames;
    CWnd* mParent = nullptr;
    CPalette* mPalette = nullptr;
    std::array<int, kMaxButtons> mCommands{};
    std::array<std::string, kMaxButtons> mButtonNames;
    int mHoverIndex = -1;
    int mSelectedIndex = -1;
    int mButtonCount = 0;
    RECT mClient{0, 0, 0, 0};
    std::array<uint8_t, kMaxButtons> mEnabled{};
    std::array<Picture, kMaxButtons> mShown{};
    std::array<std::array<std::unique_ptr<Image>, kMaxButtons>, kPictureKinds> mPictures;
    std::array<TransparentBtn*, kMaxButtons> mButtons{};  // owned; deleted by DeleteButtons
};
