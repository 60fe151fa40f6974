// The program's configuration globals: the program folder, the main INI file "MRDT.ini" with its
// readers and writers, the edition number, the application title, the open title's code and
// languages, the product's fixed texts and the interface font size ranges. Set up by InitAppGlobals
// early in start-up and released by FreeAppGlobals at exit. The language resource modules, the font
// manager and the layout block are in ResourceLanguage.h; the version records in VersionInfo.h.
#pragma once

#include "platform/windef.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class IniFile;

// Start-up: keeps the program folder and checks "MRDT.ini" in it. A missing file shows "No .INI
// File", a read-only one "The .INI File is Read Only" (caption "Error"), the exit hook hears the
// non-zero status, and the result is false: the caller ends the program as a failed start. Else
// the main IniFile, the version records and the edition number 1000 are set up, and it is true.
bool InitAppGlobals(std::string_view programFolder);
// Exit: frees the resource modules and the font manager, the version records, the program folder
// and the main IniFile.
void FreeAppGlobals();

// Told the status when a start-up check fails, before InitAppGlobals returns false; none by
// default. Tests install their own (an empty function removes it).
using AppExitHook = std::function<void(int status)>;
void SetAppExitHook(AppExitHook hook);

// The program folder, ending in a separator.
const std::string& GetAppDirectory();
// The main INI file; pass it where the private-profile functions expect a file name.
const IniFile& GetMainIniPath();

bool ReadMainIniString(const char* section, const char* key, char* buffer, std::size_t size);
bool ReadMainIniInt(const char* section, const char* key, int& value);
bool ReadMainIniBool(const char* section, const char* key, BYTE& flag);
bool WriteMainIniString(const char* section, const char* key, const char* value);
bool WriteMainIniInt(const char* section, const char* key, int value);

// Whether the introduction popup `name` is shown: [ShowPopup] name, an integer, 0 when missing.
bool ReadShowPopupFlag(const char* name);
bool WriteShowPopupFlag(const char* name, bool flag);

// The edition number: 1000 (the local edition) after start-up. Other editions: the web editions
// 400, 700 and 950; 200 and 800 bound to one target language; 300 without the intro video; 600
// without a title when a title's two languages are the same.
int GetEditionCode();
// Changes the edition number (builds of another edition, tests).
void SetEditionCode(int edition);
bool IsWebEdition();
bool IsTargetLanguageEdition();
bool IsIntroVideoEdition();

// Builds and returns the application title: the product name, empty for edition 600 with a
// same-language title open, and followed by a blank and [@QvConfig] "Target" in editions 200 and
// 800. "0" until first built.
const std::string& GetAppTitle();

// The open title's code, upper case; "0" until a title is opened.
const std::string& GetCurrentTitleCode();
void SetCurrentTitleCode(std::string_view code);

// The user name given at logon in the web editions; "DEFAULT" until one is given.
void SetLogonUserName(std::string_view name);
const std::string& GetLogonUserName();

// The open title's target and native language ids (-1 when not known) and whether a title is open
// (set and cleared by the main frame).
void SetTitleLanguages(int target, int native);
void SetTitleOpenFlag(bool open);
// With a title open: both languages known and equal. False when no title is open.
bool IsSameLanguageTitle();
// Spanish, English, French, German and Italian (ids 2 to 6).
bool IsCoreEuropeanLanguage(int languageId);

// 0 Windows NT, 1 Win32s, 2 Windows 95: always 0 on this platform.
int GetPlatformCode();
bool IsWin32s();

const char* GetProductName();
const char* GetCopyrightText();
const char* GetVersionText();
int GetVersionSuffixNumber();
// The file name of the external reference program; true.
bool GetReferenceProgramName(std::string& name);
// The file name of a second external program: empty, so none is offered; true.
bool GetOptionalProgramName(std::string& name);

// Interface font sizes in points per language, from [FontRanges] of the main INI file under the
// language's display name followed by "MinSize", "MaxSize" and "StdSize", else "DefaultMinSize"
// (8), "DefaultMaxSize" (30) and "DefaultStdSize" (12). A maximum below the minimum is swapped.
void GetFontSizeRange(int languageId, int& minSize, int& maxSize);
int GetStandardFontSize(int languageId);
// The size limited to the language's range.
int ClampFontSize(int size, int languageId);
