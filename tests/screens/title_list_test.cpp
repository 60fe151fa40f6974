// The title list and its rows: filling with header rows, scrolling, showing the selection, keys,
// clicks on the virtual clock, row windows made when rows first come into view, and the bounds of
// texts that come from outside.
#include "screens/TitleDisplayWnd.h"
#include "screens/TitleSelIds.h"
#include "screens/TitleSelWnd.h"

#include "TitleSelTestSupport.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowPos.h"
#include "tests/platform/WindowTestSupport.h"
#include "ui/DisplayMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using titleseltest::FakePairNames;
using titleseltest::MakeEntry;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kHeaderRed = RGB(153, 0, 0);

// The window's pixels after it has painted what is pending.
std::vector<uint32_t> PixelsOf(CWnd& window)
{
    window.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(window.m_hWnd);
    if (!pixels)
        return {};
    return std::vector<uint32_t>(pixels->Data(), pixels->Data() + pixels->Width() * pixels->Height());
}

class TitleListTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        screen = Top("screen", RECT{0, 0, 400, 400});
        screen->watched = {WM_TITLE_ROW_SELECTED, WM_TITLE_ROW_CHOSEN, WM_KEYDOWN};
        ASSERT_TRUE(list.CreateList(screen));
        list.MoveWindow(RECT{0, 0, 200, 100}, FALSE);
        list.ShowWindow(SW_SHOW);
        names.descriptions["FE"] = u"French for English speakers";
        list.SetWebClient(&names);
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        list.DestroyWindow();
        WindowTest::TearDown();
    }
    // Ten French titles for English speakers: one header and ten entry rows.
    void FillTen(int selected = -1)
    {
        for (int i = 0; i < 10; ++i)
            titles.Append(MakeEntry("T" + std::to_string(i), u"Title " + std::u16string(1, char16_t(u'0' + i))));
        list.SetSelectedEntryIndex(selected);
        list.FillFromList(&titles, true);
    }
    // The row ids of the notices the screen received, in order.
    std::vector<LPARAM> Notices(UINT message) const
    {
        std::vector<LPARAM> ids;
        for (const auto& s : log)
            if (s.message == message)
                ids.push_back(s.lParam);
        return ids;
    }
    int SelectedId() const { return list.GetSelectedRow() ? list.GetSelectedRow()->GetRowId() : -1; }
    // Which rows have their windows, in display order.
    std::vector<bool> RowsWithWindows() const
    {
        std::vector<bool> made;
        for (int i = 0; i < list.GetRowCount(); ++i)
            made.push_back(list.GetRow(i)->m_hWnd != HWND());
        return made;
    }
    int ListChildCount() const
    {
        int n = 0;
        for (HWND child = GetWindow(list.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            ++n;
        return n;
    }
    // What a 200 by 24 static shows that is given `font` and then `text`, in `colour` on white.
    std::vector<uint32_t> StaticPixels(const LOGFONT& font, COLORREF colour, const char16_t* text)
    {
        UnicodeStatic reference;
        EXPECT_TRUE(reference.CreateWithText(u"", TitleDisplayWnd::kRowStyle, RECT{0, 300, 200, 324}, screen, 0x701));
        reference.SetColors(colour, TitleDisplayWnd::kBackground);
        reference.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
        reference.SetText(text);
        std::vector<uint32_t> pixels = PixelsOf(reference);
        reference.DestroyWindow();
        return pixels;
    }
    // The n-th row has its window and shows `shown` (the indent included) in its font, weighing
    // `weight`, and in `colour`.
    void ExpectRowShows(int n, int weight, COLORREF colour, const char16_t* shown)
    {
        SCOPED_TRACE(n);
        TitleDisplayWnd* row = list.GetRow(n);
        ASSERT_NE(row->m_hWnd, HWND());
        EXPECT_EQ(row->GetRowFont().lfWeight, weight);
        const std::vector<uint32_t> pixels = PixelsOf(*row);
        ASSERT_FALSE(pixels.empty());
        EXPECT_TRUE(pixels == StaticPixels(row->GetRowFont(), colour, shown));
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), platform::gdi::PixelOf(colour)), 0);
    }

    CWinApp app;
    windowtest::RecordingWnd* screen = nullptr;
    TitleSelWnd list;
    TitleList titles;
    FakePairNames names;
};

TEST_F(TitleListTest, OneHeaderAndTenEntriesScrollInRowsAndHalfPages)
{
    FillTen();
    ASSERT_EQ(list.GetRowCount(), 11);
    EXPECT_EQ(list.GetContentBottom(), 264);
    EXPECT_EQ(list.GetRow(0)->GetKind(), TitleDisplayWnd::kHeaderKind);
    EXPECT_EQ(list.GetRow(10)->GetRowId(), 4010);

    std::vector<int> pages;
    for (int i = 0; i < 4; ++i)
        pages.push_back(list.ScrollPageDown());
    EXPECT_EQ(pages, (std::vector<int>{100, 200, 214, 214}));

    EXPECT_EQ(list.ScrollTo(0), 0);
    EXPECT_EQ(list.ScrollLineDown(), 24);
    EXPECT_EQ(list.ScrollTo(200), 200);
    EXPECT_EQ(list.ScrollLineDown(), 200);  // less than half a page would remain below
    EXPECT_EQ(list.ScrollLineUp(), 192);
    EXPECT_EQ(list.ScrollPageUp(), 92);
    EXPECT_EQ(list.ScrollPageUp(), 0);
    EXPECT_EQ(list.ScrollLineUp(), 0);
    EXPECT_EQ(list.ScrollTo(1000), 214);
}

TEST_F(TitleListTest, ShowSelectionScrollsTheEntryIntoViewAndTellsTheScreen)
{
    FillTen(9);
    EXPECT_EQ(list.GetSelectedRow(), list.GetRow(10));
    EXPECT_EQ(list.ShowSelection(), 200);
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED), std::vector<LPARAM>{4010});
    EXPECT_EQ(list.GetRow(10)->GetTextColour(), RGB(255, 0, 0));
    list.RenotifySelection();
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED).size(), 2u);
}

TEST_F(TitleListTest, ShowSelectionEndsOnAListWithoutHeight)
{
    for (int height : {0, 1}) {
        list.MoveWindow(RECT{0, 0, 200, height}, FALSE);
        FillTen(9);
        EXPECT_EQ(list.ShowSelection(), 0) << height;
        titles.DeleteAll();
    }
}

TEST_F(TitleListTest, NoSelectionWithoutAnIndexOrWithoutRows)
{
    FillTen(-1);
    EXPECT_EQ(list.GetSelectedRow(), nullptr);
    EXPECT_EQ(list.ShowSelection(), 0);
    list.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_TRUE(Notices(WM_TITLE_ROW_SELECTED).empty());

    TitleList empty;
    list.SetSelectedEntryIndex(0);
    list.FillFromList(&empty, true);
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetContentBottom(), 0);
    EXPECT_EQ(list.ShowSelection(), 0);
    EXPECT_EQ(list.ScrollPageDown(), 0);
}

TEST_F(TitleListTest, HeadersFollowTheLanguagePairAndPreferTheUserClassName)
{
    names.classes["GE"] = u"My German class";
    titles.Append(MakeEntry("A", u"A", 4, 3));
    titles.Append(MakeEntry("B", u"B", 5, 3));
    titles.Append(MakeEntry("C", u"C", 5, 3));
    list.FillFromList(&titles, true);
    std::vector<std::u16string> texts;
    std::vector<int> kinds;
    for (int i = 0; i < list.GetRowCount(); ++i) {
        const UnicodeString& text = list.GetRow(i)->GetRowText();
        texts.emplace_back(text.GetData(), text.GetLength());
        kinds.push_back(list.GetRow(i)->GetKind());
    }
    EXPECT_EQ(texts,
              (std::vector<std::u16string>{u"French for English speakers", u"A", u"My German class", u"B", u"C"}));
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 2, 3, 3}));
    EXPECT_EQ(list.GetRow(0)->GetTextColour(), RGB(153, 0, 0));
    EXPECT_EQ(list.GetRow(1)->GetTextColour(), RGB(0, 0, 255));
    EXPECT_EQ(list.GetRow(1)->GetRowFont().lfWeight, 700);
    EXPECT_EQ(list.GetRow(0)->GetRowFont().lfWeight, 400);
}

// A row takes its font and its text before it is laid out: it must show what a static shows that
// is given the same font and then the same text, also after a second text at another size (nothing
// of the first layout may stay).
TEST_F(TitleListTest, ARowShowsWhatAStaticGivenTheSameFontAndTextShows)
{
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | 0x8;
    TitleDisplayWnd row;
    ASSERT_TRUE(row.CreateWithText(u"", kStyle, RECT{0, 0, 200, 24}, screen, 0x700));
    LOGFONT font{};
    font.lfWeight = 700;
    row.SetRowFont(font);
    row.SetIndent(1);
    row.SetSize(240);
    row.SetRowText(UnicodeString(u"A first and much longer text"));
    row.SetSize(120);
    row.SetRowText(UnicodeString(u"Short"));

    UnicodeStatic reference;
    ASSERT_TRUE(reference.CreateWithText(u"", kStyle, RECT{0, 30, 200, 54}, screen, 0x701));
    reference.SetColors(row.GetTextColour(), TitleDisplayWnd::kBackground);
    font.lfHeight = 120;
    reference.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    reference.SetText(u"   Short");

    row.UpdateWindow();
    reference.UpdateWindow();
    EXPECT_EQ(row.GetLineHeight(), reference.GetLineHeight());
    EXPECT_EQ(row.GetLineCount(), reference.GetLineCount());
    const platform::gdi::PixelBuffer* shown = platform::WindowPixels(row.m_hWnd);
    const platform::gdi::PixelBuffer* expected = platform::WindowPixels(reference.m_hWnd);
    ASSERT_TRUE(shown && expected);
    ASSERT_EQ(shown->Width() * shown->Height(), expected->Width() * expected->Height());
    const std::vector<uint32_t> rowPixels(shown->Data(), shown->Data() + shown->Width() * shown->Height());
    const std::vector<uint32_t> referencePixels(expected->Data(),
                                                expected->Data() + expected->Width() * expected->Height());
    EXPECT_TRUE(rowPixels == referencePixels);
    // Text was drawn: the row is not all background.
    EXPECT_NE(std::count(rowPixels.begin(), rowPixels.end(), platform::gdi::PixelOf(TitleDisplayWnd::kBackground)),
              static_cast<std::ptrdiff_t>(rowPixels.size()));
    reference.DestroyWindow();
    row.DestroyWindow();
}

TEST_F(TitleListTest, OutsideTextsAreCutToTheirFields)
{
    names.descriptions["FE"] = std::u16string(300, u'x');
    titles.Append(MakeEntry(std::string(256, 'C'), u"long"));
    list.FillFromList(&titles, true);
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetRow(0)->GetRowText().GetLength(), 99u);
    list.GetRow(1)->SetCode(std::string(400, 'D'));
    EXPECT_EQ(std::string(list.GetRow(1)->GetCode()), std::string(259, 'D'));
}

TEST_F(TitleListTest, KeysSkipHeadersAndStopAtTheEnds)
{
    // A reference page: two tools without a language stand above the first header.
    for (auto [code, language, kind] : {std::tuple{"SERVER", -1, 6}, std::tuple{"PROGRAM", -1, 7},
                                        std::tuple{"FREALPHA", 4, 8}, std::tuple{"GERGPRO", 5, 5}}) {
        CTitleListItem* entry = MakeEntry(code, u"tool", language);
        entry->mMenuStatus = kind;
        titles.Append(entry);
    }
    list.SetSelectedEntryIndex(1);
    list.FillFromList(&titles, false);
    std::vector<int> kinds;
    for (int i = 0; i < list.GetRowCount(); ++i)
        kinds.push_back(list.GetRow(i)->GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{6, 7, 2, 8, 2, 5}));
    EXPECT_EQ(SelectedId(), 4001);

    list.OnKeyDown(VK_UP, 1, 0);  // from the second entry row to the first, above every header
    EXPECT_EQ(SelectedId(), 4000);
    list.OnKeyDown(VK_PRIOR, 1, 0);  // the first entry row: nothing
    EXPECT_EQ(SelectedId(), 4000);
    list.OnKeyDown(VK_DOWN, 1, 0);
    list.OnKeyDown(VK_NEXT, 1, 0);
    list.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(SelectedId(), 4005);  // headers 4002 and 4004 skipped
    list.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(SelectedId(), 4005);
    list.OnKeyDown(VK_HOME, 1, 0);
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED), (std::vector<LPARAM>{4000, 4001, 4003, 4005}));
}

TEST_F(TitleListTest, ARowsKeysGoToTheList)
{
    FillTen(0);
    list.UpdateWindow();
    list.GetRow(1)->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SelectedId(), 4002);
}

TEST_F(TitleListTest, ASingleClickSelectsAfterTheDoubleClickTime)
{
    FillTen();
    list.UpdateWindow();
    SetDoubleClickTime(500);
    TitleDisplayWnd* row = list.GetRow(3);
    row->SendMessage(WM_LBUTTONUP, 0, 0);
    platform::AdvanceTime(499);
    EXPECT_TRUE(Notices(WM_TITLE_ROW_SELECTED).empty());
    platform::AdvanceTime(1);
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED), std::vector<LPARAM>{4003});
    EXPECT_EQ(list.GetSelectedRow(), row);
    EXPECT_FALSE(row->IsClickPending());
    platform::AdvanceTime(2000);
    platform::PumpMessages();
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED).size(), 1u);
    EXPECT_TRUE(Notices(WM_TITLE_ROW_CHOSEN).empty());
}

TEST_F(TitleListTest, ADoubleClickChoosesOnceWithoutASelectionNotice)
{
    FillTen();
    list.ScrollTo(24);  // rows 1 to 5 in view
    list.UpdateWindow();
    SetDoubleClickTime(500);
    for (UINT second : {UINT(WM_LBUTTONDBLCLK), UINT(WM_LBUTTONUP)}) {
        log.clear();
        TitleDisplayWnd* row = list.GetRow(second == WM_LBUTTONUP ? 5 : 4);
        row->SendMessage(WM_LBUTTONUP, 0, 0);
        platform::AdvanceTime(100);
        row->SendMessage(second, 0, 0);
        platform::PumpMessages();
        platform::AdvanceTime(2000);
        EXPECT_EQ(Notices(WM_TITLE_ROW_CHOSEN), std::vector<LPARAM>{row->GetRowId()});
        EXPECT_TRUE(Notices(WM_TITLE_ROW_SELECTED).empty());
        EXPECT_EQ(list.GetSelectedRow(), row);  // the list shows it selected before it forwards
    }
}

TEST_F(TitleListTest, HeaderRowsIgnoreTheMouse)
{
    FillTen();
    list.UpdateWindow();
    list.GetRow(0)->SendMessage(WM_LBUTTONUP, 0, 0);
    list.GetRow(0)->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    platform::PumpMessages();
    platform::AdvanceTime(2000);
    EXPECT_TRUE(Notices(WM_TITLE_ROW_SELECTED).empty());
    EXPECT_TRUE(Notices(WM_TITLE_ROW_CHOSEN).empty());
    EXPECT_EQ(list.GetSelectedRow(), nullptr);
}

TEST_F(TitleListTest, AShiftClickShowsTheCodeAsTheMainCaption)
{
    windowtest::RecordingWnd* main = Top("main", RECT{0, 0, 300, 200});
    app.m_pMainWnd = main;
    FillTen();
    list.UpdateWindow();
    list.GetRow(2)->SendMessage(WM_LBUTTONUP, MK_SHIFT, 0);
    EXPECT_EQ(main->GetWindowTextString(), "T1");
}

TEST_F(TitleListTest, APaintPlacesTheRowsAtTheOffset)
{
    FillTen();
    list.ScrollTo(50);
    list.UpdateWindow();
    RECT rect;
    list.GetRow(2)->GetWindowRect(&rect);
    list.ScreenToClient(&rect);
    EXPECT_EQ(rect.top, 48 - 50);
    EXPECT_EQ(rect.bottom - rect.top, 24);
    EXPECT_EQ(rect.right - rect.left, 200);
}

// After every paint each row window in the list's client area is a row reaching into view, at its
// place for the offset, and each row reaching into view has its window there: paging down through
// forty entries and back up, and after the list grew taller, which brings the places where rows
// left the view while paging up into the client area.
TEST_F(TitleListTest, EveryPaintShowsJustTheRowsInViewAtTheirPlaces)
{
    for (int i = 0; i < 40; ++i)
        titles.Append(MakeEntry("T" + std::to_string(i), u"Title"));
    list.FillFromList(&titles, true);
    auto expectPlaces = [&](const char* when) {
        SCOPED_TRACE(when);
        SCOPED_TRACE(list.GetScrollOffset());
        RECT client;
        list.GetClientRect(&client);
        for (int n = 0; n < list.GetRowCount(); ++n) {
            TitleDisplayWnd* row = list.GetRow(n);
            RECT place = row->GetLayoutRect();
            OffsetRect(&place, 0, -list.GetScrollOffset());
            const bool inView = place.bottom >= 0 && place.top <= client.bottom + 1;
            if (!row->m_hWnd) {
                EXPECT_FALSE(inView) << n;
                continue;
            }
            RECT shown;
            row->GetWindowRect(&shown);
            list.ScreenToClient(&shown);
            if (inView)
                EXPECT_EQ(shown.top, place.top) << n;
            else
                EXPECT_TRUE(shown.bottom <= 0 || shown.top >= client.bottom) << n << " at " << shown.top;
        }
    };
    list.UpdateWindow();
    expectPlaces("filled");
    for (int last = -1; list.GetScrollOffset() != last;) {
        last = list.GetScrollOffset();
        list.ScrollPageDown();
        list.UpdateWindow();
        expectPlaces("down");
    }
    while (list.GetScrollOffset() > 0) {
        list.ScrollPageUp();
        list.UpdateWindow();
        expectPlaces("up");
    }
    list.MoveWindow(RECT{0, 0, 200, 380}, FALSE);
    list.Invalidate(TRUE);
    list.UpdateWindow();
    expectPlaces("taller");
}

// A fill makes no row windows; a paint makes those of the rows reaching into view. A row that
// comes into view later, also one selected by keys while it had no window, shows what a row made
// at the fill would have shown.
TEST_F(TitleListTest, RowsScrolledIntoViewShowTheirTextFontColoursAndSelection)
{
    FillTen(0);
    EXPECT_EQ(ListChildCount(), 0);
    list.UpdateWindow();
    EXPECT_EQ(RowsWithWindows(), (std::vector<bool>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ListChildCount(), 5);
    ExpectRowShows(0, 400, kHeaderRed, u"   French for English speakers");
    ExpectRowShows(1, 700, kBlue, u"         Title 0");  // selected by the fill, not yet highlighted

    for (int i = 0; i < 9; ++i)
        list.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(SelectedId(), 4010);
    EXPECT_EQ(list.GetRow(10)->m_hWnd, HWND());
    EXPECT_EQ(list.ScrollTo(1000), 214);
    list.UpdateWindow();
    EXPECT_EQ(RowsWithWindows(), (std::vector<bool>{1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
    ExpectRowShows(9, 700, kBlue, u"         Title 8");
    ExpectRowShows(10, 700, kRed, u"         Title 9");
    RECT rect;
    list.GetRow(10)->GetWindowRect(&rect);
    list.ScreenToClient(&rect);
    EXPECT_EQ(rect.top, 240 - 214);
    // A row made early follows the offset.
    list.GetRow(1)->GetWindowRect(&rect);
    list.ScreenToClient(&rect);
    EXPECT_EQ(rect.top, 24 - 214);
}

TEST_F(TitleListTest, ShowSelectionReachesARowBelowTheFold)
{
    FillTen(9);
    list.UpdateWindow();
    EXPECT_EQ(list.ShowSelection(), 200);
    EXPECT_EQ(Notices(WM_TITLE_ROW_SELECTED), std::vector<LPARAM>{4010});
    EXPECT_EQ(list.GetRow(10)->m_hWnd, HWND());
    list.Invalidate(TRUE);
    list.UpdateWindow();
    ExpectRowShows(10, 700, kRed, u"         Title 9");
}

// A refill destroys the windows that were made and drops the rows that never had one, the
// selected one among them; the new rows come up at the next paint.
TEST_F(TitleListTest, RefillingDropsRowsWithAndWithoutWindows)
{
    FillTen(9);
    list.UpdateWindow();
    list.ShowSelection();
    const HWND made = list.GetRow(1)->m_hWnd;
    ASSERT_NE(made, HWND());
    ASSERT_EQ(list.GetSelectedRow()->m_hWnd, HWND());

    titles.DeleteAll();
    titles.Append(MakeEntry("N0", u"New"));
    list.SetSelectedEntryIndex(-1);
    list.FillFromList(&titles, true);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(ListChildCount(), 0);
    EXPECT_EQ(list.GetSelectedRow(), nullptr);
    EXPECT_EQ(list.FindRowById(4010), nullptr);
    list.SendMessage(WM_TITLE_ROW_SELECTED, 0, 4010);  // a late notice for a dropped row
    EXPECT_EQ(list.GetSelectedRow(), nullptr);

    list.UpdateWindow();
    EXPECT_EQ(ListChildCount(), 2);
    ExpectRowShows(1, 700, kBlue, u"         New");
}

// A list shown empty has no windows to drop: the fill alone must bring the new rows up.
TEST_F(TitleListTest, AFillIntoAShownEmptyListShowsTheRowsAtTheNextPaint)
{
    TitleList empty;
    list.FillFromList(&empty, true);
    list.UpdateWindow();
    FillTen();
    list.UpdateWindow();
    EXPECT_EQ(ListChildCount(), 5);
}

// The rows made in one paint share their font's conversion list: a row given another size and
// text shows them as a static would, and the rows beside it keep showing their own.
TEST_F(TitleListTest, ARowsFontChangeLeavesTheRowsMadeWithItAsTheyWere)
{
    FillTen();
    list.UpdateWindow();
    ASSERT_EQ(RowsWithWindows(), (std::vector<bool>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    TitleDisplayWnd* changed = list.GetRow(2);
    changed->SetSize(changed->GetRowFont().lfHeight * 5 / 4);
    changed->SetRowText(UnicodeString(u"Bigger"));
    ExpectRowShows(2, 700, kBlue, u"         Bigger");
    ExpectRowShows(0, 400, kHeaderRed, u"   French for English speakers");
    ExpectRowShows(1, 700, kBlue, u"         Title 0");
    ExpectRowShows(3, 700, kBlue, u"         Title 2");
    // Back to the list's size and its own text: the row shows what it showed at first.
    changed->SetSize(list.GetRow(1)->GetRowFont().lfHeight);
    changed->SetRowText(UnicodeString(u"Title 1"));
    ExpectRowShows(2, 700, kBlue, u"         Title 1");
}

}  // namespace
