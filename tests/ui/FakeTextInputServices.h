// Text-input services for the edit tests: every operation does nothing or answers "nothing";
// a test overrides what it watches. The cycling services give the accent variants of "e".
#pragma once

#include "ui/TextInputServices.h"

#include <string>
#include <vector>

namespace uitest {

class QuietTextInputServices : public TextInputServices {
public:
    void SetAccentCycling(bool) override {}
    void ResetAccentCycle() override {}
    void CycleAccent(const UnicodeString&, int, uint32_t, UnicodeString& variant) override { variant.Empty(); }
    bool ClipboardHasText() override { return false; }
    void GetUnicodeFromClipboard(UnicodeString& out) override { out.Empty(); }
    bool PutUnicodeOnClipboard(const UnicodeString&, const std::string&) override { return false; }
    void AttachEditToKeyboard(CWnd*) override {}
    void DetachEditFromKeyboard(CWnd*) override {}
    void ShowKeyboardFor(CWnd*) override {}
    void HideKeyboardFor(CWnd*) override {}
    CWnd* GetKeyboardWindow() override { return nullptr; }
    void SendKeyToKeyboard(CWnd*, UINT, UINT, LPARAM) override {}
    void TakePendingText(UINT, UnicodeString& text, bool& deadMarkPending) override
    {
        text.Empty();
        deadMarkPending = false;
    }
    void ToggleKeyboardLanguage() override {}
    uint32_t GetCurrentKeyboardScript() override { return 1; }
};

// Accent variants of "e" in a fixed order; the cycle restarts only on a reset outside cycling.
class CyclingServices : public uitest::QuietTextInputServices {
public:
    void SetAccentCycling(bool inProgress) override { cycling = inProgress; }
    void ResetAccentCycle() override
    {
        if (!cycling)
            next = 0;
    }
    void CycleAccent(const UnicodeString& cluster, int direction, uint32_t, UnicodeString& variant) override
    {
        static const char16_t* const variants[] = {u"\u00e9", u"\u00e8", u"\u00ea"};
        variant.Empty();
        directions.push_back(direction);
        if (next == 0 && std::u16string(cluster.GetData(), cluster.GetLength()) != u"e")
            return;
        variant = UnicodeString(variants[next % 3]);
        ++next;
    }

    bool cycling = false;
    int next = 0;
    std::vector<int> directions;
};

}  // namespace uitest
