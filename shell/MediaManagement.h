// The two frame commands that manage where a title lives on the learner's disk: installing a title
// from another folder (command 35046: its files go into the program folder, then, when the learner
// agrees, its sound and video into "QvMedia\<code>\" under a progress window with a time estimate)
// and removing an installed title with its media (command 1383). Both choose the title in the
// title-folder browser, reload the title catalog and return the frame to the title selection.
//
// A copy never leaves a set that the media locator would take half-made: every media file is
// written under a temporary name and renamed when whole, and "@MediaLocation" is written only
// after the last file. A removal deletes the title's own files by name, never every file whose
// name begins with the title code ("SP1" leaves "SP10" alone).
//
// A helper command target of the frame: the frame routes the two commands to it.
#pragma once

#include "QVData/CTitleListItem.h"
#include "platform/window/CmdTarget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class ProgressDlg;
struct TitleMediaPaths;

// The copy of one file, in blocks or whole, under a temporary name beside the target.
namespace mediacopy {

constexpr size_t kSoundBlock = 2'000'000;
constexpr size_t kVideoBlock = 1'000'000;

enum class CopyResult {
    Done,
    CopyFailed,       // the file could not be opened, made or renamed
    ReadWriteFailed,  // a block could not be read or written
};

// The estimate of the seconds left: elapsed x total / copied - elapsed; 0 while nothing is copied.
int64_t SecondsLeft(int64_t elapsedSeconds, int64_t totalBytes, int64_t copiedBytes);
// "<phase>           <n> seconds left".
std::string ProgressLine(const std::string& phaseText, int64_t secondsLeft);
// The name a file is written under until it is whole.
std::string TemporaryName(const std::string& target);
// Copies `source` to `target` in blocks of `blockSize` bytes (the whole file at once when 0);
// `afterBlock` gets each block's size. The target is replaced only when the copy is whole; on a
// failure no temporary file is left and the last error holds the system's error number.
CopyResult CopyFile(const std::string& source, const std::string& target, size_t blockSize,
                    const std::function<void(int64_t bytes)>& afterBlock = {});

}  // namespace mediacopy

// The title the learner chose in the title-folder browser, and the folder it was chosen in.
struct ChosenTitle {
    CTitleListItem entry;
    std::string folder;
};

class MediaManagement : public CCmdTarget {
public:
    // Runs the title-folder browser with a prompt and an initial folder; true on OK.
    using TitleChooser =
        std::function<bool(const std::string& prompt, const std::string& initialFolder, ChosenTitle& chosen)>;

    explicit MediaManagement(CMainFrame& frame);
    ~MediaManagement() override;

    // Replaces the title-folder browser (tests); an empty chooser restores it.
    void SetTitleChooser(TitleChooser chooser);
    // Replaces the clock of the time estimate (whole seconds); an empty clock restores it.
    void SetClock(std::function<int64_t()> seconds);

    // The title's own files in the program folder that exist: the title file, "<code>.sty",
    // "<code>.POS", "<code>.WSN" and "<code> unique list.DOD".
    static std::vector<std::string> OwnTitleFiles(const std::string& programFolder, const CTitleListItem& entry);
    // Whether a sound data file is one that several titles share ("CD.SND", "cd2.SND").
    static bool IsSharedSoundFile(const std::string& path);

    afx_msg void OnCopyTitleMedia();
    afx_msg void OnRemoveTitleMedia();

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct MediaSet;
    // The title files into the program folder; false when the command is to end.
    bool InstallTitleFiles(const CTitleListItem& entry, std::string& report);
    // Deletes a target (read-only cleared first) and copies the source over it; false, after
    // telling the learner, when either failed.
    bool ReplaceFile(const std::string& source, const std::string& target, bool endOnDeleteFailure);
    // The title's sound set (and video) in its folder, "COMMON\" or "..\COMMON\"; false when none.
    bool FindMediaToOffer(const CTitleListItem& entry, const std::string& folder, MediaSet& set);
    bool AskToCopy(const MediaSet& set);
    // The media into the local media folder under the progress window; false when a copy failed.
    bool CopyMedia(const std::string& code, const MediaSet& set);
    void FinishInstall(const std::string& code);
    // Deletes one file (read-only cleared first) and lists it in the report.
    static void DeleteListed(const std::string& path, std::string& report);
    void RemoveFoundMedia(const CTitleListItem& entry, std::string& report);
    std::string MovieNameOf(const std::string& indexPath) const;
    void ShowMessage(const std::string& text) const;
    void ReloadAndReturn();

    CMainFrame& mFrame;
    TitleChooser mChooser;
    std::function<int64_t()> mClock;
};
