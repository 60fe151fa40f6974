// The program's compiled-in keyboards: 50 keyboards in 45 groups, each group serving a list of
// language ids, each keyboard with its script, its layout (key map and compose table) and its
// name. Exactly one keyboard per group is active (the first at start). While a default Latin
// keyboard is in force, every keyboard with Latin keys types with that keyboard's layout.
//
// A keyboard's layout text is checked when the keyboard is made, so bad layout data fails the
// start; its key map and compose table are loaded from the checked words when first asked for
// (UI thread only), as most keyboards are never shown.
#pragma once

#include "ui/keyboard/KeyMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CComboBox;

class KeyboardElement {
public:
    // Checks the keyboard's own layout; throws when its data cannot be loaded.
    KeyboardElement(uint32_t scriptFlag, const int* languages, int keyboardId, const char* name);
    virtual ~KeyboardElement() = default;

    uint32_t GetScriptFlag() const { return mScriptFlag; }
    // The group's language ids, ended by -1 (shared by the keyboards of one group).
    const int* GetLanguages() const { return mLanguages; }
    int GetFirstLanguage() const { return mLanguages[0]; }
    bool Serves(int language) const;
    bool InSameGroup(const KeyboardElement& other) const { return mLanguages == other.mLanguages; }
    bool IsActive() const { return mActive != 0; }
    void SetActive(bool active) { mActive = active ? 1 : 0; }
    const std::string& GetName() const { return mName; }
    int GetKeyboardId() const { return mKeyboardId; }
    // Latin keys unless the script is Cyrillic, Arabic, Hebrew or Greek.
    bool HasLatinKeys() const;

    const KeyMap& GetKeyMap() const { return mLayout->GetOwnKeyMap(); }
    const DeadKeyTable& GetDeadKeyTable() const { return mLayout->GetOwnDeadKeyTable(); }
    const KeyMap& GetOwnKeyMap() const;
    const DeadKeyTable& GetOwnDeadKeyTable() const;
    void UseLayoutOf(const KeyboardElement& other);
    void UseOwnLayout();

private:
    uint32_t mScriptFlag;
    const int* mLanguages;
    int mActive = 0;
    std::string mName;
    int mKeyboardId;
    std::vector<uint16_t> mKeyMapWords;  // checked at construction
    mutable std::unique_ptr<KeyMap> mOwnKeyMap;
    mutable std::unique_ptr<DeadKeyTable> mOwnDeadKeys;
    const KeyboardElement* mLayout = this;  // whose layout the keyboard types with
};

class KeyboardArray {
public:
    // Builds every keyboard of the list; a failure frees what was built and is thrown on.
    KeyboardArray();

    int GetCount() const { return static_cast<int>(mKeyboards.size()); }
    KeyboardElement* GetAt(int index) const;

    // Among active keyboards of the script, the first serving a or b, else the first active one
    // of the script, else null.
    KeyboardElement* FindKeyboard(uint32_t scriptFlag, int languageA, int languageB) const;
    // The keyboard of that name (without regard to case), else FindKeyboard(1, 3, 3).
    KeyboardElement* KeyboardByName(const std::string& name) const;
    // The first active keyboard that serves the language, else FindKeyboard(1, 3, 3).
    KeyboardElement* KeyboardForLanguage(int language) const;
    // Refills the combo with the names of the keyboards serving the language (all for 136),
    // keeping the selected text.
    void FillKeyboardCombo(CComboBox& combo, int language) const;
    void FillLatinKeyboardCombo(CComboBox& combo) const;
    // In the keyboard's group, the keyboard of the same name becomes the active one.
    void SelectInGroup(const KeyboardElement& keyboard);
    void UseDefaultLatin(const KeyboardElement& keyboard);
    void UseOwnLayouts();
    bool IsDefaultLatinInForce() const { return mDefaultLatin; }

    static constexpr int kAllLanguages = 136;

private:
    std::vector<std::unique_ptr<KeyboardElement>> mKeyboards;
    bool mDefaultLatin = false;
};
