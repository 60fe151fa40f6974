// The printable score table: a row's texts, the rows' pages, and the scrolling window that draws
// and prints them.
#include "activities/screens/PrintDetails.h"

#include "foundation/GameScore.h"
#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "platform/window/WndMessageMap.h"
#include "screens/ControlsWindow.h"
#include "shell/ResourceText.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cstdio>

namespace score_table {

// Strips spaces only, not tabs, from both ends: in "  ab c " the first kept character is at 2 and
// the last at 5, giving "ab c". A name made of spaces alone becomes empty.
std::string TrimmedName(const std::string& name)
{
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Takes the last four characters to be the year and drops their first two: dd/mm/yyyy has ten
// characters, so two are removed at index 6, leaving dd/mm/yy. A text shorter than four characters
// comes back unchanged.
std::string ShortDate(std::string_view displayDate)
{
    std::string date(displayDate);
    if (date.size() < 4)
        return date;
    date.erase(date.size() - 4, 2);
    return date;
}

// Builds the six cells of a row. The name is filled in only for list mode 1, and callers skip
// column 0 otherwise. The word between the range numbers is passed in, so a loop over many rows
// loads it once.
RowTexts RowTextsOf(const GameScore& score, int listMode, const std::string& to)
{
    RowTexts row;
    if (listMode == 1)
        row[0] = TrimmedName(score.mUser);
    row[1] = std::to_string(score.mScore) + "%";
    row[2] = ShortDate(score.mDateText);
    row[3] = score.mTimeText;
    row[4] = score.mLeftOption;
    // Segments are stored from 0 and shown from 1: 0 and 9 give 1 and 10 around the joining word.
    // Values 3 and 4 show the list's name, and other values leave the cell empty.
    if (score.mPlayOn >= 0 && score.mPlayOn <= 2) {
        char range[96] = {};
        std::snprintf(range, sizeof range, "%d %s %d", score.mFromSeg + 1, to.c_str(), score.mToSeg + 1);
        row[5] = range;
    } else if (score.mPlayOn == 3 || score.mPlayOn == 4) {
        row[5] = score.mListName;
    }
    return row;
}

// Returns the row after the last one on the page; a row fits if its top is not below pageBottom.
// With top 100, line height 20 and pageBottom 150, rows at 100, 120 and 140 fit, so a page from
// row 0 ends at 3. The first row is taken even if it does not fit, so a page moves forward
// whenever rows are left.
int PageEnd(int first, int rows, int lineHeight, int top, int pageBottom)
{
    int row = first;
    while (row < rows && (row == first || top <= pageBottom)) {
        ++row;
        top += lineHeight;
    }
    return row;
}

// The first page may start lower than the others. Five rows of height 20, tops 120 and then 100,
// and a pageBottom of 140 put two rows on the first page and three on the second: {0, 2}. No rows
// give no pages.
std::vector<int> PageStarts(int rows, int lineHeight, int firstTop, int nextTop, int pageBottom)
{
    std::vector<int> starts;
    int top = firstTop;
    for (int row = 0; row < rows; top = nextTop) {
        starts.push_back(row);
        row = PageEnd(row, rows, lineHeight, top, pageBottom);
    }
    return starts;
}

std::string PrintFailedText()
{
    constexpr UINT kPrintFailedToStart = 61702;
    return ResourceText(kPrintFailedToStart);
}

}  // namespace score_table

// ---- The window ----

namespace {

constexpr int kPrintScoreFont = 24;
constexpr UINT kPlayerHeader = 35384;
constexpr UINT kScoreHeader = 35385;
constexpr UINT kDateHeader = 35386;
constexpr UINT kTimeHeader = 35387;
constexpr UINT kRangeHeader = 35389;
constexpr UINT kRangeTo = 35101;
constexpr COLORREF kWhite = 0xFFFFFF;

// The six column widths the resource module gives, from a freshly filled layout block.
std::array<int, score_table::kColumnCount> ColumnWidths()
{
    ResourceLayoutInfo layout;
    FillBarLayoutInfo(layout);
    std::array<int, score_table::kColumnCount> widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = layout.Int(ResourceLayoutInfo::kScoreColumnWidths + 4 * i);
    return widths;
}

// Where each column starts, from x: the player column only in the all-players view; each width
// (8/10 of it on paper) times f.
std::array<int, score_table::kColumnCount> ColumnStarts(int x, int listMode, bool printing, int f)
{
    std::array<int, score_table::kColumnCount> widths = ColumnWidths();
    std::array<int, score_table::kColumnCount> starts{};
    int at = x;
    for (size_t i = 0; i < widths.size(); ++i) {
        // The start is stored before the width is added. Outside the all-players view column 0
        // adds nothing, so the score column begins at x.
        starts[i] = at;
        if (i == 0 && listMode != 1)
            continue;
        // The paper reduction is rounded down before scaling: a width of 55 becomes 44, and with f
        // = 3 the step is 132.
        at += (printing ? widths[i] * 8 / 10 : widths[i]) * f;
    }
    return starts;
}

// A font made from a LOGFONT whose height is scaled by f and, on paper, by 0.6.
bool MakeScaledFont(CFont& font, LOGFONT logFont, int f, bool printing)
{
    logFont.lfHeight *= f;
    // The sign of the height survives the scaling: -20 with f = 4 is -80, and -48 on paper. The
    // caller's LOGFONT is a copy and stays as it was.
    if (printing)
        logFont.lfHeight = static_cast<LONG>(logFont.lfHeight * 0.6);
    return font.CreateFontIndirect(&logFont) != FALSE;
}

}  // namespace

IMPLEMENT_DYNAMIC(PrintDetails, UnicodeScrollView)

BEGIN_MESSAGE_MAP(PrintDetails, UnicodeScrollView)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

PrintDetails::PrintDetails() = default;

PrintDetails::~PrintDetails() = default;

BOOL PrintDetails::Create(CWnd* parent, const RECT& rect)
{
    const DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    if (!CWnd::Create(AfxRegisterWndClass(CS_NOCLOSE), "PrintDetails", style, rect, parent, kWindowId))
        return FALSE;
    // Called by hand once the window exists, as it sets the scroll sizes. The style has no
    // WS_VISIBLE, so showing the window is left to the caller.
    OnInitialUpdate();
    return TRUE;
}

void PrintDetails::SetCaptions(const std::string& titleName, const std::string& line1, const std::string& line2)
{
    mTitleName = titleName;
    mLine1 = line1;
    mLine2 = line2;
}

void PrintDetails::SetList(GameScoreList* list, int listMode)
{
    // Only the pointer is kept, so the list has to live as long as this window may draw or print
    // it. With a null list OnDraw paints nothing.
    mList = list;
    mListMode = listMode;
    // Measuring needs a device context of the window, so before Create only the values are stored.
    if (!GetSafeHwnd())
        return;
    OnUpdate(nullptr, 0, nullptr);
    Invalidate(TRUE);
}

// Does not measure again: mTotal, from which OnDraw works out the print scale, stays that of the
// last OnUpdate.
void PrintDetails::SetPrintList(GameScoreList* list) { mList = list; }

bool PrintDetails::Print()
{
    // mRowsDone carries the progress from page to page: OnDraw moves it on for each row printed,
    // and OnPrepareDC compares it with the row count to decide whether another page follows.
    mRowsDone = 0;
    platform::ViewPrintSteps steps;
    steps.preparePrinting = [this](CPrintInfo& info) { return OnPreparePrinting(&info) != FALSE; };
    steps.beginPrinting = [this](CDC& dc, CPrintInfo& info) { OnBeginPrinting(&dc, &info); };
    steps.prepareDC = [this](CDC& dc, CPrintInfo& info) { OnPrepareDC(&dc, &info); };
    steps.print = [this](CDC& dc, CPrintInfo& info) { OnPrint(&dc, &info); };
    steps.endPrinting = [this](CDC& dc, CPrintInfo& info) { OnEndPrinting(&dc, &info); };
    return platform::PrintView(this, mLine1, steps, score_table::PrintFailedText()) ==
           platform::ViewPrintResult::Printed;
}

void PrintDetails::OnInitialUpdate()
{
    UnicodeScrollView::OnInitialUpdate();
    // A provisional size that holds until OnUpdate has measured the table.
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void PrintDetails::OnUpdate(UnicodeView* sender, LPARAM hint, CObject* hintObject)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    // Measured in the font the table is drawn in, so that every row can be scrolled to.
    CFont font;
    CFont* oldFont = nullptr;
    LOGFONT logFont{};
    if (FontManager* fonts = GetFontManager();
        fonts && fonts->ReadNamedLogFont(logFont, kPrintScoreFont) && MakeScaledFont(font, logFont, 1, false))
        oldFont = dc.SelectObject(&font);
    const CSize line = dc.GetTextExtent(std::string("HHH"));
    const int rows = mList ? mList->GetCount() : 0;
    const std::array<int, score_table::kColumnCount> widths = ColumnWidths();
    int columns = 0;
    // Leaves out the player column in the same case as ColumnStarts, so the scroll width matches
    // what is drawn.
    for (size_t i = mListMode == 1 ? 0 : 1; i < widths.size(); ++i)
        columns += widths[i];
    int textWidth = static_cast<int>(dc.GetTextExtent(ResourceText(kRangeHeader)).cx);
    const std::string to = ResourceText(kRangeTo);
    for (int i = 0; i < rows; ++i) {
        if (const GameScore* score = mList->GetNth(i))
            textWidth = std::max(
                textWidth, static_cast<int>(dc.GetTextExtent(score_table::RowTextsOf(*score, mListMode, to)[5]).cx));
    }
    // The font has to leave the device context before it is destroyed, and as the later local it
    // goes first.
    if (oldFont)
        dc.SelectObject(oldFont);
    // The 10 matches the left margin in OnDraw. The fixed 250 leaves room for the margin, the
    // header row and the last row: 11 rows of height 20 give 450.
    mTotal = CSize(textWidth + columns + 10, (rows - 1) * line.cy + 250);
    RECT client{};
    GetClientRect(&client);
    // A page step scrolls half the client area and a line step one line of text.
    SetScrollSizes(MM_TEXT, mTotal, CSize(client.right / 2, client.bottom / 2), line);
    Invalidate(TRUE);
}

void PrintDetails::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    UnicodeScrollView::OnPrepareDC(dc, printInfo);
    if (!printInfo || !dc || !dc->IsPrinting())
        return;
    // An empty table still prints its headers on one page.
    const int rows = mList ? mList->GetCount() : 0;
    // With 30 rows and 25 to a page, pages 1 and 2 go ahead with 0 and 25 rows done, and page 3 is
    // refused at 30.
    printInfo->m_bContinuePrinting = mRowsDone < rows || (printInfo->m_nCurPage == 1 && rows == 0);
    mPageFirstRow = mRowsDone;
}

BOOL PrintDetails::OnPreparePrinting(CPrintInfo* printInfo) { return platform::ShowPrintDialog(this, *printInfo); }

void PrintDetails::OnBeginPrinting(CDC* dc, CPrintInfo* printInfo)
{
    mRowsDone = 0;
    mPageFirstRow = 0;
}

void PrintDetails::OnPrint(CDC* dc, CPrintInfo* printInfo) { OnDraw(dc); }

void PrintDetails::OnEndPrinting(CDC* dc, CPrintInfo* printInfo) { mPageFirstRow = 0; }

void PrintDetails::OnDraw(CDC* dc)
{
    if (!mList)
        return;
    const bool printing = dc->IsPrinting() != FALSE;
    // The scale is how often the table's width goes into the paper's, rounded down: 4800 over 800
    // gives 6. Both lower bounds matter: one prevents a division by zero before anything is
    // measured, the other a scale of 0.
    const int f = printing ? std::max(1, dc->GetDeviceCaps(HORZRES) / std::max(1, static_cast<int>(mTotal.cx))) : 1;
    FontManager* fonts = GetFontManager();
    CFont textFont;
    CFont* oldFont = nullptr;
    LOGFONT logFont{};
    // If the font cannot be made, the one already in the device context is used, and oldFont stays
    // null so nothing is put back at the end.
    if (fonts && fonts->ReadNamedLogFont(logFont, kPrintScoreFont) && MakeScaledFont(textFont, logFont, f, printing))
        oldFont = dc->SelectObject(&textFont);

    RECT area{};
    GetClientRect(&area);
    area = RECT{area.left - 200, area.top - 200, area.right + 200, area.bottom + 200};
    CBrush whiteBrush(kWhite);
    CPen whitePen(PS_SOLID, 1, kWhite);
    CBrush* oldBrush = dc->SelectObject(&whiteBrush);
    CPen* oldPen = dc->SelectObject(&whitePen);
    dc->Rectangle(&area);
    // Pen and brush are put back before the local objects are destroyed, since a GDI object must
    // not be deleted while selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetBkMode(TRANSPARENT);

    // A printed table starts from its top whatever the screen's scroll position.
    const CPoint scroll = printing ? CPoint(0, 0) : GetDeviceScrollPosition();
    const int x = 10 - scroll.x;
    int y = 20 - scroll.y;
    // Measured while the text font is selected; the larger spacing of the print headings must not
    // decide the row height.
    const int lh = static_cast<int>(dc->GetTextExtent(std::string("HHH")).cy);

    if (printing) {
        CFont headerFont;
        LOGFONT bold{};
        if (fonts) {
            fonts->GetDisplayLogFont(0, 700, bold);
            fonts->ApplyFaceType('S', bold);
        }
        CFont* textSelected = nullptr;
        if (fonts && MakeScaledFont(headerFont, bold, f, printing))
            textSelected = dc->SelectObject(&headerFont);
        // The height of a heading line is also its indent, so each further line moves right as
        // well as down. The headings are part of OnDraw, which runs for each page, so they are
        // repeated on each.
        const int c = static_cast<int>(dc->GetTextExtent(mLine1).cy);
        dc->TextOut(20 - scroll.x, 20 - scroll.y, mLine1);
        if (mListMode == 0) {
            dc->TextOut(c + 25 - scroll.x, c + 25 - scroll.y, mLine2);
            dc->TextOut(2 * c + 35 - scroll.x, 2 * c + 35 - scroll.y, mTitleName);
        } else {
            dc->TextOut(c + 25 - scroll.x, c + 25 - scroll.y, mTitleName);
        }
        if (textSelected)
            dc->SelectObject(textSelected);
        // Moves the header row below the headings. With c = 40 and list mode 0 the title is drawn
        // at 115 and ends at 155, and y becomes 20 + 45 + 50 + 60 = 175, half a line lower.
        y += c + 5 + (mListMode == 0 ? c + 10 : 0) + 3 * c / 2;
    }

    // The header row.
    const std::array<int, score_table::kColumnCount> columns = ColumnStarts(x, mListMode, printing, f);
    // The heading of the option column comes from the first score and stands over all rows; an
    // empty list leaves it blank.
    const GameScore* first = mList->GetNth(0);
    const score_table::RowTexts headers{ResourceText(kPlayerHeader),     ResourceText(kScoreHeader),
                                        ResourceText(kDateHeader),       ResourceText(kTimeHeader),
                                        first ? first->mOtherLabel : "", ResourceText(kRangeHeader)};
    for (size_t i = mListMode == 1 ? 0 : 1; i < headers.size(); ++i)
        dc->TextOut(columns[i], y, headers[i]);
    y += 3 * lh / 2;

    // The rows: on the screen those in sight; on paper those of this page.
    const int rows = mList->GetCount();
    const int from = printing ? mRowsDone : 0;
    // One line height is taken off the paper, so a row that starts exactly at the limit still
    // fits.
    const int to = printing ? score_table::PageEnd(from, rows, lh, y, dc->GetDeviceCaps(VERTRES) - lh) : rows;
    RECT client{};
    GetClientRect(&client);
    const std::string rangeTo = ResourceText(kRangeTo);
    for (int row = from; row < to; ++row, y += lh) {
        // Rows above the window are skipped, but the loop still adds their height to y, so later
        // rows land in the right place. The first row below the window ends the loop.
        if (!printing && y + lh <= 0)
            continue;
        if (!printing && y > client.bottom)
            break;
        const GameScore* score = mList->GetNth(row);
        if (!score)
            break;
        const score_table::RowTexts texts = score_table::RowTextsOf(*score, mListMode, rangeTo);
        for (size_t i = mListMode == 1 ? 0 : 1; i < texts.size(); ++i)
            dc->TextOut(columns[i], y, texts[i]);
        // Counted only on paper; painting the screen must not disturb the progress of a print job.
        if (printing)
            mRowsDone = row + 1;
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

void PrintDetails::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Marks the whole window for repainting, not just the strip a scroll uncovers.
    Invalidate(TRUE);
    UnicodeScrollView::OnVScroll(code, pos, bar);
}

void PrintDetails::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Invalidate(TRUE);
    UnicodeScrollView::OnHScroll(code, pos, bar);
}

// Activates the window and lets the click through as well, without asking the base class.
int PrintDetails::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) { return MA_ACTIVATE; }
