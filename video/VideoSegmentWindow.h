// The video segment window: the child of the video control in which the open title's movie is
// shown and played segment by segment. It owns the title's segment index (VideoSegmentFile), drives
// the control's one movie player (not owned), carries out the operations the control hands on, and
// reports playback to its owner window (the main frame, 5063) and its notify window (the screen
// that took the video, 5023). The local and the web window replace some operations; the class
// itself is abstract (the boundary and continuous-end reports).
//
// Paths are the program's Windows paths; every file name is built by joining texts, and every name
// copied out is bounded by the caller's room. Frame arithmetic never divides by a width, a height
// or a frame rate of 0. In the authoring edition (-2) a missing index is made in memory and the
// index can be edited, backed up and saved in all its variants (VideoSegmentWindowAuthoring.cpp).
#pragma once

#include "platform/window/Wnd.h"
#include "video/QT4Player.h"
#include "messages/VideoMessages.h"
#include "video/VideoSegmentFile.h"

#include <memory>
#include <string>
#include <vector>

class VideoSegmentWindow : public CWnd {
public:
    static constexpr UINT_PTR kDropIndexTimer = 219;
    static constexpr UINT_PTR kPendingPlayTimer = 218;
    static constexpr int kAuthoringEdition = -2;
    static constexpr long kFrameLimit = 40000;

    VideoSegmentWindow();
    ~VideoSegmentWindow() override;

    // Stores the player and makes this window its owner.
    void SetPlayer(QT4Player* player);
    // Reads the movie name of an index file (header only) into `out`, bounded by its room; false
    // when the index names no movie.
    bool GetIndexMovieName(const std::string& indexPath, VideoNameBuffer out);
    void SetEdition(int edition) { mEdition = edition; }
    int GetEdition() const { return mEdition; }

    // ---- The window's operations, in their order ----
    virtual bool FileExists(const std::string& path);
    virtual bool GoToFrameChecked(long frame);
    virtual void NoOp4();
    virtual int GetSegmentKind(int segment);
    virtual int GetIndexMediaType();
    virtual int GetLowestKind(int first, int last);
    virtual long GetDurationInFrames();
    virtual int LayoutDefault();
    virtual int PreviousDistinctCommand();
    virtual int PreviousDistinctSegment();
    virtual int NextDistinctCommand();
    virtual int NextDistinctSegment();
    virtual int GetSegmentText(int segment, UnicodeString& text);
    virtual int GetOpenedMediaType();
    virtual int AcceptOther();
    virtual void CloseCommand();
    virtual int CloseRequest();
    virtual int CloseMovie();
    virtual void SetContinueOnClick(bool flag);
    virtual int TogglePlay();
    virtual void StartPendingPlay();
    virtual bool CanShowHook();
    virtual bool PrepareSegmentMovie(int segment, char letter);
    virtual void SetFrameStatus(int value);
    virtual int GetMovieName(VideoNameBuffer out);
    virtual long GetStillFrame(int segment);
    virtual bool BeforeOpenHook();
    virtual bool OpenMovie(const std::string& name, const std::string& folder, VideoSegmentFile* index);
    virtual bool OpenByPath(const std::string& path);
    virtual bool OpenTitleVideo(const std::string& name, const std::string& folder);
    virtual bool LoadSegmentFile(const std::string& name, const std::string& folder);
    virtual void SetAuxWindow(HWND downloader);
    virtual void SetProgramFolder(const std::string& path);
    virtual void SetSecondProgramPath(const std::string& path);
    virtual int OpenAndShow(const std::string& path);
    virtual void GetDiagnosticText(const char** out);
    virtual void ClearDiagnosticText();
    virtual void SetDiagnosticText(const char* text);
    virtual int FetchSegmentMovie(int segment, char letter);
    virtual bool PlayFrames(long start, long end);
    virtual int StopCommand();
    virtual bool StopPlayback();
    virtual void MoveTo(const RECT& rect);
    virtual int AcceptQuery();
    virtual void PlaceAt(const RECT& rect);
    virtual bool IsContinuous();
    virtual int IsMovieOpen();
    virtual bool MovieOpenFlag();
    virtual bool IsPlayingCommand();
    virtual bool IsPlaying();
    virtual void DropIndexAndReset();
    virtual int IsPlayerIdle();
    virtual void ShowVideo(int showCommand);
    virtual void Redraw();
    virtual int ShowCurrentFrame();
    virtual void GetSegmentList(std::vector<VideoSegment>** out);
    virtual void ReloadIndex(std::vector<VideoSegment>** out);
    virtual void BackupIndex();
    virtual void LoadBackupIndex(std::vector<VideoSegment>** out);
    virtual int SaveIndex(bool useFolder, const std::string& folder);
    virtual long GetCurrentFrame();
    virtual void AppendSegment(const VideoSegment& record);
    virtual void TruncateSegments(const VideoSegment* record);
    virtual const VideoSegment* FindSegment(int segment);
    virtual void SetOwner(HWND window);
    virtual void SetNotify(bool reportEscape, HWND window);
    virtual LRESULT OnTraceText(WPARAM, LPARAM);
    virtual LRESULT OnTraceText2(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnChar(UINT character, UINT repeatCount, UINT flags);
    virtual void OnPlaybackStopped(int type);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    virtual void NoOp3();
    virtual bool PlaySegment(int segment);
    virtual bool PlaySegments(int first, int last);
    virtual int ToggleCurrentSegment();
    afx_msg void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    virtual int ShowSegment(int segment);
    virtual int ShowSegmentFrame(char letter, int segment);
    virtual int ShowPoster(int segment);
    virtual void GetDisplaySize(int* out);
    virtual void GetNativeSize(int* out);
    virtual int LayoutInRect(const RECT& rect);
    virtual void SetDisplayScale(long scale);
    virtual void CopyPicture(const VideoCopyRequest& request);
    virtual void GetDisplayRect(RECT* rect);
    virtual int GetAuxValues(int count, int* values);
    virtual int ShowSegmentSame(int segment);
    virtual int ShowFrameWithStatus(long frame);
    virtual int OnMovieMissing();
    // The movie file asked for is there again, before the notify window hears of it.
    virtual void OnMovieFileBack();
    virtual void GetWindowRectangle(RECT* rect);
    virtual void SetNativeSize(int width, int height);
    virtual int AcceptQuery2();
    virtual void SetOptionFlag(int flag);
    virtual void ReportEscape();
    virtual void ResetState();
    virtual bool LoadMovie(const std::string& path);
    virtual const VideoSegment* FindRangeEnd(int first, int last);
    virtual long ClampFrame(long frame);
    virtual int StopCommand2();
    virtual void MarkContinuousPlaying();
    virtual int ReturnOne();
    virtual int GoToFrameRange(long start, long end);
    virtual void NoOp0();
    virtual long AdvanceSegment(int flag);
    virtual int OnSegmentBoundary() = 0;
    virtual int OnContinuousEnd() = 0;
    virtual void SetAlsoTellOwner(bool flag);
    virtual int SetMediaLevel(int level, const unsigned char* flags);
    virtual int CheckSegmentMovies(int first, int last);

    // ---- State the control and the tests read ----
    int CurrentSegment() const { return mCurSeg; }
    int LastSegment() const { return mLastSeg; }
    long FrameLimit() const { return mFrameLimit; }
    const std::string& MoviePath() const { return mMoviePath; }
    const std::string& VideoFolder() const { return mVideoFolder; }
    const std::string& ProgramFolder() const { return mProgramFolder; }
    const std::string& SecondProgramPath() const { return mSecondProgramPath; }
    HWND OwnerWindow() const { return mOwner; }
    HWND DownloaderWindow() const { return mDownloader; }
    VideoSegmentFile* Index() const { return mIndex.get(); }
    bool IndexMadeInMemory() const { return mIndexInMemory; }

protected:
    // Sends a report to the notify window and, when it is another window, to the owner.
    void TellNotifyAndOwner(UINT message, WPARAM wParam, LPARAM lParam);
    // The movie's length in frames of the index's rate.
    long DurationFrames() const;
    // The nearest segment before (step -1) or after (step 1) the current one that starts elsewhere.
    int DistinctNeighbour(int step);
    // Stops the running play and drops the index on timer 219 right after; 0.
    int StopAndDropLater();
    // Shows a segment's still frame; with `diagnose`, why nothing was shown goes into the
    // diagnostic text.
    int ShowStillFrame(int segment, bool diagnose);
    // The native size as the player reads it, into the window and `out`.
    void NativeSizeFromPlayer(int* out);
    // Continuous play reached the current segment: shown, told (never past the range's last), and
    // the next stop report asks to move on; 1.
    int ReportSegmentReached();
    // The window's message handlers that only pass a message to an operation.
    LRESULT OnStoppedMessage(WPARAM type, LPARAM);
    void OnCheckTimeCommand();
    void OnStopCommand();
    LRESULT OnStopMessage(WPARAM, LPARAM);
    LRESULT OnEscapeMessage(WPARAM, LPARAM);
    LRESULT OnNativeSizeMessage(WPARAM width, LPARAM height);
    LRESULT OnToggleMessage(WPARAM, LPARAM);
    LRESULT OnPlayEndedMessage(WPARAM, LPARAM);
    LRESULT OnPlaceDefaultMessage(WPARAM, LPARAM);
    LRESULT OnRedrawMessage(WPARAM, LPARAM);
    LRESULT OnDiagnosticMessage(WPARAM, LPARAM text);
    LRESULT OnBoundaryMessage(WPARAM, LPARAM);
    LRESULT OnContinuousEndMessage(WPARAM, LPARAM);
    afx_msg void OnDestroy();

    // Authoring: the index made in memory when none exists, and its completion once the movie
    // is open (VideoSegmentWindowAuthoring.cpp).
    void MakeIndexInMemory();
    void CompleteIndexInMemory();
    // The frame rate the index counts in when nobody answers 5094: the movie's own.
    long MovieFrameRate() const;

    QT4Player* mpVideoStream = nullptr;
    std::unique_ptr<VideoSegmentFile> mIndex;
    // The index's movie descriptor (owned by the index).
    VideoMovieInfo* mMovieInfo = nullptr;
    // Position in the index's list of the record last looked up; -1 for none.
    int mCurrentRecord = -1;
    int mCurSeg = 0;
    int mFirstSeg = 0;
    int mLastSeg = 0;
    long mPlayStartFrame = 0;
    long mPlayEndFrame = 0;
    int mShownKind = -1;
    long mBoundaryFrame = 0;
    HWND mOwner;
    HWND mNotify;
    bool mReportEscape = false;
    bool mAlsoTellOwner = true;
    bool mMovieOpen = false;
    bool mPlaying = false;
    bool mContinuous = false;
    bool mStopRequested = false;
    bool mAdvancePending = false;
    bool mClosing = false;
    bool mContinueOnClick = true;
    int mEdition = 0;
    int mOptionFlag = 0;
    std::string mMoviePath;
    std::string mSegmentMoviePath;
    std::string mProgramFolder;
    std::string mSecondProgramPath;
    HWND mDownloader;
    int mFrameStatus = 200;
    std::string mVideoFolder;
    std::string mIndexName;
    RECT mWindowRect{0, 0, 0, 0};
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    int mNativeWidth = 0;
    int mNativeHeight = 0;
    long mFrameLimit = 0;
    int mTitleMediaType = 0;
    int mHighestSegment = -1;
    std::string mDiagnostic;

    // Authoring state.
    bool mIndexInMemory = false;
    int mFrameRateAnswer = 0;
    std::string mNameSuffix;
    std::string mSavedFolder;
    bool mUseSavedFolder = false;
    std::string mBackupFolder;

    DECLARE_MESSAGE_MAP()
};

// Joins a folder and a name, with a backslash between them when the folder does not end in one.
std::string JoinVideoPath(const std::string& folder, const std::string& name);
// Copies `text` into the caller's buffer, cut to its room; false without room.
bool CopyBounded(const std::string& text, VideoNameBuffer out);
