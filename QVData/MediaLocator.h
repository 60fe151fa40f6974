// Finds a title's sound, video and conversation-practice files for its title code: in the folder
// that "@MediaLocation" of the main INI file names, where they were found the last time
// ("@SoundLoc", "@VideoLoc"), or on the course CD ("@RegularCdDrive"). Every sound file family is
// tried in a fixed order of preference. What is found goes into the locator, the frame's
// TitleMediaPaths record and the title's catalog entry, and is remembered in the main INI file.
//
// The frame's own locator is a message-only window so that the sound code can ask it to look
// again (WM_LOCATE_MEDIA); temporary locators only use its file searches.
#pragma once

#include "QVData/TitleMediaPaths.h"
#include "platform/window/Wnd.h"
#include "platform/windef.h"

#include <cstdint>
#include <string>
#include <string_view>

class CTitleListItem;

// Asks the locator to check the title's sound files again; answers 1 when the sound is available.
constexpr UINT WM_LOCATE_MEDIA = 5758;

// The program-wide media level: 0 no media, 1 sound only, 2 and more also video and conversation
// practice. 4 at start; the web editions' media commands set other levels.
extern int CurrentMediaLevel;

class MediaLocator : public CWnd {
public:
    // A path that the web client delivers.
    static constexpr const char* kNetFile = "-NetFile";

    explicit MediaLocator(CWnd* webClient = nullptr);

    // Makes the locator a hidden, message-only window that answers WM_LOCATE_MEDIA.
    BOOL CreateLocatorWindow();

    void SetWebClient(CWnd* webClient) { mWebClient = webClient; }
    // The code of the title whose media are sought; when empty, the application's current title
    // code is used. The whole code is kept.
    void SetTitleCode(std::string_view code) { mTitleCode = code; }
    // The folder that FindVideoIndexFile looks in.
    void SetVideoFolder(std::string_view folder) { mVideoFolder = folder; }
    // The frame sets network sound (2) when a web session ends.
    void SetSoundMode(int32_t mode) { mSoundMode = mode; }

    // The full search for the entry's media; the results go into the locator, the record, the
    // entry's Sound and HasConPrac and the main INI file.
    void LocateTitleMedia(CTitleListItem* entry, TitleMediaPaths* record);
    // Takes the record's sound-found flag and four sound paths and remembers them.
    void TakeSoundFiles(CTitleListItem* entry, TitleMediaPaths* record);
    // Takes the record's video-found flag and video path and remembers the video location.
    void TakeVideoFile(CTitleListItem* entry, TitleMediaPaths* record);
    // Sets the video folder (or "-NetFile") and remembers it.
    void SetVideoPath(const std::string& path);
    // Sound and video become network media ("-NetFile"); both are remembered.
    void SetNetworkMedia(CTitleListItem* entry);
    // Tries one folder for the code's sound files; on success the locator and the record hold
    // them and they are remembered.
    BOOL TrySoundFolder(std::string_view code, const std::string& folder, CTitleListItem* entry,
                        TitleMediaPaths* record);
    // Sets the entry's HasConPrac from the conversation-practice file beside the record's sound
    // data file; the locator's own paths stay as they were. TRUE.
    BOOL FindConPracBesideSound(std::string_view code, TitleMediaPaths* record, CTitleListItem* entry);
    // TRUE when the conversation path opens, or else when the given path's name with ".cn7" or
    // ".cnv" opens in its folder (which then becomes the conversation path).
    BOOL FindConPracFile(const std::string& path);
    // TRUE when the conversation path is set and opens for reading; the record then holds it.
    BOOL CheckConPracFile();

    // The single searches. The sound search sets (or empties) the four sound paths; the video
    // search looks in the video folder for the title code's index file and sets (or empties) the
    // index path; the conversation search sets the conversation path when it finds one.
    bool FindSoundVariant(const std::string& folder, std::string_view code);
    bool FindVideoIndexFile();
    bool FindConPracVariant(const std::string& folder, std::string_view code);

    // The sound check: the sound mode becomes 1 for local files that all exist, 2 for network
    // sound with a web client, 3 without one, 0 otherwise; true when the sound is available.
    bool CheckSound();

    // ---- What the searches found ----
    const std::string& TitleCode() const { return mTitleCode; }
    bool SoundFound() const { return mSoundFound; }
    bool VideoFound() const { return mVideoFound; }
    // The sound data file (or "-NetFile") and its three index files.
    const std::string& SoundDataPath() const { return mSoundDataPath; }
    const std::string& WordIndexPath() const { return mWordIndexPath; }
    const std::string& SegmentPath() const { return mSegmentPath; }
    const std::string& SegmentIndexPath() const { return mSegmentIndexPath; }
    // The video index file found; the folder that holds it (or "-NetFile"); the folder searched.
    const std::string& VideoIndexPath() const { return mVideoIndexPath; }
    const std::string& VideoPath() const { return mVideoPath; }
    const std::string& VideoFolder() const { return mVideoFolder; }
    const std::string& ConPracPath() const { return mConPracPath; }
    // 0 none, 1 local files, 2 network sound with a web client, 3 network sound without one.
    int32_t SoundMode() const { return mSoundMode; }
    // The catalog entry of the last search or take; it belongs to the caller.
    CTitleListItem* TitleEntry() const { return mTitleEntry; }

protected:
    LRESULT OnLocateMedia(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The locator's title code, else the application's current one.
    std::string EffectiveCode() const;
    // Conversation practice and the six sound sets in one folder (a separator added first).
    bool TryFolder(std::string_view code, std::string folder, CTitleListItem* entry);
    // The remembered sound paths of "@SoundLoc", when they are complete.
    bool ReadRememberedSound(const std::string& code);
    // Sound found: the paths go into the record (when given) and are remembered.
    void CommitSound(const std::string& code, TitleMediaPaths* record);
    void RememberSound(const std::string& code);
    void RememberVideo(const std::string& code);
    void LocateVideo(const std::string& code, const std::string& mediaFolder);
    // Video path and folder from one location; looks for the index file.
    bool TryVideoLocation(const std::string& code, const std::string& location);
    bool FindVideoIndexFile(const std::string& code);
    void LocateConPrac();

    std::string mTitleCode;
    std::string mVideoIndexPath;
    bool mSoundFound = false;
    bool mVideoFound = false;
    std::string mSoundDataPath;
    std::string mWordIndexPath;
    std::string mSegmentPath;
    std::string mSegmentIndexPath;
    std::string mVideoPath;
    std::string mVideoFolder;
    std::string mConPracPath;
    CWnd* mWebClient = nullptr;
    TitleMediaPaths* mMediaPaths = nullptr;
    CTitleListItem* mTitleEntry = nullptr;
    int32_t mSoundMode = 0;
};
