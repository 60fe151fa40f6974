// Sound delivery: a hidden child window of the segment player that opens a title's sound source
// and hands out the raw, still encoded sound bytes of one word or a range of segments, with the
// sound versions that say how to decode them. LocalSoundDelivery reads the title's sound set from
// disk or CD: a data file of word chunks, a segment data file, a word index and a segment index
// (each index a 45-byte header whose bytes 41 to 44 are the sound version in ASCII digits, then
// its body), and the title's word-sound file (one 32-bit word-index entry per item).
#pragma once

#include "platform/window/Wnd.h"
#include "messages/SoundSessionBlock.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Raw sound bytes handed out to the caller, who owns them.
struct SoundBytes {
    std::unique_ptr<BYTE[]> data;
    LONG length = 0;
    explicit operator bool() const { return data != nullptr && length > 0; }
};

class SoundDelivery : public CWnd {
public:
    static constexpr UINT kWindowId = 3001;

    SoundDelivery() = default;
    ~SoundDelivery() override = default;

    // Makes the hidden child window "SoundDelivery" (id 3001) under `parent`.
    bool CreateDelivery(CWnd* parent);
    // The window told when the media has gone (WM_SOUND_MEDIA_MISSING).
    void SetTargetWindow(HWND target) { mTarget = target; }
    // The window told when the web server is gone (WM_SERVER_UNREACHABLE): the frame.
    void SetServerNoticeWindow(HWND frame) { mServerNotice = frame; }

    virtual SoundBytes GetWordSound(int item) = 0;
    virtual SoundBytes GetSegmentSound(int first, int last) = 0;
    virtual bool HasWordSound(int item) = 0;
    virtual bool HasSegmentSound(int segment) = 0;
    virtual bool OpenMedia(const SoundMediaPart* media) = 0;
    virtual bool IsReady() { return true; }
    virtual void Close() = 0;
    // 4 (retry) or 2 (cancel).
    virtual int AskReplaceMedia() = 0;

    int GetWordVersion() const { return mWordVersion; }
    int GetSegmentVersion() const { return mSegmentVersion; }
    bool IsOpen() const { return mOpen; }
    // The word-index entry of an item from the word-sound file; -1 when there is none.
    int32_t GetWordEntry(int item);

protected:
    struct FileCloser {
        void operator()(std::FILE* f) const
        {
            if (f)
                std::fclose(f);
        }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    // A chunk length in the units the has-sound tests use, by the segment version.
    int ScaleLength(uint32_t length) const;

    HWND mTarget;
    HWND mServerNotice;
    const SoundMediaPart* mMedia = nullptr;
    FilePtr mWordSoundFile;
    int mWordVersion = 0;
    int mSegmentVersion = 0;
    bool mOpen = false;
    std::string mWordSoundPath;
};

class LocalSoundDelivery : public SoundDelivery {
public:
    SoundBytes GetWordSound(int item) override;
    SoundBytes GetSegmentSound(int first, int last) override;
    bool HasWordSound(int item) override;
    bool HasSegmentSound(int segment) override;
    bool OpenMedia(const SoundMediaPart* media) override;
    void Close() override;
    int AskReplaceMedia() override;

    bool OpenFiles(const SoundMediaPart& media);

private:
    struct WordEntry {
        uint32_t offset;
        uint32_t length;
    };
    // Index files: the version from the header and the body after it; false when the file cannot
    // be read or is shorter than its header.
    static bool LoadIndex(const std::string& path, std::vector<BYTE>& body, int& version);
    bool WordEntryAt(int32_t entry, WordEntry& out) const;
    size_t SegmentOffsetCount() const { return mSegmentIndex.size() / 4; }
    uint32_t SegmentOffset(size_t n) const;
    // Reads the 20-byte header before a version-301 word chunk: false when the learner cancels
    // the replace-media question or the header is not two 10-digit numbers.
    bool ReadChunkHeader(uint64_t at, uint64_t& offsetAdd, uint64_t& length);
    SoundBytes ReadSoundBytes(std::FILE* file, uint64_t length, uint64_t offset);

    std::string mDataPath;
    std::string mSegmentDataPath;
    std::string mWordIndexPath;
    std::string mSegmentIndexPath;
    FilePtr mDataFile;
    FilePtr mSegmentDataFile;
    std::vector<BYTE> mWordIndex;  // empty when not loaded
    std::vector<BYTE> mSegmentIndex;
    bool mWordIndexLoaded = false;
    bool mSegmentIndexLoaded = false;
};
