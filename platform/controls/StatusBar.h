// The status bar ("msctls_statusbar32", id AFX_IDW_STATUS_BAR): a row of panes along the bottom
// of its parent. SetIndicators makes one pane per id; ID_SEPARATOR (0) gives a pane whose text
// the program sets, other ids take their string from the resources. A pane with SBPS_STRETCH takes
// the width the others leave; a pane without a width of its own is as wide as its text (average
// character width of the dialog base units). SB_SETPARTS instead sets the panes by their right
// edges in pixels, kept as given (-1: to the bar's right end), until SetIndicators or SetPaneInfo
// lays them out by width again; SB_GETPARTS reads those edges back. The window text is the first
// pane's text.
// RepositionBars places the bars of a window along its bottom and the rest of the client area
// goes to the window `leftOver`.
#pragma once

#include "platform/controls/ControlWnd.h"

#include <string>
#include <vector>

constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr DWORD CBRS_BOTTOM = 0x8000;

class CStatusBar : public platform::ControlWnd {
    DECLARE_DYNCREATE(CStatusBar)

public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(mPanes.size()); }
    int CommandToIndex(UINT id) const;
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    // The pane's place in the bar's client area, after the last layout.
    void GetItemRect(int index, RECT* rect) const;
    // The height the bar takes.
    int Height() const;

protected:
    void AdoptState(ControlWnd& previous) override;
    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    afx_msg LRESULT OnSetParts(WPARAM, LPARAM);
    afx_msg LRESULT OnGetParts(WPARAM, LPARAM);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = -1;      // -1: from the text
        int rightEdge = -1;  // set by SB_SETPARTS; -1: to the bar's end
        std::string text;
        RECT rect;
    };
    void Layout();
    void LayoutByWidth(const RECT& client);
    void LayoutByEdges(const RECT& client);

    std::vector<Pane> mPanes;
    bool mByEdges = false;  // the panes were set by SB_SETPARTS
};

// Places the status bars (ids `first` to `last`) of `parent` along the bottom of its client area and
// gives the window with id `leftOver` what remains.
void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver);
