/*
 * Shows sound graphs in child windows with a play cursor and a range that the user can drag with
 * the mouse. A new source is loaded into a series, TakeSource records its length and marks, and
 * ShowNewSource turns it into pixel columns and then into an off-screen bitmap. Painting copies
 * that bitmap and adds the selection and cursor, so neither needs a rebuild. mDirty controls the
 * rebuild: RebuildBitmap does nothing until it is set. The derived panes supply the columns, their
 * scale and the drawing.
 */
#include "sound/graphs/GraphPane.h"

#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "sound/CWave.h"
#include "messages/SoundMessages.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "messages/GraphMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kPaneBlack = RGB(0, 0, 0);
constexpr COLORREF kProfileFill = RGB(230, 230, 150);

int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

BEGIN_MESSAGE_MAP(GraphPane, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

GraphPane::GraphPane(CWnd* owner, int paneId) : mOwner(owner), mPaneId(paneId) {}

// RestoreDC takes the bitmap out of the memory DC, which must happen before the bitmap can be
// deleted.
GraphPane::~GraphPane()
{
    if (mMemoryDc)
        mMemoryDc->RestoreDC(mSavedState);
    mMemoryDc.reset();
    mBitmap.DeleteObject();
    if (m_hWnd)
        DestroyWindow();
}

BOOL GraphPane::CreatePane(const char* name, CWnd* parent, const RECT& rect, UINT classStyle)
{
    const char* cls = AfxRegisterWndClass(classStyle);
    return CreateEx(0, cls, name, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent ? parent->m_hWnd : HWND(), 0);
}

// The fraction is measured along the whole recording and stored as a pixel: 0.25 in a pane 400
// wide gives 100. DrawCursor later converts it to the marked range. A negative fraction removes
// the cursor and also the selection.
void GraphPane::SetPlayPosition(float fraction)
{
    if (fraction < 0.0f) {
        mCursorX = -1;
        mSelectionLeft = mSelectionRight = -1;
    } else {
        mCursorX = static_cast<int>(mWidth * fraction);
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void GraphPane::ClearMarks()
{
    mCursorX = -1;
    mSelectionLeft = mSelectionRight = -1;
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    // Paints at once instead of waiting for the message queue to run empty.
    UpdateWindow();
}

// The sample count also serves as the source key, whose nonzero value tells DropNullSource that
// something is shown. Setting mDirty here is what lets the following RebuildBitmap draw.
void GraphPane::TakeSource(int sampleCount, int firstMark, int lastMark)
{
    mSourceKey = sampleCount;
    mSampleCount = static_cast<float>(sampleCount);
    mFirstMark = firstMark;
    mLastMark = lastMark;
    mDirty = true;
}

// The columns must be computed first, because DrawContent reads them during the rebuild.
void GraphPane::ShowNewSource()
{
    ComputeColumns();
    RebuildBitmap();
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

// Returns true when there is no source, and the caller must then stop before using the pointer.
// The key is tested so that repeated null sources do not clear and repaint again.
bool GraphPane::DropNullSource(const void* source)
{
    if (source)
        return false;
    if (mSourceKey != 0) {
        mSourceKey = 0;
        Clear();
    }
    return true;
}

// Common part of the panes' Clear methods. emptyData has to run before the rebuild so that the new
// bitmap comes out blank. Without a rebuild the old bitmap remains, but OnPaint draws a blank
// rectangle while there is no data, and mDirty stays set for the next source.
void GraphPane::ClearWith(const std::function<void()>& emptyData, bool rebuild)
{
    if (!HasData())
        return;
    mDirty = true;
    mSourceKey = 0;
    mFirstMark = mLastMark = -1;
    mSampleCount = -1.0f;
    emptyData();
    if (rebuild)
        RebuildBitmap();
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

// Ids from 0 to lastColouredId alternate between the two line colours, and other ids are drawn in
// black.
COLORREF GraphPane::LineColor(int lastColouredId) const
{
    if (mPaneId < 0 || mPaneId > lastColouredId)
        return kPaneBlack;
    return mPaneId % 2 == 0 ? GetEvenIdColor() : GetOddIdColor();
}

void GraphPane::RebuildBitmap()
{
    // Returning before mDirty is cleared means that a pane without a window keeps its pending
    // rebuild.
    if (!mDirty || !m_hWnd)
        return;
    mDirty = false;
    GetClientRect(&mClient);
    mWidth = mClient.right - mClient.left;
    if (mMemoryDc) {
        mMemoryDc->RestoreDC(mSavedState);
        mBitmap.DeleteObject();
        mMemoryDc.reset();
    }
    CClientDC screen(this);
    mMemoryDc = std::make_unique<CDC>();
    mMemoryDc->CreateCompatibleDC(&screen);
    // The saved state remembers the DC's original bitmap. Restoring it, here on the next rebuild
    // or in the destructor, frees mBitmap for deletion.
    mSavedState = mMemoryDc->SaveDC();
    mBitmap.CreateCompatibleBitmap(&screen, mWidth, Height(mClient));
    mMemoryDc->SelectObject(&mBitmap);
    DrawContent(mMemoryDc.get());
}

void GraphPane::OnPaint()
{
    GetClientRect(&mClient);
    mWidth = mClient.right - mClient.left;
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.SelectStockObject(WHITE_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    if (!HasData() || !mMemoryDc) {
        // Equal selection edges mean that no range is marked: both are -1, or the mouse button has
        // just gone down.
        dc.Rectangle(&mClient);
    } else if (mSelectionLeft != mSelectionRight) {
        PaintSelection(&dc);
    } else {
        dc.BitBlt(0, 0, mWidth, Height(mClient), mMemoryDc.get(), 0, 0, SRCCOPY);
    }
    DrawCursor(&dc);
    dc.RestoreDC(saved);
}

// Builds the selected view off screen and shows it in one copy, so the band does not flicker while
// it is dragged.
void GraphPane::PaintSelection(CDC* dc)
{
    CDC band;
    band.CreateCompatibleDC(dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(dc, mWidth, Height(mClient));
    const int saved = band.SaveDC();
    band.SelectObject(&picture);
    band.SelectStockObject(WHITE_PEN);
    band.SelectStockObject(WHITE_BRUSH);
    band.Rectangle(&mClient);
    band.SelectStockObject(NULL_PEN);
    band.SelectStockObject(LTGRAY_BRUSH);
    band.Rectangle(mSelectionLeft, 0, mSelectionRight + 1, mClient.bottom);
    band.SelectStockObject(BLACK_PEN);
    band.MoveTo(mSelectionLeft, 0);
    band.LineTo(mSelectionLeft, mClient.bottom);
    band.MoveTo(mSelectionRight, 0);
    band.LineTo(mSelectionRight, mClient.bottom);
    // SRCAND keeps the band wherever the graph is white and the graph wherever the band is white,
    // so the grey shows through the background and the curve stays visible.
    band.BitBlt(0, 0, mWidth, Height(mClient), mMemoryDc.get(), 0, 0, SRCAND);
    dc->BitBlt(0, 0, mWidth, Height(mClient), &band, 0, 0, SRCCOPY);
    // Takes the bitmap out of the DC before both are destroyed at the end of the method.
    band.RestoreDC(saved);
}

// Converts the cursor from the whole recording to the marked range shown in the pane. With width
// 400, 8000 samples and marks 2000 to 6000, a cursor at 150 is sample 3000, which is 1000 into the
// range and is drawn at x 100. Positions on or outside the marks are not drawn.
void GraphPane::DrawCursor(CDC* dc)
{
    if (mCursorX <= 0 || mWidth <= 0)
        return;
    const float p = static_cast<float>(mCursorX) / static_cast<float>(mWidth) * mSampleCount;
    if (!(p > mFirstMark && p < mLastMark && mFirstMark != mLastMark))
        return;
    const auto offset = static_cast<int64_t>(p - static_cast<float>(mFirstMark));
    // Multiplied in 64 bits, since 2000 pixels times 2,000,000 samples does not fit in 32.
    const int x = static_cast<int>(int64_t{mWidth} * offset / (mLastMark - mFirstMark));
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* previous = dc->SelectObject(&red);
    dc->MoveTo(x, 0);
    dc->LineTo(x, mClient.bottom - 1);
    dc->SelectObject(previous);
}

void GraphPane::OnSize(UINT, int, int)
{
    // Without this RebuildBitmap would return at once and keep the bitmap of the old size.
    mDirty = true;
    // The columns follow the new width, so the picture never reads past them.
    if (HasData())
        ComputeColumns();
    RebuildBitmap();
    Default();
}

// Starts a drag. The cursor is confined to the pane until OnLButtonUp releases it, so the button
// is also let go over this window.
void GraphPane::OnLButtonDown(UINT, CPoint point)
{
    RECT confine;
    GetClientRect(&confine);
    ClientToScreen(&confine);
    ::ClipCursor(&confine);
    if (mOwner && mOwner->m_hWnd)
        mOwner->SendMessage(WM_COMMAND, ID_SOUND_STOP, 0);
    mAnchor = mSelectionLeft = mSelectionRight = point.x;
    Invalidate(TRUE);
    UpdateWindow();
    Default();
}

void GraphPane::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) && mAnchor != -1) {
        // The smaller x becomes the left edge, so dragging to the left of the anchor works too.
        mSelectionLeft = std::min(mAnchor, int(point.x));
        mSelectionRight = std::max(mAnchor, int(point.x));
        Invalidate(TRUE);
        UpdateWindow();
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_CLOSE_HINT, 0);
    Default();
}

void GraphPane::OnLButtonUp(UINT, CPoint point)
{
    // An anchor of -1 means that the press did not start in this pane, so there is no range to
    // report and no confinement to lift.
    if (mAnchor == -1) {
        Default();
        return;
    }
    ::ClipCursor(nullptr);
    RECT client;
    GetClientRect(&client);
    const float w = static_cast<float>(client.right - client.left);
    // These values are reported unchanged for a plain click, meaning that no range is selected.
    float range[2] = {-1.0f, -1.0f};
    if (std::abs(point.x - mAnchor) < kMinimumDrag) {
        mSelectionLeft = mSelectionRight = -1;
        Invalidate(TRUE);
        UpdateWindow();
    } else {
        mSelectionLeft = std::min(mAnchor, int(point.x));
        mSelectionRight = std::max(mAnchor, int(point.x));
        const float g0 = mSelectionLeft / w;
        const float g1 = mSelectionRight / w;
        // When the marks span the whole recording, pane fractions are already recording fractions.
        if (mFirstMark == 0 && static_cast<float>(mLastMark) == mSampleCount - 1.0f) {
            range[0] = g0;
            range[1] = g1;
        } else {
            // Maps pane fractions into the marked part. With 8000 samples, marks 2000 and 6000 and
            // a drag from 100 to 300 in a pane 400 wide, a is 0.25 and s is 0.5, so the range is
            // 0.375 to 0.625.
            const float a = mFirstMark / mSampleCount;
            const float s = mLastMark / mSampleCount - a;
            range[0] = a + g0 * s;
            range[1] = a + g1 * s;
        }
    }
    mAnchor = -1;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_GRAPH_RANGE_SELECTED, static_cast<WPARAM>(mPaneId), reinterpret_cast<LPARAM>(range));
    Default();
}

// ---- DataGraphPane ----

DataGraphPane::DataGraphPane(CWnd* owner, int paneId, int kind) : GraphPane(owner, paneId), mKind(kind)
{
    CreateSeries();
}

// Leaves at most one of the three pointers set, which Series relies on. An unknown kind leaves
// none, so users of Series test for null.
void DataGraphPane::CreateSeries()
{
    mPitch.reset();
    mIntensity.reset();
    mFricatives.reset();
    switch (mKind) {
    case 0: mPitch = std::make_unique<PitchSeries>(); break;
    case 1: mIntensity = std::make_unique<IntensitySeries>(); break;
    case 2: mFricatives = std::make_unique<FricativeSeries>(); break;
    default: break;
    }
}

GraphSeries* DataGraphPane::Series() const
{
    if (mPitch)
        return mPitch.get();
    if (mIntensity)
        return mIntensity.get();
    return mFricatives.get();
}

void DataGraphPane::SetKind(int kind)
{
    if (kind == mKind)
        return;
    mKind = kind;
    CreateSeries();
}

void DataGraphPane::ShowAnalysis(SpeechAnalysis* analysis, int kind)
{
    // The kind is set before loading because a change of kind replaces the series with an empty
    // one. It takes effect even when the analysis is null.
    SetKind(kind);
    if (DropNullSource(analysis))
        return;
    if (GraphSeries* series = Series())
        series->Load(GraphSource{analysis, nullptr});
    TakeSource(analysis->GetSampleCount(), analysis->GetFirstSample(), analysis->GetLastSample());
    ShowNewSource();
}

void DataGraphPane::Clear()
{
    ClearWith([this] { mColumns.clear(); }, false);
}

// Leaves room for the base line and the top edge: in a pane 103 high the scale is 100, and such a
// column ends at y 101 - 100 = 1.
int DataGraphPane::GetScaleHeight() const
{
    RECT r;
    GetClientRect(&r);
    return Height(r) - 3;
}

void DataGraphPane::ComputeColumns()
{
    RECT r;
    GetClientRect(&r);
    if (GraphSeries* series = Series())
        series->ComputeColumns(mColumns, r.right - r.left, GetScaleHeight());
}

void DataGraphPane::DrawContent(CDC* dc)
{
    dc->SelectStockObject(WHITE_BRUSH);
    dc->SelectStockObject(WHITE_PEN);
    dc->Rectangle(&mClient);
    if (!HasData())
        return;
    const COLORREF colour = LineColor(7);
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = dc->SelectObject(&pen);
    const int base = mClient.bottom - 2;
    // Limited by the columns as well as the width, so the loop cannot read past mColumns.
    const int last = std::min<int>(mClient.right, static_cast<int>(mColumns.size()));
    dc->MoveTo(0, base - mColumns[0]);
    for (int i = 0; i < last; ++i)
        dc->LineTo(i + 1, base - mColumns[i]);
    CBrush fill(kProfileFill);
    CBrush* previousBrush = dc->SelectObject(&fill);
    // The fill starts in the row under the base line, below the curve, and stops at the curve's
    // own colour. The border colour must therefore equal the pen colour.
    dc->FloodFill(mClient.left + 2, mClient.bottom - 1, colour);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previous);
}

// ---- EnergyDisplayWindow ----

EnergyDisplayWindow::EnergyDisplayWindow(CWnd* owner, int paneId) : GraphPane(owner, paneId) {}

void EnergyDisplayWindow::SetWave(CWave* wave)
{
    if (DropNullSource(wave))
        return;
    // Comes before Load, so the series is loaded only after the conversion.
    wave->ToSigned();
    mSeries.Load(GraphSource{nullptr, wave});
    TakeSource(wave->GetSampleCount(), wave->GetStartMark(), wave->GetEndMark());
    ShowNewSource();
}

void EnergyDisplayWindow::Clear()
{
    ClearWith(
        [this] {
            mColumns.clear();
            mSeries.Reset();
        },
        true);
}

// Half the height, since each column is drawn both up and down from the middle line.
int EnergyDisplayWindow::GetScaleHeight() const
{
    RECT r;
    GetClientRect(&r);
    return (Height(r) - 1) / 2 - 1;
}

void EnergyDisplayWindow::ComputeColumns()
{
    RECT r;
    GetClientRect(&r);
    mSeries.ComputeColumns(mColumns, r.right - r.left, GetScaleHeight());
}

void EnergyDisplayWindow::DrawContent(CDC* dc)
{
    dc->SelectStockObject(WHITE_BRUSH);
    dc->SelectStockObject(WHITE_PEN);
    dc->Rectangle(&mClient);
    if (!HasData())
        return;
    CPen pen(PS_SOLID, 1, LineColor(1));
    CPen* previous = dc->SelectObject(&pen);
    const int m = mClient.top + Height(mClient) / 2;
    dc->MoveTo(mClient.left, m);
    dc->LineTo(mClient.right - 1, m);
    // Makes a full column start at y 1 for even and odd heights: 50 - 48 - 1 in a pane 100 high,
    // 50 - 49 in one 101 high.
    const int adjust = Height(mClient) % 2 == 0 ? 1 : 0;
    const int last = std::min<int>(mClient.right - mClient.left, static_cast<int>(mColumns.size()));
    for (int i = 0; i < last; ++i) {
        const int v = mColumns[i];
        // The middle line already shows these columns.
        if (v == 0)
            continue;
        dc->MoveTo(mClient.left + i, m - v - adjust);
        dc->LineTo(mClient.left + i, m + v);
    }
    dc->SelectObject(previous);
}

// ---- VowelGraphPane ----

VowelGraphPane::VowelGraphPane(CWnd* owner, int paneId) : GraphPane(owner, paneId) {}

void VowelGraphPane::ShowAnalysis(SpeechAnalysis* analysis)
{
    if (DropNullSource(analysis))
        return;
    mSeries.Load(GraphSource{analysis, nullptr});
    TakeSource(analysis->GetSampleCount(), analysis->GetFirstSample(), analysis->GetLastSample());
    ShowNewSource();
}

void VowelGraphPane::Clear()
{
    ClearWith(
        [this] {
            mRecords.clear();
            mSeries.Reset();
        },
        true);
}

int VowelGraphPane::GetScaleHeight() const
{
    RECT r;
    GetClientRect(&r);
    return Height(r);
}

void VowelGraphPane::ComputeColumns()
{
    RECT r;
    GetClientRect(&r);
    const int width = r.right - r.left;
    mSeries.ComputeColumns(mRecords, width, ColorRecord{65535, 65535, 65535, GetScaleHeight()});
    const int columns = mSeries.GetColumnCount();
    // Also protects the division below from a column count of 0.
    if (columns < 1 || mRecords.empty())
        return;
    // The window is the number of pixels per frame, rounded up, which softens the steps between
    // stretched frames: 400 pixels over 150 frames give 3. With at least as many frames as pixels
    // it is 1 and SmoothColumns changes nothing.
    SmoothColumns(mRecords, static_cast<int>(std::ceil(static_cast<double>(width) / columns)));
}

void VowelGraphPane::DrawContent(CDC* dc)
{
    dc->SelectStockObject(WHITE_BRUSH);
    dc->SelectStockObject(WHITE_PEN);
    dc->Rectangle(&mClient);
    if (!HasData())
        return;
    const int last = std::min<int>(mClient.right - mClient.left, static_cast<int>(mRecords.size()));
    std::unique_ptr<CBrush> brush;
    COLORREF current = 0;
    for (int i = 0; i < last; ++i) {
        const COLORREF colour = ColorFromRecord(mRecords[i]);
        // The brush is reused while the colour stays the same. The null test is needed because
        // current starts as black, so a black first column would otherwise have no brush.
        if (!brush || colour != current) {
            brush = std::make_unique<CBrush>(colour);
            current = colour;
        }
        const RECT column{mClient.left + i, mClient.bottom - mRecords[i].height, mClient.left + i + 1, mClient.bottom};
        dc->FillRect(&column, brush.get());
    }
}

// Keeps the high byte of each channel: 65535 becomes 255, and the grey 0xDDDD becomes 0xDD. The
// height plays no part.
COLORREF ColorFromRecord(const ColorRecord& record)
{
    return RGB(static_cast<BYTE>(record.red / 256), static_cast<BYTE>(record.green / 256),
               static_cast<BYTE>(record.blue / 256));
}
