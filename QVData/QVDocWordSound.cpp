// The word-sound file (".WSN"): one little-endian 32-bit number per item, from item 0 to the last
// valid item, holding a word's sound reference and 0 for every other item. The sound part looks
// a word's entry of the sound word index up in it.
#include "QVData/QVDoc.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/Paths.h"

#include <vector>

bool QVDoc::WriteWordSoundFile(const std::string& path)
{
    try {
        CheckCurrentItem();
    } catch (const qvdoc_current_word_error&) {
        return false;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(mLastValidItem + 1) * 4);
    for (int32_t item = 0; item <= mLastValidItem; ++item) {
        ItemRecord record;
        ExtractItem(item, record);
        const uint32_t sound = record.GetType() == kItemWord ? static_cast<uint32_t>(record.GetSoundRef()) : 0;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(sound >> shift));
    }
    const std::string target = platform::ResolvePathForWrite(path);
    if (target.empty())
        return false;
    // Readers trust any ".WSN" they find, so the file appears only once it is complete; its
    // temporary file is made exclusively beside it, never through a link planted there.
    platform::AtomicFile file(target);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}
