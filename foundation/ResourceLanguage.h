// The interface language: its resource module ("<code>Res.DLL", also the framework's resource
// handle) and string module ("<code>GRES.DLL") in the program folder, the font manager made for it,
// the layout block the resource module fills and the per-language help file paths.
#pragma once

#include "foundation/LanguageModule.h"
#include "platform/windef.h"

#include <string>
#include <string_view>

class FontManager;

// Loads the modules of the language named `languageName` ("English": code "Eng"; names beginning
// "Jap" give "Jpn"). Returns true when they are loaded, also when they already were. Korean,
// Chinese and Japanese are refused. On a failure the messages are shown and the previous language
// stays loaded and in use.
bool LoadResourceLanguage(std::string_view languageName);
// Frees both modules and the font manager and forgets the language (exit).
void FreeResourceLanguage();

HMODULE GetResourceDll();
HMODULE GetExtraStringsDll();
// The interface language's id, from the resource module's export 22; -1 when no module is loaded.
int GetResourceLanguageId();
// The name last loaded ("English") and its three-letter code ("Eng"); empty before the first load.
const std::string& GetResourceLanguage();
const std::string& InterfaceLanguageCode();

// The font manager of the interface language; null before a language is loaded.
FontManager* GetFontManager();
// The layout values the resource module filled when it was loaded.
const ResourceLayoutInfo& GetResourceLayoutInfo();

// The program folder, the language code and "MRDT4" (the caller appends the extension); true.
bool GetHelpFileBasePath(std::string& path);
// The program folder, the language code and "MRDTHINTLIST.UNI"; true.
bool GetHintListPath(std::string& path);
