/*
 * Turns the layout texts of a keyboard into key maps and loads the tables that compose dead keys
 * with letters. BuildKeyMapWords splits the texts into tokens, makes four layers of character
 * keys, applies the keyboard's changes and writes one record per key and state into a flat word
 * list. KeyMap::Load reads that list once for each state, so every KeyLayerTable keeps just its
 * own records, and CharsFor picks the table by state. DeadKeyTable reads a different word format,
 * in which the composed result comes before the sequence that produces it.
 */
#include "ui/keyboard/KeyMap.h"

#include "ui/keyboard/KeyMapData.h"

#include "foundation/UtfConversion.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Stands in a layout text for a key that gives nothing, which keeps the token count right.
constexpr char16_t kNoneToken[] = u"\u2205";
// In front of other characters it makes the key a dead key; alone it is an ordinary character.
constexpr char16_t kDeadMarker = u'\u25CC';
// The sum of the four position runs in CharacterIndexOf: 13 + 13 + 11 + 10.
constexpr int kCharacterKeys = 47;

// The whitespace-separated tokens of a layout text, as views into its UTF-16 form.
std::vector<std::u16string_view> Tokens(std::u16string_view text)
{
    // Splits at the space character alone. Repeated spaces give no empty tokens, so "a  b" yields
    // two. The views point into the caller's text, which must live as long as the tokens are used.
    std::vector<std::u16string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        // At the last token find gives npos, and min turns that into the end of the text.
        const size_t end = std::min(text.find(u' ', at), text.size());
        if (end > at)
            tokens.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return tokens;
}

// What one key gives in one state. Empty units mean that the key gives nothing.
struct KeyCell {
    std::u16string_view units;
    bool dead = false;
};

KeyCell CellOf(std::u16string_view token)
{
    if (token == kNoneToken)
        return {};
    // The size check lets a lone marker through as a plain character. With an acute accent after
    // the marker, the cell holds just the accent and is dead.
    if (token.size() > 1 && token[0] == kDeadMarker)
        return {token.substr(1), true};
    return {token, false};
}

using Layer = std::vector<KeyCell>;

Layer LayerOf(const std::vector<std::u16string_view>& tokens, int keyboardId)
{
    // A missing or extra token would shift every key after it, so a wrong count throws instead of
    // giving a wrong layout.
    if (tokens.size() != kCharacterKeys)
        throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a layer has " +
                               std::to_string(tokens.size()) + " keys");
    Layer layer;
    layer.reserve(tokens.size());
    for (std::u16string_view token : tokens)
        layer.push_back(CellOf(token));
    return layer;
}

// The character-key index (0..46) of a picture position, -1 for the other keys.
int CharacterIndexOf(int position)
{
    // Skipped positions belong to the fixed keys, so each run subtracts the number skipped before
    // it: 15 becomes 13, 29 becomes 26, 42 becomes 37, and 51 becomes 46, the last index.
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
std::u16string_view FixedUnits(int position, int state)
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
    // The explicit length of 17 is needed because the text starts with a zero character, which
    // would otherwise end it at once. That zero only fills index 0, so the offset from the main
    // keys can be used directly: pad 4 gives "7".
    static constexpr std::u16string_view keypad(u"\0/*-789+456123\u20290.", 17);
    const int pad = position - keyboard_data::kMainKeyCount;
    // States 8 and 12 give nothing on the keypad, nor does the position at pad 0.
    if (state >= 8 || pad <= 0)
        return {};
    if (pad < static_cast<int>(keypad.size()))
        return keypad.substr(static_cast<size_t>(pad), 1);
    // Positions past the keypad text give a backslash, or a bar in state 4.
    return state == 4 ? u"|" : u"\\";
}

// The US layers that the changes name their keys by.
struct UsLayers {
    std::vector<std::u16string_view> plain;
    std::vector<std::u16string_view> shift;
};

// Each change is one key character, a separator and a new cell. The key is looked up in the US
// plain layer and then in the US shift layer, which picks layer 0 or 1; the separator "=" adds 2
// to reach the AltGr layers. If "e" is a plain US key, "e=€" sets layer 2 at the index of "e", and
// "E=€" sets layer 3 at the index of "E".
void ApplyChanges(std::array<Layer, 4>& layers, const std::vector<std::u16string_view>& changes, const UsLayers& us,
                  int keyboardId)
{
    for (std::u16string_view change : changes) {
        if (change.size() < 3 || (change[1] != u':' && change[1] != u'='))
            throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a change is malformed");
        const std::u16string_view key = change.substr(0, 1);
        const bool altGr = change[1] == u'=';
        auto found = std::find(us.plain.begin(), us.plain.end(), key);
        int layer = 0;
        size_t index = static_cast<size_t>(found - us.plain.begin());
        if (found == us.plain.end()) {
            found = std::find(us.shift.begin(), us.shift.end(), key);
            if (found == us.shift.end())
                throw std::logic_error("keyboard " + std::to_string(keyboardId) + ": a change names no key");
            layer = 1;
            index = static_cast<size_t>(found - us.shift.begin());
        }
        // The changes run in order, so the last one for a key and layer wins. The cell goes
        // through CellOf, so a change can also empty a key or make it dead.
        layers[static_cast<size_t>(layer + (altGr ? 2 : 0))][index] = CellOf(change.substr(2));
    }
}

// Writes the key, then a word with the unit count in the low byte and the flags in the high byte,
// then the units. One unit with flags 4 gives 0x0401. The count must stay below 256, or it would
// run into the flags.
void AppendRecord(std::vector<uint16_t>& words, uint16_t key, std::u16string_view units, uint16_t flags)
{
    words.push_back(key);
    words.push_back(static_cast<uint16_t>(units.size() | (flags << 8)));
    words.insert(words.end(), units.begin(), units.end());
}

}  // namespace

std::u16string keyboard_data::Utf16FromUtf8(std::string_view text)
{
    // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count is room enough.
    std::u16string out(text.size() + 1, u'\0');
    int32_t written = 0;
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    ConvertUtf8ToUtf16(begin, begin + text.size(), out.data(), out.data() + text.size(), written);
    // The converter reports bytes, not units: the euro sign takes 3 bytes as UTF-8, written
    // becomes 2, and the string shrinks to 1 unit.
    out.resize(static_cast<size_t>(written) / sizeof(char16_t));
    return out;
}

// ---- Key maps ----

KeyLayerTable::KeyLayerTable(int state) : CharMapTable(keyboard_data::kKeyCount * 4), mState(state) {}

// Reads the list that AppendRecord wrote and keeps the records of this table's state. The size
// counts 16-bit words, not bytes.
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
        // A record that runs past the end stops the reading; the entries before it are kept and
        // the load still succeeds.
        if (at + 2 + count > size)
            break;
        if ((flags & kKeyStateMask) == mState) {
            CharMapEntry entry;
            entry.codes = UnicodeSequence(static_cast<char16_t>(key));
            // The count comes from a single byte, so 255 units are the most a record can have.
            std::array<char16_t, 0xFF> units;
            std::copy_n(words + at + 2, count, units.begin());
            entry.unicode = UnicodeSequence(units.data(), count);
            // The state bits are dropped here, since the table itself stands for the state; only
            // the dead-key mark stays.
            entry.flags = flags & kDeadKeyFlag;
            mEntries.push_back(std::move(entry));
        }
        // Records of other states are stepped over by their full length too, or the next read
        // would start inside their units.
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
        // Layer indexes 0 to 3 stand for the states 0, 4, 8 and 12, and CharsFor divides by 4 to
        // get back to the index.
        auto layer = std::make_unique<KeyLayerTable>(static_cast<int>(i * 4));
        if (!layer->Load(words.data(), static_cast<uint32_t>(words.size())))
            return false;
        mLayers[i] = std::move(layer);
    }
    return true;
}

// The plain layer can speak for all keys because BuildKeyMapWords writes a record for every key in
// every state, even for a key that gives nothing. An unloaded map counts 0 keys.
int KeyMap::GetKeyCount() const { return mLayers[0] ? static_cast<int>(mLayers[0]->GetEntryCount()) : 0; }

uint16_t KeyMap::KeyCodeAt(int index) const
{
    if (index < 0 || index >= GetKeyCount())
        return 0;
    return mLayers[0]->GetEntryAt(static_cast<uint32_t>(index)).Code();
}

// Searches the plain layer in the order that KeyCodeAt uses, so the two are inverses while key
// codes are distinct.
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
    // Cleared before any check, so the caller can read it after every return.
    if (deadKey)
        *deadKey = false;
    // Other states would not divide evenly into one of the four layers, so they give no
    // characters.
    if (state != 0 && state != 4 && state != 8 && state != 12)
        return 0;
    const KeyLayerTable* layer = mLayers[static_cast<size_t>(state / 4)].get();
    if (!layer)
        return 0;
    const CharMapEntry* entry = layer->FindByCode(keyCode);
    // A default entry is not a real match for the key, so it counts as not found.
    if (!entry || (entry->flags & charmap::kDefaultEntry))
        return 0;
    if (deadKey)
        *deadKey = (entry->flags & kDeadKeyFlag) != 0;
    // Text that does not fit is cut: 3 units with a buffer of 2 give 2. A negative size counts as
    // 0.
    const int count = std::min(static_cast<int>(entry->unicode.GetLength()), std::max(bufferSize, 0));
    std::copy_n(entry->unicode.GetData(), count, buffer);
    return count;
}

// Gives an empty list for an unknown keyboard, which CreateKeyMap turns into null. A malformed
// layout text throws std::logic_error instead.
std::vector<uint16_t> BuildKeyMapWords(int keyboardId)
{
    const keyboard_data::KeyLayoutText* layout = keyboard_data::FindLayoutText(keyboardId);
    if (!layout)
        return {};
    // The tokens are views into these texts, which outlive them.
    const std::u16string usPlainText = keyboard_data::Utf16FromUtf8(keyboard_data::kUsPlain);
    const std::u16string usShiftText = keyboard_data::Utf16FromUtf8(keyboard_data::kUsShift);
    const std::u16string plainText = layout->plain ? keyboard_data::Utf16FromUtf8(layout->plain) : std::u16string();
    const std::u16string shiftText = layout->shift ? keyboard_data::Utf16FromUtf8(layout->shift) : std::u16string();
    const std::u16string changesText = keyboard_data::Utf16FromUtf8(layout->changes ? layout->changes : "");
    const UsLayers us{Tokens(usPlainText), Tokens(usShiftText)};

    // A layout without its own plain or shift text takes the US layer. The two AltGr layers start
    // with 47 empty cells, so they hold nothing but what "=" changes put there.
    std::array<Layer, 4> layers = {LayerOf(layout->plain ? Tokens(plainText) : us.plain, keyboardId),
                                   LayerOf(layout->shift ? Tokens(shiftText) : us.shift, keyboardId),
                                   Layer(kCharacterKeys), Layer(kCharacterKeys)};
    ApplyChanges(layers, Tokens(changesText), us, keyboardId);

    std::vector<uint16_t> words = {0, 3};
    // A capacity estimate of four words per record, two of them for units; longer records just
    // make the vector grow.
    words.reserve(2 + 4 * keyboard_data::kKeyCount * 4);
    for (int state = 0; state < 16; state += 4) {
        for (int position = 0; position < keyboard_data::kKeyCount; ++position) {
            const uint16_t key = keyboard_data::kKeyCodes[static_cast<size_t>(position)];
            const int index = CharacterIndexOf(position);
            // Negative indexes are the fixed keys, which are never dead.
            const KeyCell cell = index < 0 ? KeyCell{FixedUnits(position, state), false}
                                           : layers[static_cast<size_t>(state / 4)][static_cast<size_t>(index)];
            // State and dead-key mark share the flags byte, and KeyLayerTable::Load separates them
            // again with its masks.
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

// The first word of a record has the result length in its low byte and the sequence length in its
// high byte: 0x0201 means 1 result unit and 2 sequence units, 4 words in all. A zero word ends the
// list. Null input gives an empty table and still returns true.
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
        // The composed result goes into codes and the typed sequence into unicode, so Compose
        // searches by unicode and answers with codes.
        entry.codes = UnicodeSequence(units.data(), resultLength);
        entry.unicode = UnicodeSequence(units.data() + resultLength, sequenceLength);
        mEntries.push_back(std::move(entry));
        at += 1 + resultLength + sequenceLength;
    }
    SortIndexes(static_cast<uint32_t>(mEntries.size()));
    return true;
}

// Works backwards from a composed character: the first entry with that result gives the first unit
// of its sequence. The value 0xFFFF means that none was found.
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
    // The search may settle for a shorter match, so the length is compared: the sequence must
    // match as a whole, not just its beginning.
    if (!entry || (entry->flags & charmap::kDefaultEntry) || entry->unicode.GetLength() != static_cast<uint32_t>(count))
        return 0;
    const int length = std::min(static_cast<int>(entry->codes.GetLength()), std::max(bufferSize, 0));
    std::copy_n(entry->codes.GetData(), length, buffer);
    return length;
}

// Never gives null: a keyboard without compose words gets an empty table, which composes nothing.
std::unique_ptr<DeadKeyTable> CreateDeadKeyTable(int keyboardId)
{
    auto table = std::make_unique<DeadKeyTable>();
    const std::span<const uint16_t> words = keyboard_data::ComposeWords(keyboardId);
    table->Load(words.data(), static_cast<uint32_t>(words.size()));
    return table;
}
