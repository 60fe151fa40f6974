/*
 * Holds the title document and drives its opening and closing, telling the document host before
 * and after so that it can load or save around them. Opening closes the previous title first, then
 * sets the global title code and languages. Opening for the learner, giving up and the media
 * prompt are only forwarded to the attached steps. The command line's title is first split into
 * path and view code, then matched against the catalogue, in that order.
 */
#include "shell/TitleSession.h"

#include "QVData/QVDoc.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"

#include <cctype>

TitleSession::TitleSession() = default;

TitleSession::~TitleSession() = default;

std::string TitleSession::TitleCodeOf(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // Only the last extension goes: "a.b.qv6" becomes "A.B".
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// ---- The document ----

void TitleSession::CreateDocument(bool readStyleFile)
{
    mDocument = std::make_unique<QVDoc>();
    mDocument->SetReadStyleFile(readStyleFile);
}

void TitleSession::DestroyDocument() { mDocument.reset(); }

bool TitleSession::IsOpen() const { return mDocument && mDocument->IsTitleOpen(); }

int TitleSession::TitleLanguage() const { return IsOpen() ? mDocument->GetTitleLanguage() : -1; }

bool TitleSession::OpenDocument(const std::string& path)
{
    // Closing comes before the code is cleared, so the host's closing step still runs under the
    // previous title's code.
    CloseDocument();
    SetCurrentTitleCode("");
    if (mDocumentHost)
        mDocumentHost->TitleDocumentOpening(path);
    SetCurrentTitleCode(TitleCodeOf(path));
    if (!mDocument)
        return false;
    mDocument->Open(path);
    if (mDocument->IsTitleOpen()) {
        // The position is set before the host hears of the opening, so it receives a document that
        // already stands on its first valid item.
        int32_t current = 0;
        int32_t firstValid = 0;
        mDocument->CheckCurrentItem(current, firstValid);
        mDocument->SetCurrentItem(firstValid);
        if (mDocumentHost)
            mDocumentHost->TitleDocumentOpened(*mDocument);
    }
    SetTitleLanguages(mDocument->GetTitleLanguage(), mDocument->GetTargetLanguage());
    return mDocument->IsTitleOpen();
}

void TitleSession::CloseDocument()
{
    if (!IsOpen())
        return;
    // The host is told while the document is still open, so it can read from it.
    if (mDocumentHost)
        mDocumentHost->TitleDocumentClosing();
    mDocument->Close();
}

// ---- The title for the learner ----

void TitleSession::Open(const std::string& path)
{
    if (mSteps)
        mSteps->StartTitleOpen(path);
}

void TitleSession::GiveUp()
{
    if (mSteps)
        mSteps->LeaveTitleForSelection();
}

int TitleSession::LocateMedia(int mode) { return mSteps ? mSteps->PromptForTitleMedia(mode) : 0; }

// ---- The command line's title ----

void TitleSession::SetCommandLineTitle(std::string_view argument)
{
    mCommandLinePath = std::string(argument);
    mCommandLineViewCode = 0;
    // The first comma splits: "demo.qv6,R" gives "demo.qv6" and 'R', and "demo.qv6," keeps the
    // code at 0.
    const size_t comma = mCommandLinePath.find(',');
    if (comma == std::string::npos)
        return;
    if (comma + 1 < mCommandLinePath.size())
        mCommandLineViewCode = mCommandLinePath[comma + 1];
    mCommandLinePath.erase(comma);
}

void TitleSession::FindCommandLineEntry(TitleList& list)
{
    // Cleared first, so an empty path or a failed match leaves no entry from an earlier call.
    mCommandLineEntry = nullptr;
    if (mCommandLinePath.empty())
        return;
    const std::string code = TitleCodeOf(mCommandLinePath);
    for (CTitleListItem* entry = list.Get('F'); entry; entry = list.Get('N')) {
        std::string entryCode = entry->mTitleCode;
        for (char& c : entryCode)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (entryCode == code) {
            // The first match wins, and the pointer refers to the list's own entry, not to a copy.
            mCommandLineEntry = entry;
            entry->UseView = static_cast<uint8_t>(mCommandLineViewCode);
            return;
        }
    }
}
