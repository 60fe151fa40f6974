/*
 * Builds one element per entry of the compiled-in list and picks among them by script, language or
 * name, mostly looking only at the active keyboard of each group. Selecting within a group moves
 * the active flag, while a default Latin keyboard leaves the flags alone and redirects the layout
 * pointer that key map and compose table lookups go through. Layout words are checked when an
 * element is built and turned into tables on first use, so lookups on a const keyboard can still
 * fill its caches.
 */
#include "ui/keyboard/KeyboardArray.h"

#include "ui/keyboard/KeyboardList.h"

#include "platform/controls/ComboBox.h"

#include <stdexcept>
#include <strings.h>

// ---- KeyboardElement ----

KeyboardElement::KeyboardElement(uint32_t scriptFlag, const int* languages, int keyboardId, const char* name)
    : mScriptFlag(scriptFlag), mLanguages(languages), mName(name), mKeyboardId(keyboardId),
      mKeyMapWords(BuildKeyMapWords(keyboardId))
{
    // Fewer words than a header would make the key map's load fail later.
    if (mKeyMapWords.size() < 2)
        throw std::runtime_error("keyboard \"" + mName + "\" has no key map");
}

const KeyMap& KeyboardElement::GetOwnKeyMap() const
{
    // The map is loaded into a local first and stored only on success, so after a throw the cache
    // stays empty and the next call tries again.
    if (!mOwnKeyMap) {
        auto map = std::make_unique<KeyMap>();
        if (!map->Load(mKeyMapWords))
            throw std::runtime_error("keyboard \"" + mName + "\" has no key map");
        mOwnKeyMap = std::move(map);
    }
    return *mOwnKeyMap;
}

const DeadKeyTable& KeyboardElement::GetOwnDeadKeyTable() const
{
    if (!mOwnDeadKeys)
        mOwnDeadKeys = CreateDeadKeyTable(mKeyboardId);
    return *mOwnDeadKeys;
}

// The scan relies on the closing -1; asking for language -1 itself gives false.
bool KeyboardElement::Serves(int language) const
{
    for (const int* id = mLanguages; *id != -1; ++id) {
        if (*id == language)
            return true;
    }
    return false;
}

// Decided by exclusion: a script flag added to the list counts as having Latin keys unless it is
// named here.
bool KeyboardElement::HasLatinKeys() const
{
    return mScriptFlag != 0x8 && mScriptFlag != 0x10 && mScriptFlag != 0x200 && mScriptFlag != 0x10000;
}

// Only the address is kept, so the other keyboard must outlive this use. The getters ask it for
// its own tables, not for its borrowed ones, so redirections never chain or loop.
void KeyboardElement::UseLayoutOf(const KeyboardElement& other) { mLayout = &other; }

void KeyboardElement::UseOwnLayout() { mLayout = this; }

// ---- KeyboardArray ----

KeyboardArray::KeyboardArray()
{
    const int* previousGroup = nullptr;
    for (const keyboard_data::KeyboardListEntry& entry : keyboard_data::KeyboardList()) {
        // Each element is allocated separately because its layout pointer starts out pointing at
        // itself; growth of the vector must not move it.
        auto keyboard =
            std::make_unique<KeyboardElement>(entry.scriptFlag, entry.languages, entry.keyboardId, entry.name);
        // Groups are told apart by the address of their language list, so a group's entries must
        // be adjacent. French starts kGroup1 and becomes active; the two entries after it have the
        // same pointer and stay inactive.
        keyboard->SetActive(entry.languages != previousGroup);
        previousGroup = entry.languages;
        mKeyboards.push_back(std::move(keyboard));
    }
}

KeyboardElement* KeyboardArray::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? mKeyboards[static_cast<size_t>(index)].get() : nullptr;
}

// At start, script 0x8 with language 102 gives Mordvin, though Russian Student comes first in the
// list; script 0x8 with language 3 finds no match and falls back to Russian Student.
KeyboardElement* KeyboardArray::FindKeyboard(uint32_t scriptFlag, int languageA, int languageB) const
{
    KeyboardElement* firstOfScript = nullptr;
    for (const auto& keyboard : mKeyboards) {
        if (!keyboard->IsActive() || keyboard->GetScriptFlag() != scriptFlag)
            continue;
        if (keyboard->Serves(languageA) || keyboard->Serves(languageB))
            return keyboard.get();
        if (!firstOfScript)
            firstOfScript = keyboard.get();
    }
    return firstOfScript;
}

KeyboardElement* KeyboardArray::KeyboardByName(const std::string& name) const
{
    // Inactive keyboards are searched too, so the result need not be its group's active one.
    for (const auto& keyboard : mKeyboards) {
        if (strcasecmp(keyboard->GetName().c_str(), name.c_str()) == 0)
            return keyboard.get();
    }
    return FindKeyboard(1, 3, 3);
}

KeyboardElement* KeyboardArray::KeyboardForLanguage(int language) const
{
    for (const auto& keyboard : mKeyboards) {
        if (keyboard->IsActive() && keyboard->Serves(language))
            return keyboard.get();
    }
    return FindKeyboard(1, 3, 3);
}

void KeyboardArray::FillKeyboardCombo(CComboBox& combo, int language) const
{
    std::string remembered;
    // The selected text has to be read before ResetContent empties the list.
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), remembered);
    combo.ResetContent();
    for (const auto& keyboard : mKeyboards) {
        if (language == kAllLanguages || keyboard->Serves(language))
            combo.AddString(keyboard->GetName().c_str());
    }
    // A name that is not in the new list is not found, and the resulting -1 leaves the combo
    // without a selection.
    if (!remembered.empty())
        combo.SetCurSel(combo.FindStringExact(-1, remembered.c_str()));
}

// Appends without clearing, so the combo is expected to be empty.
void KeyboardArray::FillLatinKeyboardCombo(CComboBox& combo) const
{
    for (const auto& keyboard : mKeyboards) {
        if (keyboard->HasLatinKeys())
            combo.AddString(keyboard->GetName().c_str());
    }
}

void KeyboardArray::SelectInGroup(const KeyboardElement& chosen)
{
    for (const auto& keyboard : mKeyboards) {
        // The comparison is exact, so names must differ within a group for one keyboard to remain
        // active.
        if (keyboard->InSameGroup(chosen))
            keyboard->SetActive(keyboard->GetName() == chosen.GetName());
    }
}

void KeyboardArray::UseDefaultLatin(const KeyboardElement& latin)
{
    // Keyboards without Latin keys are skipped and keep their own layout. A second call simply
    // overwrites the earlier choice.
    for (const auto& keyboard : mKeyboards) {
        if (keyboard->HasLatinKeys())
            keyboard->UseLayoutOf(latin);
    }
    mDefaultLatin = true;
}

void KeyboardArray::UseOwnLayouts()
{
    if (!mDefaultLatin)
        return;
    for (const auto& keyboard : mKeyboards)
        keyboard->UseOwnLayout();
    mDefaultLatin = false;
}
