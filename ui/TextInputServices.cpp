/*
 * Keeps the text-input services in force behind one reference: the installed object when there is
 * one, else a built-in substitute that works with no keyboard window. Both sit in a single
 * function-local static, so a caller gets a usable reference even before anything was installed.
 */
#include "ui/TextInputServices.h"

namespace {

// Until the real services are installed: no accents, a clipboard inside the process and no
// keyboard window; a typed character is its own pending text.
class StandInServices final : public TextInputServices {
public:
    void SetAccentCycling(bool) override {}
    void ResetAccentCycle() override {}
    void CycleAccent(const UnicodeString&, int, uint32_t, UnicodeString& variant) override { variant.Empty(); }

    bool ClipboardHasText() override { return mHasText; }
    void GetUnicodeFromClipboard(UnicodeString& out) override { out = mText; }
    bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string&) override
    {
        mText = text;
        mHasText = true;
        return true;
    }

    void AttachEditToKeyboard(CWnd*) override {}
    void DetachEditFromKeyboard(CWnd*) override {}
    void ShowKeyboardFor(CWnd*) override {}
    void HideKeyboardFor(CWnd*) override {}
    CWnd* GetKeyboardWindow() override { return nullptr; }
    void SendKeyToKeyboard(CWnd*, UINT, UINT, LPARAM) override {}
    void TakePendingText(UINT character, UnicodeString& text, bool& deadMarkPending) override
    {
        text.Empty();
        deadMarkPending = false;
        // Control characters and values from 0xFFFF up leave the text empty with no dead mark
        // pending: 0x41 gives "A", 0x08 gives nothing.
        if (character >= 0x20 && character < 0xFFFF)
            text.AppendChar(static_cast<char16_t>(character));
    }
    void ToggleKeyboardLanguage() override {}
    uint32_t GetCurrentKeyboardScript() override { return 1; }

private:
    UnicodeString mText;
    bool mHasText = false;
};

struct Installed {
    StandInServices standIn;
    TextInputServices* services = nullptr;
};

Installed& TheServices()
{
    static Installed installed;
    return installed;
}

}  // namespace

TextInputServices& GetTextInputServices()
{
    Installed& installed = TheServices();
    // The installed object is held by plain pointer and not owned, so its owner must set null here
    // before destroying it.
    return installed.services ? *installed.services : installed.standIn;
}

void SetTextInputServices(TextInputServices* services) { TheServices().services = services; }
