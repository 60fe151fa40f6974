// The graph host: a plain child window through which a screen shows the sound window's comparison
// graphs inside its own area. The graphs window stays the sound window's: the host only borrows it
// (asked for with WM_SOUNDWINDOW_GET_GRAPH), re-parents it into itself whenever it uses it, and
// the sound window takes it back with WM_SOUNDWINDOW_ADOPT_CHILDREN (wParam 1).
//
// The sound window's and the main window's handles come from the owner's exchange record (a screen
// may name another sound window). Without a sound window (or without its graphs) the host stays an
// empty child window and every graph message goes to the null handle, where it does nothing. It is
// also the recording screen's graph host: the library registers it with the screens' factory when
// it is loaded. UI thread only.
#pragma once

#include "platform/window/Wnd.h"
#include "screens/GraphHostWindow.h"

class ActivityExchangeRecord;

class Z3GraphWindow : public CWnd, public GraphHostWindow {
public:
    static constexpr UINT kWindowId = 1001;

    // No window yet; the record is borrowed and must outlive the host.
    explicit Z3GraphWindow(const ActivityExchangeRecord& owner);
    ~Z3GraphWindow() override;
    Z3GraphWindow(const Z3GraphWindow&) = delete;
    Z3GraphWindow& operator=(const Z3GraphWindow&) = delete;

    // The child window "Z3GraphWindow" (id 1001) in `rect`; borrows the graphs window, has it make
    // its panes for the main window and has the sound window show all graphs.
    virtual BOOL Create(CWnd* parent, const RECT& rect);
    // The graphs window shown, inside the host.
    virtual void ShowGraph();
    // The graphs window, inside the host, shows its current mode.
    virtual void ShowMode();
    // Moves the host to `rect` and gives the graphs window the host's whole client area.
    void SetRect(const RECT& rect) override;
    // The graphs window, inside the host, starts over with empty panes.
    virtual void Activate();
    // Shows or hides the host and the graphs window together (SW_SHOW, SW_HIDE).
    void ShowWithGraph(int showCommand) override;

    // GraphHostWindow, for the recording screen.
    CWnd* GetHostWindow() override { return m_hWnd ? this : nullptr; }
    // Create, then the font.
    bool Create(CWnd* parent, const RECT& rect, CFont* font) override;
    // The sound window to ask and tell from now on, in place of the record's.
    void SetSoundWindow(HWND soundWindow) override { mSoundWindow = soundWindow; }

    HWND GetGraphWindow() const { return mGraph; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    HWND SoundWindow() const;
    HWND MainWindow() const;
    // Makes the host the graphs window's parent (nothing without either).
    void TakeGraph();

    HWND mGraph;
    HWND mSoundWindow;
    const ActivityExchangeRecord& mOwner;
};
