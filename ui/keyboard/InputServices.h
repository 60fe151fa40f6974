// The text-input services: process-wide keyboards, accent cycling, the Unicode clipboard and the
// dictionary server connection, reached through global functions. They keep the interface and the
// title language, make and release the shared objects (the keyboard list, the accent-cycle table,
// the floating keyboard and the clipboard data object), decide whether and where the floating
// keyboard shows, and let an activity module take that decision over through a callback. While
// the floating keyboard exists, the edit controls reach these services through
// GetTextInputServices (ui/TextInputServices.h); once installed, the story window reaches them
// through GetStoryServices (ui/story/StoryServices.h).
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/windef.h"

#include <cstdint>
#include <string>

class AccentCycleTable;
class ClipboardDataObject;
class CComboBox;
class CWnd;
class KeyboardArray;
class KeyboardElement;
class KeyMapPS;
class AutomationReferenceServer;

// What activity modules receive: the four shared objects, in this order.
struct SharedInputObjects {
    KeyMapPS* keyboard = nullptr;
    AccentCycleTable* accentTable = nullptr;
    AutomationReferenceServer* referenceServer = nullptr;
    ClipboardDataObject* clipboardObject = nullptr;
};

using KeyboardVisibilityCallback = uint8_t (*)(int show, int apply);

// ---- Start-up, exit and the shared objects ----
// Puts the services in place at start: the clipboard data object's class is registered (what the
// installation does) and the story window reaches these services (ui/story/StoryServices.h).
void InstallTextInputServices();
// True when the floating keyboard exists already or the clipboard format could be registered.
bool InitializeKeyboardsAndClipboard();
void TerminateKeyboardsAndClipboard();
KeyMapPS* AttachEditToKeyboard(CWnd* edit);
void DetachEditFromKeyboard(CWnd* edit);
KeyboardArray* GetKeyboardArray();
AccentCycleTable* GetAccentCycleTable();
AutomationReferenceServer* GetReferenceServer();
KeyMapPS* GetFloatingKeyboard();
void GetSharedInputObjects(SharedInputObjects& objects);

// ---- Languages ----
void InitializeOleEditControls(int language);
int GetInterfaceLanguage();
void SetTitleLanguage(int language, bool notify);
int GetTitleLanguage();
void SetAccentScript(uint32_t scriptFlag);
void SetAccentLanguage(int language);

// ---- Keyboards ----
KeyboardElement* GetKeyboardByName(const std::string& name);
KeyboardElement* GetKeyboardForLanguage(int language);
void SelectKeyboardInGroup(const KeyboardElement& keyboard);
void FillKeyboardCombo(CComboBox& combo, int language);
void FillLatinKeyboardCombo(CComboBox& combo);
KeyboardElement* GetStartKeyboard(uint32_t scriptFlag);
uint32_t GetCurrentKeyboardScript();
// Gives the use-default-Latin flag and stores the default Latin keyboard's language.
bool GetDefaultLatinKeyboard(int* language);
void SetDefaultLatinKeyboard(int language, bool use);
bool CanToggleKeyboardLanguage();
int ToggleKeyboardLanguage();
void SelectTitleLanguageKeyboard();

// ---- Showing the floating keyboard ----
void SetKeyboardVisibilityCallback(KeyboardVisibilityCallback callback);
// Gives the previous show flag.
bool ShowKeyboard(bool show, bool apply);
void ShowKeyboardFor(CWnd* window, const POINT* position);
void HideKeyboardFor(CWnd* window);
bool GetKeyboardPosition(POINT* point);
void SetKeyboardPosition(POINT point);

// ---- Accent cycling ----
void CycleAccent(UnicodeString& text, int direction, uint32_t scriptMask);
bool SetAccentCycling(bool cycling);
void ResetAccentCycle();

// ---- Dictionary server ----
bool ConnectReferenceServer(const std::string& folder);
void DisconnectReferenceServer();
