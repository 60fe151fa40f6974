// The web video window: the video segment window of the web editions for titles that come from the
// server. The server keeps one short movie per segment (and single frames and posters) in several
// kinds; the window keeps them in the program folder's "TempMedia\" under names made of the kind
// letter, the title code and the number, asks the downloader (the web client window, message 1039)
// for each one that is missing, and plays a range of segments by opening and playing their movies
// one after another. After the server has been found unreachable it has no downloader any more and
// fetches nothing until the program starts again.
#pragma once

#include "video/VideoSegmentWindow.h"

class WebVideoWindow : public VideoSegmentWindow {
public:
    int GetSegmentKind(int segment) override;
    int GetIndexMediaType() override;
    int CloseMovie() override;
    void StartPendingPlay() override;
    bool PrepareSegmentMovie(int segment, char letter) override;
    bool OpenMovie(const std::string& name, const std::string& folder, VideoSegmentFile* index) override;
    bool OpenByPath(const std::string& path) override;
    bool OpenTitleVideo(const std::string& name, const std::string& folder) override;
    int OpenAndShow(const std::string& path) override;
    int FetchSegmentMovie(int segment, char letter) override;
    bool PlayFrames(long start, long end) override;
    bool PlaySegments(int first, int last) override;
    int ShowSegment(int segment) override;
    int ShowSegmentFrame(char letter, int segment) override;
    void GetNativeSize(int* out) override;
    int ShowFrameWithStatus(long frame) override;
    long AdvanceSegment(int flag) override;
    int OnSegmentBoundary() override;
    int OnContinuousEnd() override;
    int SetMediaLevel(int level, const unsigned char* flags) override;
    int CheckSegmentMovies(int first, int last) override;

    // Fills the movie name of `number` and `letter`; true when that file is there or was fetched.
    bool MakeMovieNameAndCheck(int number, char letter);
    int ClampKindToLevel(int kind) const;

    int MediaLevel() const { return mMediaLevel; }
    char KindLetter() const { return mKindLetter; }
    const std::string& TempMediaFolder() const { return mTempMediaFolder; }
    const std::string& SegmentMoviePath() const { return mSegmentMoviePath; }

private:
    // The movie file of one letter and number in the TempMedia folder.
    std::string MovieName(char letter, int number) const;
    // Loads the index of `code` from `indexFolder` and opens its first movie; with `boxes`, every
    // failure is told in a message box.
    bool OpenWebTitle(const std::string& code, const std::string& indexFolder, bool boxes);
    void Box(const std::string& text);

    int mMediaLevel = 0;
    char mKindLetter = 0;
    char mCurrentLetter = 0;
    unsigned char mKindFlags[3] = {0, 0, 0};
    std::string mTempMediaFolder;
    int mWebFirst = 0;
    int mWebLast = 0;
};
