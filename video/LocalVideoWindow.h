// The local video window: the video segment window that plays a title's one movie file from the
// title's video folder (local disk, CD or media copy). A request for a range of segments plays from
// the first segment's start to the range's end in one run, as far as the segments have moving
// pictures, and reports each segment boundary it passes (5712) so that the text follows the movie.
#pragma once

#include "video/VideoSegmentWindow.h"

class LocalVideoWindow : public VideoSegmentWindow {
public:
    int GetLowestKind(int first, int last) override;
    bool OpenTitleVideo(const std::string& name, const std::string& folder) override;
    int OpenAndShow(const std::string& path) override;
    void PlaceAt(const RECT& rect) override;
    bool PlaySegments(int first, int last) override;
    int ShowSegmentFrame(char letter, int segment) override;
    void GetNativeSize(int* out) override;
    int ShowFrameWithStatus(long frame) override;
    long AdvanceSegment(int flag) override;
    int OnSegmentBoundary() override;
    int OnContinuousEnd() override;
    // Shown while the title's movie was missing at its opening: the control is told once, as for
    // a movie that went during play.
    void ShowVideo(int showCommand) override;
    void OnMovieFileBack() override;

private:
    // The movie named by the title's index was missing when the title's video was opened, and the
    // control has not been told yet.
    bool mMissingUntold = false;
};
