// Drawing objects and device contexts as handles: selection answers, wrappers, stock objects,
// palettes and palette-relative colours, regions, and the refusals of objects deleted while
// selected and of contexts released or deleted twice.
#include "tests/support/RasterTestSupport.h"

#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

// A LOGPALETTE with room for its entries.
struct PaletteRecord {
    // LOGPALETTE already ends with one entry, so the buffer is one entry larger than needed. The
    // count is stored in a WORD, so at most 65535 entries fit.
    explicit PaletteRecord(const std::vector<PALETTEENTRY>& entries)
        : bytes(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY))
    {
        auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(entries.size());
        // Entries are written from the offset of palPalEntry because the struct declares an array
        // of one, while the real array runs on into the rest of the buffer.
        auto* first = reinterpret_cast<PALETTEENTRY*>(bytes.data() + offsetof(LOGPALETTE, palPalEntry));
        std::copy(entries.begin(), entries.end(), first);
    }
    // The pointer looks into bytes, so it is good only while this record lives.
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(bytes.data()); }
    std::vector<BYTE> bytes;
};

TEST(Selection, SelectObjectAnswersThePreviousObject)
{
    MemoryCanvas canvas(4, 4);
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 2, kBlue);
    CPen* first = canvas->SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(canvas->SelectObject(&blue), &red);  // the program's own object comes back
    // The canvas is declared before the pens and so destroyed after them. Putting the first pen
    // back here leaves neither pen selected when its own destructor runs.
    EXPECT_EQ(canvas->SelectObject(first), &blue);
    EXPECT_EQ(canvas->GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));

    CBrush brush(kRed);
    EXPECT_EQ(canvas->SelectObject(&brush)->m_hObject, GetStockObject(WHITE_BRUSH));
    // Selecting a stock brush also deselects the local one before it goes out of scope.
    EXPECT_EQ(canvas->SelectStockObject(NULL_BRUSH), &brush);
    EXPECT_EQ(GetObjectType(brush.m_hObject), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(red.m_hObject), OBJ_PEN);
    // A null handle has no type and answers 0 rather than failing.
    EXPECT_EQ(GetObjectType(HGDIOBJ()), 0u);
}

TEST(Selection, ABitmapIsSelectedIntoOneContextAtATime)
{
    CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&a, 3, 2));
    BITMAP info;
    ASSERT_GT(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    CBitmap* initial = a.SelectObject(&bitmap);
    ASSERT_NE(initial, nullptr);
    // The refusal is a null answer, and the bitmap stays with the first context.
    EXPECT_EQ(b.SelectObject(&bitmap), nullptr);
    // Putting the initial bitmap back is what frees this one, so the same call on the second
    // context now succeeds.
    a.SelectObject(initial);
    EXPECT_NE(b.SelectObject(&bitmap), nullptr);
    b.SelectObject(initial);
}

TEST(Selection, FromHandleLendsAWrapperThatNeverDeletes)
{
    const HPEN raw = CreatePen(PS_SOLID, 1, kRed);
    {
        CPen* borrowed = CPen::FromHandle(raw);
        ASSERT_NE(borrowed, nullptr);
        EXPECT_EQ(borrowed->m_hObject, raw);
        EXPECT_FALSE(borrowed->DeleteObject());
        // Asking again for the same live handle gives the same wrapper, not a second one.
        EXPECT_EQ(CPen::FromHandle(raw), borrowed);
        EXPECT_EQ(CBrush::FromHandle(raw), nullptr);  // not a brush
    }
    EXPECT_EQ(GetObjectType(raw), OBJ_PEN);
    // The raw handle has no owning wrapper, so the test deletes it itself. After that the lookup
    // finds nothing for it.
    EXPECT_TRUE(DeleteObject(raw));
    EXPECT_EQ(CPen::FromHandle(raw), nullptr);
}

TEST(Mends, AnObjectDeletedWhileSelectedIsRefused)
{
    // The misuse text is shared state. Clearing it keeps an earlier test's message from deciding
    // the checks below.
    platform::ClearGdiMisuse();
    MemoryCanvas canvas(5, 1);
    CPen pen(PS_SOLID, 1, kRed);
    canvas->SelectObject(&pen);
    EXPECT_FALSE(pen.DeleteObject());
    EXPECT_TRUE(pen.m_hObject);  // kept, so it can be deleted once deselected
#ifdef NDEBUG
    // The deletion is refused in both builds, but only a build without NDEBUG records a message.
    EXPECT_EQ(platform::LastGdiMisuse(), "");
#else
    EXPECT_NE(platform::LastGdiMisuse().find("still selected"), std::string::npos) << platform::LastGdiMisuse();
#endif
    // The pen still draws.
    canvas->MoveTo(0, 0);
    // LineTo leaves out its end point, so a line from 0 to 5 colours x = 0 to 4 and pixel 4 is the
    // last one drawn.
    canvas->LineTo(5, 0);
    EXPECT_EQ(canvas->GetPixel(4, 0), kRed);
    // A saved state holds it too.
    canvas->SaveDC();
    canvas->SelectStockObject(BLACK_PEN);
    // The current pen is now the black one. The state pushed by SaveDC still refers to the red
    // pen, and that alone is enough to refuse.
    EXPECT_FALSE(DeleteObject(pen.m_hObject));
    canvas->RestoreDC(-1);
    // RestoreDC popped the saved state and made the red pen current again, so it has to be
    // deselected a second time before it can be deleted.
    canvas->SelectStockObject(BLACK_PEN);
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_FALSE(pen.m_hObject);
}

TEST(Mends, StockObjectsSurviveDeletion)
{
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success yet leaves the handle alive, and later requests
    // return the same handle.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_FALSE(GetStockObject(99));
}

TEST(Mends, AContextReleasedOrDeletedTwiceIsRefused)
{
    platform::ClearGdiMisuse();
    const HDC screen = GetDC(HWND());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(DeleteDC(screen));  // a window's context is given back, not deleted
    EXPECT_EQ(ReleaseDC(HWND(), screen), 1);
    EXPECT_EQ(ReleaseDC(HWND(), screen), 0);
#ifndef NDEBUG
    EXPECT_NE(platform::LastGdiMisuse().find("ReleaseDC"), std::string::npos) << platform::LastGdiMisuse();
#endif

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    // The handle is copied out first so that it can still be tried once the wrapper has deleted
    // the context.
    const HDC handle = memory.m_hDC;
    EXPECT_EQ(ReleaseDC(HWND(), handle), 0);  // made by the program: deleted, not released
    EXPECT_TRUE(memory.DeleteDC());
    EXPECT_FALSE(DeleteDC(handle));
    EXPECT_FALSE(memory.DeleteDC());
#ifndef NDEBUG
    EXPECT_NE(platform::LastGdiMisuse().find("DeleteDC"), std::string::npos) << platform::LastGdiMisuse();
#endif
    // Every call on a dead handle does nothing.
    CDC stale;
    stale.Attach(handle);
    EXPECT_EQ(stale.SetPixel(0, 0, kRed), CLR_INVALID);
    EXPECT_FALSE(stale.LineTo(3, 3));
    EXPECT_EQ(stale.SaveDC(), 0);
    // Detached so that the wrapper's destructor does not try to delete the dead handle once more.
    stale.Detach();
}

TEST(Mends, DeletingAContextLetsGoOfItsObjects)
{
    // Both objects are declared outside the inner scope so that they outlive the context and can
    // be deleted after it.
    CPen pen(PS_SOLID, 1, kRed);
    CBitmap bitmap;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 2, 2);
        dc.SelectObject(&pen);
        dc.SelectObject(&bitmap);
        // The saved state is a second holder of the pen and bitmap, so destroying the context has
        // to drop that as well.
        dc.SaveDC();
    }  // deleted with both still selected
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_TRUE(bitmap.DeleteObject());
}

TEST(Palettes, NearestIndexRealisationAndPaletteRelativeColours)
{
    std::vector<PALETTEENTRY> entries(256);
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 40, 0};
    // Replaces the ramp's (200, 55, 40), giving one entry that lies off the ramp.
    entries[200] = PALETTEENTRY{200, 100, 50, 0};
    const PaletteRecord record(entries);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(record.get()));
    EXPECT_EQ(palette.GetEntryCount(), 256);
    // Entry 200 differs by 1, 1 and 2, a squared distance of 6. The closest ramp entries, near
    // 176, are over 1100 away.
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(199, 101, 52)), 200u);
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(10, 245, 40)), 10u);
    PALETTEENTRY read[2];
    // Five entries are asked for from 254, but only 254 and 255 exist. The count is cut to 2,
    // which is why a two-element array is enough.
    EXPECT_EQ(palette.GetPaletteEntries(254, 5, read), 2u);
    EXPECT_EQ(read[1].peRed, 255);

    MemoryCanvas canvas(3, 1);
    EXPECT_EQ(canvas->RealizePalette(), 0u);  // the default palette maps nothing
    CPalette* previous = canvas->SelectPalette(&palette, TRUE);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(canvas->RealizePalette(), 256u);

    // A palette-relative colour draws the nearest entry, a palette index draws that entry, a plain
    // colour draws itself.
    CBrush relative(PALETTERGB(199, 101, 52));
    CBrush indexed(PALETTEINDEX(3));
    const RECT first{0, 0, 1, 1}, second{1, 0, 2, 1};
    // A brush is made without a context, so its palette colour is resolved through the palette
    // selected into the canvas it fills. Entry 3 of the ramp gives (3, 252, 40).
    canvas->FillRect(&first, &relative);
    canvas->FillRect(&second, &indexed);
    EXPECT_EQ(canvas->SetPixel(2, 0, RGB(199, 101, 52)), RGB(199, 101, 52));
    EXPECT_EQ(canvas->GetPixel(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(canvas->GetPixel(1, 0), RGB(3, 252, 40));
    EXPECT_EQ(canvas->SetPixel(2, 0, PALETTERGB(0, 255, 40)), RGB(0, 255, 40));

    // Through the default palette's twenty colours once the palette is put back.
    EXPECT_EQ(canvas->SelectPalette(previous, FALSE), &palette);
    EXPECT_EQ(canvas->SetPixel(0, 0, PALETTERGB(250, 10, 10)), RGB(255, 0, 0));
    EXPECT_EQ(canvas->SetPixel(0, 0, PALETTERGB(190, 190, 185)), RGB(192, 192, 192));

    EXPECT_FALSE(CreatePalette(nullptr));
    LOGPALETTE empty;
    empty.palNumEntries = 0;
    // A palette without entries is refused, just like a null record.
    EXPECT_FALSE(CreatePalette(&empty));
}

TEST(Regions, CombinationsBoxesAndPoints)
{
    CRgn a, b, out;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into a region that must already exist, so an empty one is made first.
    out.CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int kind;
        // The bounding box, with right and bottom exclusive. It can cover more than the region:
        // for RGN_OR, (12, 2) is within the box but in neither square.
        RECT box;
        POINT inside, outside;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 7}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
        RECT box;
        EXPECT_EQ(out.GetRgnBox(&box), c.kind);
        EXPECT_EQ(box, c.box) << c.mode;
        EXPECT_TRUE(out.PtInRegion(c.inside.x, c.inside.y)) << c.mode;
        EXPECT_FALSE(out.PtInRegion(c.outside.x, c.outside.y)) << c.mode;
    }
    // Relies on RGN_COPY being the last case, which leaves a copy of the first square in out. The
    // shift moves it to x from -10 up to, but not including, 0.
    EXPECT_EQ(out.OffsetRgn(-10, 0), SIMPLEREGION);
    EXPECT_TRUE(out.PtInRegion(-1, 9));
    CRgn square;
    const POINT corners[] = {{-10, 0}, {0, 0}, {0, 10}, {-10, 10}};
    square.CreatePolygonRgn(corners, 4, ALTERNATE);
    // Polygon filling leaves out the right and bottom edges as rectangles do, so these corners
    // give exactly the shifted square.
    EXPECT_TRUE(out.EqualRgn(&square));
}

TEST(Regions, SelfCrossingPolygonFilledByAlternateOrWinding)
{
    // A five-pointed star: its centre is crossed twice (outside by ALTERNATE, inside by WINDING).
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn alternate, winding;
    alternate.CreatePolygonRgn(star, 5, ALTERNATE);
    winding.CreatePolygonRgn(star, 5, WINDING);
    // Going right from (50, 50), a ray meets two edges, near x = 66 and x = 77, both running
    // downwards. Two crossings are even, so ALTERNATE leaves the point out; the winding number is
    // 2, not zero, so WINDING keeps it.
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    // Here a ray to the right meets one edge, near x = 53, so both rules count the point as
    // inside.
    EXPECT_TRUE(alternate.PtInRegion(50, 10));  // a point of the star
    EXPECT_TRUE(winding.PtInRegion(50, 10));
}

}  // namespace
