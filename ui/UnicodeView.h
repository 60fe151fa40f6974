// Views without a document for the Unicode displays. UnicodeView gives a CQVWnd the view's
// operations (prepare a context, draw, update, activation, printing hooks); UnicodeScrollView adds
// pixel scrolling with the window's own scroll bars. Sizes are pixels (text mapping only); the
// drawing code adds the scroll origin itself, so the context's viewport origin stays (0, 0).
//
// The scroll view reads and writes positions, limits, line and page sizes only through its
// virtual operations, so that a subclass can keep scroll state of its own.
#pragma once

#include "ui/CQVWnd.h"

#include "platform/Geometry.h"
#include "platform/framework/PrintInfo.h"

#include <cstdint>

class CDC;

// The framework's messages to views: the initial update, and the owner's answer to "where does
// the view go" (lParam a RECT to fill; nonzero when the owner placed it).
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_RECALCPARENT = 0x0368;

class UnicodeView : public CQVWnd {
    DECLARE_DYNAMIC(UnicodeView)

public:
    UnicodeView() = default;
    ~UnicodeView() override = default;

    virtual BOOL IsSelected(const CObject* object) const { return FALSE; }
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) { return FALSE; }
    virtual BOOL OnScrollBy(CSize scrollSize, BOOL doScroll) { return FALSE; }
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* printInfo);
    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL activate, UnicodeView* activated, UnicodeView* deactivated);
    virtual void OnActivateFrame(UINT state, CWnd* frame) {}
    virtual void OnUpdate(UnicodeView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual BOOL OnPreparePrinting(CPrintInfo* printInfo) { return TRUE; }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* printInfo) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* printInfo) { OnDraw(dc); }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* printInfo) {}
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* printInfo) {}

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void CalcWindowRect(RECT* clientRect, UINT adjustType = adjustBorder) override;
    // No scroll-bar controls: the window's own bars are used.
    virtual CScrollBar* GetScrollBarCtrl(int bar) const { return nullptr; }

protected:
    // The object outlives its window; its owner deletes it.
    void PostNcDestroy() override {}

    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

class UnicodeScrollView : public UnicodeView {
    DECLARE_DYNAMIC(UnicodeScrollView)

public:
    static constexpr int kScaleToFit = -1;

    UnicodeScrollView() = default;
    ~UnicodeScrollView() override = default;

    // ---- Scroll state, reached only through these ----
    virtual void ScrollToDevicePosition(int32_t x, int32_t y);
    virtual void ClampScrollToEnabledBar(int bar, CSize* size);
    virtual int32_t GetBarPos(int bar);
    virtual void SetBarPos(int bar, int32_t pos);
    virtual int32_t GetBarLimit(int bar);
    virtual CSize GetLineSize() { return mLineDev; }
    virtual CSize GetPageSize() { return mPageDev; }
    virtual BOOL CanScrollX(CSize range, CPoint* move);
    virtual BOOL CanScrollY(CSize range, CPoint* move);

    // Zero page and line sizes mean a tenth of the total and a tenth of the page.
    void SetScrollSizes(int mapMode, CSize total, CSize page = CSize(0, 0), CSize line = CSize(0, 0));
    void SetScaleToFitSize(CSize total);
    // Clamped to 0 .. the bar's limit on each axis.
    virtual void ScrollToPosition(int32_t x, int32_t y);
    CPoint GetDeviceScrollPosition();
    void GetDeviceScrollSizes(int& mapMode, CSize& total, CSize& page, CSize& line) const;
    CSize GetScrollBarSizes() const;
    BOOL GetTrueClientSize(CSize& size, CSize& barSizes) const;
    CPoint GetScrollOrigin() const { return mOrigin; }
    int GetMapMode() const { return mMapMode; }
    bool CreatedWithVScroll() const { return mCreatedWithVScroll != 0; }
    bool CreatedWithHScroll() const { return mCreatedWithHScroll != 0; }

    BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) override;
    BOOL OnScrollBy(CSize scrollSize, BOOL doScroll) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* printInfo) override;
    void CalcWindowRect(RECT* clientRect, UINT adjustType = adjustBorder) override;

    // Shows, hides and ranges the bars for the total size and the client size.
    void UpdateBars();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

    DECLARE_MESSAGE_MAP()

private:
    // Range, needed bars and the clamped position for a client size.
    void ComputeBarState(CSize client, CSize barSizes, bool barsInside, CSize& range, CPoint& move, BOOL& needH,
                         BOOL& needV);

    int32_t mMapMode = 0;
    CSize mTotalLog;
    CSize mTotalDev;
    CSize mPageDev;
    CSize mLineDev;
    CPoint mOrigin;
    int32_t mInsideUpdate = 0;
    uint8_t mCreatedWithVScroll = 0;
    uint8_t mCreatedWithHScroll = 0;
};
