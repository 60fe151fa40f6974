// The title media step (message 1268), the media-location and media-file check dialogs, the two
// folder browsers and the install and remove commands, over the started program, on temporary
// folders and drives of the platform's drive table.
#include "tests/shell/SharedProgram.h"
#include "tests/support/TempFolder.h"

#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/UserInput.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/shell/fake/FakeShellService.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/WndClass.h"
#include "shell/dialogs/FolderBrowserDlg.h"
#include "shell/dialogs/MediaFileCheckDlg.h"
#include "shell/dialogs/MediaFolderBrowserDlg.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "shell/MediaManagement.h"
#include "shell/ResourceText.h"
#include "shell/dialogs/TitleFolderBrowserDlg.h"
#include "shell/TitleMediaStep.h"
#include "shell/resource.h"
#include "ui/ListBoxExtractTools.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using platform::DialogScript;
namespace fs = std::filesystem;

// A window that answers each message with a function of the test.
class AnswerWnd : public CWnd {
public:
    // While this is empty, all messages go to CWnd. Once it is set, what it returns is the final
    // reply and CWnd no longer sees messages from WM_USER up.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;

    // Makes a small popup without a parent and tells whether the window exists. The tests need its
    // handle, because the code under test talks to it by sending messages.
    bool Make(const char* name)
    {
        return CreateEx(0, AfxRegisterWndClass(0), name, WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages below WM_USER, such as those of creation and destruction, must still reach
        // CWnd, or the window could not be set up and taken down properly.
        if (answer && message >= WM_USER)
            return answer(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Creates the missing parent folders first, since opening a stream does not make them. An existing
// file is overwritten. Binary mode keeps the byte count exact, which the block-copy test relies
// on.
void Touch(const std::string& path, const std::string& bytes = "x")
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The four files of sound set 1 (".SN4") of `code` in `folder`.
void WriteSoundSet(const std::string& folder, const std::string& code)
{
    for (const char* extension : {".SN4", ".in4", ".sg4", ".si4"})
        Touch(folder + "/" + code + extension, std::string(100, 's'));
}

// The buffer starts zeroed, so the result is an empty string if the read puts nothing in it. Tests
// compare with "" to show that a key was not written.
std::string ReadIni(const char* section, const char* key)
{
    char value[260] = {};
    ReadMainIniString(section, key, value, sizeof value);
    return value;
}

// Tells whether the record's four sound files are all there. An empty path counts as missing and
// is tested before it is resolved. Paths go through ResolvePath because a record may hold drive
// paths such as "E:\Common\SP1.SN4", which lead to a temporary folder. The video path plays no
// part.
bool AllExist(const TitleMediaPaths& record)
{
    for (const std::string* path :
         {&record.mSoundDataPath, &record.mWordIndexPath, &record.mSegmentPath, &record.mSegmentIndexPath})
        if (path->empty() || !platform::FileExists(platform::ResolvePath(*path)))
            return false;
    return true;
}

// The frame as the media step sees it: the sound window plays when the record's four sound files
// exist, the video control opens a movie when the test lets it.
class FakeHost : public TitleMediaHost {
public:
    // The handlers capture this object's address, so a host must stay where it was built and not
    // be copied. They read the record when a message arrives, not now: as soon as the step writes
    // the paths of existing files into it, the sound window reports that it can play.
    FakeHost()
    {
        parent.Make("parent");
        sound.Make("sound");
        video.Make("video");
        record.Clear();
        sound.answer = [this](UINT message, WPARAM, LPARAM) -> LRESULT {
            return message == WM_SOUND_GET_DELIVERY_STATE && AllExist(record) ? 1 : 0;
        };
        video.answer = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
            // The movie's path arrives as a character pointer in lParam and is copied for later
            // checks. The open message itself is answered with 0 even on success, so the step
            // learns the outcome by asking WM_VIDEO_IS_OPEN afterwards.
            if (message == WM_VIDEO_OPEN_MOVIE) {
                openedMovie = reinterpret_cast<const char*>(lParam);
                videoOpen = videoOpens;
            }
            return message == WM_VIDEO_IS_OPEN && videoOpen ? 1 : 0;
        };
        entry.SetTitleCode("SP1");
        // The frame names the title to its locator before each search.
        locator.SetTitleCode("SP1");
    }
    // The body runs before the members are destroyed, so the handlers still have a valid record
    // and flags while the windows go down. A window that was never created is skipped.
    ~FakeHost() override
    {
        for (CWnd* window : {static_cast<CWnd*>(&parent), static_cast<CWnd*>(&sound), static_cast<CWnd*>(&video)})
            if (window->GetSafeHwnd())
                window->DestroyWindow();
    }

    CWnd* DialogParent() override { return &parent; }
    HWND SoundWindow() const override { return sound.m_hWnd; }
    HWND VideoControl() const override { return video.m_hWnd; }
    MediaLocator* Locator() override { return &locator; }
    TitleMediaPaths* MediaRecord() override { return &record; }
    CTitleListItem& TitleEntry() override { return entry; }
    // Fixed at false, so the step is tested as if no sound dialog were on the screen.
    bool SoundDialogShown() const override { return false; }
    // Keeps the last pair reported by the step, so that a test can compare it with the number the
    // step returned.
    void SetAvailability(bool s, bool v) override
    {
        soundAvailable = s;
        videoAvailable = v;
    }
    // Counted rather than carried out: a test can thereby show that sound already found did not
    // cause a rebuild.
    void RebuildSoundSession() override { ++rebuilds; }
    void SetStoryBarSound(bool) override {}
    void EnableMediaMenus(bool, bool) override {}
    bool IsWebSessionOpen() const override { return webSession; }
    bool IsInCatalog(const std::string&) override { return inCatalog; }
    bool WebOffersLanguage(const std::string&) override { return offered; }
    std::string LearnerName() const override { return "Ann"; }
    void BlockMedia(bool video) override { blocked = video ? 2 : 1; }
    void ConnectWebForMedia() override {}

    AnswerWnd parent;
    AnswerWnd sound;
    AnswerWnd video;
    MediaLocator locator;
    TitleMediaPaths record;
    CTitleListItem entry;
    // This is the test's permission for a movie to open, whereas videoOpen is the current state.
    // An open request copies the first into the second, so a refused request also closes what was
    // open before.
    bool videoOpens = false;
    // May be set directly by a test that wants to start with a movie already open, without sending
    // an open request.
    bool videoOpen = false;
    std::string openedMovie;
    bool soundAvailable = false;
    bool videoAvailable = false;
    int rebuilds = 0;
    bool webSession = false;
    bool inCatalog = false;
    bool offered = true;
    int blocked = 0;  // 1 sound, 2 sound and video
};

class MediaManagementTest : public shelltest::SharedProgramSuite {
protected:
    // The drive table and the main ini outlast a single test, so the drive folders and the
    // remembered drive are cleared here. Otherwise a drive 'E' stored by one test could steer the
    // search of the next.
    void TearDown() override
    {
        for (char letter : {'E', 'F'})
            platform::SetDriveFolder(letter, "");
        WriteMainIniString("@RegularCdDrive", "Drive", "");
        SharedProgramSuite::TearDown();
    }

    // Creates the folder and returns it with a closing slash, so that callers can append a file
    // name directly.
    std::string Folder(const std::string& name) const
    {
        const std::string path = folder / name;
        fs::create_directories(path);
        return path + "/";
    }

    // Builds names without creating or checking files. The folder must end in a separator, as the
    // code is simply appended. The video path has no extension: "C:\M\" and "SP1" give "C:\M\SP1".
    TitleMediaPaths Proposal(const std::string& soundFolder, const std::string& code) const
    {
        TitleMediaPaths chosen;
        chosen.Clear();
        chosen.mSoundDataPath = soundFolder + code + ".SN4";
        chosen.mWordIndexPath = soundFolder + code + ".in4";
        chosen.mSegmentPath = soundFolder + code + ".sg4";
        chosen.mSegmentIndexPath = soundFolder + code + ".si4";
        chosen.mVideoPath = soundFolder + code;
        return chosen;
    }

    testsupport::TempFolder folder;
};

// ---- Message 1268 ----

TEST_F(MediaManagementTest, TheAnswerCarriesSoundAsTwoAndVideoAsOne)
{
    struct Case {
        bool soundFiles;
        bool videoOpens;
        LRESULT answer;
    };
    // Sound adds 2 and video adds 1, so both give 3 and neither gives 0. The answer is also the
    // case's folder name, media3 down to media0, which keeps the sound files of one case out of
    // reach of the others.
    for (const Case& c : {Case{true, true, 3}, Case{true, false, 2}, Case{false, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(c.answer);
        FakeHost host;
        TitleMediaStep step(host);
        const std::string media = Folder("media" + std::to_string(c.answer));
        if (c.soundFiles)
            WriteSoundSet(media, "SP1");
        host.videoOpens = c.videoOpens;
        const TitleMediaPaths chosen = Proposal(media, "SP1");
        // Drive 0 means that no drive was named, so the outcome here rests on the proposal's
        // files.
        EXPECT_EQ(step.OnMediaChosen(0, &chosen), c.answer);
        EXPECT_EQ(host.soundAvailable, c.soundFiles);
        EXPECT_EQ(host.videoAvailable, c.videoOpens);
        EXPECT_EQ(step.IsSoundChosen(), c.soundFiles);
    }
}

TEST_F(MediaManagementTest, FoundSoundIsNotReplacedByTheProposal)
{
    FakeHost host;
    TitleMediaStep step(host);
    const std::string found = Folder("found");
    const std::string other = Folder("other");
    WriteSoundSet(found, "SP1");
    WriteSoundSet(other, "SP1");
    // The record starts with a complete set. The proposal is just as complete, so the paths left
    // in the record are what tells whether it was replaced.
    host.record = Proposal(found, "SP1");
    const TitleMediaPaths chosen = Proposal(other, "SP1");
    // The lower bound checks the sound part of the answer and leaves the video part open.
    EXPECT_GE(step.OnMediaChosen('E', &chosen), 2);
    EXPECT_EQ(host.record.mSoundDataPath, found + "SP1.SN4");
    EXPECT_EQ(host.record.mSegmentIndexPath, found + "SP1.si4");
    EXPECT_EQ(host.rebuilds, 0);
}

TEST_F(MediaManagementTest, TheDriveIsRememberedEvenWhenItsCommonFolderIsEmpty)
{
    FakeHost host;
    TitleMediaStep step(host);
    platform::SetDriveFolder('E', Folder("cd"));
    // The folder exists but holds no sound files, and the proposal names files that do not exist
    // either. The answer is therefore 0, yet the drive letter must still be in the ini.
    fs::create_directories(folder / "cd/Common");
    const TitleMediaPaths chosen = Proposal(Folder("nowhere"), "SP1");
    EXPECT_EQ(step.OnMediaChosen('E', &chosen), 0);
    EXPECT_EQ(ReadIni("@RegularCdDrive", "Drive"), "E");
}

TEST_F(MediaManagementTest, TheDrivesCommonFolderIsTriedBeforeTheProposal)
{
    FakeHost host;
    TitleMediaStep step(host);
    platform::SetDriveFolder('E', Folder("cd2"));
    // The set lies in the temporary folder that stands for drive E, while the proposal's folder is
    // empty. Sound can thus come from the drive alone, which gives the answer 2.
    WriteSoundSet(folder / "cd2/Common", "SP1");
    const TitleMediaPaths chosen = Proposal(Folder("elsewhere"), "SP1");
    EXPECT_EQ(step.OnMediaChosen('E', &chosen), 2);
    // The record keeps the drive form of the path and not the temporary folder behind it.
    EXPECT_EQ(host.record.mSoundDataPath, "E:\\Common\\SP1.SN4");
}

TEST_F(MediaManagementTest, AnOpenedVideoIsRememberedByItsFolderOnly)
{
    FakeHost host;
    TitleMediaStep step(host);
    host.videoOpens = true;
    // The folder need not exist, because the fake video control accepts whatever movie it is
    // given. No sound files are found there, so the answer is 1.
    const TitleMediaPaths chosen = Proposal("C:\\M\\", "SP1");
    EXPECT_EQ(step.OnMediaChosen(0, &chosen), 1);
    // The control is given the folder with the title code, while the record, the locator and the
    // ini keep the bare folder. Storing "C:\M\SP1" instead would make a later search append the
    // code to a path that already has it.
    EXPECT_EQ(host.openedMovie, "C:\\M\\SP1");
    EXPECT_EQ(host.record.mVideoPath, "C:\\M\\");
    EXPECT_EQ(host.locator.VideoPath(), "C:\\M\\");
    EXPECT_EQ(ReadIni("@VideoLoc", "SP1"), "C:\\M\\");
}

TEST_F(MediaManagementTest, AWebSessionWithoutSoundBlocksTheMediaInsteadOfAsking)
{
    struct Case {
        bool inCatalog;
        bool offered;
        int blocked;
        size_t boxes;
    };
    // A title that is in the catalog and offered has its sound blocked without a message, giving
    // 1. With both flags false, sound and video are blocked, giving 2, and one message box
    // appears. The flags change together, so this does not show the effect of either one alone.
    for (const Case& c : {Case{true, true, 1, 0}, Case{false, false, 2, 1}}) {
        platform::MessageBoxScript::Start();
        FakeHost host;
        TitleMediaStep step(host);
        host.locator.SetSoundMode(2);
        host.webSession = true;
        host.inCatalog = c.inCatalog;
        host.offered = c.offered;
        // A movie is already open at the start, so what is lacking is the sound.
        host.videoOpen = true;
        EXPECT_EQ(step.LocateTitleMedia(0), 0);
        EXPECT_EQ(host.blocked, c.blocked);
        // Asking the user would have shown up here as a dialog, so an empty list proves that the
        // step went straight to blocking.
        EXPECT_TRUE(DialogScript::Shown().empty());
        ASSERT_EQ(platform::MessageBoxScript::Shown().size(), c.boxes);
        if (c.boxes) {
            // Position 0 means that the message begins with the learner's name as given by the
            // host.
            EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text.find("Ann, "), 0u);
        }
    }
}

// ---- The media-location dialog ----

TEST_F(MediaManagementTest, AnEmptyDriveBoxSendsNoDriveAndSoundWithoutVideoKeepsTheDialogOpen)
{
    // A window of its own takes the place of the frame, so the test can see what the dialog sends
    // and decide the reply. The handler and the script share the variable reply by reference,
    // which lets the script change the answer between two searches.
    AnswerWnd parent;
    parent.Make("frame");
    std::vector<WPARAM> drives;
    LRESULT reply = 2;
    parent.answer = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message != WM_MEDIA_CHOSEN)
            return 0;
        // wParam carries the chosen drive. It is stored for each WM_MEDIA_CHOSEN, so the list also
        // shows how many searches were made.
        drives.push_back(wParam);
        return reply;
    };
    // The script runs inside DoModal and must therefore be queued before that call.
    DialogScript::Add({[&](CDialog& dialog) {
        platform::TypeText(dialog, IDC_MEDIA_DRIVE, "");
        platform::ClickDialogButton(dialog, IDC_MEDIA_SEARCH_DRIVE);
        EXPECT_TRUE(dialog.InModalLoop());
        // Reply 2 means sound without video. The dialog stays open and its Continue button now
        // names the state reached.
        EXPECT_EQ(dialog.GetDlgItem(IDC_MEDIA_CONTINUE)->GetWindowTextString(),
                  ResourceText(IDS_MEDIA_PREFIX_FIRST) + ResourceText(IDS_MEDIA_STATE_SOUND));
        // The next search reports sound and video, 2 + 1, after which the dialog closes by itself.
        reply = 3;
        platform::ClickDialogButton(dialog, IDC_MEDIA_SEARCH_DRIVE);
        EXPECT_FALSE(dialog.InModalLoop());
    }});
    MediaLocationDlg dialog(false, false, "C:\\T\\SP1.QV6", "", nullptr, 0, &parent, 0);
    dialog.DoModal();
    // Two clicks give two messages, both with 0 for the empty drive box.
    EXPECT_EQ(drives, (std::vector<WPARAM>{0, 0}));
    EXPECT_EQ(dialog.ResultCode(), MediaLocationDlg::kTried);
    EXPECT_TRUE(dialog.IsSoundAvailable());
    EXPECT_TRUE(dialog.IsVideoAvailable());
    ASSERT_FALSE(DialogScript::Shown().empty());
    EXPECT_FALSE(DialogScript::Shown().back().leftOpen);
    // The handler refers to local variables of this test, so the window is destroyed while they
    // still exist.
    parent.DestroyWindow();
}

TEST_F(MediaManagementTest, ARememberedDriveShowsInUpperCaseAndALocatedTitleHidesSkip)
{
    DialogScript::Add({[&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_MEDIA_DRIVE), "E");
        EXPECT_FALSE(dialog.GetDlgItem(IDC_MEDIA_SKIP)->IsWindowVisible());
        EXPECT_EQ(dialog.GetDlgItem(IDC_MEDIA_CONTINUE)->GetWindowTextString(),
                  ResourceText(IDS_MEDIA_PREFIX_LOCATED) + ResourceText(IDS_MEDIA_STATE_NONE));
        platform::ClickDialogButton(dialog, IDC_MEDIA_CONTINUE);
    }});
    // The remembered drive is passed in lower case on purpose. The 1 marks the title as located:
    // it hides Skip and selects the other button prefix, where the 0 in the test above leads to
    // the first-time prefix.
    MediaLocationDlg dialog(false, false, "C:\\T\\SP1.QV6", "e", nullptr, 1, &Running().Window(), 0);
    dialog.DoModal();
    EXPECT_EQ(dialog.ResultCode(), MediaLocationDlg::kContinued);
}

TEST_F(MediaManagementTest, TheDrivePathsNameTheCommonFolder)
{
    TitleMediaPaths record;
    // The data file has the common name "Cd.Snd", without the title code, while the three index
    // and segment files carry the code and the ending 1. Code that removes a title has to keep
    // this difference in mind, since other titles may use the same data file.
    MediaLocationDlg::BuildDrivePaths("E", "SP1", record);
    EXPECT_EQ(record.mSoundDataPath, "E:\\Common\\Cd.Snd");
    EXPECT_EQ(record.mWordIndexPath, "E:\\Common\\SP1.in1");
    EXPECT_EQ(record.mSegmentPath, "E:\\Common\\SP1.sg1");
    EXPECT_EQ(record.mSegmentIndexPath, "E:\\Common\\SP1.si1");
    EXPECT_EQ(record.mVideoPath, "E:\\Common\\SP1.avi");
}

// ---- The media-file check dialog ----

TEST_F(MediaManagementTest, ATypedFolderKeepsOneBackslashAndProposesKindTwoAndMov)
{
    DialogScript::Add({[&](CDialog& dialog) {
        // Two closing backslashes must be reduced to one. Setting the text from code does not move
        // the focus, so the notification that the field was left is sent by hand on the next line.
        dialog.SetDlgItemText(IDC_CHECK_FOLDER, "C:\\M\\\\");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_FOLDER, EN_KILLFOCUS), 0);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    MediaFileCheckDlg check(&Running().Window(), "N");
    // The folder given beforehand differs from the typed one, so the results below can come from
    // the typed text alone, and the dialog has to report a change.
    check.SetFolderText("D:\\common\\");
    ASSERT_EQ(check.DoModal(), IDOK);
    EXPECT_EQ(check.GetKeptFolder(), "C:\\M\\");
    EXPECT_EQ(check.GetFolderText(), "C:\\M\\");
    EXPECT_EQ(check.GetSoundDataPath(), "C:\\M\\Cd2.snd");
    EXPECT_EQ(check.GetIndexPath(), "C:\\M\\N.in2");
    EXPECT_EQ(check.GetSegmentPath(), "C:\\M\\N.sg2");
    EXPECT_EQ(check.GetSegmentIndexPath(), "C:\\M\\N.si2");
    EXPECT_EQ(check.GetVideoPath(), "C:\\M\\N.MOV");
    EXPECT_TRUE(check.IsChanged());
}

TEST_F(MediaManagementTest, ASoundKindKeepsTheTypedFoldersAndChangesTheExtensions)
{
    DialogScript::Add({[&](CDialog& dialog) {
        // The two fields get different folders, which shows that each path keeps its own. Of the
        // old file name nothing remains: "X:\S\old.snd" becomes "X:\S\N.sn3", with the title code
        // and the extension of the chosen kind.
        dialog.SetDlgItemText(IDC_CHECK_SOUND_DATA, "X:\\S\\old.snd");
        dialog.SetDlgItemText(IDC_CHECK_INDEX, "X:\\I\\N.in2");
        platform::ClickDialogButton(dialog, IDC_CHECK_KIND_3);
        // Both buttons are checked because the kinds exclude one another.
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK_KIND_3), 1u);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK_KIND_2), 0u);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    MediaFileCheckDlg check(&Running().Window(), "N");
    ASSERT_EQ(check.DoModal(), IDOK);
    EXPECT_EQ(check.GetSoundDataPath(), "X:\\S\\N.sn3");
    EXPECT_EQ(check.GetIndexPath(), "X:\\I\\N.in3");
}

// ---- The folder browsers ----

TEST_F(MediaManagementTest, FolderLevelsAndGoingUp)
{
    // The levels run from the outermost folder inwards, with no closing separator. The root is
    // left out, so "C:\" alone gives an empty list.
    EXPECT_EQ(folderbrowse::FolderLevels("C:\\A\\B\\"), (std::vector<std::string>{"C:\\A", "C:\\A\\B"}));
    EXPECT_EQ(folderbrowse::FolderLevels("C:\\"), std::vector<std::string>{});
    EXPECT_EQ(folderbrowse::FolderLevels("/tmp/x/"), (std::vector<std::string>{"/tmp", "/tmp/x"}));
    // The parent is returned with a closing separator. Going up from a root gives the same root,
    // so repeated steps upwards come to rest there.
    EXPECT_EQ(folderbrowse::ParentFolder("C:\\A\\B\\"), "C:\\A\\");
    EXPECT_EQ(folderbrowse::ParentFolder("C:\\A\\"), "C:\\");
    EXPECT_EQ(folderbrowse::ParentFolder("C:\\"), "C:\\");
    EXPECT_EQ(folderbrowse::ParentFolder("/"), "/");
    EXPECT_EQ(folderbrowse::WithSeparator("C:\\M\\\\"), "C:\\M\\");
}

TEST_F(MediaManagementTest, UpFromADrivesRootChangesNothing)
{
    platform::SetDriveFolder('E', Folder("root"));
    fs::create_directories(folder / "root/sub");
    std::string before;
    std::string after;
    DialogScript::Add({[&](CDialog& dialog) {
        auto& browser = dynamic_cast<MediaFolderBrowserDlg&>(dialog);
        // The folder is read before and after the command while the dialog is alive. The script
        // then ends without pressing a button, and the outcome of Run is not examined.
        before = browser.GetCurrentFolder();
        dialog.SendMessage(WM_COMMAND, IDC_BROWSE_UP, 0);
        after = browser.GetCurrentFolder();
    }});
    MediaFolderBrowserDlg browser(&Running().Window());
    browser.Run("Folders", "E:\\", "SP1");
    EXPECT_EQ(before, "E:\\");
    EXPECT_EQ(after, "E:\\");
}

TEST_F(MediaManagementTest, AnInitialFolderOnAMissingDriveStartsInTheProgramFolder)
{
    std::string start;
    // No folder was given to drive F in the drive table, so the starting folder cannot be opened
    // and the browser has to fall back.
    DialogScript::Add({[&](CDialog& dialog) { start = dynamic_cast<FolderBrowserDlg&>(dialog).GetCurrentFolder(); }});
    MediaFolderBrowserDlg browser(&Running().Window());
    browser.Run("Folders", "F:\\", "SP1");
    EXPECT_EQ(start, folderbrowse::WithSeparator(GetAppDirectory()));
}

TEST_F(MediaManagementTest, TheMediaBrowserEnablesOkOnlyOverAWholeSoundSet)
{
    platform::SetDriveFolder('E', Folder("browse"));
    // Three of the four files are present; the missing ".si4" must be enough to keep OK disabled.
    const std::string partial = Folder("browse/partial");
    for (const char* extension : {".SN4", ".in4", ".sg4"})
        Touch(partial + "SP1" + extension);
    WriteSoundSet(Folder("browse/whole"), "SP1");
    DialogScript::Add({[&](CDialog& dialog) {
        auto& browser = dynamic_cast<MediaFolderBrowserDlg&>(dialog);
        auto* folders = dynamic_cast<CListBox*>(dialog.GetDlgItem(IDC_BROWSE_FOLDERS));
        // Inside a script a failed ASSERT leaves just this function and not the whole test; here
        // it keeps the null pointer from being used below.
        ASSERT_NE(folders, nullptr);
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        // Selecting a row enters that folder at once and changes the list. Positions must
        // therefore be looked up anew before each selection, and the way from "partial" to "whole"
        // leads through "..".
        platform::SelectListItem(dialog, IDC_BROWSE_FOLDERS, folders->FindStringExact(-1, "partial"));
        EXPECT_EQ(browser.GetCurrentFolder(), "E:\\partial\\");
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_EQ(browser.GetText(2), "Searching For the Sound Files");
        platform::SelectListItem(dialog, IDC_BROWSE_FOLDERS, folders->FindStringExact(-1, ".."));
        platform::SelectListItem(dialog, IDC_BROWSE_FOLDERS, folders->FindStringExact(-1, "whole"));
        // The video is not required for OK: the folder has the four sound files and no movie, and
        // text 3 says so.
        EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_EQ(browser.GetText(2), "FOUND THE SOUND FILES");
        EXPECT_EQ(browser.GetText(3), "There Are No Video Files");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    MediaFolderBrowserDlg browser(&Running().Window());
    EXPECT_EQ(browser.Run("Folders", "E:\\", "SP1"), IDOK);
    EXPECT_EQ(browser.GetCurrentFolder(), "E:\\whole\\");
}

TEST_F(MediaManagementTest, TheTitleBrowserRefusesOkWithoutATitle)
{
    DialogScript::Add({[&](CDialog& dialog) {
        // With no title to choose, OK brings up a message and the dialog must remain in its loop.
        platform::ClickDialogButton(dialog, IDOK);
        EXPECT_TRUE(dialog.InModalLoop());
    }});
    TitleFolderBrowserDlg browser(&Running().Window());
    // The script ends with the dialog still open, so Run answers IDCANCEL and no entry is
    // selected.
    EXPECT_EQ(browser.Run("Titles", Folder("empty")), IDCANCEL);
    EXPECT_EQ(browser.GetSelectedEntry(), nullptr);
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(platform::MessageBoxScript::Shown().back().text, ResourceText(IDS_NO_TITLE_SELECTED));
}

TEST_F(MediaManagementTest, TheTitleBrowserAnswersTheTitleOfTheFolder)
{
    const std::string titles = Folder("titles");
    // The program's demo title is copied so that the browser finds one real title file in an
    // otherwise empty folder.
    fs::copy_file(fs::path(Program()->ProgramFolder()) / "FE01DEMO.QV6", titles + "FE01DEMO.QV6");
    DialogScript::Add({[&](CDialog& dialog) {
        auto& browser = dynamic_cast<TitleFolderBrowserDlg&>(dialog);
        EXPECT_EQ(browser.GetTitleCount(), 1);
        CheckwordRowQuery query;
        // The same query object is sent twice. The first call answers 1 and fills in row 0; the
        // second answers 0, because the list holds one title and is exhausted. A caller can thus
        // loop until it gets 0.
        EXPECT_EQ(dialog.SendMessage(WM_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&query)), 1);
        EXPECT_EQ(query.itemNumber, 0);
        EXPECT_EQ(dialog.SendMessage(WM_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&query)), 0);
        EXPECT_EQ(dialog.SendMessage(WM_TITLE_LIST_OTHER_REQUEST, 0, 0), 0);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    TitleFolderBrowserDlg browser(&Running().Window());
    ASSERT_EQ(browser.Run("Titles", titles), IDOK);
    // ASSERT stops the test here on a null entry, which the next check would otherwise
    // dereference.
    ASSERT_NE(browser.GetSelectedEntry(), nullptr);
    EXPECT_STREQ(browser.GetSelectedEntry()->mTitleCode, "FE01DEMO");
    EXPECT_EQ(browser.GetResultFolder(), titles);
}

// ---- The copy's estimate and the copy itself ----

TEST_F(MediaManagementTest, TheEstimateIsElapsedTimesTotalOverCopiedLessElapsed)
{
    // 10 seconds times 100 million over 25 million makes 40 seconds in total; less the 10 already
    // spent, 30 remain.
    EXPECT_EQ(mediacopy::SecondsLeft(10, 100'000'000, 25'000'000), 30);
    EXPECT_EQ(mediacopy::ProgressLine("Copying", 30), "Copying           30 seconds left");
    // With nothing copied yet the division would have a zero divisor, so the estimate is 0
    // instead. The next line shows the same with a total that is not zero.
    EXPECT_EQ(mediacopy::SecondsLeft(10, 0, 0), 0);
    EXPECT_EQ(mediacopy::SecondsLeft(0, 5, 0), 0);
}

TEST_F(MediaManagementTest, ABlockCopyIsWholeOrLeavesNothing)
{
    const std::string source = folder / "source.bin";
    // One byte more than five million forces a short last block: 2,000,000 + 2,000,000 +
    // 1,000,001.
    Touch(source, std::string(5'000'001, 'a'));
    std::vector<int64_t> blocks;
    const std::string target = folder / "target.bin";
    // The callback receives the size of the block just copied and not a running total, so a
    // progress display has to add the values up itself.
    EXPECT_EQ(mediacopy::CopyFile(source, target, 2'000'000, [&](int64_t bytes) { blocks.push_back(bytes); }),
              mediacopy::CopyResult::Done);
    EXPECT_EQ(blocks, (std::vector<int64_t>{2'000'000, 2'000'000, 1'000'001}));
    EXPECT_EQ(platform::FileSize(target), 5'000'001);
    // The data are first written under a temporary name and renamed at the end. An interrupted
    // copy therefore never stands under the final name, and after success the temporary name is
    // gone.
    EXPECT_FALSE(fs::exists(mediacopy::TemporaryName(target)));
    // A folder where the file should go: the rename fails and no temporary file stays.
    fs::create_directories(folder / "blocked.bin/inside");
    EXPECT_EQ(mediacopy::CopyFile(source, folder / "blocked.bin", 2'000'000), mediacopy::CopyResult::CopyFailed);
    EXPECT_FALSE(fs::exists(mediacopy::TemporaryName(folder / "blocked.bin")));
    // A missing source is reported as a failure even with a block size of 0, and no empty target
    // is left behind.
    EXPECT_EQ(mediacopy::CopyFile(folder / "missing.bin", folder / "out.bin", 0), mediacopy::CopyResult::CopyFailed);
    EXPECT_FALSE(fs::exists(folder / "out.bin"));
}

// ---- Installing and removing titles ----

class MediaCommandsTest : public MediaManagementTest {
protected:
    void SetUp() override
    {
        MediaManagementTest::SetUp();
        // The object belongs to the running program; the fixture borrows it and replaces its clock
        // and title chooser.
        management = &Running().Media();
        ASSERT_NE(management, nullptr);
        // Time comes from the fixture's variable, so the copy's time estimates do not depend on
        // how fast the machine is.
        management->SetClock([this] { return clock; });
    }
    // The clock function refers to this fixture, while the program's object lives on after the
    // test. Both functions must be taken out here, or the next use would reach a destroyed
    // fixture.
    void TearDown() override
    {
        management->SetTitleChooser({});
        management->SetClock({});
        MediaManagementTest::TearDown();
    }

    // A title "code" in a folder of the temp folder, copied from the demo title.
    CTitleListItem MakeTitle(const std::string& where, const std::string& code) const
    {
        // An empty place puts the title straight into the program folder, as if already installed.
        // Any other name makes a source folder inside the temporary one.
        const std::string titleFolder = where.empty() ? Program()->ProgramFolder() + "/" : Folder(where);
        fs::copy_file(fs::path(Program()->ProgramFolder()) / "FE01DEMO.QV6", titleFolder + code + ".QV6",
                      fs::copy_options::overwrite_existing);
        CTitleListItem entry;
        entry.SetTitleCode(code);
        entry.mPath = titleFolder + code + ".QV6";
        // The removal messages show this name, which is how the tests recognise the title in them.
        entry.mSecondName = UnicodeString(u"Second Name");
        return entry;
    }

    // Replaces the folder browser with a fixed choice. The entry is captured by value because
    // callers may pass a temporary, and the function runs later, when the command is sent.
    void Choose(const CTitleListItem& entry)
    {
        management->SetTitleChooser([entry](const std::string&, const std::string&, ChosenTitle& chosen) {
            chosen.entry = entry;
            // Cuts after the last slash and keeps it: "/tmp/cd/IN02.QV6" gives "/tmp/cd/".
            chosen.folder = entry.mPath.substr(0, entry.mPath.find_last_of('/') + 1);
            return true;
        });
    }

    std::string ProgramPath(const std::string& name) const { return Program()->ProgramFolder() + "/" + name; }

    MediaManagement* management = nullptr;
    // Stays at 0 throughout these tests, so no time passes for the copy.
    int64_t clock = 0;
};

TEST_F(MediaCommandsTest, InstallingATitleAlreadyInTheProgramFolderDoesNothing)
{
    Choose(MakeTitle("", "IN01"));
    // A marker value: a completed install would replace it with the title code, so finding it
    // unchanged shows that the command stopped early.
    WriteMainIniString("PREF-DEFAULT", "LastTitle", "KEEP");
    Running().Window().SendMessage(WM_COMMAND, ID_INSTALL_TITLE, 0);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_TRUE(DialogScript::Shown().empty());
    EXPECT_EQ(ReadIni("PREF-DEFAULT", "LastTitle"), "KEEP");
    // The program folder is shared with other tests, so files placed there have to be removed
    // again or they would appear as extra titles.
    fs::remove(ProgramPath("IN01.QV6"));
}

TEST_F(MediaCommandsTest, DecliningTheCopyStillInstallsTheTitle)
{
    const CTitleListItem entry = MakeTitle("cd", "IN02");
    Touch(folder / "cd/IN02.sty", "style");
    // Sound files in a COMMON folder beside the title are what brings up the question about
    // copying. IDCANCEL refuses the media; the title and its ".sty" file are installed all the
    // same.
    WriteSoundSet(folder / "cd/COMMON", "IN02");
    Choose(entry);
    DialogScript::AddAnswer(IDCANCEL);
    const int before = Program()->App()->GetTitles().GetCount();
    Running().Window().SendMessage(WM_COMMAND, ID_INSTALL_TITLE, 0);
    EXPECT_TRUE(fs::exists(ProgramPath("IN02.QV6")));
    EXPECT_TRUE(fs::exists(ProgramPath("IN02.sty")));
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_COPY_MEDIA_PROMPT));
    EXPECT_EQ(ReadIni("PREF-DEFAULT", "LastTitle"), "IN02");
    // Nothing was copied, so no local media folder may be recorded for this title.
    EXPECT_EQ(ReadIni("@MediaLocation", "IN02"), "");
    EXPECT_EQ(Program()->App()->GetTitles().GetCount(), before + 1);
    EXPECT_FALSE(fs::exists(ProgramPath("QvMedia/IN02")));
    for (const char* name : {"IN02.QV6", "IN02.sty"})
        fs::remove(ProgramPath(name));
}

TEST_F(MediaCommandsTest, AnInstalledTitlesUniqueWordListGoesToTheImportTool)
{
    FakeShellService shell;
    // The fake records the request instead of starting a program. It is a local object, so the
    // service is reset right after the command and before any check can leave the test.
    platform::SetShellService(&shell);
    const CTitleListItem entry = MakeTitle("cd8", "IN08");
    Touch(folder / "cd8/IN08 unique list.DOD", "DOD LIST\n");
    Choose(entry);
    Running().Window().SendMessage(WM_COMMAND, ID_INSTALL_TITLE, 0);
    platform::SetShellService(nullptr);

    EXPECT_TRUE(fs::exists(ProgramPath("IN08 unique list.DOD")));
    std::ifstream list(ProgramPath("tempImport.list"), std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    // The list is compared byte for byte, including blank lines and the closing END. The extension
    // is written in lower case although the file on disk ends in ".DOD".
    EXPECT_EQ(lines, "DOD LIST\nVersion 1\n\nIN08 unique list.dod\nIN08\n\nEND\n");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "program");
    EXPECT_EQ(fs::path(shell.requests[0].target).filename(), "DOD");
    // The tool receives the bare file name and not a full path.
    EXPECT_EQ(shell.requests[0].arguments, std::vector<std::string>{"tempImport.list"});
    for (const char* name : {"IN08.QV6", "IN08 unique list.DOD", "tempImport.list"})
        fs::remove(ProgramPath(name));
}

TEST_F(MediaCommandsTest, AcceptedMediaAreCopiedAndNamedAfterTheLastFile)
{
    const CTitleListItem entry = MakeTitle("cd3", "IN03");
    // Here the set lies beside the title file and not in a COMMON folder; it must be found there
    // too.
    WriteSoundSet(folder / "cd3", "IN03");
    Choose(entry);
    DialogScript::AddAnswer(IDOK);
    Running().Window().SendMessage(WM_COMMAND, ID_INSTALL_TITLE, 0);
    for (const char* extension : {".SN4", ".in4", ".sg4", ".si4"})
        EXPECT_TRUE(fs::exists(ProgramPath(std::string("QvMedia/IN03/IN03") + extension))) << extension;
    // The location is stored relative to the program folder, with backslashes and a closing one,
    // although the files are checked above through slash paths.
    EXPECT_EQ(ReadIni("@MediaLocation", "IN03"), "QvMedia\\IN03\\");
    WriteMainIniString("@MediaLocation", "IN03", nullptr);
    fs::remove_all(ProgramPath("QvMedia/IN03"));
    fs::remove(ProgramPath("IN03.QV6"));
}

TEST_F(MediaCommandsTest, ACopyFailingHalfWayLeavesNoMediaLocationAndNoPartialFile)
{
    const CTitleListItem entry = MakeTitle("cd4", "IN04");
    WriteSoundSet(folder / "cd4", "IN04");
    // The segment file's place is taken by a folder: its copy fails after two files.
    fs::create_directories(ProgramPath("QvMedia/IN04/IN04.sg4/inside"));
    Choose(entry);
    DialogScript::AddAnswer(IDOK);
    // As in the first install test, this marker shows whether the command got as far as recording
    // the title.
    WriteMainIniString("PREF-DEFAULT", "LastTitle", "KEEP");
    Running().Window().SendMessage(WM_COMMAND, ID_INSTALL_TITLE, 0);
    EXPECT_EQ(ReadIni("@MediaLocation", "IN04"), "");
    EXPECT_FALSE(fs::exists(ProgramPath("QvMedia/IN04/IN04.sg4.copying")));
    // The ".si4" file comes after the blocked ".sg4", so its absence shows that copying stops at
    // the first failure.
    EXPECT_FALSE(fs::exists(ProgramPath("QvMedia/IN04/IN04.si4")));
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_NE(platform::MessageBoxScript::Shown().back().text.find("CopyFile Failed"), std::string::npos);
    EXPECT_EQ(ReadIni("PREF-DEFAULT", "LastTitle"), "KEEP");
    fs::remove_all(ProgramPath("QvMedia/IN04"));
    fs::remove(ProgramPath("IN04.QV6"));
}

TEST_F(MediaCommandsTest, CancellingTheRemovalStillReportsAndReloads)
{
    const CTitleListItem entry = MakeTitle("", "RM01");
    Choose(entry);
    // Answers the question in the first box. The second box is the report, which appears even
    // though nothing was removed.
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    Running().Window().SendMessage(WM_COMMAND, ID_REMOVE_TITLE, 0);
    const auto& shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, ResourceText(IDS_REMOVE_CAPTION));
    EXPECT_NE(shown[0].text.find("Second Name"), std::string::npos);
    EXPECT_NE(shown[0].text.find("\n\nPlease Exit Other Applications\n"), std::string::npos);
    // The report has the name between its first and last texts and lists no deleted files, since
    // the user cancelled.
    EXPECT_EQ(shown[1].text, ResourceText(IDS_REMOVE_REPORT_FIRST) + "\nSecond Name\n\n" +
                                 ResourceText(IDS_REMOVE_REPORT_LAST) + "\n");
    EXPECT_TRUE(fs::exists(ProgramPath("RM01.QV6")));
    // The program goes on to the title selection view even after a cancelled removal.
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    fs::remove(ProgramPath("RM01.QV6"));
}

TEST_F(MediaCommandsTest, RemovingSP1LeavesSP10AndKeepsASharedSoundFileWithAWarning)
{
    // SP1 is the beginning of SP10 and SP1x, so matching files by prefix alone would delete too
    // much. The neighbours below exist to catch that.
    const CTitleListItem entry = MakeTitle("", "SP1");
    MakeTitle("", "SP10");
    for (const char* name :
         {"SP1.sty", "SP1.POS", "SP1.WSN", "SP1 unique list.DOD", "SP10.sty", "SP10.WSN", "SP1x.txt"})
        Touch(ProgramPath(name));
    // The title's sound: a shared "CD.SND" with its own index files, in the local media folder.
    const std::string media = ProgramPath("QvMedia/SP1/");
    for (const char* name : {"CD.SND", "SP1.in1", "SP1.sg1", "SP1.si1"})
        Touch(media + name);
    // A file of another title inside SP1's own media folder: the folder may not be cleared as a
    // whole.
    Touch(media + "SP10.in1");
    WriteMainIniString("@MediaLocation", "SP1", "QvMedia\\SP1\\");
    Choose(entry);
    platform::MessageBoxScript::AddAnswer(IDOK);
    Running().Window().SendMessage(WM_COMMAND, ID_REMOVE_TITLE, 0);

    // These names belong to the title exactly: the code followed by an extension, or by " unique
    // list.DOD".
    for (const char* gone : {"SP1.QV6", "SP1.sty", "SP1.POS", "SP1.WSN", "SP1 unique list.DOD", "QvMedia/SP1/SP1.in1",
                             "QvMedia/SP1/SP1.sg1", "QvMedia/SP1/SP1.si1"})
        EXPECT_FALSE(fs::exists(ProgramPath(gone))) << gone;
    for (const char* kept :
         {"SP10.QV6", "SP10.sty", "SP10.WSN", "SP1x.txt", "QvMedia/SP1/CD.SND", "QvMedia/SP1/SP10.in1"})
        EXPECT_TRUE(fs::exists(ProgramPath(kept))) << kept;
    const auto& shown = platform::MessageBoxScript::Shown();
    bool warned = false;
    // All boxes are searched, so the warning's place among them does not matter. It must begin
    // with the given sentence and name the kept file further on.
    for (const auto& box : shown)
        warned =
            warned || (box.text.find("The Word Sound File may be needed by other Meridian Tongues titles.\n") == 0 &&
                       box.text.find("CD.SND\nWill Not be Deleted") != std::string::npos);
    EXPECT_TRUE(warned);
    ASSERT_FALSE(shown.empty());
    // The last box is the report: it lists deleted files one to a line, and nothing of SP10 may
    // appear in it.
    EXPECT_NE(shown.back().text.find("SP1.sty\n"), std::string::npos);
    EXPECT_EQ(shown.back().text.find("SP10"), std::string::npos);
    WriteMainIniString("@MediaLocation", "SP1", nullptr);
    fs::remove_all(ProgramPath("QvMedia/SP1"));
    for (const char* name : {"SP10.QV6", "SP10.sty", "SP10.WSN", "SP1x.txt"})
        fs::remove(ProgramPath(name));
}

}  // namespace
