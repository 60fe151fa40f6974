/*
 * Steps through a hint list file and keeps the last hint read for a modeless dialog to show. Init
 * makes the buffers and must come before Open, which allows reading only after the header has
 * passed its checks. NextHint then walks the index from mNextIndex, and ReadHint turns one index
 * record into text, using the shared file position and line buffer. The last good record stays in
 * place when a later read fails.
 */
#include "shell/Hints.h"

#include "foundation/ScanUnicodeString.h"
#include "platform/fs/Paths.h"
#include "shell/dialogs/HintsDlg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    // std::equal runs over the whole of `tail`, so a shorter text would be read past its
    // beginning.
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

int32_t FileSizeOf(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::ResolvePath(path), error);
    if (error)
        return -1;
    // The list's offsets are 32-bit, so a larger file counts as 2147483647 bytes and the range
    // checks stay within int32_t.
    return static_cast<int32_t>(std::min<std::uintmax_t>(size, INT32_MAX));
}

}  // namespace

Hints::Hints() = default;

Hints::~Hints()
{
    // The dialog was made with a reference to this object, so it is closed while the object is
    // still whole.
    CloseDialog();
    CloseFile();
}

bool Hints::Init(int nextIndex, int filterFourth, int filterFifth, int filterThird)
{
    mFile = std::make_unique<BufferedFile>();
    mLine = std::make_unique<char16_t[]>(kLineUnits);
    mRecord = HintRecord{};
    mNextIndex = nextIndex;
    mFilterFourth = filterFourth;
    mFilterFifth = filterFifth;
    mFilterThird = filterThird;
    mInitialised = true;
    return true;
}

bool Hints::Open(const std::string& path, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    if (!mInitialised)
        return false;
    // An open list stays as it is, whatever path is given.
    if (mFileState == kOpen)
        return true;
    if (mFileState == kReopen)
        CloseFile();
    if (!OpenHintFile(path)) {
        if (unreadable)
            *unreadable = true;
        return false;
    }
    if (!ReadHeader()) {
        CloseFile();
        return false;
    }
    mFileState = kOpen;
    return true;
}

bool Hints::OpenHintFile(const std::string& path)
{
    std::string name = path;
    if (!EndsWithNoCase(name, "hintlist.uni")) {
        // The folder "Data" becomes "Data\HintList.uni"; an empty path gets no separator, which
        // leaves a relative name.
        if (!name.empty() && name.back() != '/' && name.back() != '\\')
            name += '\\';
        name += "HintList.uni";
    }
    mFileSize = FileSizeOf(name);
    if (mFileSize < 0)
        return false;
    return mFile->Open(name.c_str(), 0) == kFileStatusOk;
}

bool Hints::ReadHeader()
{
    char16_t word[4][64] = {};
    int32_t version = 0;
    if (!ReadLine() || ScanUnicodeString(mLine.get(), "%63s %d", word[0], &version) != 2)
        return false;
    mVersion = version;
    int32_t count = 0;
    int32_t offset = 0;
    int32_t length = 0;
    if (!ReadLine() || ScanUnicodeString(mLine.get(), "%63s %d %63s %d %63s %63s %d", word[0], &count, word[1], &offset,
                                         word[2], word[3], &length) != 7)
        return false;
    mCount = count;
    mIndexOffset = offset;
    mRecordLength = length;
    return mVersion == kFormatVersion && mRecordLength == kRecordLength && mCount >= 0 && mIndexOffset >= 0;
}

void Hints::CloseFile()
{
    if (mFile && mFile->IsOpen())
        mFile->Close();
    mFileState = kClosed;
}

bool Hints::ReadLine()
{
    // One unit of the buffer stays free: a line holds at most kLineUnits - 2 units.
    return mFile->GetUnicodeLine(mLine.get(), kLineUnits - 1) != nullptr;
}

bool Hints::IsReadable(const HintRecord& record) const
{
    if (record.mStart < 0 || record.mEnd <= record.mStart || record.mEnd > mFileSize)
        return false;
    // Both offsets lie within the file here, so the subtraction cannot overflow. A span of 1 byte
    // gives 0 units and is refused; 16384 bytes give 8192, still allowed.
    const int units = (record.mEnd - record.mStart) / 2;
    return units >= 1 && units <= kMaxHintUnits;
}

bool Hints::NextHint(bool wrap)
{
    if (mFileState != kOpen)
        return false;
    // With `wrap`, a list whose records are all filtered out would otherwise go round forever; one
    // call tries at most 52 records.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (mNextIndex < 0 || mNextIndex >= mCount) {
            if (!wrap)
                return false;
            mNextIndex = 0;
        }
        const int result = ReadHint(mNextIndex);
        // Advanced whatever the result, so after a read error the next call goes on behind the bad
        // record.
        ++mNextIndex;
        if (result == kRead)
            return true;
        if (result == kReadError)
            return false;
    }
    return false;
}

int Hints::ReadHint(int index)
{
    if (mFileState != kOpen || index < 0 || index >= mCount)
        return kReadError;
    // Worked out in 64 bits, since a large index times 60 can pass the int32_t range. With an
    // index offset of 200, record 3 lies at 380. The test against the file size then makes the
    // cast to 32 bits lossless.
    const int64_t at = static_cast<int64_t>(mIndexOffset) + static_cast<int64_t>(kRecordLength) * index;
    if (at >= mFileSize || mFile->Seek(0, static_cast<int32_t>(at)) != kFileStatusOk || !ReadLine())
        return kReadError;
    HintRecord record;
    int32_t start = 0;
    int32_t end = 0;
    int32_t numbers[4] = {-1, -1, -1, -1};
    // The two offsets are enough; numbers missing from the line keep -1.
    if (ScanUnicodeString(mLine.get(), "%6ld %6ld %3d %3d %3d %3d", &start, &end, &numbers[0], &numbers[1], &numbers[2],
                          &numbers[3]) < 2)
        return kReadError;
    record.mStart = start;
    record.mEnd = end;
    record.mThird = numbers[0];
    record.mFourth = numbers[1];
    record.mFifth = numbers[2];
    record.mSixth = numbers[3];
    // A 0 on either side lets the record through: filter 5 keeps the values 0 and 5, and leaves
    // out 7 as well as the -1 of a missing number.
    const auto leftOut = [](int filter, int value) { return filter != 0 && value != 0 && value != filter; };
    if (leftOut(mFilterFourth, record.mFourth) || leftOut(mFilterFifth, record.mFifth) ||
        leftOut(mFilterThird, record.mThird))
        return kFilteredOut;
    // Comes after the filters, so a record they leave out is skipped even when its offsets are
    // bad, instead of ending the search.
    if (!IsReadable(record))
        return kReadError;
    const int units = (record.mEnd - record.mStart) / 2;
    if (mFile->Seek(0, record.mStart) != kFileStatusOk)
        return kReadError;
    // A text from byte 1000 to 1050 has 25 units, of which 24 are kept.
    std::u16string text(static_cast<size_t>(units), u'\0');
    for (int i = 0; i < units; ++i) {
        char16_t unit = 0;
        if (mFile->ReadUnicodeChar(unit) != kFileStatusOk)
            return kReadError;
        text[static_cast<size_t>(i)] = unit;
    }
    // The last unit is the text's line end.
    record.mText = UnicodeString(text.data(), units - 1);
    mRecord = std::move(record);
    return kRead;
}

bool Hints::ShowDialog(CWnd* frame, int showFlag, uint32_t scriptMask)
{
    // The result is not looked at: without a new hint the dialog is still made, and the earlier
    // record remains.
    NextHint(true);
    CloseDialog();
    auto dialog = std::make_unique<HintsDlg>(*this, frame, showFlag, scriptMask);
    if (!dialog->CreateModeless())
        return false;
    // From here the window owns the object: it is deleted when the window is destroyed.
    mDialog = dialog.release();
    return true;
}

void Hints::GetState(int& nextIndex, int& showFlag) const
{
    // After the last of 40 hints mNextIndex is 40, which is given back as 0.
    nextIndex = (mNextIndex < 0 || mNextIndex >= mCount) ? 0 : mNextIndex;
    showFlag = mDialog ? mDialog->GetShowFlag() : 1;
}

void Hints::CloseDialog()
{
    if (!mDialog)
        return;
    // Forgotten first: destroying the window deletes the dialog (once its handlers returned).
    HintsDlg* dialog = mDialog;
    mDialog = nullptr;
    dialog->Close();
}

void Hints::ForgetDialog(const HintsDlg* dialog)
{
    // A dialog that reports late, after ShowDialog has put another in its place, must not clear
    // the new pointer.
    if (mDialog == dialog)
        mDialog = nullptr;
}
