// The keyboard layouts, compose tables, key-press typing, accent cycling and the keyboard list.
#include "UiTestSupport.h"

#include "ui/keyboard/AccentCycleTable.h"
#include "ui/keyboard/KeyMap.h"
#include "ui/keyboard/KeyMapData.h"
#include "ui/keyboard/KeyboardArray.h"
#include "ui/keyboard/KeyboardTyping.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using uitest::TextOf;

// Returns what a key gives in one shift state, empty when the map has no entry for it. The count
// is cast straight to size_t, so this relies on CharsFor giving zero, not a negative number, for a
// miss.
std::u16string Units(const KeyMap& map, uint16_t key, int state, bool* dead = nullptr)
{
    char16_t buffer[8];
    const int n = map.CharsFor(buffer, 8, dead, key, state);
    return std::u16string(buffer, static_cast<size_t>(n));
}

// The sequence is in typing order: the dead mark comes first, then the text it lands on. An empty
// result means that the table has no composition for it.
std::u16string Composed(const DeadKeyTable& table, const std::u16string& sequence)
{
    char16_t buffer[8];
    const int n = table.Compose(buffer, 8, sequence.data(), static_cast<int>(sequence.size()));
    return std::u16string(buffer, static_cast<size_t>(n));
}

// ---- Key maps ----

TEST(KeyMapTest, EveryKeyboardIdHasFourStatesOfAllKeysInPictureOrder)
{
    for (int id = 1; id <= 47; ++id) {
        SCOPED_TRACE(id);
        const std::vector<uint16_t> words = BuildKeyMapWords(id);
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ(words[1], 3);
        // The masked state indexes this array directly, so kKeyStateMask has to leave a value
        // below 16.
        int counts[16] = {};
        // Entries start at word 2 and vary in length: a key code, a header, then as many units as
        // the header's low byte says. A one-unit entry at 2 therefore puts the next at 5. Testing
        // at + 1 keeps the header read inside the vector.
        for (size_t at = 2; at + 1 < words.size(); at += 2 + (words[at + 1] & 0xFF))
            ++counts[(words[at + 1] >> 8) & kKeyStateMask];
        // Bit 4 is Shift and bit 8 is AltGr, so these are the plain, Shift, AltGr and AltGr+Shift
        // layers. Each must hold every key once.
        for (int state : {0, 4, 8, 12})
            EXPECT_EQ(counts[state], keyboard_data::kKeyCount) << "state " << state;
        const std::unique_ptr<KeyMap> map = CreateKeyMap(id);
        ASSERT_TRUE(map);
        for (int p = 0; p < keyboard_data::kKeyCount; ++p)
            EXPECT_EQ(map->KeyCodeAt(p), keyboard_data::kKeyCodes[static_cast<size_t>(p)]);
    }
    // Ids 0 and 48 sit just outside the range 1 to 47; such ids give a null pointer, which callers
    // have to check before use.
    EXPECT_FALSE(CreateKeyMap(0));
    EXPECT_FALSE(CreateKeyMap(48));
}

TEST(KeyMapTest, UsInternationalStartsWithTheDeadGrave)
{
    const std::vector<uint16_t> words = BuildKeyMapWords(1);
    ASSERT_GE(words.size(), 8u);
    EXPECT_EQ(words[2], 0xC0);
    // The low byte is the unit count, 1. The high byte holds state 0 with 0x10 set, which goes
    // with the dead result that CharsFor reports for this key in state 0.
    EXPECT_EQ(words[3], 1 | (0x10 << 8));
    EXPECT_EQ(words[4], 0x60);
    // The grave entry takes three words, 2 to 4, so the second entry has its key code at 5, its
    // header at 6 and its character at 7.
    EXPECT_EQ(words[5], 0x31);
    EXPECT_EQ(words[7], u'1');
}

TEST(KeyMapTest, KeysOfThePicture)
{
    const std::unique_ptr<KeyMap> map = CreateKeyMap(1);
    struct Case {
        int position;
        uint16_t key;
        std::u16string plain;
    };
    // Keys that print nothing still have a character: Shift gives U+0010, its own key code, and
    // Enter gives the paragraph separator U+2029 rather than a carriage return. Shift is in the
    // picture twice, at 41 and 52, under one key code.
    const Case cases[] = {{13, 0x08, u"\u0008"}, {14, 0x09, u"\t"},     {28, 0x14, u"\u0014"}, {40, 0x0D, u"\u2029"},
                          {41, 0x10, u"\u0010"}, {52, 0x10, u"\u0010"}, {53, 0x11, u"\u0011"}, {54, 0x12, u"\u0012"},
                          {55, 0x20, u" "},      {15, 0x51, u"q"},      {29, 0x41, u"a"},      {51, 0xBF, u"/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(map->KeyCodeAt(c.position), c.key) << c.position;
        EXPECT_EQ(Units(*map, c.key, 0), c.plain) << c.position;
    }
    EXPECT_EQ(map->IndexOfKey(0x41), 29);
    // For a code that occurs at two positions the lower one is returned: 41, not 52.
    EXPECT_EQ(map->IndexOfKey(0x10), 41);
    EXPECT_EQ(map->IndexOfKey(0xFF), -1);
    // Position 75 is the last one, so 76 and -1 test both edges. Zero is the answer for no key,
    // while IndexOfKey uses -1 because zero is a real position.
    EXPECT_EQ(map->KeyCodeAt(76), 0);
    EXPECT_EQ(map->KeyCodeAt(-1), 0);
}

TEST(KeyMapTest, StatesDeadKeysAndBufferSize)
{
    const std::unique_ptr<KeyMap> map = CreateKeyMap(1);
    bool dead = false;
    EXPECT_EQ(Units(*map, 0xC0, 0, &dead), u"`");
    EXPECT_TRUE(dead);
    // The flag is still true from the grave key, so this also proves that CharsFor writes false
    // for an ordinary key instead of leaving the old value.
    EXPECT_EQ(Units(*map, 0x41, 4, &dead), u"A");
    EXPECT_FALSE(dead);
    EXPECT_EQ(Units(*map, 0x41, 8), u"\u00e1");
    EXPECT_EQ(Units(*map, 0x41, 12), u"\u00c1");
    // States 2 and 16 have no entries and must match nothing. If 16 were cut down to its low four
    // bits it would become 0 and wrongly give "a".
    EXPECT_EQ(Units(*map, 0x41, 2), u"");
    EXPECT_EQ(Units(*map, 0x41, 16), u"");
    // Russian Student: AltGr gives the stressed vowel, two units; a buffer of one takes the first.
    const std::unique_ptr<KeyMap> russian = CreateKeyMap(9);
    EXPECT_EQ(Units(*russian, 0x41, 0), u"\u0430");
    EXPECT_EQ(Units(*russian, 0x41, 8), u"\u0430\u0301");
    char16_t one[1];
    // The dead flag is optional, so null is accepted. The return value is the number of units
    // written, 1, not the 2 that the full text needs.
    EXPECT_EQ(russian->CharsFor(one, 1, nullptr, 0x41, 8), 1);
    EXPECT_EQ(one[0], u'\u0430');
}

// Ties the two data sets together: whatever a dead key produces must be found by FindDeadMark in
// the same id's compose table, because typing holds that mark until the next key. A layout that
// gains a dead key needs a matching mark entry too, or the lookup ends in 0xFFFF.
TEST(KeyMapTest, EveryDeadKeyHasAMarkInItsComposeTable)
{
    for (int id = 1; id <= 47; ++id) {
        SCOPED_TRACE(id);
        const std::unique_ptr<KeyMap> map = CreateKeyMap(id);
        const std::unique_ptr<DeadKeyTable> compose = CreateDeadKeyTable(id);
        for (int state : {0, 4, 8, 12}) {
            for (int p = 0; p < keyboard_data::kKeyCount; ++p) {
                bool dead = false;
                const std::u16string units = Units(*map, map->KeyCodeAt(p), state, &dead);
                if (!dead)
                    continue;
                EXPECT_NE(compose->FindDeadMark(units.data(), static_cast<int>(units.size())), 0xFFFF)
                    << "position " << p << " state " << state;
            }
        }
    }
}

// ---- Compose tables ----

TEST(DeadKeyTableTest, CompositionsAndSpacingForms)
{
    struct Case {
        int id;
        std::u16string sequence;
        std::u16string result;
    };
    // A mark alone gives its spacing form, as U+0302 gives "^", though in table 38 U+0323 stays
    // itself. Some pairs without a single composed character come out as base plus combining mark:
    // table 38 turns grave and n into n U+0300, while table 18 gives nothing. The base may already
    // carry a mark, as in U+0301 on e U+0323. Ids 2 and 47 have no compose data, so even a
    // circumflex on "a" gives nothing.
    const Case cases[] = {
        {1, u"\u0302A", u"\u00c2"},
        {1, u"\u0302", u"^"},
        {3, u"\u0301", u"\u00b4"},
        {1, u"\u0300a", u"\u00e0"},
        {1, u"\u0300b", u""},
        {14, u"\u030cz", u"\u017e"},
        {14, u"\u0306", u"\u02d8"},
        {30, u"\u0326G", u"\u0122"},
        {31, u"\u0326n", u"\u0146"},
        {17, u"\u0307a", u"a\u0307"},
        {17, u"\u0307e", u"\u0117"},
        {18, u"\u0300n", u""},
        {38, u"\u0300n", u"n\u0300"},
        {38, u"\u0301e\u0323", u"\u00e9\u0323"},
        {38, u"\u0323\u00e8", u"\u00e8\u0323"},
        {38, u"\u0323", u"\u0323"},
        {45, u"\u0341\u01b0", u"\u1ee9"},
        {45, u"\u0340a", u"\u00e0"},
        {46, u"\u0384\u03b1", u"\u03ac"},
        {46, u"\u0384\u03ca", u"\u0390"},
        {46, u"\u0308\u03cd", u"\u03b0"},
        {39, u"\u0302g", u"\u011d"},
        {2, u"\u0302a", u""},
        {47, u"\u0302a", u""},
    };
    for (const Case& c : cases) {
        // Ids without compose data still get a table object rather than null, so the dereference
        // below holds for 2 and 47.
        const std::unique_ptr<DeadKeyTable> table = CreateDeadKeyTable(c.id);
        EXPECT_EQ(Composed(*table, c.sequence), c.result) << c.id;
    }
}

TEST(DeadKeyTableTest, SpacingCharactersFindTheirMarks)
{
    const std::unique_ptr<DeadKeyTable> us = CreateDeadKeyTable(1);
    const std::unique_ptr<DeadKeyTable> greek = CreateDeadKeyTable(46);
    EXPECT_EQ(us->FindDeadMark(u"`", 1), u'\u0300');
    EXPECT_EQ(us->FindDeadMark(u"\u00b8", 1), u'\u0327');
    EXPECT_EQ(us->FindDeadMark(u"x", 1), 0xFFFF);
    EXPECT_EQ(us->FindDeadMark(u"", 0), 0xFFFF);
    // In the Greek table both the acute and the grave character lead to the one mark U+0384, so
    // the mark cannot tell which key was pressed.
    EXPECT_EQ(greek->FindDeadMark(u"\u00b4", 1), u'\u0384');
    EXPECT_EQ(greek->FindDeadMark(u"`", 1), u'\u0384');
}

TEST(DeadKeyTableTest, SharedTablesAndEmptyOnes)
{
    // A zero ends a short row. The row starting with 14 fills all six places and has no zero,
    // which is why the loop also needs its i < 6 test.
    const int groups[][6] = {{1, 3, 4, 5, 6, 0}, {14, 21, 22, 23, 24, 29}, {15, 16, 0}, {17, 18, 41, 0}, {30, 31, 0},
                             {39, 40, 0}};
    for (const auto& group : groups) {
        // Comparing addresses shows that the layouts share one block of words; equal copies would
        // fail.
        for (int i = 1; i < 6 && group[i]; ++i)
            EXPECT_EQ(keyboard_data::ComposeWords(group[i]).data(), keyboard_data::ComposeWords(group[0]).data());
    }
    const std::set<int> withTable = {1,  3,  4,  5,  6,  14, 15, 16, 17, 18, 21, 22,
                                     23, 24, 29, 30, 31, 38, 39, 40, 41, 45, 46};
    // The loop runs past both ends of the valid ids, so 0 and 48 to 50 must also come back empty
    // rather than fail.
    for (int id = 0; id <= 50; ++id)
        EXPECT_EQ(!keyboard_data::ComposeWords(id).empty(), withTable.count(id) == 1) << id;
    EXPECT_EQ(CreateDeadKeyTable(99)->GetEntryCount(), 0u);
}

// ---- Typing ----

class TypingTest : public ::testing::Test {
protected:
    // An unknown name falls back to "US - International" in KeyboardByName, so a misspelt name
    // here would silently test that layout.
    KeyboardElement* Use(const char* name)
    {
        KeyboardElement* keyboard = keyboards.KeyboardByName(name);
        typing.SetKeyboard(keyboard);
        return keyboard;
    }
    // The value is a key code or a picture position, depending on the flags. The result is the
    // pending text after the press; the return value of Press is dropped, so tests for -1 call
    // Press themselves.
    std::u16string PressKey(uint16_t key, uint32_t modifiers = 0, uint32_t flags = kPressKeyCode)
    {
        // Press takes the flags before the modifiers, the reverse of this helper's own order.
        typing.Press(key, flags, modifiers);
        return TextOf(typing.GetPendingText());
    }

    // Declared before typing, so it is destroyed after it: typing works with a keyboard that this
    // array hands out.
    KeyboardArray keyboards;
    KeyboardTyping typing;
};

TEST_F(TypingTest, DeadGraveComposesOrFallsBackToItsSpacingCharacter)
{
    Use("US - International");
    // A dead key shows no text yet; it only leaves its mark, U+0300, waiting for the next key.
    EXPECT_EQ(PressKey(0xC0), u"");
    EXPECT_EQ(typing.GetDeadMark(), u'\u0300');
    EXPECT_EQ(typing.GetPendingTextState(false), kPendingDeadMark);
    EXPECT_EQ(PressKey(0x41), u"\u00e0");
    EXPECT_EQ(typing.GetDeadMark(), kNoDeadMark);
    EXPECT_EQ(PressKey(0xC0), u"");
    // Grave and b have no composition, so the mark turns into its spacing form and both characters
    // come out together. The mark is used up by this, and the next b stands alone.
    EXPECT_EQ(PressKey(0x42), u"`b");
    EXPECT_EQ(PressKey(0x42), u"b");
}

TEST_F(TypingTest, ModifierKeysLeaveTheDeadMarkPending)
{
    Use("US - International");
    PressKey(0xDE);  // dead acute
    // Pressing Shift gives its own U+0010 but must not use up the mark. Otherwise a capital such
    // as É could not be typed, since Shift goes down between the accent and the letter.
    EXPECT_EQ(PressKey(0x10), u"\u0010");
    EXPECT_EQ(PressKey(0x45, kModifierShift), u"\u00c9");
}

TEST_F(TypingTest, CapsLockShiftsLettersButNotDigits)
{
    Use("US - International");
    EXPECT_EQ(PressKey(0x41, kModifierCapsLock), u"A");
    // Caps Lock and Shift cancel out on a letter. The digit below ignores Caps Lock, so the effect
    // is decided for each key, not by adding Shift.
    EXPECT_EQ(PressKey(0x41, kModifierCapsLock | kModifierShift), u"a");
    EXPECT_EQ(PressKey(0x31, kModifierCapsLock), u"1");
    // The AltGr layer has caps entries of its own.
    EXPECT_EQ(PressKey(0x41, kModifierCapsLock | kModifierAltGr), u"\u00c1");
    EXPECT_EQ(PressKey(0x32, kModifierCapsLock | kModifierAltGr), u"\u00b2");
}

TEST_F(TypingTest, CtrlWithALetterGivesItsControlCode)
{
    Use("US - International");
    // The control code is the letter's key code less 0x40: 0x41 becomes 1 and 0x5A becomes 0x1A.
    // The digit has no such code and keeps its plain character.
    EXPECT_EQ(PressKey(0x41, 0, kPressKeyCode | kPressCtrl), u"\u0001");
    EXPECT_EQ(PressKey(0x5A, 0, kPressKeyCode | kPressCtrl), u"\u001a");
    EXPECT_EQ(PressKey(0x31, 0, kPressKeyCode | kPressCtrl), u"1");
}

TEST_F(TypingTest, KeysThatAreMissingOrGiveNothingLeaveTheMarker)
{
    Use("US - International");
    EXPECT_EQ(typing.Press(0xFF, kPressKeyCode, 0), -1);
    // A press that yields nothing leaves U+FFFF as the pending text, and the state reads as
    // kPendingNothing, so the marker is not meant for insertion.
    EXPECT_EQ(PressKey(0xFF), u"\uffff");
    EXPECT_EQ(typing.GetPendingTextState(false), kPendingNothing);
    // A good press in between replaces the marker, so the next U+FFFF must come from Num Lock
    // itself and not be left over.
    EXPECT_EQ(PressKey(0x51, kModifierAltGr | kModifierShift), u"\u00c4");
    EXPECT_EQ(PressKey(0x90), u"\uffff");  // Num Lock gives no character
    // kPressClear ignores the key and empties the text. That differs from the U+FFFF of a failed
    // press, though both states read as kPendingNothing.
    EXPECT_EQ(PressKey(0x41, 0, kPressClear), u"");
    EXPECT_EQ(typing.GetPendingTextState(false), kPendingNothing);
}

TEST_F(TypingTest, PositionsFromThePictureAreRangeChecked)
{
    Use("US - International");
    EXPECT_EQ(PressKey(29, 0, kPressPosition), u"a");
    EXPECT_EQ(PressKey(55, 0, kPressPosition), u" ");
    EXPECT_EQ(PressKey(75, kModifierCapsLock, kPressPosition), u"\\");  // keypad: no caps entry
    // One past the last position fails with -1 and also overwrites the backslash from the press
    // before, so stale text is not taken for a result.
    EXPECT_EQ(typing.Press(76, kPressPosition, 0), -1);
    EXPECT_EQ(TextOf(typing.GetPendingText()), u"\uffff");
    // Caps Lock makes the shift state depend on the key's own entry, so the range has to be
    // checked on that path too, negative values included.
    EXPECT_EQ(typing.Press(-5, kPressPosition, kModifierCapsLock), -1);
    // Caps Lock adds nothing for 200, and only AltGr's 8 is left; on the A key the same modifiers
    // reach the shifted AltGr layer.
    EXPECT_EQ(typing.ShiftStateFor(200, kModifierCapsLock | kModifierAltGr), 8);
}

TEST_F(TypingTest, PendingTextStates)
{
    Use("US - International");
    PressKey(0x0D);
    EXPECT_EQ(TextOf(typing.GetPendingText()), u"\u2029");
    EXPECT_EQ(typing.GetPendingTextState(false), kPendingInsert);
    // The pending text is the same paragraph separator in both calls; the argument alone turns it
    // from insertable into nothing.
    EXPECT_EQ(typing.GetPendingTextState(true), kPendingNothing);
}

TEST_F(TypingTest, DefaultLatinLayoutTypesForEveryLatinKeyboard)
{
    KeyboardElement* french = keyboards.KeyboardByName("French");
    keyboards.UseDefaultLatin(*french);
    EXPECT_TRUE(keyboards.IsDefaultLatinInForce());
    Use("Polish");
    EXPECT_EQ(PressKey(0x51), u"a");  // the French layout's A on the Q key
    // Greek has no Latin keys of its own, so the default Latin layout passes it by and the A key
    // still gives alpha.
    Use("Greek");
    EXPECT_EQ(PressKey(0x41), u"\u03b1");
    keyboards.UseOwnLayouts();
    EXPECT_FALSE(keyboards.IsDefaultLatinInForce());
    Use("Polish");
    EXPECT_EQ(PressKey(0x51), u"q");
}

// ---- Keyboard list ----

TEST(KeyboardArrayTest, FiftyKeyboardsInFortyFiveGroups)
{
    KeyboardArray keyboards;
    ASSERT_EQ(keyboards.GetCount(), 50);
    // Keyboards of one group share the same language array, so counting distinct addresses counts
    // the groups. The 45 active keyboards fit one per group.
    std::set<const int*> groups;
    int active = 0;
    for (int i = 0; i < keyboards.GetCount(); ++i) {
        groups.insert(keyboards.GetAt(i)->GetLanguages());
        active += keyboards.GetAt(i)->IsActive() ? 1 : 0;
    }
    EXPECT_EQ(groups.size(), 45u);
    EXPECT_EQ(active, 45);
    EXPECT_EQ(keyboards.GetAt(50), nullptr);
}

TEST(KeyboardArrayTest, LookupsByNameLanguageAndScript)
{
    KeyboardArray keyboards;
    // Lookups by name and by language fall back to "US - International" instead of returning null,
    // and names match without regard to case.
    EXPECT_EQ(keyboards.KeyboardByName("nope")->GetName(), "US - International");
    EXPECT_EQ(keyboards.KeyboardByName("russian STANDARD")->GetName(), "Russian Standard");
    EXPECT_EQ(keyboards.KeyboardForLanguage(1)->GetName(), "Russian Student");
    EXPECT_EQ(keyboards.KeyboardForLanguage(999)->GetName(), "US - International");
    EXPECT_EQ(keyboards.KeyboardForLanguage(34)->GetName(), "Portuguese");
    EXPECT_EQ(keyboards.FindKeyboard(0x8, 42, 3)->GetName(), "Ukrainian (QV)");
    EXPECT_EQ(keyboards.FindKeyboard(0x8, 3, 3)->GetName(), "Russian Student");
    // FindKeyboard has no fallback: it returns null when nothing fits, so its callers must check.
    EXPECT_EQ(keyboards.FindKeyboard(0x40, 3, 3), nullptr);
    EXPECT_TRUE(keyboards.KeyboardByName("Greek")->GetKeyboardId() == 46);
    EXPECT_FALSE(keyboards.KeyboardByName("Greek")->HasLatinKeys());
    EXPECT_TRUE(keyboards.KeyboardByName("Polish")->HasLatinKeys());
}

// The maps are loaded on first use: each keyboard must still type with its own layout's keys and
// compose table, whichever keyboard is asked first.
TEST(KeyboardArrayTest, EveryKeyboardLoadsTheMapsOfItsOwnLayout)
{
    KeyboardArray keyboards;
    // Going from last to first makes later keyboards load before the earlier ones, so a map
    // wrongly shared or tied to list order would show up.
    for (int i = keyboards.GetCount() - 1; i >= 0; --i) {
        const KeyboardElement& keyboard = *keyboards.GetAt(i);
        SCOPED_TRACE(keyboard.GetName());
        // Built afresh from the id, this map is an independent reference for the one that the
        // keyboard loads for itself.
        const std::unique_ptr<KeyMap> expected = CreateKeyMap(keyboard.GetKeyboardId());
        ASSERT_TRUE(expected);
        const KeyMap& map = keyboard.GetKeyMap();
        EXPECT_EQ(&map, &keyboard.GetOwnKeyMap());
        ASSERT_EQ(map.GetKeyCount(), expected->GetKeyCount());
        for (int state : {0, 4, 8, 12}) {
            for (int p = 0; p < keyboard_data::kKeyCount; ++p) {
                const uint16_t key = expected->KeyCodeAt(p);
                bool dead = false;
                bool expectedDead = false;
                ASSERT_EQ(Units(map, key, state, &dead), Units(*expected, key, state, &expectedDead))
                    << "position " << p << " state " << state;
                ASSERT_EQ(dead, expectedDead);
            }
        }
        // The compose tables are compared by entry count only; their contents are covered by the
        // compose table tests.
        EXPECT_EQ(keyboard.GetDeadKeyTable().GetEntryCount(),
                  CreateDeadKeyTable(keyboard.GetKeyboardId())->GetEntryCount());
    }
}

TEST(KeyboardArrayTest, ALayoutLentBeforeItIsLoadedIsTheLendersOwn)
{
    KeyboardArray keyboards;
    KeyboardElement& polish = *keyboards.KeyboardByName("Polish");
    const KeyboardElement& french = *keyboards.KeyboardByName("French");
    // This must come before any call that fetches a map. Neither layout is loaded yet, so the loan
    // has to lead to the French keyboard itself and not to a map pointer taken too early.
    polish.UseLayoutOf(french);
    EXPECT_EQ(&polish.GetKeyMap(), &french.GetOwnKeyMap());
    EXPECT_EQ(&polish.GetDeadKeyTable(), &french.GetOwnDeadKeyTable());
    EXPECT_EQ(Units(polish.GetKeyMap(), 0x51, 0), u"a");  // French puts "a" on the US Q key
    polish.UseOwnLayout();
    EXPECT_EQ(&polish.GetKeyMap(), &polish.GetOwnKeyMap());
    EXPECT_EQ(Units(polish.GetKeyMap(), 0x51, 0), u"q");
    EXPECT_EQ(&french.GetKeyMap(), &french.GetOwnKeyMap());  // the lender kept its one map
}

TEST(KeyboardArrayTest, AKeyboardWithoutALayoutIsRefusedWhenMade)
{
    const int languages[] = {3, -1};
    // Maps load on first use, but the id is checked in the constructor. A bad id thus fails here
    // and not at a later key press, where GetKeyMap has only a reference to return.
    EXPECT_THROW(KeyboardElement(1, languages, 48, "Nowhere"), std::runtime_error);
    EXPECT_THROW(KeyboardElement(1, languages, 0, "Nowhere"), std::runtime_error);
    // Id 47 has a key map but no compose data, which is enough: only the key map is required.
    EXPECT_NO_THROW(KeyboardElement(1, languages, 47, "Hebrew"));
}

TEST(KeyboardArrayTest, SelectInGroupChangesTheActiveKeyboard)
{
    KeyboardArray keyboards;
    EXPECT_EQ(keyboards.KeyboardForLanguage(4)->GetName(), "French");
    // Selecting one keyboard turns off the others of its group and changes what
    // KeyboardForLanguage returns for the language; other groups keep their active keyboard.
    keyboards.SelectInGroup(*keyboards.KeyboardByName("French Canadian"));
    EXPECT_FALSE(keyboards.KeyboardByName("French")->IsActive());
    EXPECT_EQ(keyboards.KeyboardForLanguage(4)->GetName(), "French Canadian");
    EXPECT_TRUE(keyboards.KeyboardByName("US - International")->IsActive());
}

// ---- Accent cycling ----

class AccentCycleTest : public ::testing::Test {
protected:
    // Names language 3 outright, so the starting point does not hang on the conversion language,
    // which SelectLanguage sets outside this fixture.
    void SetUp() override
    {
        table.SelectByScript(1);
        table.SetLanguage(3);
    }
    void SelectLanguage(int language)
    {
        // Has to come first: SelectByScript receives only a script flag, so the language it
        // settles on comes from the conversion settings, and the last check confirms it.
        SetConversionLanguage(language);
        ScriptConversion* conversion = FindConversionByLanguage(language);
        // A failed ASSERT leaves only this helper; the test that called it carries on with
        // whatever table was selected before.
        ASSERT_TRUE(conversion);
        table.SelectByScript(conversion->GetScriptFlag());
        ASSERT_EQ(table.GetLanguage(), language);
    }
    // The table rewrites the string in place and remembers its position between calls, so results
    // depend on earlier calls as well as on the text. Empty means no variant was found. The
    // default mask accepts every variant.
    std::u16string Cycle(const std::u16string& text, int direction, uint32_t mask = 0xFFFFFFFF)
    {
        UnicodeString s(text.data(), static_cast<int>(text.size()));
        table.Cycle(s, direction, mask);
        return TextOf(s);
    }

    AccentCycleTable table;
};

TEST_F(AccentCycleTest, DefaultLatinTableCyclesBothWays)
{
    EXPECT_EQ(table.GetLanguage(), 3);
    EXPECT_EQ(Cycle(u"a", 2), u"\u00e6");
    // Without the reset the second call would continue the first walk instead of starting anew in
    // the other direction.
    table.ResetCycle();
    EXPECT_EQ(Cycle(u"a", 1), u"\u00e6");
}

// With nothing remembered, é is first taken back to its plain e, and the step from there gives è.
// Going on from é itself would give ê.
TEST_F(AccentCycleTest, FirstCycleStartsFromThePlainLetter) { EXPECT_EQ(Cycle(u"\u00e9", 2), u"\u00e8"); }

TEST_F(AccentCycleTest, RepeatedCyclingWalksTheGroupAndWraps)
{
    // After ë the walk returns through the same letters. è is followed by é on the way out but by
    // e on the way back, so the text alone cannot decide the step; the table's remembered position
    // does.
    const std::u16string lap[] = {u"e",      u"\u00e8", u"\u00e9", u"\u00ea", u"\u00eb",
                                  u"\u00ea", u"\u00e9", u"\u00e8", u"e"};
    for (size_t i = 0; i + 1 < std::size(lap); ++i)
        EXPECT_EQ(Cycle(lap[i], 2), lap[i + 1]) << i;
}

TEST_F(AccentCycleTest, ResetForgetsUnlessCycling)
{
    EXPECT_EQ(Cycle(u"e", 2), u"\u00e8");
    // SetCycling returns the previous setting, hence false here and true when it is switched off
    // below.
    EXPECT_FALSE(table.SetCycling(true));
    table.ResetCycle();
    // While cycling is on, ResetCycle does nothing. Had it worked, è would have restarted from e
    // and given è again.
    EXPECT_EQ(Cycle(u"\u00e8", 2), u"\u00e9");  // still walking
    EXPECT_TRUE(table.SetCycling(false));
    table.ResetCycle();
    EXPECT_EQ(Cycle(u"\u00e9", 2), u"\u00e8");  // afresh from the plain letter
}

TEST_F(AccentCycleTest, VariantsOutsideTheMaskAreSkipped)
{
    SelectLanguage(39);
    EXPECT_EQ(Cycle(u"c", 2, 0x1), u"\u00e7");  // č and ć have no Western encoding
    table.ResetCycle();
    EXPECT_EQ(Cycle(u"c", 2, 0x100), u"\u010d");
}

TEST_F(AccentCycleTest, NoAcceptableVariantStopsAfterOneLap)
{
    // With mask 0 every variant is refused, so the search must give up after one full lap or it
    // would never end.
    EXPECT_EQ(Cycle(u"a", 2, 0), u"");
    EXPECT_EQ(Cycle(u"a", 1, 0), u"");
    EXPECT_EQ(Cycle(u"a", 2), u"\u00e6");  // nothing was remembered
}

TEST_F(AccentCycleTest, TextsWithoutAGroupAndLanguagesWithoutATableGiveNothing)
{
    // Switched on first so that the effect of a miss can be seen: a text without a group also ends
    // cycling.
    table.SetCycling(true);
    EXPECT_EQ(Cycle(u"k", 2), u"");
    EXPECT_FALSE(table.IsCycling());
    EXPECT_EQ(Cycle(u"", 2), u"");
    SelectLanguage(13);
    EXPECT_FALSE(table.HasTable());
    // The miss on "k" turned cycling off, so it is set again to show that a language without a
    // table ends it too.
    table.SetCycling(true);
    EXPECT_EQ(Cycle(u"a", 2), u"");
    EXPECT_FALSE(table.IsCycling());
}

TEST_F(AccentCycleTest, StressMarksCycleAsClusters)
{
    SelectLanguage(1);
    EXPECT_EQ(Cycle(u"\u0430", 2), u"\u0430\u0301");
    // The letter and its combining U+0301 are matched as one item of two units; matching unit by
    // unit would not find the way back to the plain letter.
    EXPECT_EQ(Cycle(u"\u0430\u0301", 2), u"\u0430");
    table.ResetCycle();
    EXPECT_EQ(Cycle(u"\u0416", 2), u"");  // a consonant has no variants
}

TEST(AccentCycleTablesTest, FiftyTwoTablesSharedByTheirLanguages)
{
    std::set<int> tables;
    for (int language = 0; language <= 135; ++language) {
        const int table = keyboard_data::CycleTableOfLanguage(language);
        if (table >= 0)
            tables.insert(table);
    }
    EXPECT_EQ(tables.size(), 52u);
    // The last three values, 136, 500 and -1, lie outside the languages walked above and must give
    // -1 like a language without a table.
    for (int none : {7, 8, 9, 13, 14, 20, 30, 31, 37, 45, 57, 60, 70, 91, 94, 96, 104, 126, 132, 135, 136, 500, -1})
        EXPECT_EQ(keyboard_data::CycleTableOfLanguage(none), -1) << none;
    const int shared[][2] = {{0, 131}, {3, 22},   {1, 102},  {2, 116},  {4, 101},  {5, 10},
                             {6, 119}, {21, 129}, {39, 117}, {55, 134}, {121, 122}};
    for (const auto& pair : shared)
        EXPECT_EQ(keyboard_data::CycleTableOfLanguage(pair[0]), keyboard_data::CycleTableOfLanguage(pair[1]));
    for (int t = 0; t < keyboard_data::kCycleTableCount; ++t) {
        const std::vector<char16_t> units = BuildCycleTableUnits(t);
        // Stops the test before the two reads from the end, whose unsigned indexes would wrap
        // round on a table shorter than two units.
        ASSERT_GE(units.size(), 4u) << t;
        // Two zeros close each table, so code that adds or joins groups has to keep both at the
        // end.
        EXPECT_EQ(units[units.size() - 1], 0) << t;
        EXPECT_EQ(units[units.size() - 2], 0) << t;
    }
}

}  // namespace
