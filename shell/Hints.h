// The hint of the day's list: a UTF-16 little-endian file of the interface language whose lines
// end with U+2028 or U+2029. Line 1 holds a word and the format version (2), line 2 words with the
// number of hints, the byte offset of the index and the record length (60). Index record i starts
// at offset + 60 x i: "%6ld %6ld %3d %3d %3d %3d", the byte offsets where the hint's text starts
// and ends and four small numbers; the text's last unit (its line end) is not part of the hint.
//
// `Hints` reads the list one hint at a time, skipping records that three filters (on the fourth,
// fifth and third number) leave out, and owns the modeless `HintsDlg` that shows the hint. Every
// index record is checked before its text is read: a start before the end, both inside the file,
// and a text of at most kMaxHintUnits units; a bad record ends the search as an unreadable one does.
#pragma once

#include "foundation/BufferedFile.h"
#include "foundation/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <string>

class CWnd;
class HintsDlg;

struct HintRecord {
    // The third to the sixth number of the index line; -1 when empty.
    int mThird = -1;
    int mFourth = -1;
    int mFifth = -1;
    int mSixth = -1;
    int mStart = 0;  // byte offset of the text
    int mEnd = 0;    // byte offset past the text's line end
    UnicodeString mText;
};

class Hints {
public:
    static constexpr int kFormatVersion = 2;
    static constexpr int kRecordLength = 60;
    static constexpr int kLineUnits = 121;
    static constexpr int kMaxAttempts = 52;
    static constexpr int kMaxHintUnits = 8192;
    // ReadHint's answers.
    static constexpr int kReadError = 0;
    static constexpr int kFilteredOut = 1;
    static constexpr int kRead = 2;
    // The file's states.
    static constexpr int kClosed = 0;
    static constexpr int kOpen = 1;
    static constexpr int kReopen = 2;

    Hints();
    virtual ~Hints();
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    // The index to read next and the filters (0: no filter) on the fourth, fifth and third number.
    bool Init(int nextIndex, int filterFourth, int filterFifth, int filterThird);
    // Opens the list and reads its header; a name that does not end in "hintlist.uni" (no case)
    // is a folder holding "HintList.uni". False for a missing file or a header that is not valid;
    // `unreadable` tells the first apart.
    bool Open(const std::string& path, bool* unreadable = nullptr);
    // The next hint the filters let through, starting again at the first one with `wrap`; false
    // when none was read (the record kept is the last one read).
    bool NextHint(bool wrap);
    // kReadError, kFilteredOut or kRead.
    int ReadHint(int index);
    // NextHint with wrap, then the dialog with `frame` as parent; false when it cannot be made.
    bool ShowDialog(CWnd* frame, int showFlag, uint32_t scriptMask);
    // The next index (0 once past the last hint) and the check box's state (1 without a dialog).
    void GetState(int& nextIndex, int& showFlag) const;
    void CloseDialog();

    const HintRecord& GetRecord() const { return mRecord; }
    const UnicodeString& GetText() const { return mRecord.mText; }
    HintsDlg* GetDialog() const { return mDialog; }
    // The dialog tells its owner when it goes (it deletes itself once its handlers have returned).
    void ForgetDialog(const HintsDlg* dialog);
    int GetCount() const { return mCount; }
    int GetNextIndex() const { return mNextIndex; }

private:
    bool OpenHintFile(const std::string& path);
    bool ReadHeader();
    void CloseFile();
    // Reads the line at the file's current position into mLine; false at the end or on an error.
    bool ReadLine();
    // A record whose text can be read: start before end, both inside the file, a bounded text.
    bool IsReadable(const HintRecord& record) const;

    int mFileState = kClosed;
    std::unique_ptr<BufferedFile> mFile;
    std::unique_ptr<char16_t[]> mLine;
    int32_t mFileSize = 0;
    int mVersion = 0;
    int mCount = 0;
    int mIndexOffset = 0;
    int mRecordLength = 0;
    HintRecord mRecord;
    int mFilterFourth = 0;
    int mFilterFifth = 0;
    int mFilterThird = 0;
    int mNextIndex = 0;
    bool mInitialised = false;
    HintsDlg* mDialog = nullptr;  // deletes itself when its window is destroyed
};
