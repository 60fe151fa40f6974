// The layout tools of the Unicode list boxes. The text holds every item followed by its separator
// (one U+2029, or two in the multi-line lists); lines never wrap except in the multi-line lists,
// tabs line up on the list's tab stops, and the widest line of the last layout gives the
// horizontal extent. The two row lists (check-words, notes) pull their rows from the owner view
// before every layout, one query message per row, until the owner answers 0.
#pragma once

#include "ui/FormattedTextExtractTools.h"

#include "foundation/UnicodeString.h"
#include "platform/window/Wnd.h"

#include <cstdint>
#include <string>
#include <vector>

// Row queries to the owner; wParam the list kind, lParam the query record.
constexpr UINT WM_NEXT_CHECKWORD = 9720;
constexpr UINT WM_NEXT_NOTE = 9722;

// The record of a check-word row query: item number in (the previous row's, -1 for the first) and
// out (this row's), the row counter (out) and three texts (the first is the row's text).
struct CheckwordRowQuery {
    int32_t itemNumber = -1;
    int32_t rowCounter = 0;
    UnicodeString texts[3];
};

// The record of a note row query: item number in and out, three texts (the third is the row's
// text, ending with two U+2029).
struct NoteRowQuery {
    int32_t itemNumber = -1;
    UnicodeString texts[3];
};

class UnicodeListBoxExtractTools : public UnicodeDisplayFormattedTextExtractTools {
public:
    explicit UnicodeListBoxExtractTools(const DefaultConversionList* conversions = nullptr, CWnd* owner = nullptr);

    void LayoutAll(const RECT& rect, int32_t scrollBarWidth) override;
    void PlaceTab(GlyphBlock& block, int32_t tabNumber, int32_t lineWidth) override;
    // Places the line's tabs again, as the layout did, so that a filled line has its width.
    void FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line) override;
    int32_t GetTextLength() override { return static_cast<int32_t>(mText.size()); }
    bool NewlineEndsParagraph() override { return false; }
    bool LastBlockNotSpace() override { return false; }
    void ReplaceText(const char16_t* text, int32_t length) override;
    char16_t PeekChar() override;
    void GetText(UnicodeString& out) override;

    virtual void Refill() {}
    virtual void BeforeAddItem(const UnicodeString& item) { (void)item; }
    virtual void AppendItem(const UnicodeString& item);
    virtual int32_t SeparatorLength() { return 1; }

    void AddItem(const UnicodeString& item);
    // Removes the text of lines [firstLine, endLine) and shifts the later line starts; answers
    // firstLine, from which the owner lays the text out again.
    int32_t DeleteItemLines(int32_t firstLine, int32_t endLine);
    // Values in dialog units; refused unless they strictly increase.
    bool SetTabStops(int32_t count, const int32_t* values);
    int32_t TabStop(int32_t n) const;
    // The item text of lines [firstLine, endLine) without its separator; -1 when that length is
    // negative. `buffer` gets the text and a terminating NUL.
    int32_t GetItemText(int32_t firstLine, int32_t endLine, std::u16string& buffer);

    int32_t GetItemCount() const { return mItemCount; }
    int32_t GetWidestLine() const { return mWidestLine; }
    void SetOwner(CWnd* owner) { mOwner = owner; }
    CWnd* GetOwner() const { return mOwner; }

protected:
    std::u16string& TextBuffer() { return mText; }
    int32_t LineStartOrEnd(int32_t line) const;
    // Empties the list, then asks the owner for rows with `message` until it answers 0; each
    // answered query record goes to addRow.
    template <class Query, class AddRow>
    void PullRows(UINT message, uint8_t listKind, AddRow addRow);

private:
    std::u16string mText;
    int32_t mItemCount = 0;
    CWnd* mOwner = nullptr;
    int32_t mWidestLine = 0;
    std::vector<int32_t> mTabStops;
};

template <class Query, class AddRow>
void UnicodeListBoxExtractTools::PullRows(UINT message, uint8_t listKind, AddRow addRow)
{
    mText.clear();
    mItemCount = 0;
    if (!mOwner)
        return;
    Query query;
    while (mOwner->SendMessage(message, listKind, reinterpret_cast<LPARAM>(&query)) != 0) {
        addRow(query);
        ++mItemCount;
    }
}

class UnicodeMultiLineListBoxExtractTools : public UnicodeListBoxExtractTools {
public:
    using UnicodeListBoxExtractTools::UnicodeListBoxExtractTools;

    bool LastBlockNotSpace() override { return ExtractTools::LastBlockNotSpace(); }
    void AppendItem(const UnicodeString& item) override;
    int32_t SeparatorLength() override { return 2; }
    bool StartsWithSeparator(int32_t offset);
};

// The row of an ascending row array holding a value: a search by halving finished by a scan.
int32_t FindRowIn(const std::vector<int32_t>& rows, int32_t value);

class HintListExtractTools : public UnicodeMultiLineListBoxExtractTools {
public:
    using UnicodeMultiLineListBoxExtractTools::UnicodeMultiLineListBoxExtractTools;

    void Refill() override;
    void FindParagraphDirection(CDC& dc) override;
    int32_t FindRow(int32_t lastOffset) const { return FindRowIn(mRowEnds, lastOffset); }
    const std::vector<int32_t>& RowEnds() const { return mRowEnds; }
    void SetListKind(uint8_t kind) { mListKind = kind; }

private:
    std::vector<int32_t> mRowEnds;
    uint8_t mListKind = 0;
};

class CheckwordSelectListExtractTools : public UnicodeListBoxExtractTools {
public:
    using UnicodeListBoxExtractTools::UnicodeListBoxExtractTools;

    void Refill() override;
    void FindParagraphDirection(CDC& dc) override;
    int32_t FindRow(int32_t itemNumber) const { return FindRowIn(mItemNumbers, itemNumber); }
    const std::vector<int32_t>& ItemNumbers() const { return mItemNumbers; }
    void SetListKind(uint8_t kind) { mListKind = kind; }

private:
    std::vector<int32_t> mItemNumbers;
    uint8_t mListKind = 0;
};
