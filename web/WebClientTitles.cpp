// The Info servlet: the catalogue of the titles the learner may use, read into the title catalog,
// and a title's files (title text, style, conversation practice, video segment index) stored in
// the title's folder before the title opens like a local one.
#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/LanguageTable.h"
#include "foundation/UnicodeString.h"
#include "foundation/UtfConversion.h"
#include "platform/framework/File.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "web/WebClientWnd.h"
#include "messages/WebMessages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <unistd.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCatalogueTries = 6;
// 199 bytes of well-formed UTF-8 make at most 199 UTF-16 units, so a name cut to this length fits
// the room below.
constexpr std::size_t kNameBytes = 199;
constexpr int kNameRoom = 200;

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Cuts the text to the field and always ends it with a zero: "x-qv-601" in a field of 5 becomes
// "x-qv". The size is taken from the array type, so a plain pointer does not compile.
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

UnicodeString DisplayName(std::string_view value)
{
    const std::string_view bytes = value.substr(0, std::min(value.size(), kNameBytes));
    std::vector<char16_t> units(kNameRoom + 1);
    int32_t written = 0;
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    ConvertUtf8ToUtf16(start, start + bytes.size(), units.data(), units.data() + kNameRoom, written);
    // The converter reports bytes, not units: 10 written bytes are a text of 5 units.
    return UnicodeString(units.data(), written / static_cast<int32_t>(sizeof(char16_t)));
}

CTitleListItem* ItemOf(LPARAM lParam) { return reinterpret_cast<CTitleListItem*>(lParam); }

}  // namespace

// ---- Catalogue ----

int WebClientWnd::LoadTitleCatalog()
{
    int status = 0;
    // Each try asks for the version and then for the titles. Only the second reply is used; the
    // first merely shows whether the server is there, and if it is gone the second request is
    // skipped.
    for (int tries = 0; tries < kCatalogueTries; ++tries) {
        QueueHeader(kAcceptHeader);
        status = SendRequest("GET", "/servlet/Info?version");
        if (!IsServerGone(status)) {
            QueueHeader(kAcceptHeader);
            status = SendRequest("GET", "/servlet/Info?available");
        }
        if (status == 200 && !mReplyBody.empty())
            break;
        const bool gone = IsServerGone(status);
        // Cleared so that a 200 with an empty body on the last try does not pass for success
        // below.
        status = 0;
        if (gone)
            break;
    }
    if (status != 200) {
        FreeReplyBuffers();
        return 0;
    }
    // The parser reads a view of the reply body, so the buffers are freed only after it is done.
    ParseAvailableTitles(mReplyBody);
    // Set by SelectLanguagePair when no pair is stored. It has to wait for the parsed catalogue,
    // whose first title supplies the pair.
    if (mFirstTimeUser)
        SetUpFirstTimeUser();
    FreeReplyBuffers();
    return 200;
}

void WebClientWnd::SetUpFirstTimeUser()
{
    const std::string ini = UserIniPath();
    // The media level is stored even if the catalogue turns out to be empty.
    WritePrivateProfileString(mUserName.c_str(), "MediaLevel", "4", ini.c_str());
    CTitleListItem* first = mCatalog ? mCatalog->GetNth(0) : nullptr;
    if (!first)
        return;
    const std::string prefix = first->GetLanguagePrefix();
    mLearnerClasses.Append(new CodeNameItem(prefix, UnicodeString()));
    // SelectLanguagePair reads this entry at the next login, which then no longer counts as a
    // first use.
    WritePrivateProfileString(mUserName.c_str(), "LangPair", prefix.c_str(), ini.c_str());
}

bool WebClientWnd::ParseAvailableTitles(std::string_view text)
{
    // Cleared before the catalogue is rebuilt, since it may point to one of the items about to go.
    mCurrentTitle = nullptr;
    if (mCatalog)
        ReadCatalogue(text, *mCatalog);
    return true;
}

void WebClientWnd::ReadCatalogue(std::string_view text, TitleList& catalog)
{
    web::KeyValueLines lines(text);
    // The text opens with two lines that belong to no title.
    for (int skipped = 0; skipped < 2; ++skipped) {
        lines.NextKeyValueLine();
        lines.MoveToNextLine();
    }
    catalog.DeleteAll();
    // The record stays owned here until its empty line is reached, so the early returns below free
    // a half-read one.
    auto item = std::make_unique<CTitleListItem>();
    for (;;) {
        item->MediaIsOnWeb = true;
        // The record's lines up to its empty line; a text that ends first drops the record.
        do {
            const bool hasValue = lines.NextKeyValueLine();
            if (!lines.HasNextLine())
                return;
            // A line without a value is passed over and does not end the record.
            if (hasValue)
                ApplyCatalogueLine(*item, lines.Key(), lines.Value());
            lines.MoveToNextLine();
            if (lines.AtEnd())
                return;
        } while (!lines.AtEmptyLine());
        // Ownership goes to AddCatalogueItem, which either inserts the item or deletes it.
        AddCatalogueItem(catalog, item.release());
        // Steps over the empty line to the next record; if the text ends here, the catalogue is
        // complete.
        lines.NextKeyValueLine();
        lines.MoveToNextLine();
        if (!lines.HasNextLine() || lines.AtEnd())
            return;
        item = std::make_unique<CTitleListItem>();
    }
}

// Takes ownership of the item. Both keys are filled in before InsertSorted places it; the group
// key is the language's sort index, the target key the plain language id.
void WebClientWnd::AddCatalogueItem(TitleList& catalog, CTitleListItem* item)
{
    // The code names the title's files and the server's requests: one that is no plain file name
    // never enters the catalog.
    if (!platform::IsSafeComponent(item->mTitleCode)) {
        delete item;
        return;
    }
    item->mGroupKey = GetLanguageTable().GetSortIndex(item->TitleLanguage);
    item->mTargetKey = item->TargetLanguage;
    catalog.InsertSorted(item);
}

void WebClientWnd::ApplyCatalogueLine(CTitleListItem& item, std::string_view key, std::string_view value)
{
    // Keys match in any case. Three keys that begin with S are compared whole because the first
    // letter cannot tell them apart; the other kinds go by their first letter alone, so any key
    // that starts with N sets the name.
    const std::string upper = Upper(key);
    if (upper == "SKU") {
        item.SetTitleCode(value);
        return;
    }
    if (upper == "SOURCELANG") {
        item.TitleLanguage = GetLanguageTable().FindIdByName(value);
        return;
    }
    if (upper == "SOUND") {
        ParseSoundKinds(item, value);
        return;
    }
    // An empty key has no front character to read and goes to the default case.
    switch (upper.empty() ? 0 : upper.front()) {
    case 'T': item.TargetLanguage = GetLanguageTable().FindIdByName(value); break;
    case 'V': ParseVideoKinds(item, value); break;
    case 'F': ParseFileKinds(item, value); break;
    case 'N':
        item.mName = DisplayName(value);
        item.mSecondName = item.mName;
        item.mListText = item.mName;
        break;
    default: break;
    }
}

void WebClientWnd::ParseSoundKinds(CTitleListItem& item, std::string_view value)
{
    item.SoundVersion = 0;
    item.Sound = 0;
    // The highest version comes first and the first match wins: a value that names both x-qv-401
    // and x-qv-601 gives 601.
    for (const auto& [word, version] : {std::pair{"x-qv-601", 601}, {"x-qv-501", 501}, {"x-qv-401", 401}}) {
        if (Contains(value, word)) {
            CopyField(item.SoundFormat, word);
            item.SoundVersion = version;
            item.Sound = 1;
            return;
        }
    }
    // This sets only the format. Sound stays 0, so OnGetAudioKind answers 0 for such a title.
    if (Contains(value, "aiff"))
        CopyField(item.SoundFormat, "aiff");
}

void WebClientWnd::ParseVideoKinds(CTitleListItem& item, std::string_view value)
{
    // A VideoType other than 0 is what makes OnLoadTitle fetch the segment index.
    if (Contains(value, "quicktime")) {
        CopyField(item.VideoFormat, "quicktime");
        item.VideoType = 1;
    } else {
        item.VideoType = 0;
    }
    if (Contains(value, "normal"))
        item.HasVideoNormal = true;
    if (Contains(value, "small"))
        item.HasVideoSmall = true;
    if (Contains(value, "poster"))
        item.HasVideoPoster = true;
}

void WebClientWnd::ParseFileKinds(CTitleListItem& item, std::string_view value)
{
    // When both kinds are offered, qv6 wins. The extension chosen here names the stored title
    // file.
    if (Contains(value, "qv6"))
        CopyField(item.TitleExt, "qv6");
    else if (Contains(value, "qv4"))
        CopyField(item.TitleExt, "qv4");
    if (Contains(value, "sty"))
        item.HasSty = true;
    if (Contains(value, "cn7")) {
        CopyField(item.ConPracExt, "cn7");
        item.HasConPrac = 1;
    } else if (Contains(value, "cnv")) {
        CopyField(item.ConPracExt, "cnv");
        item.HasConPrac = 1;
    } else {
        item.HasConPrac = 0;
    }
    // The order of this list decides, not the order in the value: "smu su7" gives su7.
    for (const char* kind : {"sm7", "su7", "su8", "smm", "smu"}) {
        if (Contains(value, kind)) {
            CopyField(item.SmmExt, kind);
            return;
        }
    }
    // Reached only when no segment index kind was found; OnLoadTitle asks for no index while
    // VideoType is 0.
    item.VideoType = 0;
}

// ---- Title files ----

int WebClientWnd::SetCurrentTitle(CTitleListItem* item)
{
    // Only the pointer is kept, so the item has to outlive its time as current title; the sound
    // and movie requests read it.
    mCurrentTitle = item;
    return 1;
}

LRESULT WebClientWnd::OnLoadTitle(WPARAM, LPARAM lParam)
{
    CTitleListItem* item = ItemOf(lParam);
    if (!item)
        return 0;
    // The learner is told to wait while the files come; the notice goes when they are in or failed.
    bool firstUse = true;
    // The flag is a fresh local, so each title load may show the notice, unlike a login, which
    // passes a flag that lasts.
    ShowPleaseWait(firstUse);
    int status = 0;
    try {
        // The request names qv6 whatever the title's own extension is; the reply is stored under
        // that extension.
        status = LoadTitleFile(*item, "qv6", item->TitleExt);
        if (status == 200) {
            // The further files are fetched only after the title file has come. Their status is
            // ignored, so a refused one does not stop the title from opening, but a failed store
            // throws and does.
            if (item->VideoType != 0)
                OnLoadVideoIndexFile(0, lParam);
            if (item->HasConPrac != 0)
                OnLoadConPracFile(0, lParam);
            if (item->HasSty)
                OnLoadStyleFile(0, lParam);
        }
    } catch (...) {
        ClosePleaseWait();
        throw;
    }
    ClosePleaseWait();
    // A failure hands back the servlet's status; success is 1, not 200.
    if (status != 200)
        return status;
    ::SendMessage(mReplyWindow, WM_TITLE_FILES_READY, 1, lParam);
    return 1;
}

LRESULT WebClientWnd::OnLoadVideoIndexFile(WPARAM, LPARAM lParam)
{
    // Request and stored file use the same kind here. The answer is 1 even if the server had no
    // file.
    if (CTitleListItem* item = ItemOf(lParam))
        LoadTitleFile(*item, item->SmmExt, item->SmmExt);
    return 1;
}

LRESULT WebClientWnd::OnLoadConPracFile(WPARAM, LPARAM lParam)
{
    if (CTitleListItem* item = ItemOf(lParam))
        LoadTitleFile(*item, item->ConPracExt, item->ConPracExt);
    return 1;
}

LRESULT WebClientWnd::OnLoadStyleFile(WPARAM, LPARAM lParam)
{
    if (CTitleListItem* item = ItemOf(lParam))
        LoadTitleFile(*item, "sty", "sty");
    return 1;
}

// Fetches one file of the title and stores it. requestKind is what the server is asked for, kind
// the extension on disk; a status other than 200 is returned with nothing written.
int WebClientWnd::LoadTitleFile(CTitleListItem& item, std::string_view requestKind, std::string_view kind)
{
    // The title becomes current before the checks, and stays so if the request or the store fails.
    SetCurrentTitle(&item);
    // The code names the stored file: one that is no plain file name is not even asked for.
    if (!platform::IsSafeComponent(item.mTitleCode))
        throw CFileException(CFileException::badPath, -1, item.mTitleCode);
    std::string object = "/servlet/Info?file=";
    // Kind "sty" and code "ABC" give "/servlet/Info?file=sty&sku=ABC".
    object.append(requestKind).append("&sku=").append(item.mTitleCode);
    const int status = SendRequest("GET", object);
    if (status != 200)
        return status;
    StoreReplyBody(item, kind);
    return status;
}

void WebClientWnd::StoreReplyBody(const CTitleListItem& item, std::string_view kind)
{
    std::string joined;
    const std::string name = std::string(item.mTitleCode) + "." + std::string(kind);
    // Only a plain file name of the title's code and a known kind, inside the title's folder.
    if (kind.empty() || !platform::SafeJoin(item.mPath, name, joined)) {
        FreeReplyBuffers();
        throw CFileException(CFileException::badPath, -1, name);
    }
    const std::string path = platform::ResolvePathForWrite(joined);
    ::unlink(path.c_str());
    // Written whole or not at all: a failed write leaves no partial file behind.
    platform::AtomicFile file(path);
    // Each step runs only if the one before it succeeded, so a short write is never committed.
    const bool stored = file.IsOpen() && file.Write(mReplyBody.data(), mReplyBody.size()) && file.Commit();
    const int error = file.Error();
    // The body was needed up to the write. It is freed before the throw, so success and failure
    // both leave the buffers empty.
    FreeReplyBuffers();
    if (!stored)
        throw CFileException(CFileException::ErrnoToCause(error), error, path);
}
