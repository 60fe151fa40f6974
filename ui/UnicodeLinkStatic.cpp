/*
 * Shows the link cursor over text whose style run carries a link style, and on a left-button
 * release posts the link's kind and text to the parent window noted at creation. Both mouse
 * handlers find the block through BlockUnder and then ask the link tools about the offset it
 * reports.
 */
#include "ui/UnicodeLinkStatic.h"

#include "ui/WindowClassRegistry.h"

#include "platform/ole/Bstr.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/window/CursorState.h"

// The lookup moves the run list's own cursor, and GetCursorRun reads from it, so the search must
// succeed first.
bool UnicodeLinkStaticExtractTools::IsLinkAt(int32_t position)
{
    StyleRunList& runs = GetStyleRunsToChange();
    runs.ResetCursor();
    if (!runs.FindRunAt(position))
        return false;
    StyleName linkStyle;
    runs.GetCursorRun()->GetLinkStyle(linkStyle);
    return !linkStyle.empty();
}

IMPLEMENT_DYNCREATE(UnicodeLinkStatic, UnicodeHitTestStatic)

BEGIN_MESSAGE_MAP(UnicodeLinkStatic, UnicodeHitTestStatic)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

UnicodeLinkStatic::UnicodeLinkStatic(const DefaultConversionList* conversions) : UnicodeHitTestStatic(conversions) {}

UnicodeDisplayExtractTools* UnicodeLinkStatic::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeLinkStaticExtractTools(conversions);
}

// The cast holds only while CreateExtractTools, overrides included, returns this type or one
// derived from it.
UnicodeLinkStaticExtractTools& UnicodeLinkStatic::LinkTools()
{
    return static_cast<UnicodeLinkStaticExtractTools&>(Tools());
}

BOOL UnicodeLinkStatic::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WindowClassRegistry::Instance().GetLinkClass();
    return UnicodeHitTestStatic::PreCreateWindow(cs);
}

int UnicodeLinkStatic::OnCreate(LPCREATESTRUCT cs)
{
    if (UnicodeHitTestStatic::OnCreate(cs) == -1)
        return -1;
    mOwner = cs->hwndParent;
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return 0;
}

// BlockUnder calls this, so an override changes the offsets both mouse handlers use.
GlyphBlock* UnicodeLinkStatic::HitTestOffset(POINT clientPoint, int32_t* offset)
{
    TextPosition pos;
    GlyphBlock* block = HitTest(ToDocument(clientPoint), &pos);
    *offset = pos.offset;
    return block;
}

// The hit test can name a block that does not contain the point, hence the separate rectangle
// test. Right and bottom edges are outside: from 10 to 50, x 10 is inside and 50 is not.
GlyphBlock* UnicodeLinkStatic::BlockUnder(POINT clientPoint, int32_t* offset, bool* inside)
{
    GlyphBlock* block = HitTestOffset(clientPoint, offset);
    *inside = false;
    if (!block)
        return nullptr;
    const POINT doc = ToDocument(clientPoint);
    const RECT r = block->Info().GetRect();
    *inside = doc.x >= r.left && doc.x < r.right && doc.y >= r.top && doc.y < r.bottom;
    return block;
}

void UnicodeLinkStatic::OnMouseMove(UINT flags, CPoint point)
{
    // The handle is copied because the base handler may destroy the window; members are used again
    // only if it still exists.
    const HWND self = m_hWnd;
    UnicodeHitTestStatic::OnMouseMove(flags, point);
    if (!IsWindow(self))
        return;
    int32_t offset = 0;
    bool inside = false;
    const GlyphBlock* block = BlockUnder(point, &offset, &inside);
    HCURSOR wanted = LoadCursor(HINSTANCE(), IDC_ARROW);
    if (block && inside && LinkTools().IsLinkAt(offset)) {
        // If the link cursor cannot be loaded, the arrow stays.
        if (HCURSOR link = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_LINK_CURSOR)))
            wanted = link;
    }
    if (GetCursor() != wanted)
        SetCursor(wanted);
}

void UnicodeLinkStatic::OnLButtonUp(UINT flags, CPoint point)
{
    const bool pressed = IsLeftButtonDown();
    // Cleared on each release, so the flag speaks of the latest one only.
    mLinkTaken = 0;
    if (pressed) {
        int32_t offset = 0;
        bool inside = false;
        if (BlockUnder(point, &offset, &inside)) {
            if (!inside) {
                mLinkTaken = 1;
            } else {
                // Still -1 after GetLinkAt means no link here.
                int32_t kind = -1;
                StyleName text;
                LinkTools().GetLinkAt(offset, kind, text);
                if (kind != -1) {
                    mLinkTaken = 1;
                    // Passed on as data only; the receiver decides what, if anything, to open.
                    BSTR link = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
                    // Once posted, the string belongs to the receiver; if posting fails, it must
                    // be freed here or it leaks.
                    if (!::PostMessage(mOwner, WM_LINK_CLICKED, static_cast<WPARAM>(kind),
                                       reinterpret_cast<LPARAM>(link)))
                        SysFreeString(link);
                }
            }
        }
    }
    UnicodeHitTestStatic::OnLButtonUp(flags, point);
}
