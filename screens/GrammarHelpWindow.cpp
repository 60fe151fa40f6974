/*
 * Fills a text pane with the current word's grammar text and keeps the word's topic codes for
 * links and menu items. UpdateForWord, called directly or through WM_GRAMMAR_UPDATE_WORD,
 * refreshes the codes and picks one of two fill paths by edition. TopicCommand and TopicName serve
 * both paths and the menu, so a topic has the same name and command wherever it appears. Link
 * clicks and word-tool requests are passed on to the owner window. The child windows must have
 * been created before a word is filled in.
 */
#include "screens/GrammarHelpWindow.h"

#include "QVData/QVDoc.h"
#include "QVData/StyleRunList.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "platform/menu/Menu.h"
#include "platform/ole/Bstr.h"
#include "platform/resource/Resources.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/LessonPanelIds.h"
#include "shell/resource.h"
#include "ui/UnicodeLinkStatic.h"

namespace {

constexpr UINT kPaneId = 100;
constexpr int kTopicNameMax = 128;
constexpr char16_t kParagraph = u'\u2029';
const char16_t* const kSeeAlso = u"    See Also...\n";
const char16_t* const kIndent = u"    ";

// Uses the converter of the resource language when one is found; otherwise the bytes are read as
// English text.
UnicodeString ToUnicode(const std::string& bytes)
{
    UnicodeString text;
    if (ScriptConversion* conversion = FindConversionByLanguage(GetResourceLanguageId())) {
        conversion->BytesToUnicode(bytes.c_str(), text);
        return text;
    }
    ConvertEnglishTextToUnicode(bytes.c_str(), text);
    return text;
}

// The digits are ASCII, so widening each char is enough: 12005 becomes u"12005". AppendSeeAlso
// stores this text as the link's data.
StyleName Decimal(UINT value)
{
    StyleName text;
    for (char c : std::to_string(value))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(GrammarHelpWindow, LessonPanelWnd)

BEGIN_MESSAGE_MAP(GrammarHelpWindow, LessonPanelWnd)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_COMMAND(lessonids::kWordToolButton, OnWordTool)
ON_COMMAND(lessonids::kGrammarToggle, OnGrammarToggle)
ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
ON_MESSAGE(WM_GRAMMAR_UPDATE_WORD, OnGrammarUpdateWord)
ON_MESSAGE(WM_GRAMMAR_MOVE, OnGrammarMove)
END_MESSAGE_MAP()

GrammarHelpWindow::GrammarHelpWindow() = default;

GrammarHelpWindow::~GrammarHelpWindow() { DestroyChildren(); }

// Can run from OnDestroy and again from the destructor; the second run finds null pointers and
// does nothing.
void GrammarHelpWindow::DestroyChildren()
{
    mPane.reset();
    mLabel.reset();
}

UINT GrammarHelpWindow::TopicCommand(int32_t code)
{
    // The cast to 16 bits comes before the addition, so a negative code wraps first: -1 becomes
    // 65535, and the sum 77535 is over the limit. Code 5 gives 12005, code 53535 gives 65535, the
    // last that fits, and 53536 gives 0.
    const UINT command = static_cast<UINT>(static_cast<uint16_t>(code)) + ID_GRAMMAR_TOPIC_FIRST;
    return command > 0xFFFF ? 0 : command;
}

std::string GrammarHelpWindow::TopicName(int32_t code)
{
    const UINT command = TopicCommand(code);
    if (command == 0)
        return std::string();
    // The extra element holds the terminating null, so a name of 128 characters still fits whole.
    char buffer[kTopicNameMax + 1] = {};
    const int length = LoadString(GetExtraStringsDll(), command, buffer, kTopicNameMax + 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

bool GrammarHelpWindow::CreatePanel(CWnd* frame)
{
    if (!Create(nullptr, kGrammarHelpClass, WS_CHILD, kFramePlace, frame, IDC_LESSON_PANEL))
        return false;
    Show(SW_HIDE);
    return true;
}

BOOL GrammarHelpWindow::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                               CWnd* parent, UINT id)
{
    return CreatePanelWindow(0, className, windowName, style, rect, parent, id);
}

bool GrammarHelpWindow::CreateChildren()
{
    mLabel = std::make_unique<GrammerLabel>(this, true);
    mLabel->MoveTo(RECT{0, 0, 500, 27});
    mPane = std::make_unique<UnicodeLinkStatic>();
    // The label makes its window in its constructor, so a failure shows only in its handle; the
    // pane reports through Create.
    if (!mLabel->GetSafeHwnd() ||
        !mPane->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, RECT{0, 30, 500, 52}, this, kPaneId))
        return false;
    mLabel->Show(SW_HIDE);
    // Stretches the pane over the whole client area, so the rectangle given to Create is only a
    // starting place.
    Layout();
    return true;
}

// ---- Filling ----

bool GrammarHelpWindow::UpdateForWord(int32_t word, QVDoc* document)
{
    // A word already remembered is not filled again until Reset. The return value tells whether
    // the word changed, not whether there is any text.
    if (word == mLastWord)
        return false;
    mLastWord = word;
    // The old codes go before the document is looked at, so without a document the menu cannot
    // offer the previous word's topics.
    mTopics.clear();
    mTopicCount = 0;
    if (!document)
        return true;
    if (GetEditionCode() <= 400)
        FillNamesFirst(*document);
    else
        FillFull(*document);
    return true;
}

// Puts the grammar first and the notes second, each followed by two paragraph separators; an empty
// part adds no separators either. The link runs hold positions in the complete text, so text and
// runs are handed to the pane together.
void GrammarHelpWindow::FillFull(QVDoc& document)
{
    UnicodeString grammar;
    UnicodeString notes;
    CategoryList codes;
    document.CheckCurrentItem();
    document.GetWordGrammarAndNotes(document.GetCurrentItem(), grammar, notes, codes);
    document.CheckCurrentItem();
    mTopics.assign(codes.begin(), codes.end());
    // Counts codes without a name too, so it can be larger than the number of links shown.
    mTopicCount = static_cast<int>(mTopics.size());
    UnicodeString text;
    for (const UnicodeString* part : {&grammar, &notes}) {
        if (part->IsEmpty())
            continue;
        text += *part;
        text.AppendChar(kParagraph);
        text.AppendChar(kParagraph);
    }
    StyleRunList runs;
    if (mHost.HasGrammarHelpFile())
        AppendSeeAlso(text, runs);
    mPane->SetTextWithRuns(text.GetData(), runs);
}

void GrammarHelpWindow::AppendSeeAlso(UnicodeString& text, StyleRunList& runs)
{
    if (!mTopics.empty())
        text += UnicodeString(kSeeAlso);
    for (int32_t code : mTopics) {
        const std::string name = TopicName(code);
        if (name.empty())
            continue;
        const UnicodeString unicodeName = ToUnicode(name);
        // The 4 is the length of kIndent, which is appended only afterwards; the two must change
        // together. With 100 characters so far and a name of 7, start is 104 and end is 111, which
        // leaves the indent outside the link.
        const auto start = static_cast<int32_t>(text.GetLength()) + 4;
        const auto end = start + static_cast<int32_t>(unicodeName.GetLength());
        text += UnicodeString(kIndent);
        text += unicodeName;
        bool layoutChanged = false;
        if (end > start) {
            // Both runs cover the same range: this one carries the command as its data, the next
            // one carries none.
            runs.AddStyle(u"grammar_link", Decimal(TopicCommand(code)), start, end, layoutChanged);
            runs.AddStyle(u"link", StyleName(), start, end, layoutChanged);
        }
        text.AppendChar(kParagraph);
    }
}

// Puts the topic names as plain lines above the grammar text, without further notes or style runs.
void GrammarHelpWindow::FillNamesFirst(QVDoc& document)
{
    UnicodeString grammar;
    CategoryList codes;
    document.CheckCurrentItem();
    document.GetWordGrammarInfo(document.GetCurrentItem(), grammar, codes);
    document.CheckCurrentItem();
    mTopics.assign(codes.begin(), codes.end());
    mTopicCount = static_cast<int>(mTopics.size());
    UnicodeString text;
    for (int32_t code : mTopics) {
        const std::string name = TopicName(code);
        if (name.empty())
            continue;
        text += ToUnicode(name);
        text.AppendChar(kParagraph);
    }
    text += grammar;
    mPane->SetText(text.GetData());
}

void GrammarHelpWindow::ClearText()
{
    if (mPane)
        mPane->SetText(u"");
}

void GrammarHelpWindow::Reset()
{
    // Forgetting the word lets the next UpdateForWord fill the pane even for the word shown
    // before; ClearText alone does not do this.
    mLastWord = -1;
    ClearText();
}

void GrammarHelpWindow::ResetLabel()
{
    mLabel->Show(SW_HIDE);
    mLabel->SetCaptionId(lessonids::kCaptionGrammar);
}

int GrammarHelpWindow::CloseLabel()
{
    mLabel->Show(SW_HIDE);
    return mLabel->IsOpen() ? 1 : 0;
}

void GrammarHelpWindow::AppendTopicsToMenu(CMenu* menu, QVDoc*)
{
    if (!menu)
        return;
    for (int32_t code : mTopics) {
        const std::string name = TopicName(code);
        if (name.empty())
            continue;
        // A topic whose command does not fit has an empty name and was skipped above, so the id
        // here is never 0.
        menu->AppendMenu(MF_STRING, TopicCommand(code), name.c_str());
    }
}

// ---- Fonts and placement ----

void GrammarHelpWindow::SetTextFont(int pointSize, const std::string& faceName)
{
    panelfonts::SetTextFont(mPane.get(), {mPane.get()}, pointSize, faceName);
}

void GrammarHelpWindow::SetScriptFontSize(int pointSize, uint32_t scriptMask)
{
    panelfonts::SetScriptFontSize({mPane.get()}, pointSize, scriptMask);
}

void GrammarHelpWindow::SetShowStress(int flag) { panelfonts::SetShowStress({mPane.get()}, flag); }

void GrammarHelpWindow::Layout()
{
    // Replaces the rectangle stored by MoveTo with client coordinates, which the pane needs as a
    // child of this window.
    GetClientRect(&mPaneRect);
    if (!mPane)
        return;
    mPane->MoveTo(mPaneRect);
    mPane->ShowWindow(SW_SHOW);
}

void GrammarHelpWindow::MoveTo(const RECT& rect)
{
    mPaneRect = rect;
    // The window must have its new size before Layout measures the client area.
    CQVWnd::MoveTo(rect);
    Layout();
}

// ---- Messages ----

void GrammarHelpWindow::OnPaint() { CPaintDC dc(this); }

void GrammarHelpWindow::OnDestroy()
{
    DestroyChildren();
    CQVWnd::OnDestroy();
}

void GrammarHelpWindow::OnWordTool()
{
    if (!mOwner)
        return;
    // The frame shows its context menu with the topic items there.
    POINT point{GetLeft(), GetTop()};
    // SendMessage returns only after the message is handled, so a pointer to the local point is
    // enough.
    mOwner->SendMessage(WM_SHOW_TEXT_HINT, 0, reinterpret_cast<LPARAM>(&point));
}

void GrammarHelpWindow::OnGrammarToggle()
{
    TogglePart(*mLabel, mPane.get());
    SendOwnerCommand(ID_PANEL_SETTINGS_CHANGED);
}

LRESULT GrammarHelpWindow::OnLinkClicked(WPARAM wParam, LPARAM lParam)
{
    // The frame frees the link text; with nobody to hand it to, it is freed here.
    if (!mOwner) {
        SysFreeString(reinterpret_cast<BSTR>(lParam));
        return 1;
    }
    // Ownership of the string passes on with this message, so lParam must not be used or freed
    // afterwards.
    mOwner->SendMessage(WM_LINK_CLICKED, wParam, lParam);
    return 1;
}

LRESULT GrammarHelpWindow::OnGrammarUpdateWord(WPARAM wParam, LPARAM lParam)
{
    // The document's address travels in lParam and the word in wParam; a zero address empties the
    // pane.
    if (lParam != 0)
        UpdateForWord(static_cast<int32_t>(wParam), reinterpret_cast<QVDoc*>(lParam));
    else
        ClearText();
    return 1;
}

LRESULT GrammarHelpWindow::OnGrammarMove(WPARAM, LPARAM lParam)
{
    if (lParam)
        MoveTo(*reinterpret_cast<const RECT*>(lParam));
    return 1;
}
