// mt_playsegment TITLE SEGMENT: plays one segment of a title through the sound device the way the
// program plays it (sound delivery, decoding, the segment player and its sound device window), to
// hear a title's sound on a machine that has a sound device. The sound set is looked for beside
// the title file under the title's code (its file name without the extension), as the media
// locator looks for it. MERIDIAN_AUDIO=virtual plays on the virtual device instead.
#include "QVData/MediaLocator.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "sound/SegmentPlayer.h"
#include "messages/SoundMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const char kUsage[] = "usage: mt_playsegment TITLE SEGMENT\n";

constexpr UINT_PTR kDeadlineTimer = 1;
// A device that never reports the end gives up this long after the segment's own length.
constexpr UINT kGraceMs = 5000;

// Stands in for the main frame: the segment player's reports end the run.
class PlayerFrame : public CWnd {
public:
    int result = 1;
    bool finished = false;

protected:
    LRESULT OnPlayDone(WPARAM, LPARAM)
    {
        Finish(0);
        return 1;
    }
    LRESULT OnQuerySlow(WPARAM, LPARAM) { return 0; }
    LRESULT OnAdvanceSegment(WPARAM, LPARAM segment) { return segment; }
    LRESULT OnMediaMissing(WPARAM, LPARAM)
    {
        std::fputs("mt_playsegment: the sound files cannot be read\n", stderr);
        Finish(1);
        return 1;
    }
    void OnStopped()
    {
        std::fputs("mt_playsegment: the segment's sound could not be read or decoded\n", stderr);
        Finish(1);
    }
    void OnTimer(UINT_PTR id)
    {
        KillTimer(id);
        std::fputs("mt_playsegment: the sound device never reported the end of the segment\n", stderr);
        Finish(1);
    }

    DECLARE_MESSAGE_MAP()

private:
    void Finish(int code)
    {
        finished = true;
        result = code;
        PostQuitMessage(code);
    }
};

BEGIN_MESSAGE_MAP(PlayerFrame, CWnd)
ON_MESSAGE(WM_SOUND_PLAY_DONE, OnPlayDone)
ON_MESSAGE(WM_SOUND_QUERY_SLOW, OnQuerySlow)
ON_MESSAGE(WM_ADVANCE_SEGMENT, OnAdvanceSegment)
ON_MESSAGE(WM_SOUND_MEDIA_MISSING, OnMediaMissing)
ON_COMMAND(ID_SOUND_STOPPED, OnStopped)
ON_WM_TIMER()
END_MESSAGE_MAP()

class PlaySegmentApp : public CWinApp {
public:
    PlaySegmentApp(const SoundSessionBlock& record, int segment)
        : CWinApp("mt_playsegment"), mCode(record.titleCode), mSegment(segment), mRecord(record)
    {
    }

    BOOL InitInstance() override
    {
        // No box can be answered here: each is answered by its default button and printed.
        platform::MessageBoxScript::Start();
        mStartCode = Start() ? 0 : 1;
        return mStartCode == 0;
    }

    int ExitInstance() override
    {
        for (const auto& box : platform::MessageBoxScript::Shown())
            if (!box.text.empty())
                std::fprintf(stderr, "mt_playsegment: message: %s\n", box.text.c_str());
        if (mFrame && mFrame->result == 0)
            std::printf("Played segment %d of %s (%.2f s)\n", mSegment, mCode.c_str(), mSeconds);
        const int code = mFrame ? mFrame->result : mStartCode;
        // The windows go while the application that shows them is still there.
        mPlayer.reset();
        mFrame.reset();
        platform::MessageBoxScript::Stop();
        return code;
    }

private:
    bool Start()
    {
        mFrame = std::make_unique<PlayerFrame>();
        mPlayer = std::make_unique<SegmentPlayer>();
        if (!mFrame->CreateEx(0, AfxRegisterWndClass(0), "mt_playsegment", 0, RECT{0, 0, 1, 1}, HWND(), 0) ||
            !mPlayer->CreateEx(0, AfxRegisterWndClass(0), "SoundWindow", 0, RECT{0, 0, 1, 1}, HWND(), 0)) {
            std::fputs("mt_playsegment: cannot make the sound windows\n", stderr);
            return false;
        }
        mPlayer->CreatePalettes();
        mPlayer->SetFrameWindow(mFrame->m_hWnd);
        mPlayer->SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&mRecord));
        if (!mRecord.soundAvailable) {
            std::fprintf(stderr, "mt_playsegment: the sound set of %s cannot be opened\n", mCode.c_str());
            return false;
        }
        if (!mPlayer->GetDelivery()->HasSegmentSound(mSegment)) {
            std::fprintf(stderr, "mt_playsegment: %s has no sound for segment %d\n", mCode.c_str(), mSegment);
            return false;
        }
        if (mPlayer->SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, static_cast<WPARAM>(mSegment), mSegment) != 1) {
            std::fprintf(stderr, "mt_playsegment: segment %d cannot be played\n", mSegment);
            return false;
        }
        if (mFrame->finished)
            return false;  // the player stopped at once and the frame said why
        // A device that cannot be opened reports nothing: nothing plays.
        if (!mPlayer->IsBusy()) {
            std::fputs("mt_playsegment: no sound device could play the segment\n", stderr);
            return false;
        }
        const CWave* wave = mPlayer->Objects().native->GetWave();
        const DWORD rate = wave->GetFormat().nSamplesPerSec;
        mSeconds = rate ? static_cast<double>(wave->SamplesHeld()) / rate : 0.0;
        mFrame->SetTimer(kDeadlineTimer, static_cast<UINT>(mSeconds * 1000) + kGraceMs);
        return true;
    }

    std::string mCode;
    int mSegment = 0;
    int mStartCode = 0;  // 1 when the player could not be started
    double mSeconds = 0;
    SoundSessionBlock mRecord;
    std::unique_ptr<PlayerFrame> mFrame;
    std::unique_ptr<SegmentPlayer> mPlayer;
};

// The sound record of the title's sound set, found beside the title file under its code; false
// when there is none.
bool FindSoundSet(const std::string& title, int segment, SoundSessionBlock& record)
{
    const std::filesystem::path path(title);
    const std::string code = path.stem().string();
    std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    folder += '/';
    MediaLocator locator;
    if (!std::filesystem::is_regular_file(path) || !locator.FindSoundVariant(folder, code))
        return false;
    record.mediaLevel = 1;
    record.lastSegment = segment;
    record.nextWordMessage = WM_SOUND_NEXT_WORD;
    record.advanceSegmentMessage = WM_ADVANCE_SEGMENT;
    constexpr size_t kPath = SoundSessionBlock::kPathSize;
    // A path too long for its field is not cut: the title then has no sound set here.
    return SoundSessionBlock::SetText(record.titleCode, kPath, code) &&
           SoundSessionBlock::SetText(record.soundPath1, kPath, locator.SoundDataPath()) &&
           SoundSessionBlock::SetText(record.soundPath2, kPath, locator.WordIndexPath()) &&
           SoundSessionBlock::SetText(record.soundPath3, kPath, locator.SegmentPath()) &&
           SoundSessionBlock::SetText(record.soundPath4, kPath, locator.SegmentIndexPath()) &&
           SoundSessionBlock::SetText(record.wordSoundFile, kPath, folder + code + ".WSN");
}

// A segment number: digits only.
bool ParseSegment(const char* text, int& segment)
{
    if (*text == '\0' || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 9)
        return false;
    segment = std::atoi(text);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        std::fputs("Plays segment SEGMENT (counted from 0) of the title file TITLE through the sound device,\n"
                   "from the title's sound set beside it. MERIDIAN_AUDIO=virtual plays on the virtual device.\n",
                   stdout);
        return 0;
    }
    int segment = 0;
    if (argc != 3 || !ParseSegment(argv[2], segment)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    SoundSessionBlock record{};
    if (!FindSoundSet(argv[1], segment, record)) {
        std::fprintf(stderr, "mt_playsegment: no sound set for %s beside it\n", argv[1]);
        return 1;
    }
    // The tool shows no window; Qt still needs a platform to run its sound device on.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlaySegmentApp app(record, segment);
    return platform::RunApplication(argc, argv);
}
