// The screen base's three print commands: the story text, the check-word list and the note list,
// each drawn by a print window of its own kind page by page onto the chosen printer, with the
// title's heading above and a footer with the page number below. The print job bears the open
// title's name.
#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "foundation/UtfConversion.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/framework/PrintInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintJob.h"
#include "platform/ui/MessageBox.h"
#include "messages/ListMessages.h"
#include "platform/window/SystemMetrics.h"
#include "screens/ScreenMessages.h"
#include "screens/CheckWordsWindow.h"
#include "screens/KestrelView.h"
#include "shell/FrameServices.h"
#include "shell/TitleSession.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/DisplayTextExport.h"
#include "ui/UnicodeListBox.h"
#include "ui/UnicodeTranslate.h"
#include "ui/story/StoryWindow.h"

#include <cstdio>

namespace {

constexpr UINT kPageText = 35221;
constexpr UINT kStoryFooter = 35220;
constexpr UINT kCheckwordHeading = 35218;
constexpr UINT kNoteHeading = 35219;
constexpr UINT kListFooter = 35490;
constexpr UINT kPrintFailedToStart = 61702;
constexpr UINT kPrintWindowId = 100;
constexpr DWORD kListStyleBit = 0x80;
constexpr int kCheckwordListName = 0;
constexpr int kNoteListName = 2;

// A resource text with one printf argument.
template <typename T>
std::string FormatText(UINT id, T value)
{
    // The type of the value must match the conversion in the resource text, such as a char pointer
    // for %s. Results longer than 511 characters are cut off.
    const std::string format = ResourceText(id);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return buffer;
}

// Returns the first header string of the open title, or an empty heading when there is no document
// or no open title; the page is then printed without one.
UnicodeString TitleHeading()
{
    UnicodeString heading;
    QVDoc* doc = CKestrelView::SessionDocument();
    if (doc && doc->IsTitleOpen())
        doc->GetPoolString(doc->GetHeaderStrings()[0], heading);
    return heading;
}

// The print job's name: the open title's name as the main window's caption shows it; the
// program's title when no title is open.
std::string DocumentName()
{
    QVDoc* doc = CKestrelView::SessionDocument();
    if (!doc || !doc->IsTitleOpen())
        return GetAppTitle();
    TitleSession* session = CKestrelView::Session();
    if (!session)
        return GetAppTitle();
    const UnicodeString& name = session->Entry().DisplayName(doc->GetTitleLanguage());
    if (name.IsEmpty())
        return GetAppTitle();
    return Utf8FromUtf16(std::u16string_view(name.GetData(), name.GetLength()));
}

}  // namespace

void CKestrelView::OnPrintCommand(UINT id)
{
    // The command id itself serves as the print kind. Later code tests it for the text and
    // check-word commands and treats any other value as the note list.
    mPrintKind = static_cast<int>(id);
    RunPrintJob();
}

void CKestrelView::RunPrintJob()
{
    // Preparing: no page range or selection, the dialog owned by this screen, up to 999 pages.
    CPrintInfo info;
    // The 999 is only an upper bound. The job normally ends earlier, when PreparePrintPage finds
    // that no lines are left.
    info.SetMaxPage(999);
    info.m_bContinuePrinting = TRUE;
    mPrintFinished = 0;
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Runs only after the dialog is confirmed, so a cancelled dialog leaves nothing to clean up.
    BeginPrinting();
    CDC dc;
    const platform::gdi::PrinterSetup setup = platform::gdi::SelectedPrinterSetup();
    // StartDoc is tried only if the printer context was created, and a result of zero or less
    // means failure.
    if (!dc.CreatePrinterDC(setup) || dc.StartDoc(DocumentName().c_str()) <= 0) {
        AfxMessageBox(ResourceText(kPrintFailedToStart).c_str(), MB_OK | MB_ICONEXCLAMATION);
        EndPrinting();
        return;
    }
    CWnd* mainWindow = AfxGetMainWnd();
    // While disabled, the main window takes no mouse or keyboard input, so the user cannot change
    // the title or start a second job in the middle of this one.
    if (mainWindow)
        mainWindow->EnableWindow(FALSE);
    bool failed = false;
    for (info.m_nCurPage = 1; info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        // The check comes before StartPage, so no empty sheet is begun once the text has run out.
        PreparePrintPage(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc.StartPage() <= 0) {
            failed = true;
            break;
        }
        PrintPage(&dc, &info);
        if (dc.EndPage() <= 0) {
            failed = true;
            break;
        }
    }
    // A failed page discards the whole document; a job that ran out of lines or reached the page
    // limit is closed normally.
    if (failed)
        dc.AbortDoc();
    else
        dc.EndDoc();
    EndPrinting();
    // The window may have been destroyed while the job ran, so its handle is tested before it is
    // enabled again.
    if (mainWindow && IsWindow(mainWindow->m_hWnd))
        mainWindow->EnableWindow(TRUE);
}

void CKestrelView::BeginPrinting()
{
    // Zero is the first line to print, and a negative value means nothing is left. Print windows
    // remaining from an earlier job are destroyed, so that page 1 builds a new one.
    mNextPrintLine = 0;
    EndPrinting();
}

void CKestrelView::PreparePrintPage(CDC* dc, CPrintInfo* info)
{
    // The area is reset to the full printable size for each page because PrintPage cuts the
    // margins out of this same member; without the reset the margins would grow with every page.
    mPrintArea = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    if (mPrintFinished || mNextPrintLine < 0)
        info->m_bContinuePrinting = FALSE;
}

// Only one of the three windows exists at a time, since a new one is made only when this returns
// null and EndPrinting clears them all.
UnicodeDisplay* CKestrelView::PrintWindow() const
{
    if (mPrintStory)
        return mPrintStory.get();
    if (mPrintCheckwords)
        return mPrintCheckwords.get();
    return mPrintNotes.get();
}

// Creates the hidden window that measures and draws the lines for the current print kind. On
// failure the half-made object stays in its member, and PrintPage releases it through EndPrinting.
bool CKestrelView::MakePrintWindow(CDC* dc)
{
    const RECT& area = mPrintArea;
    if (mPrintKind == ID_PRINT_TEXT) {
        QVDoc* doc = SessionDocument();
        if (!doc)
            return false;
        StoryDisplaySettings settings;
        FillStoryDisplaySettings(settings, true);
        // The printer's context has to be in the settings before Create, which receives them.
        settings.dc = dc->GetSafeHdc();
        mPrintStory = std::make_unique<StoryWindow>(doc);
        if (!mPrintStory->Create(WS_CHILD | WS_BORDER | WS_VSCROLL, area, this, kPrintWindowId, &settings))
            return false;
        MatchUnicodeDrawFonts(*mPrintStory, *dc);
        return true;
    }
    const bool checkwords = mPrintKind == ID_PRINT_CHECKWORDS;
    UnicodeListBox* list = nullptr;
    if (checkwords) {
        mPrintCheckwords = std::make_unique<CheckwordSelectList>();
        mPrintCheckwords->SetListKind(1);
        list = mPrintCheckwords.get();
    } else {
        mPrintNotes = std::make_unique<HintList>();
        list = mPrintNotes.get();
    }
    if (!list->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | kListStyleBit, area, this, kPrintWindowId))
        return false;
    // The fonts of the check-word window's list, made for the printer.
    auto* words = dynamic_cast<CheckWordsWindow*>(SharedWindows().checkWords);
    // The list takes over the fonts of the check-word window if there is one; otherwise it makes
    // its own for the printer. A missing check-word window simply gives a null pointer here.
    if (words && words->List())
        list->CopyFontsFrom(*words->List(), dc);
    else
        list->SetFontsForDevice(*dc);
    MatchUnicodeDrawFonts(*list, *dc);
    const int width = area.right - area.left;
    const int baseUnit = LOWORD(GetDialogBaseUnits());
    // Guards the divisions. With a width of 4800 pixels and a base unit of 8, the stops are 4800 /
    // 32 = 150 and 9600 / 24 = 400.
    if (baseUnit > 0) {
        const int32_t stops[2] = {width / (4 * baseUnit), 2 * width / (3 * baseUnit)};
        list->SetTabStops(2, stops);
    }
    const COLORREF colours[2] = {0x02000000, 0x02FFFFFF};
    list->SendMessage(WM_DISPLAY_SET_COLORS, 0, reinterpret_cast<LPARAM>(colours));
    return true;
}

void CKestrelView::PrintPage(CDC* dc, CPrintInfo* info)
{
    // LOGPIXELS is the number of dots per inch, so half of it is a half-inch margin: 300 pixels on
    // a 600 dpi printer.
    const int halfInchX = dc->GetDeviceCaps(LOGPIXELSX) / 2;
    const int halfInchY = dc->GetDeviceCaps(LOGPIXELSY) / 2;
    mPrintArea = RECT{mPrintArea.left + halfInchX, mPrintArea.top + halfInchY, mPrintArea.right - halfInchX,
                      mPrintArea.bottom - halfInchY};
    // The window is made on page 1 only, after the margins are set because it takes its size from
    // the print area, and is reused for later pages. If that fails, the line becomes -1, and the
    // next PreparePrintPage ends the loop.
    if (info->m_nCurPage == 1 && !PrintWindow() && !MakePrintWindow(dc))
        mNextPrintLine = -1;
    if (!info->m_bContinuePrinting || mNextPrintLine < 0 || !PrintWindow()) {
        EndPrinting();
        return;
    }
    PrintPageContent(dc, static_cast<int>(info->m_nCurPage));
}

void CKestrelView::PrintPageContent(CDC* dc, int page)
{
    UnicodeDisplay& window = *PrintWindow();
    const RECT& area = mPrintArea;
    const int lh = window.GetLineHeight();
    const int indent = static_cast<int>(dc->GetTextExtent(std::string("    ")).cx);
    const int width = area.right - area.left;
    const std::string pageText = FormatText(kPageText, page);
    UnicodeString heading = TitleHeading();
    const bool story = mPrintKind == ID_PRINT_TEXT;

    // Three lines are set aside at the top and three at the bottom: the heading takes two and
    // leaves one blank.
    const int bodyTop = area.top + 3 * lh;
    int bottom = area.bottom - 3 * lh;
    // Trims the body to whole lines so that none is cut at the page end. With an area from 300 to
    // 6300 and a line height of 110, the body starts at 630, and its bottom moves from 5970 to
    // 5910 because 5340 leaves a remainder of 60.
    if (lh > 0 && bottom > bodyTop)
        bottom -= (bottom - bodyTop) % lh;
    RECT footer;
    if (story) {
        RECT title{area.left + indent, area.top, area.right - indent, area.top + 2 * lh};
        DrawUnicodeText(*dc, heading, &title, DT_CENTER);
        footer = RECT{area.left, bottom + lh, area.left + width * 3 / 4, bottom + 3 * lh};
        dc->DrawText(ResourceText(kStoryFooter), &footer, DT_NOCLIP);
    } else {
        // Lists share the heading row: the title takes the left two thirds and the list's name the
        // rest. A story's heading is centred across the full width instead.
        RECT title{area.left + indent, area.top, area.left + width * 2 / 3, area.top + 2 * lh};
        DrawUnicodeText(*dc, heading, &title, DT_LEFT);
        FrameServices* frame = Frame();
        const bool checkwords = mPrintKind == ID_PRINT_CHECKWORDS;
        const std::string listName = frame ? frame->GetListName(checkwords ? kCheckwordListName : kNoteListName) : "";
        RECT right{title.right, area.top, area.right, area.top + 2 * lh};
        dc->DrawText(FormatText(checkwords ? kCheckwordHeading : kNoteHeading, listName.c_str()), &right,
                     DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
        footer = RECT{area.left, bottom + 2 * lh, area.left + width * 3 / 4, area.bottom};
        dc->DrawText(ResourceText(kListFooter), &footer, DT_NOCLIP);
    }
    // The footer text holds the left three quarters, and the page number is set against the right
    // edge of the remaining quarter.
    RECT pageRect{footer.right, footer.top, area.right, footer.bottom};
    dc->DrawText(pageText, &pageRect, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);

    const RECT body{area.left + indent / 2, bodyTop, area.right, bottom};
    // DrawPage takes the first line to draw and returns the one that starts the next page, so this
    // member carries the position from page to page. A negative result marks the end.
    mNextPrintLine = DrawPage(window, *dc, body, mNextPrintLine);
    if (mNextPrintLine < 0)
        mPrintFinished = 1;
}

// Can be called repeatedly, since the pointers are empty after the first call. Each window is
// destroyed before its object is freed. The line position and the finished flag are left alone,
// because the page loop still reads them.
void CKestrelView::EndPrinting()
{
    auto destroy = [](auto& window) {
        if (window && window->GetSafeHwnd())
            window->DestroyWindow();
        window.reset();
    };
    destroy(mPrintStory);
    destroy(mPrintCheckwords);
    destroy(mPrintNotes);
}
