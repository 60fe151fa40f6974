// Index authoring through the video control (edition -2): the index made in memory for a title
// without one, with the frame rate asked of the screen or, when nobody answers, the movie's own;
// saving all variants; editing, backing up and reading back the segment list; and that outside
// the authoring edition nothing is saved.
#include "tests/video/VideoControlFixture.h"

#include <cstring>
#include <filesystem>

namespace {

using videotest::Seg;
using videotest::WriteIndex;

// Starts the control in the authoring edition and lets the screen answer its question about the
// frame rate, so that opening a title without an index yields one built in memory. The tests then
// work on it by messages, and use Local() for state such as the folder and the origin of the
// index. answerRate and answerSuffix are read when the question arrives, so a test sets them
// before Open.
class Authoring : public videotest::VideoControl {
protected:
    void SetUp() override
    {
        VideoControl::SetUp();
        StartLikeTheFrame(VideoSegmentWindow::kAuthoringEdition);
        // The answers are written through the pointers in wParam and lParam while the message is
        // handled, so the sender's variables must outlive the send. With answerRate 0 the handler
        // returns early and leaves both untouched, which stands for nobody answering.
        screen.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_VIDEO_ASK_FRAME_RATE || !answerRate)
                return;
            *reinterpret_cast<int*>(wParam) = answerRate;
            const auto* suffix = reinterpret_cast<const VideoNameBuffer*>(lParam);
            // strncpy pads with zeros up to room - 1, so a short suffix such as ".mov" ends
            // properly; the last byte of the buffer is not written here.
            std::strncpy(suffix->text, answerSuffix.c_str(), suffix->room - 1);
        };
    }

    // Returns a copy, so later edits in the control do not change it. An empty result means either
    // no list or a list without records.
    std::vector<VideoSegment> List()
    {
        std::vector<VideoSegment>* list = nullptr;
        Send(WM_VIDEO_GET_SEGMENT_LIST, 0, reinterpret_cast<LPARAM>(&list));
        return list ? *list : std::vector<VideoSegment>{};
    }
    std::vector<std::string> FilesIn(const std::string& where) const
    {
        std::vector<std::string> names;
        if (!std::filesystem::is_directory(where))
            return names;
        for (const auto& entry : std::filesystem::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order; sorting allows comparison with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    VideoSegmentWindow& Local() { return *ctrl->LocalWindow(); }

    int answerRate = 30;
    std::string answerSuffix = ".mov";
};

TEST_F(Authoring, ATitleWithoutIndexOpensWithOneSegmentSpanningTheMovie)
{
    AddMovie("AUTH.mov", 90);
    EXPECT_EQ(Open(folder + "AUTH.SMM"), 1);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
    // The logged wParam is an address that differs between runs, so the expected text takes it
    // from the log. Exactly one question may be asked, and it must be the first entry logged.
    EXPECT_EQ(Reports({WM_VIDEO_ASK_FRAME_RATE}),
              (std::vector<std::string>{"screen:5094(" + std::to_string(log[0].wParam) + ")"}));
    EXPECT_TRUE(Local().IndexMadeInMemory());
    const std::vector<VideoSegment> list = List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].segment, 0);
    EXPECT_EQ(list[0].startFrame, 0);
    // The end frame is one past the last: 90 frames are numbered 0 to 89.
    EXPECT_EQ(list[0].endFrame, 90);
    EXPECT_EQ(list[0].stillFrame, 0);
    EXPECT_EQ(list[0].kind, 2);
    const VideoMovieInfo& movie = Local().Index()->GetMovie();
    EXPECT_EQ(movie.name, "AUTH.mov");
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.height, 240);
    EXPECT_EQ(movie.rate, 30);
    EXPECT_EQ(Send(WM_VIDEO_GET_DURATION), 90);
    // Its layout divides by nothing that is 0.
    const RECT place{0, 0, 640, 480};
    EXPECT_EQ(Send(WM_VIDEO_SET_RECT, 0, reinterpret_cast<LPARAM>(&place)), 1);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 0), 2);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(Authoring, WhenNobodyTellsTheFrameRateTheMoviesOwnIsUsed)
{
    answerRate = 0;
    // No answer also means no suffix, so the movie is named plain "AUTH" here.
    AddMovie("AUTH", 60, 15);
    EXPECT_EQ(Open(folder + "AUTH.SMM"), 1);
    const std::vector<VideoSegment> list = List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].endFrame, 60);
    EXPECT_EQ(Local().Index()->GetMovie().rate, 15);
    EXPECT_EQ(ctrl->Player()->GetFrameRate(), 15);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 44), 200);
    EXPECT_EQ(Shown(), 44);
}

TEST_F(Authoring, SavingWritesEveryVariantFiveForAQuickTimeMovie)
{
    struct Case {
        std::string suffix;
        std::vector<std::string> files;
    };
    // Each round saves into a folder of its own, which the save has to create, so files of the
    // first round cannot count in the second. Only the .mov round expects AUTH.Su8.
    for (const Case& c : {Case{".mov", {"AUTH.Sm7", "AUTH.Smm", "AUTH.Smu", "AUTH.Su7", "AUTH.Su8"}},
                          Case{".avi", {"AUTH.Sm7", "AUTH.Smm", "AUTH.Smu", "AUTH.Su7"}}}) {
        answerSuffix = c.suffix;
        AddMovie("AUTH" + c.suffix, 90);
        ASSERT_EQ(Open(folder + "AUTH.SMM"), 1) << c.suffix;
        const std::string target = folder + "saved" + c.suffix + "/";
        EXPECT_EQ(Send(WM_VIDEO_SAVE_INDEX, 1, reinterpret_cast<LPARAM>(target.c_str())), 1);
        EXPECT_EQ(FilesIn(target), c.files);
        Send(WM_VIDEO_CLOSE);
    }
    // What was saved reads back as the index of the title.
    VideoSegmentFile saved;
    ASSERT_TRUE(saved.Open(folder + "saved.mov/AUTH.Su8", true, false));
    EXPECT_EQ(saved.GetMovieName(), "AUTH.mov");
    ASSERT_EQ(saved.GetSegments().size(), 1u);
    EXPECT_EQ(saved.GetSegments()[0].endFrame, 90);
}

TEST_F(Authoring, ASaveThatCannotWriteAVariantAnswers0)
{
    AddMovie("AUTH.mov", 90);
    ASSERT_EQ(Open(folder + "AUTH.SMM"), 1);
    // The folder is a file: nothing can be created in it.
    const std::string blocked = dir.Write("blocked", "a file");
    EXPECT_EQ(Send(WM_VIDEO_SAVE_INDEX, 1, reinterpret_cast<LPARAM>(blocked.c_str())), 0);
    EXPECT_FALSE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(Authoring, OutsideTheAuthoringEditionNothingIsSaved)
{
    // Starts again with an ordinary edition, replacing the authoring one from SetUp.
    StartLikeTheFrame(1000);
    AddMovie("loc.mov", 60);
    WriteIndex(folder, "LOC", "loc.mov", {{0, 0, 30, 2}, {1, 30, 60, 2}});
    ASSERT_EQ(Open(folder + "LOC.SMM"), 1);
    const std::vector<std::string> before = FilesIn(folder);
    EXPECT_EQ(Send(WM_VIDEO_SAVE_INDEX, 0, 0), 0);
    const std::string target = folder + "out/";
    EXPECT_EQ(Send(WM_VIDEO_SAVE_INDEX, 1, reinterpret_cast<LPARAM>(target.c_str())), 0);
    // FilesIn lists folders too, so even an empty "out" left behind would fail this.
    EXPECT_EQ(FilesIn(folder), before);
    // And a title without index has no video.
    EXPECT_EQ(Open(folder + "NONE.SMM"), 0);
}

TEST_F(Authoring, TheListIsEditedBackedUpAndReadBack)
{
    AddMovie("AUTH.mov", 90);
    ASSERT_EQ(Open(folder + "AUTH.SMM"), 1);
    VideoSegment second;
    second.segment = 1;
    second.startFrame = 45;
    second.endFrame = 90;
    second.kind = 2;
    // -1 stands for the start frame, so showing this segment must give frame 45.
    second.stillFrame = -1;
    Send(WM_VIDEO_APPEND_SEGMENT, 0, reinterpret_cast<LPARAM>(&second));
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 1), 2);
    EXPECT_EQ(Shown(), 45);

    Send(WM_VIDEO_BACKUP_INDEX);
    EXPECT_EQ(FilesIn(folder + "TempVidBackup"),
              (std::vector<std::string>{"AUTH.Sm7", "AUTH.Smm", "AUTH.Smu", "AUTH.Su7", "AUTH.Su8"}));

    // Cut the list at its second record, then take the backup again.
    std::vector<VideoSegment>* list = nullptr;
    Send(WM_VIDEO_GET_SEGMENT_LIST, 0, reinterpret_cast<LPARAM>(&list));
    // Truncating removes the given record and those after it: from two records, cutting at index 1
    // leaves one.
    Send(WM_VIDEO_TRUNCATE_SEGMENTS, 0, reinterpret_cast<LPARAM>(&(*list)[1]));
    EXPECT_EQ(List().size(), 1u);
    list = nullptr;
    Send(WM_VIDEO_LOAD_BACKUP_INDEX, 0, reinterpret_cast<LPARAM>(&list));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    // The list now comes from TempVidBackup, but the title's folder must stay the current one,
    // because the save below names no folder and relies on it.
    EXPECT_EQ(Local().VideoFolder(), folder);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);

    // Saved into the title's folder and read again, keeping the movie open.
    EXPECT_EQ(Send(WM_VIDEO_SAVE_INDEX, 0, 0), 1);
    // This points into a temporary copy that lives until the statement ends, so the control has to
    // find the record by its contents, not by its address.
    Send(WM_VIDEO_TRUNCATE_SEGMENTS, 0, reinterpret_cast<LPARAM>(&List()[0]));
    EXPECT_TRUE(List().empty());
    list = nullptr;
    Send(WM_VIDEO_RELOAD_INDEX, 0, reinterpret_cast<LPARAM>(&list));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_FALSE(Local().IndexMadeInMemory());
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 1), 2);
    EXPECT_EQ(Shown(), 45);
}

TEST_F(Authoring, WithoutABackupNothingIsHandedOutAndTheOpenIndexStays)
{
    AddMovie("AUTH.mov", 90);
    ASSERT_EQ(Open(folder + "AUTH.SMM"), 1);
    const std::string videoFolder = Local().VideoFolder();
    // Starts as a non-null pointer that is never followed, so the null below proves that the
    // control cleared it.
    std::vector<VideoSegment>* list = reinterpret_cast<std::vector<VideoSegment>*>(&log);
    Send(WM_VIDEO_LOAD_BACKUP_INDEX, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_FALSE(list);
    EXPECT_EQ(Local().VideoFolder(), videoFolder);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].endFrame, 90);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
}

}  // namespace
