// The record through which the main frame hands the sound window the open title's sound: item and
// segment range, sound version, sound file paths, the word-sound file, the frame's reply message
// ids and the learner's slow-sound and word-spacing values. The frame keeps one for the whole run,
// fills it for each title and sends its address with the sound window's open message; the sound
// window reads it and writes `openResult` inside that send. The layout is the program's byte
// layout (2,417 bytes, no padding); window handles are held as the layer's 32-bit ids. The fields
// marked "sound window" belong to the sound window. A text field holds a zero-terminated string;
// a text that does not fit is never cut (SetText refuses it).
//
// The sound window (the segment player) keeps the title's sound-available flag in the first of
// its own bytes before the media level, and reads the media part as a `SoundMediaPart`.
#pragma once

#include "platform/windef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#pragma pack(push, 1)
struct SoundSessionBlock {
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kCaptionSize = 256;
    static constexpr int32_t kOpenFailed = -1;

    int32_t lastItem;
    int32_t lastSegment;
    int32_t openResult;  // sound window: -1 when the sound could not be opened
    uint8_t soundWindowA[8];
    int32_t soundVersion;
    uint8_t soundAvailable;  // sound window: 1 when the sound files opened
    uint8_t soundWindowB[4];
    int32_t mediaLevel;
    uint8_t soundWindowC[1];
    int32_t timeBetweenWords;
    int32_t slowSoundSpeed;
    uint32_t nextWordMessage;
    uint32_t wordMessage;
    uint32_t advanceSegmentMessage;
    char caption[kCaptionSize];
    uint32_t webClientWindow;     // window id, 0 for none
    uint32_t mediaLocatorWindow;  // window id
    char titleCode[kPathSize];
    char soundPath1[kPathSize];
    char soundPath2[kPathSize];
    char wordSoundFile[kPathSize];
    char soundPath3[kPathSize];
    char soundPath4[kPathSize];
    uint8_t networkSound;
    uint8_t reservedA;
    uint8_t soundWindowD[520];
    uint8_t reservedB;
    uint32_t command1;
    uint32_t command2;
    uint32_t helpMessage;
    uint32_t command3;

    // Copies `text` with its terminating zero into a field of `size` bytes; false, leaving the
    // field empty, when it does not fit.
    static bool SetText(char* field, size_t size, std::string_view text)
    {
        if (size == 0)
            return false;
        if (text.size() >= size) {
            field[0] = '\0';
            return false;
        }
        std::memcpy(field, text.data(), text.size());
        field[text.size()] = '\0';
        return true;
    }
};
#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<SoundSessionBlock> && std::is_standard_layout_v<SoundSessionBlock>);
static_assert(sizeof(SoundSessionBlock) == 2417);
static_assert(offsetof(SoundSessionBlock, openResult) == 8);
static_assert(offsetof(SoundSessionBlock, soundVersion) == 20);
static_assert(offsetof(SoundSessionBlock, soundAvailable) == 24);
static_assert(offsetof(SoundSessionBlock, mediaLevel) == 29);
static_assert(offsetof(SoundSessionBlock, timeBetweenWords) == 34);
static_assert(offsetof(SoundSessionBlock, slowSoundSpeed) == 38);
static_assert(offsetof(SoundSessionBlock, nextWordMessage) == 42);
static_assert(offsetof(SoundSessionBlock, wordMessage) == 46);
static_assert(offsetof(SoundSessionBlock, advanceSegmentMessage) == 50);
static_assert(offsetof(SoundSessionBlock, caption) == 54);
static_assert(offsetof(SoundSessionBlock, webClientWindow) == 310);
static_assert(offsetof(SoundSessionBlock, mediaLocatorWindow) == 314);
static_assert(offsetof(SoundSessionBlock, titleCode) == 318);
static_assert(offsetof(SoundSessionBlock, soundPath1) == 578);
static_assert(offsetof(SoundSessionBlock, soundPath2) == 838);
static_assert(offsetof(SoundSessionBlock, wordSoundFile) == 1098);
static_assert(offsetof(SoundSessionBlock, soundPath3) == 1358);
static_assert(offsetof(SoundSessionBlock, soundPath4) == 1618);
static_assert(offsetof(SoundSessionBlock, networkSound) == 1878);
static_assert(offsetof(SoundSessionBlock, soundWindowD) == 1880);
static_assert(offsetof(SoundSessionBlock, command1) == 2401);
static_assert(offsetof(SoundSessionBlock, helpMessage) == 2409);
static_assert(offsetof(SoundSessionBlock, command3) == 2413);

// The media part of a block as the sound delivery reads it: the windows that find and fetch media
// and the title's sound files.
struct SoundMediaPart {
    HWND webClientWindow;
    HWND mediaLocatorWindow;
    std::string titleCode;
    std::string soundDataPath;
    std::string wordIndexPath;
    std::string wordSoundPath;  // the program folder, the title code and ".WSN"
    std::string segmentDataPath;
    std::string segmentIndexPath;
};

inline SoundMediaPart MediaPartOf(const SoundSessionBlock& block)
{
    // A field is read only up to its size, terminated or not.
    const auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    constexpr size_t kPath = SoundSessionBlock::kPathSize;
    SoundMediaPart media;
    media.webClientWindow = HWND{block.webClientWindow};
    media.mediaLocatorWindow = HWND{block.mediaLocatorWindow};
    media.titleCode = text(block.titleCode, kPath);
    media.soundDataPath = text(block.soundPath1, kPath);
    media.wordIndexPath = text(block.soundPath2, kPath);
    media.wordSoundPath = text(block.wordSoundFile, kPath);
    media.segmentDataPath = text(block.soundPath3, kPath);
    media.segmentIndexPath = text(block.soundPath4, kPath);
    return media;
}
