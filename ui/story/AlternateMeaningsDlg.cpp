/*
 * Shows a word and its meanings in a hidden dialog that is reused from call to call. Show compares
 * each conversion's script flag with that of the copy kept from the last call, and on a change
 * makes a new sized copy, its font and, for the meanings, a transcoder. It then converts the
 * meanings, splits them into list lines and brings the window up. The conversions, fonts and
 * transcoder are owned here, so the caller's conversions need not outlive the call.
 */
#include "ui/story/AlternateMeaningsDlg.h"

#include "foundation/CodeTranscoder.h"
#include "foundation/ScriptConversion.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"

#include <cctype>

namespace {

void AddLine(CDialog& dialog, const std::string& line)
{
    dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

}  // namespace

AlternateMeaningsDlg::AlternateMeaningsDlg(CWnd* parent) : CDialog(IDD_ALTERNATE_MEANINGS, parent)
{
    Create(IDD_ALTERNATE_MEANINGS, parent);
}

AlternateMeaningsDlg::~AlternateMeaningsDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL AlternateMeaningsDlg::DestroyWindow()
{
    mTranscoder.reset();
    if (!m_hWnd)
        return FALSE;
    return CDialog::DestroyWindow();
}

// With no conversion kept yet the answer is 0, so the first Show with a nonzero flag builds
// everything.
uint32_t AlternateMeaningsDlg::GetWordScript() const { return mWordConversion ? mWordConversion->GetScriptFlag() : 0; }

uint32_t AlternateMeaningsDlg::GetMeaningsScript() const
{
    return mMeaningsConversion ? mMeaningsConversion->GetScriptFlag() : 0;
}

int AlternateMeaningsDlg::GetWordPointSize() const
{
    return mWordConversion ? mWordConversion->GetScriptFont().GetPointSize() : 0;
}

int AlternateMeaningsDlg::GetMeaningsPointSize() const
{
    return mMeaningsConversion ? mMeaningsConversion->GetScriptFont().GetPointSize() : 0;
}

std::unique_ptr<ScriptConversion> AlternateMeaningsDlg::SizedCopy(const ScriptConversion& conversion, CFont& font)
{
    // The size is set on a copy, which leaves the caller's conversion at its own point size.
    auto copy = std::make_unique<ScriptConversion>(conversion);
    const int size = copy->GetScriptFlag() == kLargeScriptFlag ? kLargePointSize : kPointSize;
    copy->GetScriptFont().SetPointSize(size, nullptr);
    copy->GetScriptFont().GetFont();
    // The CFont object is reused, so its old GDI font has to go before a new one can be attached.
    font.DeleteObject();
    font.CreateFontIndirect(&copy->GetScriptFont().GetLogFont());
    return copy;
}

// Grows the word control when its font is taller than its client area and takes the same height
// from the top of the list. With a text height of 29 and a client height of 20, the word gains 9
// pixels, the list starts 9 lower and is 9 shorter, so its bottom edge stays put. The word control
// is not shrunk again for a smaller font.
void AlternateMeaningsDlg::FitWordControl()
{
    CWnd* word = GetDlgItem(IDC_MEANINGS_WORD);
    CWnd* list = GetDlgItem(IDC_MEANINGS_LIST);
    if (!word)
        return;
    word->SetFont(&mWordFont);
    TEXTMETRIC metrics;
    {
        CClientDC dc(word);
        CFont* old = dc.SelectObject(&mWordFont);
        dc.GetTextMetrics(&metrics);
        // The control's font must not stay selected in the device context when that is released.
        dc.SelectObject(old);
    }
    RECT client;
    word->GetClientRect(&client);
    const LONG missing = metrics.tmHeight - (client.bottom - client.top);
    if (missing <= 0)
        return;
    RECT wordRect;
    word->GetWindowRect(&wordRect);
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates.
    ScreenToClient(&wordRect);
    word->MoveWindow(wordRect.left, wordRect.top, wordRect.right - wordRect.left,
                     wordRect.bottom - wordRect.top + missing);
    if (!list)
        return;
    RECT listRect;
    list->GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    list->MoveWindow(listRect.left, listRect.top + missing, listRect.right - listRect.left,
                     listRect.bottom - listRect.top - missing);
}

void AlternateMeaningsDlg::Show(const ScriptConversion& wordConversion, const std::string& word,
                                const ScriptConversion& meaningsConversion, const std::string& meanings)
{
    if (!m_hWnd)
        return;
    // Both controls are emptied before the fonts change, so old text is not left showing in the
    // new script's font.
    SetDlgItemText(IDC_MEANINGS_WORD, "");
    SendDlgItemMessage(IDC_MEANINGS_LIST, LB_RESETCONTENT);
    if (wordConversion.GetScriptFlag() != GetWordScript()) {
        mWordConversion = SizedCopy(wordConversion, mWordFont);
        FitWordControl();
    }
    if (meaningsConversion.GetScriptFlag() != GetMeaningsScript()) {
        mMeaningsConversion = SizedCopy(meaningsConversion, mMeaningsFont);
        // Dropped first, so that a script without an active converter does not keep the previous
        // script's transcoder.
        mTranscoder.reset();
        // The server's 8-bit text is in the conversion's alternative code page (437 for Roman);
        // the font draws the codes of the active converter (1252).
        const ScriptConverterSet& converters = mMeaningsConversion->GetConverterSet();
        const CodeConverter* target = converters.GetActive();
        const CodeConverter* source = converters.GetAlternative() ? converters.GetAlternative() : target;
        if (source && target)
            mTranscoder = std::make_unique<CodeTranscoder>(*source, *target, 0);
        if (CWnd* list = GetDlgItem(IDC_MEANINGS_LIST))
            list->SetFont(&mMeaningsFont);
    }
    SetDlgItemText(IDC_MEANINGS_WORD, word.c_str());

    // The untranslated text stays in use when there is no transcoder or the conversion fails.
    std::string text = meanings;
    if (mTranscoder && !meanings.empty()) {
        char* translated = nullptr;
        if (mTranscoder->TranscodeToNew(reinterpret_cast<const uint8_t*>(meanings.data()),
                                        static_cast<uint32_t>(meanings.size()), translated) &&
            translated) {
            text = translated;
        }
        // The buffer belongs to the caller, and deleting null is harmless when none was made.
        delete[] translated;
    }
    size_t from = 0;
    // Each CR LF ends a line, and empty lines in between are kept: "a\r\n\r\nb" gives a, an empty
    // line and b.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        AddLine(*this, text.substr(from, at - from));
        from = at + 2;
    }
    std::string rest = text.substr(from);
    // Only the text after the last CR LF is trimmed, so a closing line break or trailing blanks
    // add no empty entry. The cast matters because isspace is undefined for negative char values.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
    if (!rest.empty())
        AddLine(*this, rest);
    BringWindowToTop();
    ShowWindow(SW_SHOW);
}
