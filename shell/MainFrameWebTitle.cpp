// Opening a title of the web catalogue: the title's files are fetched by the web client first, and
// the open goes on when it reports them.
#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "platform/fs/FileSystem.h"
#include "shell/MainFrame.h"
#include "shell/WebClientLink.h"
#include "shell/WebSession.h"
#include "shell/resource.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

std::string BaseName(const std::string& path)
{
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    const std::size_t slash = trimmed.find_last_of("\\/");
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

bool CMainFrame::DownloadTitle()
{
    mOpening->TakeNetworkMedia(GetAppDirectory());
    if (!mWeb->GetClientHandle())
        return true;
    // The client answers 1 once the title has opened; anything else is a download that failed
    // (a status, or no answer at all): the learner is told, and the session gives the title up.
    if (::SendMessage(mWeb->GetClientHandle(), WM_WEB_LOAD_TITLE, 0, reinterpret_cast<LPARAM>(&mOpening->Entry())) == 1)
        return true;
    ShowFrameMessage(IDS_TITLE_DOWNLOAD_FAILED);
    return false;
}

void CMainFrame::OpenDownloadedTitle(bool withExtension)
{
    CTitleListItem& entry = mOpening->Entry();
    entry.TitleIsOnWeb = false;
    const std::string stem = WithSeparator(entry.mPath) + entry.mTitleCode;
    std::string path = stem;
    if (withExtension)
        path += std::string(".") + entry.TitleExt;
    // The files came, but not as the title is (a server that cut them, or told their length
    // wrong): none of them is kept, and the learner reads what the download's failure says.
    const std::vector<std::string> files = DownloadedFiles(path, stem, entry);
    OpenTitleTelling(path, [this, files] {
        for (const std::string& file : files)
            ::DeleteFile(file.c_str());
        ShowFrameMessage(IDS_TITLE_DOWNLOAD_FAILED);
    });
}

std::vector<std::string> CMainFrame::DownloadedFiles(const std::string& path, const std::string& stem,
                                                     const CTitleListItem& entry)
{
    std::vector<std::string> files{path};
    const std::string kinds[] = {"sty", std::string(entry.SmmExt, strnlen(entry.SmmExt, sizeof entry.SmmExt)),
                                 std::string(entry.ConPracExt, strnlen(entry.ConPracExt, sizeof entry.ConPracExt))};
    for (const std::string& kind : kinds)
        if (!kind.empty())
            files.push_back(stem + "." + kind);
    return files;
}

void CMainFrame::OpenDownloadedMovie()
{
    CTitleListItem& entry = mOpening->Entry();
    entry.TitleIsOnWeb = false;
    entry.SetTitleCode(BaseName(entry.mPath) + entry.mTitleCode);
    if (mhVideoControl && mOpening->MediaPaths()) {
        const std::string movie = WithSeparator(mOpening->MediaPaths()->mVideoFolder) + entry.mTitleCode;
        ::SendMessage(mhVideoControl, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(movie.c_str()));
    }
}
