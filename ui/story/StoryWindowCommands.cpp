// The story window's clipboard and reference-server commands: copy or append the current word,
// its group's note or its segment, and hand the current word to the reference (dictionary)
// server, whose meanings are shown in the alternate-meanings dialog.
#include "ui/story/StoryWindow.h"

#include "ui/TextInputServices.h"
#include "ui/UnicodeTranslate.h"
#include "ui/story/AlternateMeaningsDlg.h"
#include "ui/story/StoryExtractTools.h"
#include "ui/story/StoryServices.h"

#include "QVData/QVDoc.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"
#include "platform/window/Paint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// mTitleLanguage starts out with this same value, so the window counts as English until another
// language is stored.
constexpr int kEnglishLanguage = 3;

// The converter is given a bare pointer and no length, so the text is first copied into a string
// that is certain to end in a zero.
std::string ToBytes(const UnicodeString& text)
{
    const std::u16string units(text.GetData(), text.GetLength());
    std::string bytes;
    ConvertUnicodeToCString(units.c_str(), &bytes);
    return bytes;
}

std::u16string Letters(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// Case is ignored and the space is required: "To go" matches, "top" and a bare "to" do not. The
// length test comes first so that the three GetAt calls stay inside the text.
bool StartsWithToSpace(const UnicodeString& form)
{
    if (form.GetLength() < 3)
        return false;
    return UnicodeCharDatabase::ToUpper(form.GetAt(0)) == u'T' && UnicodeCharDatabase::ToUpper(form.GetAt(1)) == u'O' &&
           form.GetAt(2) == u' ';
}

}  // namespace

// ---- Texts ----

void StoryWindow::GetCurrentWordText(UnicodeString& out) { mDocument->GetRecordText(mDocument->GetCurrentItem(), out); }

void StoryWindow::GetCurrentWordNote(UnicodeString& out)
{
    mDocument->GetWordGroupNote(mDocument->GetCurrentItem(), out);
}

// Rebuilds the segment from its items, first up to but not including end. The result is empty when
// the current item is not a word. A document failure is not caught here; ClipText calls this
// inside Guarded.
void StoryWindow::GetSegmentText(UnicodeString& out)
{
    out.Empty();
    if (!IsWordItem(GetCurrentItem()))
        return;
    int32_t first = 0;
    int32_t end = 0;
    mDocument->GetSegmentStartEnd(mDocument->GetSegmentOfWord(GetCurrentItem()), first, end);
    bool afterWord = false;
    for (int32_t item = first; item < end; ++item) {
        const int16_t type = mDocument->GetItemTypeChecked(item);
        UnicodeString text;
        switch (type) {
        case kItemWord:
            // Two words in direct succession have no space item between them, so one is added. The
            // items "one", "two", ",", "three" give "one two,three"; a space after the comma
            // appears only if the title holds an item for it.
            if (afterWord)
                out.AppendChar(u' ');
            mDocument->GetWordText(item, text);
            break;
        case kItemPunctuation: mDocument->GetPunctuationText(item, text); break;
        case kItemOtherText: mDocument->GetType2Text(item, text); break;
        case kItemSpace: text = UnicodeString(u" "); break;
        case kItemParagraph: text = UnicodeString(&kParagraphSeparator, 1); break;
        default: break;
        }
        out.Append(text);
        // Any other item clears the flag, even one of an unlisted type that adds no text, so the
        // next word then follows without an added space.
        afterWord = type == kItemWord;
    }
}

std::string StoryWindow::GetCurrentWordBytes() { return CurrentWordBytes(nullptr); }

std::string StoryWindow::CurrentWordBytes(std::u16string* letters)
{
    // The cached line is good only while it has blocks and is still the line holding the current
    // item; then just the block on it has to be found again. After a move to another line the line
    // itself is loaded anew.
    if (mCurrentLine.GetBlockCount() == 0 ||
        mCurrentLine.info.lineIndex != StoryTools().FindLineOfPosition(GetCurrentItem()))
        LoadCurrentItemLine();
    else
        LocateCurrentBlock();
    // The marks are taken off a local block, because mCurrentBlock remains the window's cache of
    // the current word and must keep its full text.
    GlyphBlock word(mCurrentBlock);
    word.Text().RemoveVowelMarks();
    // Filled before the window test below, so a caller gets the letters even when there is no
    // window to measure in and the bytes come back empty.
    if (letters)
        *letters = Letters(word.Text());
    if (!m_hWnd)
        return {};
    CClientDC dc(this);
    // Measuring has to follow the removal of the marks and precede the glyph count, so that the
    // count belongs to the stripped text.
    word.Measure(dc);
    const int32_t glyphs = word.Strip().GetGlyphCount();
    // Room for two bytes a glyph and one more: 5 glyphs get a buffer of 11.
    std::vector<char> bytes(static_cast<size_t>(glyphs) * 2 + 1);
    const int32_t count = word.CodesToBytes(bytes.data(), static_cast<int32_t>(bytes.size()), 0, glyphs);
    // A negative count from the conversion is taken as zero and gives an empty string.
    return std::string(bytes.data(), static_cast<size_t>(std::max(count, 0)));
}

// The marks go first, so the prefix test sees plain letters. The leading "to " is cut only for an
// English title and a record whose word flag is set: "to walk" becomes "walk", while the same form
// without the flag stays whole.
void StoryWindow::GetCurrentWordFormText(UnicodeString& form)
{
    const ItemRecord& record = mDocument->GetCurrentItem();
    mDocument->GetRecordForm(record, form);
    form.RemoveVowelMarks();
    if (mTitleLanguage == kEnglishLanguage && record.GetWordFlag() != 0 && StartsWithToSpace(form)) {
        UnicodeString rest;
        form.Mid(3, static_cast<int>(form.GetLength()) - 3, rest);
        form = rest;
    }
}

std::string StoryWindow::GetCurrentWordForm()
{
    UnicodeString form;
    GetCurrentWordFormText(form);
    return ToBytes(form);
}

// ---- The clipboard ----

void StoryWindow::PutOnClipboard(const UnicodeString& text)
{
    GetTextInputServices().PutUnicodeOnClipboard(text, ToBytes(text));
}

// Reads the clipboard's text, joins the new text to it and puts the whole back. "one" and "two"
// give "one two"; no space is added when the old text is empty or already ends in whitespace.
void StoryWindow::AppendToClipboard(const UnicodeString& text)
{
    UnicodeString clip;
    GetTextInputServices().GetUnicodeFromClipboard(clip);
    const uint32_t length = clip.GetLength();
    if (length > 0 && !UnicodeCharDatabase::IsWhitespace(clip.GetAt(static_cast<int>(length) - 1)))
        clip.AppendChar(u' ');
    clip.Append(text);
    PutOnClipboard(clip);
}

void StoryWindow::ClipText(StoryText which, bool append)
{
    if (!IsWordItem(GetCurrentItem()))
        return;
    UnicodeString text;
    const bool read = Guarded([&] {
        switch (which) {
        case StoryText::kWord: GetCurrentWordText(text); break;
        case StoryText::kNote: GetCurrentWordNote(text); break;
        case StoryText::kSegment: GetSegmentText(text); break;
        }
    });
    // The text is read completely before the clipboard is touched, so a document failure leaves
    // the clipboard's contents as they were.
    if (!read)
        return;
    if (append)
        AppendToClipboard(text);
    else
        PutOnClipboard(text);
}

LRESULT StoryWindow::OnCopyWord(WPARAM, LPARAM)
{
    ClipText(StoryText::kWord, false);
    return 0;
}

LRESULT StoryWindow::OnCopyWordNote(WPARAM, LPARAM)
{
    ClipText(StoryText::kNote, false);
    return 0;
}

LRESULT StoryWindow::OnCopySegment(WPARAM, LPARAM)
{
    ClipText(StoryText::kSegment, false);
    return 0;
}

LRESULT StoryWindow::OnAppendWord(WPARAM, LPARAM)
{
    ClipText(StoryText::kWord, true);
    return 0;
}

LRESULT StoryWindow::OnAppendWordNote(WPARAM, LPARAM)
{
    ClipText(StoryText::kNote, true);
    return 0;
}

LRESULT StoryWindow::OnAppendSegment(WPARAM, LPARAM)
{
    ClipText(StoryText::kSegment, true);
    return 0;
}

// ---- The reference server ----

// The languages are told again before each use: the title may have changed since the settings
// were last applied.
ReferenceServerDriver* StoryWindow::ReadyReferenceServer()
{
    if (!mReferenceServer)
        return nullptr;
    TellReferenceServerLanguages();
    return mReferenceServer->IsAvailable() ? mReferenceServer : nullptr;
}

// A server without a program (state 0) has nothing to hand the word to: the commands answer as
// without a server, as the menus, which leave them out then, expect.
ReferenceServerDriver* StoryWindow::ReadyReferenceProgram()
{
    ReferenceServerDriver* server = ReadyReferenceServer();
    return server && server->GetState() != 0 ? server : nullptr;
}

LRESULT StoryWindow::OnReferenceCommand(WPARAM, LPARAM)
{
    if (!ReadyReferenceProgram())
        return 0;
    mReferenceServer->RunCommand();
    return 1;
}

// Both strings are read in one guarded body, so a failure in either gives false. The first may
// already be filled by then; callers use the two only on true.
bool StoryWindow::GetWordAndForm(std::string& word, std::string& form)
{
    if (!IsWordItem(GetCurrentItem()))
        return false;
    return Guarded([&] {
        word = GetCurrentWordBytes();
        form = GetCurrentWordForm();
    });
}

// Answers 0 without a program, kMeaningsShownHere when the meanings dialog is used instead, and
// otherwise 1, even if there was no current word to send.
LRESULT StoryWindow::OnSendWordPair(WPARAM, LPARAM)
{
    ReferenceServerDriver* server = ReadyReferenceProgram();
    if (!server)
        return 0;
    if (!server->HasReferenceProgram()) {
        ShowMeaningsOfCurrentWord(true);
        return kMeaningsShownHere;
    }
    std::string word;
    std::string form;
    // An empty base form is replaced by the word itself, so the second half of the pair is empty
    // only if the word is. OnSendWordForms passes the form on as it is.
    if (GetWordAndForm(word, form))
        mReferenceServer->SendWordPair(word, form.empty() ? word : form);
    return 1;
}

LRESULT StoryWindow::OnSendWordForms(WPARAM, LPARAM)
{
    ReferenceServerDriver* server = ReadyReferenceProgram();
    if (!server)
        return 0;
    if (!server->HasReferenceProgram()) {
        ShowMeaningsOfCurrentWord(true);
        return kMeaningsShownHere;
    }
    std::string word;
    std::string form;
    if (GetWordAndForm(word, form))
        mReferenceServer->SendWordForms(word, form);
    return 1;
}

LRESULT StoryWindow::OnShowMeanings(WPARAM, LPARAM)
{
    // Only an available server is needed here, whatever its state, since the meanings are shown in
    // this window's own dialog and no word is handed to a program.
    if (!ReadyReferenceServer())
        return 0;
    ShowMeaningsOfCurrentWord(false);
    return 1;
}

// The server is handed the word's letters besides its codes, so that a server reading every
// script finds it; the meanings of the base form follow the word's when the two differ.
void StoryWindow::ShowMeaningsOfCurrentWord(bool withForm)
{
    if (!IsWordItem(GetCurrentItem()))
        return;
    std::string word;
    std::u16string letters;
    UnicodeString form;
    if (!Guarded([&] {
            word = CurrentWordBytes(&letters);
            if (withForm)
                GetCurrentWordFormText(form);
        }))
        return;
    // mReferenceServer is used without a test: callers must first have got a server from
    // ReadyReferenceServer or ReadyReferenceProgram.
    std::string meanings = mReferenceServer->GetMeaningsOf(letters, word);
    const std::u16string formLetters = Letters(form);
    // Without withForm the form is still empty and this lookup is skipped. For "walked" with the
    // form "walk" both are looked up; for "walk" with the form "walk" only the first is.
    if (!formLetters.empty() && formLetters != letters)
        meanings += mReferenceServer->GetMeaningsOf(formLetters, ToBytes(form));
    // Read after CurrentWordBytes, which has brought mCurrentBlock up to date, so the conversion
    // belongs to the word whose bytes are shown.
    const ScriptConversion* wordConversion = mCurrentBlock.GetConversion();
    const ScriptConversion* meaningsConversion = Tools().FindConversion(1);
    if (mMeaningsDialog && wordConversion && meaningsConversion)
        mMeaningsDialog->Show(*wordConversion, word, *meaningsConversion, meanings);
}
