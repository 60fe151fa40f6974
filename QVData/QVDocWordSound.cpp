// The word-sound file (".WSN"): one little-endian 32-bit number per item, from item 0 to the last
// valid item, holding a word's sound reference and 0 for every other item. The sound part looks
// a word's entry of the sound word index up in it.
#include "QVData/QVDoc.h"

#include "platform/framework/File.h"
#include "platform/fs/Paths.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

MemoryPoolMembership gPoolMembership;

// Removes a temporary file left by a write that did not complete.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : mPath(std::move(path)) {}
    ~TemporaryFile()
    {
        if (mKeep)
            return;
        std::error_code ignored;
        std::filesystem::remove(platform::ResolvePath(mPath), ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return mPath; }
    void Keep() { mKeep = true; }

private:
    std::string mPath;
    bool mKeep = false;
};

}  // namespace

bool QVDoc::WriteWordSoundFile(const std::string& path)
{
    // Readers trust any ".WSN" they find, so the file appears only once it is complete.
    TemporaryFile temporary(path + ".tmp");
    CFile file;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
    if (!file.Open(temporary.Path().c_str(), flags)) {
        file.Abort();
        if (!file.Open(temporary.Path().c_str(), flags))
            return false;
    }
    try {
        CheckCurrentItem();
    } catch (const qvdoc_current_word_error&) {
        file.Abort();
        return false;
    }
    std::vector<unsigned char> bytes;
    try {
        bytes.reserve(static_cast<size_t>(mLastValidItem + 1) * 4);
        for (int32_t item = 0; item <= mLastValidItem; ++item) {
            ItemRecord record;
            ExtractItem(item, record);
            const uint32_t sound = record.GetType() == kItemWord ? static_cast<uint32_t>(record.GetSoundRef()) : 0;
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<unsigned char>(sound >> shift));
        }
    } catch (...) {
        file.Abort();
        throw;
    }
    bool written = true;
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    } catch (const CFileException&) {
        written = false;
        file.Abort();
    }
    if (!written)
        return false;
    std::error_code error;
    std::filesystem::rename(platform::ResolvePath(temporary.Path()), platform::ResolvePath(path), error);
    if (error)
        return false;
    temporary.Keep();
    return true;
}
