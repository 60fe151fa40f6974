#include "ui/keyboard/KeyMap.h"

#include "ui/keyboard/KeyMapData.h"

#include "foundation/UtfConversion.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr char16_t kNoneToken[] = u"\u2205";
constexpr char16_t kDeadMarker = u'\u25CC';
constexpr int kCharacterKeys = 47;

std::vector<std::u16string> Tokens(const char* text)
{
    std::vector<std::u16string> tokens;
    const std::u16string all = keyboard_data::Utf16FromUtf8(text ? text : "");
    size_t at = 0;
    while (at < all.size()) {
        const size_t end = std::min(all.find(u' ', at), all.size());
        if (end > at)
            tokens.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return tokens;
}

struct KeyCell {
    std::u16string units;
    bool dead = false;
};

KeyCell CellOf(const std::u16string& token)
{
    if (token == kNoneToken)
        return {};
    if (token.size() > 1 && token[0] == kDeadMarker)
        return {token.substr(1), true};
    return {token, false};
}

using Layer = std::vector<KeyCell>;

Layer LayerOf(const char* text, int keyboardId)
{
    Layer layer;
    for (const std::u16string& token : Tokens(text))
        layer.push_back(CellOf(token));
    if (layer.size() != kCharacterKeys)
        throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a layer has " +
                               std::to_string(layer.size()) + " keys");
    return layer;
}

// The character-key index (0..46) of a picture position, -1 for the other keys.
int CharacterIndexOf(int position)
{
    if (position <= 12)
        return position;
    if (position >= 15 && position <= 27)
        return position - 2;
    if (position >= 29 && position <= 39)
        return position - 3;
    if (position >= 42 && position <= 51)
        return position - 5;
    return -1;
}

// What the keys other than the character keys give: the same in every state except the keypad,
// which gives nothing with AltGr.
std::u16string FixedUnits(int position, int state)
{
    switch (position) {
    case 13: return u"\u0008";
    case 14: return u"\u0009";
    case 28: return u"\u0014";
    case 40: return u"\u2029";
    case 41:
    case 52: return u"\u0010";
    case 53:
    case 57: return u"\u0011";
    case 54:
    case 56: return u"\u0012";
    case 55: return u" ";
    default: break;
    }
    static constexpr std::u16string_view keypad(u"\0/*-789+456123\u20290.", 17);
    const int pad = position - keyboard_data::kMainKeyCount;
    if (state >= 8 || pad <= 0)
        return {};
    if (pad < static_cast<int>(keypad.size()))
        return std::u16string(1, keypad[static_cast<size_t>(pad)]);
    return state == 4 ? u"|" : u"\\";
}

void ApplyChanges(std::array<Layer, 4>& layers, const char* changes, int keyboardId)
{
    const std::vector<std::u16string> usPlain = Tokens(keyboard_data::kUsPlain);
    const std::vector<std::u16string> usShift = Tokens(keyboard_data::kUsShift);
    for (const std::u16string& change : Tokens(changes)) {
        if (change.size() < 3 || (change[1] != u':' && change[1] != u'='))
            throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a change is malformed");
        const std::u16string key(1, change[0]);
        const bool altGr = change[1] == u'=';
        auto found = std::find(usPlain.begin(), usPlain.end(), key);
        int layer = 0;
        size_t index = static_cast<size_t>(found - usPlain.begin());
        if (found == usPlain.end()) {
            found = std::find(usShift.begin(), usShift.end(), key);
            if (found == usShift.end())
                throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a change names no key");
            layer = 1;
            index = static_cast<size_t>(found - usShift.begin());
        }
        layers[static_cast<size_t>(layer + (altGr ? 2 : 0))][index] = CellOf(change.substr(2));
    }
}

void AppendRecord(std::vector<uint16_t>& words, uint16_t key, const std::u16string& units, uint16_t flags)
{
    words.push_back(key);
    words.push_back(static_cast<uint16_t>(units.size() | (flags << 8)));
    words.insert(words.end(), units.begin(), units.end());
}

}  // namespace

std::u16string keyboard_data::Utf16FromUtf8(std::string_view text)
{
    std::u16string out(text.size() + 1, u'\0');
    int32_t written = 0;
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    ConvertUtf8ToUtf16(begin, begin + text.size(), out.data(), out.data() + text.size(), written);
    out.resize(static_cast<size_t>(written) / sizeof(char16_t));
    return out;
}

// ---- Key maps ----

KeyLayerTable::KeyLayerTable(int state) : CharMapTable(keyboard_data::kKeyCount * 4), mState(state) {}

bool KeyLayerTable::Load(const uint16_t* words, uint32_t size)
{
    if (!words || size < 2)
        return false;
    mHeader = std::make_unique<CharMapHeader>(words[0]);
    mEntries.clear();
    uint32_t at = static_cast<uint32_t>(mHeader->GetHeaderSize());
    while (at + 2 <= size) {
        const uint16_t key = words[at];
        const uint32_t count = words[at + 1] & 0xFF;
        const uint16_t flags = static_cast<uint16_t>(words[at + 1] >> 8);
        if (at + 2 + count > size)
            break;
        if ((flags & kKeyStateMask) == mState) {
            CharMapEntry entry;
            entry.codes = UnicodeSequence(static_cast<char16_t>(key));
            std::vector<char16_t> units(words + at + 2, words + at + 2 + count);
            entry.unicode = UnicodeSequence(units.data(), count);
            entry.flags = flags & kDeadKeyFlag;
            mEntries.push_back(std::move(entry));
        }
        at += 2 + count;
    }
    SortIndexes(static_cast<uint32_t>(mEntries.size()));
    return true;
}

bool KeyMap::Load(std::span<const uint16_t> words)
{
    if (words.size() < 2)
        return false;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        auto layer = std::make_unique<KeyLayerTable>(static_cast<int>(i * 4));
        if (!layer->Load(words.data(), static_cast<uint32_t>(words.size())))
            return false;
        mLayers[i] = std::move(layer);
    }
    return true;
}

int KeyMap::GetKeyCount() const { return mLayers[0] ? static_cast<int>(mLayers[0]->GetEntryCount()) : 0; }

uint16_t KeyMap::KeyCodeAt(int index) const
{
    if (index < 0 || index >= GetKeyCount())
        return 0;
    return mLayers[0]->GetEntryAt(static_cast<uint32_t>(index)).Code();
}

int KeyMap::IndexOfKey(uint16_t keyCode) const
{
    for (int i = 0; i < GetKeyCount(); ++i) {
        if (mLayers[0]->GetEntryAt(static_cast<uint32_t>(i)).Code() == keyCode)
            return i;
    }
    return -1;
}

int KeyMap::CharsFor(char16_t* buffer, int bufferSize, bool* deadKey, uint16_t keyCode, int state) const
{
    if (deadKey)
        *deadKey = false;
    if (state != 0 && state != 4 && state != 8 && state != 12)
        return 0;
    const KeyLayerTable* layer = mLayers[static_cast<size_t>(state / 4)].get();
    if (!layer)
        return 0;
    const CharMapEntry* entry = layer->FindByCode(keyCode);
    if (!entry || (entry->flags & charmap::kDefaultEntry))
        return 0;
    if (deadKey)
        *deadKey = (entry->flags & kDeadKeyFlag) != 0;
    const int count = std::min(static_cast<int>(entry->unicode.GetLength()), std::max(bufferSize, 0));
    std::copy_n(entry->unicode.GetData(), count, buffer);
    return count;
}

std::vector<uint16_t> BuildKeyMapWords(int keyboardId)
{
    const keyboard_data::KeyLayoutText* layout = keyboard_data::FindLayoutText(keyboardId);
    if (!layout)
        return {};
    std::array<Layer, 4> layers = {LayerOf(layout->plain ? layout->plain : keyboard_data::kUsPlain, keyboardId),
                                   LayerOf(layout->shift ? layout->shift : keyboard_data::kUsShift, keyboardId),
                                   Layer(kCharacterKeys), Layer(kCharacterKeys)};
    ApplyChanges(layers, layout->changes, keyboardId);

    std::vector<uint16_t> words = {0, 3};
    for (int state = 0; state < 16; state += 4) {
        for (int position = 0; position < keyboard_data::kKeyCount; ++position) {
            const uint16_t key = keyboard_data::kKeyCodes[static_cast<size_t>(position)];
            const int index = CharacterIndexOf(position);
            KeyCell cell = index < 0 ? KeyCell{FixedUnits(position, state), false}
                                     : layers[static_cast<size_t>(state / 4)][static_cast<size_t>(index)];
            AppendRecord(words, key, cell.units, static_cast<uint16_t>(state | (cell.dead ? kDeadKeyFlag : 0)));
        }
    }
    return words;
}

std::unique_ptr<KeyMap> CreateKeyMap(int keyboardId)
{
    const std::vector<uint16_t> words = BuildKeyMapWords(keyboardId);
    if (words.empty())
        return nullptr;
    auto map = std::make_unique<KeyMap>();
    if (!map->Load(words))
        return nullptr;
    return map;
}

// ---- Compose tables ----

DeadKeyTable::DeadKeyTable() : CharMapTable(3) {}

bool DeadKeyTable::Load(const uint16_t* words, uint32_t size)
{
    mEntries.clear();
    uint32_t at = 0;
    while (words && at < size && words[at] != 0) {
        const uint32_t resultLength = words[at] & 0xFF;
        const uint32_t sequenceLength = words[at] >> 8;
        if (at + 1 + resultLength + sequenceLength > size)
            break;
        CharMapEntry entry;
        std::vector<char16_t> units(words + at + 1, words + at + 1 + resultLength + sequenceLength);
        entry.codes = UnicodeSequence(units.data(), resultLength);
        entry.unicode = UnicodeSequence(units.data() + resultLength, sequenceLength);
        mEntries.push_back(std::move(entry));
        at += 1 + resultLength + sequenceLength;
    }
    SortIndexes(static_cast<uint32_t>(mEntries.size()));
    return true;
}

char16_t DeadKeyTable::FindDeadMark(const char16_t* units, int count) const
{
    if (!units || count <= 0)
        return 0xFFFF;
    const UnicodeSequence wanted(units, static_cast<uint32_t>(count));
    for (const CharMapEntry& entry : mEntries) {
        if (entry.codes == wanted && entry.unicode.GetLength() > 0)
            return entry.unicode.GetData()[0];
    }
    return 0xFFFF;
}

int DeadKeyTable::Compose(char16_t* buffer, int bufferSize, const char16_t* sequence, int count) const
{
    if (!sequence || count <= 0)
        return 0;
    const CharMapEntry* entry = FindLongestUnicode(sequence, static_cast<uint32_t>(count));
    if (!entry || (entry->flags & charmap::kDefaultEntry) || entry->unicode.GetLength() != static_cast<uint32_t>(count))
        return 0;
    const int length = std::min(static_cast<int>(entry->codes.GetLength()), std::max(bufferSize, 0));
    std::copy_n(entry->codes.GetData(), length, buffer);
    return length;
}

std::unique_ptr<DeadKeyTable> CreateDeadKeyTable(int keyboardId)
{
    auto table = std::make_unique<DeadKeyTable>();
    const std::span<const uint16_t> words = keyboard_data::ComposeWords(keyboardId);
    table->Load(words.data(), static_cast<uint32_t>(words.size()));
    return table;
}
