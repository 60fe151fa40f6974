/*
 * Builds the option panel, lays it out, paints it and turns button clicks into stored choices.
 * CreateControls has to run first, because SetPage, Layout and painting use the child controls
 * without checking them. SetPage then loads the captions and page texts, places everything and
 * resets the range to the entire title. Captions are not controls: OnPaint draws them beside the
 * buttons, and it also decides which controls are visible for the page. Clicks arrive as
 * WM_COMMAND messages and end in SelectRange, SelectCount or ValidateRange, which keep the mode,
 * the count and the two number boxes in step until the owner reads them.
 */
#include "activities/screens/ListenSpeakOptionsPanel.h"

#include "QVData/QVDoc.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/CFromToBox.h"
#include "foundation/AppGlobals.h"
#include "platform/ObjectIds.h"
#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "shell/ColorScheme.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>
#include <cstdio>

namespace {

// String ids in the language module; PanelText looks them up. The entire-title and up-to labels
// are formats that take a segment number, and the check-word one takes the list's name.
constexpr UINT kEntireLabel = 35225;
constexpr UINT kUpToLabel = 35226;
constexpr UINT kFromLabel = 35100;
constexpr UINT kToLabel = 35101;
constexpr UINT kCheckwordFormat = 35263;
constexpr UINT kOptionsTitle = 35374;
constexpr UINT kCountTitle = 35498;
constexpr UINT kCountLabels[3] = {35499, 35500, 35501};
constexpr UINT kIntroExplanation = 37880;
constexpr UINT kIntroTitle = 37881;

constexpr int kPictureIndex = 15;
constexpr COLORREF kStartOutline = RGB(204, 204, 204);
constexpr int kOptionsBoxRadius = 6;
constexpr int kFieldWidth = 40;
constexpr int kFieldHeight = 25;
// Where the language module gives no layout values: the explanation box ends at 40 % (plus 5 %)
// of the height, and the count box takes 20 % (plus 10 %) of the options box's width.
constexpr int kExplanationPercent = 40;
constexpr int kCountPercent = 20;

// An id the module does not have gives an empty string, so a missing text leaves a blank place
// instead of an error.
std::string PanelText(UINT id) { return platform::FindString(AfxGetResourceHandle(), id).value_or(""); }

// The texts of a page: title and explanation.
struct PageTexts {
    std::string title;
    std::string explanation;
};

// Any number outside 0 to 4 falls to the introduction's texts; SetPage relies on this when it
// passes kIntroPage (100).
PageTexts TextsOfPage(int page)
{
    switch (page) {
    case 0: return {PanelText(37889), PanelText(37888)};
    // The explanation of the Words page depends on whether the open title pairs a language with
    // itself; the other pages have one fixed text.
    case 1: return {PanelText(35098), PanelText(IsSameLanguageTitle() ? 35503 : 35502)};
    case 2: return {PanelText(35099), PanelText(35089) + " " + PanelText(35090) + PanelText(35091)};
    case 3: return {PanelText(35096), PanelText(35093) + "\n"};
    case 4: return {PanelText(35097), PanelText(35094) + "\n"};
    default: return {PanelText(kIntroTitle), PanelText(kIntroExplanation)};
    }
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

IMPLEMENT_DYNAMIC(ListenSpeakOptionsPanel, CQVWnd)

BEGIN_MESSAGE_MAP(ListenSpeakOptionsPanel, CQVWnd)
ON_WM_PAINT()
ON_COMMAND_RANGE(ID_LISTSPK_ENTIRE_TITLE, ID_LISTSPK_CHECKWORDS, OnRangeButton)
ON_COMMAND(ID_FROM_TO_FIELD_LEFT, OnFieldLeft)
ON_COMMAND_RANGE(ID_LISTSPK_COUNT_10, ID_LISTSPK_COUNT_UNLIMITED, OnCountButton)
ON_COMMAND(ID_LISTSPK_PANEL_START, OnStart)
END_MESSAGE_MAP()

ListenSpeakOptionsPanel::ListenSpeakOptionsPanel(ActivityExchangeRecord* record, QVDoc* document, CFont* font1,
                                                 CFont* font2, CFont* font3)
    : mRecord(record), mDocument(document), mFonts{font1, font2, font3}
{
    LOGFONT font;
    font.lfHeight = 16;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    SetLogFontFace(font, "Arial");
    // Both number boxes are given this font by pointer, so the panel owns it and the destructor
    // removes the boxes before the font goes.
    mBoxFont = std::make_unique<CFont>();
    mBoxFont->CreateFontIndirect(&font);
}

ListenSpeakOptionsPanel::~ListenSpeakOptionsPanel()
{
    // The children go while the panel's own window still exists; only then is that window
    // destroyed, if it was ever created.
    mFromBox.reset();
    mToBox.reset();
    for (auto& button : mRangeButtons)
        button.reset();
    for (auto& button : mCountButtons)
        button.reset();
    mStartButton.reset();
    if (m_hWnd)
        DestroyWindow();
}

// ---- Controls ----

void ListenSpeakOptionsPanel::CreateControls(int, CFont* startFont)
{
    // Nothing is placed and no captions are loaded here; SetPage does both.
    CreateStartButton(startFont);
    mRangeButtons[kEntireTitle] = MakeRadio("EntireTitleBtn", ID_LISTSPK_ENTIRE_TITLE);
    mRangeButtons[kUpToCurrent] = MakeRadio("UpToCurrentBtn", ID_LISTSPK_UP_TO_CURRENT);
    mRangeButtons[kFromTo] = MakeRadio("FromToBtn", ID_FROM_TO_BTN);
    mRangeButtons[kCheckwords] = MakeRadio("CheckwordsBtn", ID_LISTSPK_CHECKWORDS);
    CreateBoxes();
    // Below this edition the count buttons stay null, which HasCountButtons tests, and
    // mRepeatCount keeps its initial 10 instead of the 20 chosen here.
    if (GetEditionCode() >= kCountEdition) {
        mCountButtons[0] = MakeRadio("mpNumPlayOn10", ID_LISTSPK_COUNT_10);
        mCountButtons[1] = MakeRadio("mpNumPlayOn20", ID_LISTSPK_COUNT_20);
        mCountButtons[2] = MakeRadio("mpNumPlayOn", ID_LISTSPK_COUNT_UNLIMITED);
        SelectCount(20);
    }
    SelectRange(kEntireTitle);
    mExplanation = PanelText(kIntroExplanation);
    mTitle = PanelText(kIntroTitle);
    mPage = 1;
}

void ListenSpeakOptionsPanel::CreateStartButton(CFont* startFont)
{
    mStartButton = std::make_unique<GameButton>();
    mStartButton->Create("mStartBtn", WS_CHILD | WS_VISIBLE, RECT{0, 0, 120, 24}, this, this, 0);
    // Without a font of its own the caption uses the panel's third font, the one that also writes
    // the texts.
    mStartButton->SetCaptionText("Start", startFont ? startFont : mFonts[2]);
    mStartButton->SetClickMessages(0, ID_LISTSPK_PANEL_START, 0);
    mStartButton->SetGradientSteps(5);
    mStartButton->SetOutlineColor(kStartOutline);
    mStartButton->SetTextPos(-1, -1);
}

std::unique_ptr<CPictBtn> ListenSpeakOptionsPanel::MakeRadio(const char* name, UINT command)
{
    auto button = std::make_unique<CPictBtn>();
    // Created with an empty rectangle: PlaceOptionControls later sizes each button from the loaded
    // bitmap.
    button->Create(name, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, this, 0);
    button->LoadBitmaps("KestrelBitmaps\\ID_LISTSPK_RADIO_RES.BMP", "KestrelBitmaps\\ID_LISTSPK_RADIO_SEL.BMP", "", "",
                        "KestrelBitmaps\\ID_LISTSPK_RADIO_CHK.BMP", "", kPictureIndex, kPictureIndex);
    button->SetClickMessages(0, command, 0);
    return button;
}

void ListenSpeakOptionsPanel::CreateBoxes()
{
    mFromBox = std::make_unique<CFromToBox>(this);
    mFromBox->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, kFieldWidth, kFieldHeight}, this, 0);
    mFromBox->SetFont(mBoxFont.get());
    mToBox = std::make_unique<CFromToBox>(this);
    mToBox->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, kFieldWidth, kFieldHeight}, this, 0);
    mToBox->SetFont(mBoxFont.get());
}

void ListenSpeakOptionsPanel::ShowControls(bool show)
{
    // Start, both boxes and the range buttons must exist by now. Only the count buttons may be
    // null, so only they are tested.
    const int how = show ? SW_SHOW : SW_HIDE;
    mStartButton->ShowWindow(how);
    mFromBox->ShowWindow(how);
    mToBox->ShowWindow(how);
    for (auto& button : mRangeButtons)
        button->ShowWindow(how);
    for (auto& button : mCountButtons)
        if (button)
            button->ShowWindow(how);
}

// ---- Pages ----

void ListenSpeakOptionsPanel::LoadLabels()
{
    mEntireLabel = PanelText(kEntireLabel);
    mUpToLabel = PanelText(kUpToLabel);
    mFromLabel = PanelText(kFromLabel);
    mToLabel = PanelText(kToLabel);
    // The record stores the list name as an object id, which is resolved to a pointer here; with
    // no record or no name the label is built with an empty name.
    const char* listName = mRecord ? platform::ObjectFromId<char>(mRecord->mCheckWordListName) : nullptr;
    char label[256] = {};
    std::snprintf(label, sizeof label, PanelText(kCheckwordFormat).c_str(), listName ? listName : "");
    // The label has room for 63 characters: a long list name is cut.
    mCheckwordLabel = std::string(label).substr(0, kCheckwordLabelLimit);
}

void ListenSpeakOptionsPanel::SetPage(int page)
{
    // Must come before Layout, which measures the from and to labels to place the boxes after
    // them.
    LoadLabels();
    mIntro = 0;
    mPage = page;
    const PageTexts texts = TextsOfPage(page);
    mTitle = texts.title;
    mExplanation = texts.explanation;
    // The introduction is kept as page 1 plus a flag, so GetPage returns 1 and IsIntro tells the
    // two apart. The texts were already taken with the original number.
    if (page == kIntroPage) {
        mPage = 1;
        mIntro = 1;
    }
    Layout();
    mFromBox->SetWindowText("1");
    mToBox->SetWindowText(std::to_string(SegmentCount()).c_str());
    SelectRange(kEntireTitle);
    Invalidate();
}

// ---- Layout ----

void ListenSpeakOptionsPanel::Layout()
{
    RECT client;
    GetClientRect(&client);
    const int w = Width(client);
    const int h = Height(client);
    // A window without height gives no usable rectangles, so the previous layout stays.
    if (h == 0)
        return;
    mStartButton->MoveWindow(w - 145, h - 28, 120, 24, TRUE);
    mStartButton->ShowWindow(SW_SHOW);
    // In a 600 by 400 window the bottom is 400 * 45 / 100 - 30 = 150, so the box runs from (35,
    // 40) to (560, 150). The options box then starts 70 lower, at 220, and ends at 352, above the
    // Start button at 372.
    mExplanationRect = RECT{35, 40, w - 40, h * (kExplanationPercent + 5) / 100 - 30};
    mOptionsRect = RECT{mExplanationRect.left, mExplanationRect.bottom + 70, mExplanationRect.right, h - 28 - 20};
    mCountRect = RECT{0, 0, 0, 0};
    if (HasCountButtons()) {
        // The count box takes its room from the left of the options box. With an options width of
        // 525 the shift is 525 * 30 / 100 + 5 = 162: the options move from x 35 to 197 and the
        // count box covers 35 to 181, leaving a gap of 16.
        const int shift = Width(mOptionsRect) * (kCountPercent + 10) / 100 + 5;
        mOptionsRect.left += shift;
        mCountRect = RECT{mExplanationRect.left, mOptionsRect.top, mOptionsRect.left - 16, mOptionsRect.bottom};
    }
    PlaceOptionControls();
}

void ListenSpeakOptionsPanel::PlaceOptionControls()
{
    // All the radio buttons load the same bitmaps, so the first one's size serves for every row,
    // the count buttons included.
    const int pictureWidth = mRangeButtons[0]->GetBitmapWidth();
    const int pictureHeight = mRangeButtons[0]->GetBitmapHeight();
    const bool checkwords = ShowsCheckwords();
    const int buttons = checkwords ? 4 : 3;
    // Spreads the rows evenly, with a gap above, between and below them. Four 16-pixel buttons in
    // a height of 132 give (132 - 64) / 5 = 13. In a box too low for its rows the gap is 0 and the
    // rows run past the bottom.
    const int gap = std::max(0, (Height(mOptionsRect) - buttons * pictureHeight) / (buttons + 1));
    const int x = mOptionsRect.left + 10;
    mCaptionX = x + pictureWidth + 10;
    for (int i = 0; i < buttons; ++i) {
        const int y = mOptionsRect.top + gap * (i + 1) + pictureHeight * i;
        mRangeButtons[static_cast<std::size_t>(i)]->MoveWindow(x, y, pictureWidth, pictureHeight, TRUE);
    }
    mRangeButtons[kCheckwords]->ShowWindow(checkwords ? SW_SHOW : SW_HIDE);

    // The from and to boxes follow their labels on the from-to line, the to label 100 pixels
    // right of the from label.
    CClientDC dc(this);
    // The labels are measured in the font PaintOptions draws them with; another font would put the
    // boxes over the text or too far from it.
    CFont* old = mFonts[2] ? dc.SelectObject(mFonts[2]) : nullptr;
    const int fromWidth = dc.GetTextExtent(mFromLabel).cx;
    const int toWidth = dc.GetTextExtent(mToLabel).cx;
    if (old)
        dc.SelectObject(old);
    // The top of the third row, the same value the loop above gives for i = 2. The boxes are
    // centred on it: for a 16-pixel picture and a 25-pixel box the offset is -9 / 2 = -4, so they
    // start 4 pixels higher.
    const int lineY = mOptionsRect.top + gap * 3 + pictureHeight * 2;
    const int fieldY = lineY + (pictureHeight - kFieldHeight) / 2;
    mFromBox->MoveWindow(mCaptionX + fromWidth + 5, fieldY, kFieldWidth, kFieldHeight, TRUE);
    mToBox->MoveWindow(mCaptionX + 100 + toWidth + 5, fieldY, kFieldWidth, kFieldHeight, TRUE);

    if (!HasCountButtons())
        return;
    const int countGap = std::max(0, (Height(mCountRect) - 3 * pictureHeight) / 4);
    for (int i = 0; i < 3; ++i) {
        const int y = mCountRect.top + countGap * (i + 1) + pictureHeight * i;
        mCountButtons[static_cast<std::size_t>(i)]->MoveWindow(mCountRect.left + 10, y, pictureWidth, pictureHeight,
                                                               TRUE);
    }
}

// ---- Choices ----

int ListenSpeakOptionsPanel::SegmentCount() const { return mDocument ? mDocument->GetLastSegment() + 1 : 0; }

int ListenSpeakOptionsPanel::CurrentSegment() const
{
    // Segments are numbered from 1 for the user but from 0 in the document. With no document or no
    // current item the answer is 1, so the up-to range is still a valid start.
    if (!mDocument || mDocument->GetCurrentItem().mItem < 0)
        return 1;
    return mDocument->GetCurrentItem().GetSegment() + 1;
}

void ListenSpeakOptionsPanel::SelectRange(int mode)
{
    // The buttons are separate windows with no grouping of their own, so selecting one has to
    // clear the others here.
    for (int i = 0; i < static_cast<int>(mRangeButtons.size()); ++i)
        mRangeButtons[static_cast<std::size_t>(i)]->SetState(i == mode ? 1 : 0);
    mRangeMode = mode;
    // Only these two modes fix the boxes' numbers; from-to and check-words leave whatever the
    // boxes hold.
    if (mode == kEntireTitle)
        SetBoxes(1, SegmentCount());
    if (mode == kUpToCurrent)
        SetBoxes(1, CurrentSegment());
}

void ListenSpeakOptionsPanel::SelectCount(int count)
{
    mRepeatCount = count;
    // Any count other than 10 or 20 selects the unlimited button.
    const int selected = count == 10 ? 0 : count == 20 ? 1 : 2;
    for (int i = 0; i < 3; ++i)
        if (mCountButtons[static_cast<std::size_t>(i)])
            mCountButtons[static_cast<std::size_t>(i)]->SetState(i == selected ? 1 : 0);
}

// The range commands run in mode order from 9600, so the difference is the mode: 9603 gives 3, the
// check-word list.
void ListenSpeakOptionsPanel::OnRangeButton(UINT id) { SelectRange(static_cast<int>(id - ID_LISTSPK_ENTIRE_TITLE)); }

void ListenSpeakOptionsPanel::OnCountButton(UINT id)
{
    // 100 stands for no limit, matching kUnlimited in the exercise window.
    const int counts[3] = {10, 20, 100};
    SelectCount(counts[id - ID_LISTSPK_COUNT_10]);
}

// Called for its effect on the boxes: a wrong range is rewritten at once, and the result is not
// needed.
void ListenSpeakOptionsPanel::OnFieldLeft()
{
    int first = 0;
    int last = 0;
    GetFromTo(first, last);
    ValidateRange(first, last);
}

void ListenSpeakOptionsPanel::OnStart()
{
    // Posted, not sent, so this click handler returns before the owner starts the exercise.
    // Without an owner the click does nothing.
    if (CWnd* owner = GetOwnerView())
        owner->PostMessage(WM_COMMAND, ID_LISTSPK_START, 0);
}

void ListenSpeakOptionsPanel::GetFromTo(int& first, int& last) const
{
    first = mFromBox->GetNumber();
    last = mToBox->GetNumber();
}

void ListenSpeakOptionsPanel::SetBoxes(int first, int last)
{
    mFromBox->SetWindowText(std::to_string(first).c_str());
    mToBox->SetWindowText(std::to_string(last).c_str());
}

void ListenSpeakOptionsPanel::SetFromTo(int first, int last)
{
    SetBoxes(first, last);
    mRangeMode = kFromTo;
}

// The corrections run in a fixed order, since each uses the ends left by the one before. In a
// title of 30 segments, 0 to 50 becomes 1 to 30, 40 to 50 becomes 30 to 30, and 5 to 3 becomes 5
// to 5. The result is false even though the boxes now hold the corrected range, so a caller reads
// them again with GetFromTo.
bool ListenSpeakOptionsPanel::ValidateRange(int first, int last)
{
    const int count = SegmentCount();
    const bool valid = first >= 1 && first <= last && last <= count;
    if (valid)
        return true;
    if (last > count) {
        MessageBeep(0);
        last = count;
    }
    if (first < 1) {
        MessageBeep(0);
        first = 1;
    }
    // A first segment past the title's end would leave the boxes as wrong as before.
    if (first > count) {
        MessageBeep(0);
        // At least 1, so that a title without segments does not put 0 in the from box.
        first = std::max(1, count);
    }
    if (first > last) {
        MessageBeep(0);
        last = first;
    }
    SetBoxes(first, last);
    return false;
}

// ---- Mouse and painting ----

void ListenSpeakOptionsPanel::OnMouseMove(UINT flags, CPoint point)
{
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    CQVWnd::OnMouseMove(flags, point);
}

void ListenSpeakOptionsPanel::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush background(mBackground);
    dc.FillRect(&client, &background);
    dc.SetBkMode(TRANSPARENT);
    PaintExplanation(dc);
    // Visibility is settled on each paint: the introduction hides every control, including the
    // Start button that Layout has just shown, and page 0 brings only Start back.
    if (mIntro) {
        ShowControls(false);
        return;
    }
    if (mPage == 0) {
        ShowControls(false);
        mStartButton->ShowWindow(SW_SHOW);
        return;
    }
    PaintOptions(dc);
}

void ListenSpeakOptionsPanel::PaintExplanation(CDC& dc)
{
    RECT box = mExplanationRect;
    // Page 0 has no options: its explanation may run down over them.
    if (mPage == 0 && !mIntro)
        box.bottom = std::max(box.bottom, mOptionsRect.bottom);
    QvColorScheme* scheme = GetColorScheme();
    const COLORREF shadow = scheme ? scheme->GetColor(2) : RGB(153, 153, 153);
    // The call gets a copy, because box is still needed unchanged for placing the title and text.
    RECT shape = box;
    FillShadowedRoundedBox(&dc, &shape, RGB(255, 255, 255), kOptionsBoxRadius, shadow, true, false, false);
    CFont* old = mFonts[1] ? dc.SelectObject(mFonts[1]) : nullptr;
    dc.TextOut(box.left + 10, box.top + 10, mTitle);
    if (mFonts[2])
        dc.SelectObject(mFonts[2]);
    // The text starts 30 below the box's top to clear the title line. DrawText clips to this
    // rectangle, so its bottom reaches past the box to let a long explanation finish.
    RECT text{box.left, box.top + 30, box.right - 6, box.bottom + 20};
    if (mPage == 0 && !mIntro)
        text.bottom += 200;
    dc.DrawText(mExplanation, &text, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
    if (old)
        dc.SelectObject(old);
}

void ListenSpeakOptionsPanel::PaintOptions(CDC& dc)
{
    ShowControls(true);
    // ShowControls has just shown all four range buttons, so the check-word one must be hidden
    // again on the two sentence pages, 2 and 4.
    mRangeButtons[kCheckwords]->ShowWindow(ShowsCheckwords() ? SW_SHOW : SW_HIDE);
    CFont* old = mFonts[1] ? dc.SelectObject(mFonts[1]) : nullptr;
    dc.TextOut(mOptionsRect.left, mOptionsRect.top, PanelText(kOptionsTitle));
    if (HasCountButtons())
        dc.TextOut(mCountRect.left, mCountRect.top, PanelText(kCountTitle));
    if (mFonts[2])
        dc.SelectObject(mFonts[2]);
    // Takes a row's height from where its button really is, turned from screen to client
    // coordinates, so captions follow the layout without repeating its sums. The 2 pixels lower
    // the text slightly against the picture.
    auto lineY = [&](int index) {
        RECT at;
        mRangeButtons[static_cast<std::size_t>(index)]->GetWindowRect(&at);
        ScreenToClient(&at);
        return at.top + 2;
    };
    char text[256] = {};
    std::snprintf(text, sizeof text, mEntireLabel.c_str(), SegmentCount());
    dc.TextOut(mCaptionX, lineY(kEntireTitle), text);
    std::snprintf(text, sizeof text, mUpToLabel.c_str(), CurrentSegment());
    dc.TextOut(mCaptionX, lineY(kUpToCurrent), text);
    dc.TextOut(mCaptionX, lineY(kFromTo), mFromLabel);
    // The same 100 pixels as in PlaceOptionControls; the two must change together, or the to box
    // no longer follows its label.
    dc.TextOut(mCaptionX + 100, lineY(kFromTo), mToLabel);
    if (ShowsCheckwords())
        dc.TextOut(mCaptionX, lineY(kCheckwords), mCheckwordLabel);
    // Without count buttons the loop ends before its first pass, so the null pointers are not
    // touched.
    for (int i = 0; i < 3 && HasCountButtons(); ++i) {
        RECT at;
        mCountButtons[static_cast<std::size_t>(i)]->GetWindowRect(&at);
        ScreenToClient(&at);
        dc.TextOut(at.right + 10, at.top + 2, PanelText(kCountLabels[i]));
    }
    if (old)
        dc.SelectObject(old);
}
