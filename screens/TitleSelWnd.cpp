// The title list: filling, painting, scrolling, selection and keys.
#include "screens/TitleSelWnd.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/UnicodeString.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/LanguagePairNames.h"
#include "screens/TitleDisplayWnd.h"
#include "screens/TitleSelIds.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr COLORREF kHeaderColour = RGB(153, 0, 0);
constexpr COLORREF kEntryColour = RGB(0, 0, 255);
constexpr COLORREF kSelectedEntryColour = RGB(255, 0, 0);

// The text of a name cut to the header's room (its end included).
std::u16string HeaderTextOf(const UnicodeString& name)
{
    const size_t room = TitleSelWnd::kHeaderTextSize - 1;
    return std::u16string(name.GetData(), std::min<size_t>(name.GetLength(), room));
}

}  // namespace

BEGIN_MESSAGE_MAP(TitleSelWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_TITLE_ROW_SELECTED, OnRowSelected)
ON_MESSAGE(WM_TITLE_ROW_CHOSEN, OnRowChosen)
END_MESSAGE_MAP()

TitleSelWnd::TitleSelWnd() = default;

TitleSelWnd::~TitleSelWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL TitleSelWnd::CreateList(CWnd* parent)
{
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "TitleSel List", WS_CHILD, RECT{0, 0, 100, 100},
                    parent ? parent->m_hWnd : HWND(), 0);
}

BOOL TitleSelWnd::DestroyWindow()
{
    DeleteRows();
    return CWnd::DestroyWindow();
}

int TitleSelWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    mSelectedRow = nullptr;
    return 0;
}

void TitleSelWnd::DeleteRows()
{
    mSelectedRow = nullptr;
    for (auto& row : mRows)
        if (row->m_hWnd)
            row->DestroyWindow();
    mRows.clear();
    mPlaced.reset();
}

TitleDisplayWnd* TitleSelWnd::FindRowById(int id) const
{
    for (const auto& row : mRows)
        if (row->GetRowId() == id)
            return row.get();
    return nullptr;
}

int TitleSelWnd::GetContentBottom() const { return mRows.empty() ? 0 : mRows.back()->GetLayoutRect().bottom; }

int TitleSelWnd::ClientHeight() const
{
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    return client.bottom - client.top;
}

void TitleSelWnd::Repaint()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- Filling ----

TitleDisplayWnd* TitleSelWnd::CreateRow(RECT& rect, int weight, int size)
{
    auto row = std::make_unique<TitleDisplayWnd>();
    RECT place = rect;
    place.bottom = place.top + kRowHeight;
    row->SetRowId(kTitleRowFirstId + mRowIdCounter);
    ++mRowIdCounter;
    mRowFont.lfWeight = weight;
    row->SetLayoutRect(place);
    row->SetIndent(3);
    row->SetSize(size);
    row->SetColours(kEntryColour, kSelectedEntryColour);
    row->SetRowFont(mRowFont);
    OffsetRect(&rect, 0, kRowHeight);
    mRows.push_back(std::move(row));
    return mRows.back().get();
}

bool TitleSelWnd::StartsNewLanguagePair(const CTitleListItem& entry)
{
    const LanguageTable& languages = GetLanguageTable();
    std::string pairCode = languages.GetPairCode(entry.TitleLanguage, entry.TargetLanguage);
    // The table's first pair stands in for a pair it does not have (a catalogue record without
    // its native language, say), which put such a title under that first pair's language: the
    // pair is then the one the title's code begins with.
    if (languages.GetPairTargetLanguage(pairCode) != entry.TitleLanguage ||
        languages.GetPairNativeLanguage(pairCode) != entry.TargetLanguage)
        pairCode = CTitleListItem::LanguagePrefixOf(entry.mTitleCode);
    if (platform::EqualNamesNoCase(pairCode, mPreviousPairCode))
        return false;
    mPreviousPairCode = pairCode;
    // The pair's name is looked up only for the header that shows it.
    UnicodeString name;
    if (mNames && !mNames->FindUserClassName(pairCode, name))
        mNames->GetLanguagePairDescription(pairCode, name);
    mHeaderText = HeaderTextOf(name);
    return true;
}

bool TitleSelWnd::StartsNewLanguage(const CTitleListItem& entry)
{
    if (entry.TitleLanguage == mPreviousLanguage)
        return false;
    mPreviousLanguage = entry.TitleLanguage;
    UnicodeString name;
    ConvertLanguageTextToUnicode(GetLanguageTable().LoadDisplayName(entry.TitleLanguage).c_str(), name,
                                 GetResourceLanguageId());
    mHeaderText = HeaderTextOf(name);
    return true;
}

void TitleSelWnd::AppendHeaderRow(RECT& rect)
{
    TitleDisplayWnd* row = CreateRow(rect, 400, mHeaderSize);
    row->SetIndent(1);
    row->SetColours(kHeaderColour, kHeaderColour);
    row->ResetFont();
    row->SetCode("");
    row->SetKind(TitleDisplayWnd::kHeaderKind);
    row->SetRowText(UnicodeString(mHeaderText.c_str()));
}

void TitleSelWnd::AppendEntryRow(RECT& rect, const CTitleListItem& entry, bool titlePages, int position)
{
    TitleDisplayWnd* row = CreateRow(rect, 700, mEntrySize);
    row->ResetFont();
    row->SetCode(entry.mTitleCode);
    row->SetRowFont(mRowFont);
    row->SetKind(titlePages ? TitleDisplayWnd::kTitleKind : entry.mMenuStatus);
    row->SetRowText(entry.mSecondName);
    // Highlighted only when the parent hears of it.
    if (position == mSelectedEntryIndex)
        mSelectedRow = row;
}

bool TitleSelWnd::FillFromList(TitleList* list, bool titlePages)
{
    mSelectedRow = nullptr;
    mRowIdCounter = 0;
    DeleteRows();
    mSource = list;
    mScrollOffset = 0;
    // The rows in view get their windows at the next paint.
    Repaint();
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    RECT rect{0, 0, client.right, kRowHeight};
    mRowFont = LOGFONT{};
    if (FontManager* fonts = GetFontManager())
        fonts->ReadStyleLogFont(kTitleListStyle, mRowFont);
    mHeaderSize = mRowFont.lfHeight * 10;
    mEntrySize = mRowFont.lfHeight * 10;
    mPreviousLanguage = -1;
    mPreviousPairCode.clear();
    if (!list)
        return true;
    int position = 0;
    for (CTitleListItem* entry = list->Get('F'); entry; entry = list->Get('N'), ++position) {
        const bool header = titlePages ? StartsNewLanguagePair(*entry) : StartsNewLanguage(*entry);
        if (header)
            AppendHeaderRow(rect);
        AppendEntryRow(rect, *entry, titlePages, position);
    }
    return true;
}

// ---- Painting ----

void TitleSelWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect back = client;
    back.InflateRect(1, 1);
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&white);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(&back);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    PlaceRows(client);
}

TitleSelWnd::RowSpan TitleSelWnd::RowsInView(const RECT& client) const
{
    // Rows follow each other from the top: those reaching into view are one run of the array.
    const auto first = std::partition_point(
        mRows.begin(), mRows.end(), [&](const auto& row) { return row->GetLayoutRect().bottom - mScrollOffset < 0; });
    const auto last = std::partition_point(first, mRows.end(), [&](const auto& row) {
        return row->GetLayoutRect().top - mScrollOffset <= client.bottom + 1;
    });
    return {static_cast<size_t>(first - mRows.begin()), static_cast<size_t>(last - mRows.begin())};
}

void TitleSelWnd::PlaceRows(const RECT& client)
{
    // A row gets its window when it first reaches into view; rows that have one follow the offset.
    // A row window out of view stays where it was put when it left the view, which is out of view
    // as long as the list keeps its height: only the rows in view now or at the last paint move
    // (moving each of thousands of row windows made a page cost what the whole list does). After
    // a fill or a change of height every row that has a window is placed.
    // The rows made now share the conversion lists of their fonts.
    TitleDisplayWnd::SharedFonts fonts;
    const RowSpan view = RowsInView(client);
    const bool placeAll = !mPlaced || mPlacedHeight != client.bottom;
    const RowSpan placed = placeAll ? RowSpan{0, mRows.size()} : *mPlaced;
    auto place = [&](size_t n) {
        TitleDisplayWnd& row = *mRows[n];
        RECT at = row.GetLayoutRect();
        OffsetRect(&at, 0, -mScrollOffset);
        const bool inView = n >= view.first && n < view.last;
        if (!row.m_hWnd) {
            if (inView)
                row.CreateRowWindow(this, at, &fonts);
            return;
        }
        // A row window keeps its pixels in its own buffer wherever it goes: moved into view, it
        // shows them again, and a change of its text, font or colours has it paint anew by itself.
        row.MoveWindow(at, TRUE);
    };
    for (size_t n = placed.first; n < placed.last; ++n)
        place(n);
    for (size_t n = view.first; n < view.last; ++n)
        if (n < placed.first || n >= placed.last)
            place(n);
    mPlaced = view;
    mPlacedHeight = client.bottom;
}

// ---- Scrolling ----

// Content shorter than half the list would put the rows below the top: the offset stays at 0.
int TitleSelWnd::LimitOffset(int offset) { return std::max(offset, 0); }

int TitleSelWnd::ScrollLineUp()
{
    int found = -1;
    for (const auto& row : mRows)
        if (row->GetLayoutRect().top < mScrollOffset)
            found = row->GetLayoutRect().top;
    if (found >= 0 && found != mScrollOffset) {
        mScrollOffset = found;
        Repaint();
    }
    return mScrollOffset;
}

int TitleSelWnd::ScrollLineDown()
{
    const int half = ClientHeight() / 2;
    for (const auto& row : mRows) {
        const RECT& place = row->GetLayoutRect();
        if (place.top < mScrollOffset)
            continue;
        if (GetContentBottom() >= place.bottom + half && place.bottom != mScrollOffset) {
            mScrollOffset = place.bottom;
            Repaint();
        }
        break;
    }
    return mScrollOffset;
}

int TitleSelWnd::ScrollPageUp()
{
    mScrollOffset = std::max(mScrollOffset - ClientHeight(), 0);
    Repaint();
    return mScrollOffset;
}

int TitleSelWnd::ScrollPageDown()
{
    const int h = ClientHeight();
    mScrollOffset = LimitOffset(std::min(mScrollOffset + h, GetContentBottom() - h / 2));
    Repaint();
    return mScrollOffset;
}

int TitleSelWnd::ScrollTo(int position)
{
    mScrollOffset = LimitOffset(std::min(position, GetContentBottom() - ClientHeight() / 2));
    Repaint();
    return mScrollOffset;
}

// ---- Selection ----

int TitleSelWnd::ShowSelection()
{
    if (!mSelectedRow) {
        int others = 0;
        for (const auto& row : mRows) {
            if (row->GetKind() != TitleDisplayWnd::kTitleKind) {
                ++others;
                continue;
            }
            if (row->GetRowId() == kTitleRowFirstId + mSelectedEntryIndex + others) {
                mSelectedRow = row.get();
                break;
            }
        }
        if (!mSelectedRow)
            return 0;
    }
    const int h = ClientHeight();
    const int half = h / 2;
    const int bottom = mSelectedRow->GetLayoutRect().bottom;
    // A list less than two pixels high has no half page to step by.
    while (half > 0 && bottom > mScrollOffset + h) {
        const int next = std::min(mScrollOffset + half, GetContentBottom() - half);
        if (next <= mScrollOffset)
            break;
        mScrollOffset = next;
    }
    SendMessage(WM_TITLE_ROW_SELECTED, 0, mSelectedRow->GetRowId());
    return mScrollOffset;
}

void TitleSelWnd::RenotifySelection()
{
    if (mSelectedRow)
        SendMessage(WM_TITLE_ROW_SELECTED, 0, mSelectedRow->GetRowId());
}

LRESULT TitleSelWnd::SelectRowAndTell(UINT notice, int rowId)
{
    if (mSelectedRow)
        mSelectedRow->SetSelected(false);
    mSelectedRow = FindRowById(rowId);
    if (mSelectedRow)
        mSelectedRow->SetSelected(true);
    if (CWnd* parent = GetParent())
        parent->SendMessage(notice, 0, rowId);
    return 1;
}

LRESULT TitleSelWnd::OnRowSelected(WPARAM, LPARAM lParam)
{
    return SelectRowAndTell(WM_TITLE_ROW_SELECTED, static_cast<int>(lParam));
}

LRESULT TitleSelWnd::OnRowChosen(WPARAM, LPARAM lParam)
{
    return SelectRowAndTell(WM_TITLE_ROW_CHOSEN, static_cast<int>(lParam));
}

// ---- Keys ----

void TitleSelWnd::OnKeyDown(UINT key, UINT, UINT)
{
    if (!mSelectedRow)
        return;
    const auto at =
        std::find_if(mRows.begin(), mRows.end(), [&](const auto& row) { return row.get() == mSelectedRow; });
    if (at == mRows.end())
        return;
    TitleDisplayWnd* target = nullptr;
    if (key == VK_DOWN || key == VK_NEXT) {
        const auto next = std::find_if(at + 1, mRows.end(), [](const auto& row) { return row->IsEntryRow(); });
        target = next == mRows.end() ? nullptr : next->get();
    } else if (key == VK_UP || key == VK_PRIOR) {
        for (auto it = at; it != mRows.begin();) {
            --it;
            if ((*it)->IsEntryRow()) {
                target = it->get();
                break;
            }
        }
    }
    if (target)
        SendMessage(WM_TITLE_ROW_SELECTED, 0, target->GetRowId());
}
