/*
 * Keeps a row of panes and works out their rectangles, either from pane widths or from right edges
 * given by SB_SETPARTS. mByEdges says which of the two is in force. Changes to the panes and to
 * the bar's size end in Layout, which recomputes the rectangles that GetItemRect, GetPaneInfo and
 * RepositionBars' callers see on screen. The first pane's text doubles as the window text, so
 * WM_SETTEXT and SetPaneText(0) meet in the same code.
 */
#include "platform/controls/StatusBar.h"

#include "platform/controls/ControlMessages.h"
#include "platform/resource/Resources.h"
#include "platform/window/SystemMetrics.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CStatusBar, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CStatusBar, platform::ControlWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(SB_SETPARTS, OnSetParts)
ON_MESSAGE(SB_GETPARTS, OnGetParts)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr int kPaneGap = 2;
constexpr int kMostParts = 256;
int AverageCharWidth() { return LOWORD(static_cast<DWORD>(GetDialogBaseUnits())); }
}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent)
        return FALSE;
    RECT client;
    parent->GetClientRect(&client);
    const int height = Height();
    return CreateEx(0, kStatusBarClass, "", style | WS_CHILD,
                    RECT{0, client.bottom - height, client.right, client.bottom}, parent->m_hWnd, id);
}

// The character height from the dialog base units plus 6 pixels: a base height of 16 gives a bar
// of 22.
int CStatusBar::Height() const { return HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) + 6; }

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // A count of 0 is valid even with null ids and leaves the bar without panes.
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    mPanes.clear();
    mByEdges = false;
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        // An id with no string in the resources gives an empty text, and so a pane of width 0
        // until it gets a text or a width.
        if (pane.id != ID_SEPARATOR)
            pane.text = platform::FindString(AfxGetResourceHandle(), pane.id).value_or("");
        // The first separator stretches, as the framework's default status bar does.
        if (pane.id == ID_SEPARATOR && i == 0)
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        mPanes.push_back(pane);
    }
    Layout();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // The first match wins when ids repeat. Panes added by SB_SETPARTS have id 0, so they also
    // match ID_SEPARATOR.
    for (int i = 0; i < GetCount(); ++i)
        if (mPanes[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    mPanes[static_cast<size_t>(index)].text = text ? text : "";
    // The window text is stored through the default procedure directly; sending WM_SETTEXT here
    // would come back through OnSetText and recurse without end.
    if (index == 0)
        CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mPanes[0].text.c_str()));
    // A pane without a width of its own changes size with its text and shifts the panes after it.
    Layout();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? mPanes[static_cast<size_t>(index)].text : std::string();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = mPanes[static_cast<size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    // Edges set earlier by SB_SETPARTS stop counting from here, for the other panes too.
    mByEdges = false;
    Layout();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= GetCount())
        return;
    const Pane& pane = mPanes[static_cast<size_t>(index)];
    id = pane.id;
    style = pane.style;
    // This is the width from the last layout, not the stored one, which may be -1 or be overruled
    // by stretching. A bad index leaves the outputs untouched.
    width = pane.rect.right - pane.rect.left;
}

void CStatusBar::GetItemRect(int index, RECT* rect) const
{
    if (rect && index >= 0 && index < GetCount())
        *rect = mPanes[static_cast<size_t>(index)].rect;
}

void CStatusBar::Layout()
{
    RECT client;
    GetClientRect(&client);
    if (mByEdges)
        LayoutByEdges(client);
    else
        LayoutByWidth(client);
    // Comes last so that whatever reacts to the change finds the new rectangles.
    StateChanged();
}

// Each pane from where the one before ends to its own right edge.
void CStatusBar::LayoutByEdges(const RECT& client)
{
    int x = 0;
    for (Pane& pane : mPanes) {
        const int right = pane.rightEdge < 0 ? static_cast<int>(client.right) : pane.rightEdge;
        // An edge left of the previous one gives an empty pane instead of a negative width. With
        // edges 100, 50 and -1 in a bar 300 wide, the panes cover 0 to 100, 100 to 100 and 100 to
        // 300.
        pane.rect = RECT{x, 0, std::max(x, right), client.bottom};
        x = std::max(x, right);
    }
}

void CStatusBar::LayoutByWidth(const RECT& client)
{
    std::vector<int> widths;
    int fixed = 0;
    int stretching = 0;
    for (const Pane& pane : mPanes) {
        const int width = pane.width >= 0 ? pane.width : static_cast<int>(pane.text.size()) * AverageCharWidth();
        widths.push_back(width);
        if (pane.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += width;
    }
    const int gaps = kPaneGap * std::max(0, GetCount() - 1);
    // In a bar 300 wide with a stretching pane and panes of 60 and 40, fixed is 100, gaps is 4 and
    // spare is 196, so the panes cover 0 to 196, 198 to 258 and 260 to 300. If the fixed panes do
    // not fit, spare is 0 and they run on past the right end.
    const int spare = std::max(0, static_cast<int>(client.right) - fixed - gaps);
    int x = 0;
    for (size_t i = 0; i < mPanes.size(); ++i) {
        // Stretching panes share the spare width equally, whatever widths they were given; a
        // remainder of the division stays unused.
        const int width = (mPanes[i].style & SBPS_STRETCH) ? spare / std::max(stretching, 1) : widths[i];
        mPanes[i].rect = RECT{x, 0, x + width, client.bottom};
        x += width + kPaneGap;
    }
}

void CStatusBar::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CStatusBar*>(&previous)) {
        mPanes = other->mPanes;
        mByEdges = other->mByEdges;
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // Without a pane SetPaneText would refuse index 0, so a bare bar first gets one that fills its
    // width.
    if (mPanes.empty()) {
        Pane only;
        only.style = SBPS_NOBORDERS | SBPS_STRETCH;
        mPanes.push_back(only);
    }
    return SetPaneText(0, text);
}

// wParam parts (1 to 256), lParam their right edges; panes past the count go, new ones are empty.
LRESULT CStatusBar::OnSetParts(WPARAM wParam, LPARAM lParam)
{
    const auto* edges = reinterpret_cast<const int*>(lParam);
    const auto count = static_cast<int>(wParam);
    if (!edges || count < 1 || count > kMostParts)
        return FALSE;
    // Panes that remain keep their id, style and text; just their edges are replaced.
    mPanes.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        mPanes[static_cast<size_t>(i)].rightEdge = edges[i];
    mByEdges = true;
    Layout();
    return TRUE;
}

// Copies up to wParam right edges into lParam (may be null); answers the number of panes.
LRESULT CStatusBar::OnGetParts(WPARAM wParam, LPARAM lParam)
{
    auto* edges = reinterpret_cast<int*>(lParam);
    const size_t wanted = std::min(static_cast<size_t>(wParam), mPanes.size());
    for (size_t i = 0; edges && i < wanted; ++i) {
        const Pane& pane = mPanes[i];
        // In edge mode the values go back as given, -1 included; otherwise the right edges of the
        // last layout are answered.
        edges[i] = mByEdges ? pane.rightEdge : static_cast<int>(pane.rect.right);
    }
    return static_cast<LRESULT>(mPanes.size());
}

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Stretching panes and edges of -1 depend on the bar's width, so they must be placed again.
    Layout();
}

void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver)
{
    if (!parent)
        return;
    RECT client;
    parent->GetClientRect(&client);
    int bottom = client.bottom;
    for (HWND h : parent->Children()) {
        auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandle(h));
        if (!bar || !bar->IsWindowVisible())
            continue;
        const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
        if (id < first || id > last)
            continue;
        const int height = bar->Height();
        // Bars stack upwards in child order. In a client area 400 high, two bars of 22 land at 378
        // and 356, and the leftover window gets the top 356 pixels. Hidden bars take no room.
        bottom -= height;
        bar->MoveWindow(0, bottom, client.right, height);
    }
    // The height is held at 0 when the bars together are taller than the client area.
    if (CWnd* rest = parent->GetDlgItem(static_cast<int>(leftOver)))
        rest->MoveWindow(0, 0, client.right, std::max(0, bottom));
}
