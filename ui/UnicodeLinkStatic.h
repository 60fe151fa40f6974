// A hit-testing static whose style runs may mark words as links (a title, a grammar topic, a
// program, a web address, one of the program's activities). Over a link word the mouse shows the
// link cursor (cursor resource 101 of the resource module); a left-button release on it posts
// WM_LINK_CLICKED to the window that created the static. The link text is passed on as data only:
// nothing here runs a program or opens an address.
#pragma once

#include "ui/StaticExtractTools.h"
#include "ui/UnicodeSelectStatic.h"

#include <cstdint>

// wParam the link kind (0 title, 1 grammar topic, 16 program, 17 web address, 3 to 15 activity),
// lParam a BSTR with the link text that the receiver frees with SysFreeString.
constexpr UINT WM_LINK_CLICKED = 10028;
constexpr UINT IDC_LINK_CURSOR = 101;

class UnicodeLinkStaticExtractTools : public UnicodeStaticExtractTools {
public:
    using UnicodeStaticExtractTools::UnicodeStaticExtractTools;

    // A run holds the position and has a link style.
    bool IsLinkAt(int32_t position);
};

class UnicodeLinkStatic : public UnicodeHitTestStatic {
    DECLARE_DYNCREATE(UnicodeLinkStatic)

public:
    explicit UnicodeLinkStatic(const DefaultConversionList* conversions = nullptr);

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    // The block under a client point and the text position there (a character offset; the story
    // window answers item numbers).
    virtual GlyphBlock* HitTestOffset(POINT clientPoint, int32_t* offset);
    UnicodeLinkStaticExtractTools& LinkTools();

    HWND GetLinkOwner() const { return mOwner; }
    // Whether the last left-button release was taken by the link handling.
    bool WasLinkTaken() const { return mLinkTaken != 0; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);

    DECLARE_MESSAGE_MAP()

private:
    // The block under the point, when the point lies inside the block's own rectangle.
    GlyphBlock* BlockUnder(POINT clientPoint, int32_t* offset, bool* inside);

    HWND mOwner;
    uint8_t mLinkTaken = 1;
};
