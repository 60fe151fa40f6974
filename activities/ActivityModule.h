// The activity-module interface and its loader. An activity module ("QVG*.dll") or the
// conversation module ("ConPrac.dll") is an ELF shared object in the program folder that exports
// the C functions below; the host looks each one up by ordinal first (the C symbol `ordinal_N`),
// then by name. `CWhatCode`, `CWhatName` and `DoSize` are named as they are; the other exports are
// named by the module's export prefix (what `CWhatCode` writes) followed by the name shown, e.g.
// "QVGQuizNew". Host and modules include this one header, so the function types cannot drift.
//
// Pointers handed to a module (the document, the host screen, the exchange record, the show data)
// are the host's own objects in this process and stay valid for the call; the exchange record's
// own layout is fixed (ActivityExchangeRecord.h). A module may throw from any export: the host
// calls every export through CallModule, so no exception of a module passes the host.
//
// ActivityModule holds one loaded module and its export slots; at most one module is loaded per
// object. UI thread only.
#pragma once

#include "screens/ActivityExchangeRecord.h"
#include "foundation/GameMenuStruct.h"
#include "platform/module/Module.h"
#include "platform/window/Message.h"
#include "platform/windef.h"
#include "ui/keyboard/InputServices.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class CWnd;
class QVDoc;

// The nine level ints that `CWhatName` fills: level count (0 to 6), default level, the string id
// of the level heading and six level-name string ids (0 = none).
struct ActivityLevelBlock {
    int32_t mLevelCount = 0;
    int32_t mDefaultLevel = 0;
    int32_t mHeadingId = 0;
    int32_t mLevelNameIds[6] = {};
};
static_assert(sizeof(ActivityLevelBlock) == 36);

namespace activity_module {

enum Ordinal : int {
    kWhatCode = 10,
    kDoSize = 11,
    kNew = 12,
    kCreate = 13,
    kShow = 14,
    kDel = 15,
    kWhatName = 16,
    kPreTranslateMessage = 18,
    kKeyboardVisibilityOverride = 19,
    kGetGameRequirements = 20,
    kGetGameMenuStruct = 21,
};

// Sizes of the buffers the host hands over.
constexpr size_t kPrefixSize = 128;
constexpr size_t kCodeSize = 8;
// The id of the module's child window inside its host screen.
constexpr UINT kModuleWindowId = 1314;
// The code passed with Show.
constexpr int kShowCode = 5;

// The ranges an activity allows (`CWhatName`'s range flags).
enum RangeFlag : int {
    kRangeEntireTitle = 1,
    kRangeUpToCurrent = 2,  // also the from-to range
    kRangeCheckWords = 4,
    kRangePartOfSpeech = 8,
};

// The names without prefix of the prefixed exports.
inline constexpr const char* kNewName = "New";
inline constexpr const char* kDelName = "Del";
inline constexpr const char* kCreateName = "Create";
inline constexpr const char* kShowName = "Show";
inline constexpr const char* kPreTranslateMessageName = "PreTranslateMessage";
inline constexpr const char* kKeyboardVisibilityOverrideName = "KeyboardVisibilityOverride";
inline constexpr const char* kGetGameRequirementsName = "GetGameRequirements";
inline constexpr const char* kGetGameMenuStructName = "GetGameMenuStruct";

}  // namespace activity_module

extern "C" {
// Ordinal 10, "CWhatCode": the string id of the module's code text, and the export prefix
// (NUL-terminated, at most 127 characters) into the 128-byte buffer.
typedef void (*ActivityWhatCodeFn)(int* codeStringId, char* prefix);
// Ordinal 16, "CWhatName": the name string id, the activity code (at most 7 characters) into the
// 8-byte buffer, the description string id, the range flags and the level block.
typedef void (*ActivityWhatNameFn)(int* nameId, char* code, int* descriptionId, int* rangeFlags,
                                   ActivityLevelBlock* levels);
// Ordinal 11, "DoSize": fits the module window into the host's client rectangle.
typedef void (*ActivityDoSizeFn)(const RECT* clientRect);
// Ordinal 12, P"New": the module's window object (not yet created) for the open title, the host
// screen and the host's exchange record; null when it has none.
typedef CWnd* (*ActivityNewFn)(QVDoc* document, CWnd* hostScreen, ActivityExchangeRecord* record);
// Ordinal 13, P"Create": creates the window `New` made as a child of the host screen.
typedef BOOL (*ActivityCreateFn)(const char* className, const char* windowName, DWORD style, const RECT* rect,
                                 CWnd* parent, UINT id, void* context);
// Ordinal 14, P"Show": shows the window and starts the activity (code 5).
typedef void (*ActivityShowFn)(int code, ShowGameData* data);
// Ordinal 15, P"Del": destroys what `New` made.
typedef void (*ActivityDelFn)();
// Ordinal 18, P"PreTranslateMessage" (optional): nonzero when the module consumed the message.
typedef BOOL (*ActivityPreTranslateMessageFn)(MSG* message);
// Ordinal 19, P"KeyboardVisibilityOverride" (optional): the floating keyboard's visibility
// callback while the activity runs.
typedef KeyboardVisibilityCallback ActivityKeyboardVisibilityOverrideFn;
// Ordinal 20, P"GetGameRequirements" (optional): may clear the record's requirements flag to
// refuse, and set its sort key, name and description ids and minimums.
typedef void (*ActivityGetGameRequirementsFn)(ActivityExchangeRecord* record);
// Ordinal 21, P"GetGameMenuStruct" (optional): fills the menu request.
typedef void (*ActivityGetGameMenuStructFn)(GameMenuStruct* request);
}

// The exports of a loaded module; null where the module has none (or nothing is loaded).
struct ActivityExports {
    ActivityWhatCodeFn whatCode = nullptr;
    ActivityWhatNameFn whatName = nullptr;
    ActivityDoSizeFn doSize = nullptr;
    ActivityNewFn newActivity = nullptr;  // P"New"
    ActivityDelFn del = nullptr;
    ActivityCreateFn create = nullptr;
    ActivityShowFn show = nullptr;
    ActivityPreTranslateMessageFn preTranslateMessage = nullptr;
    ActivityKeyboardVisibilityOverrideFn keyboardVisibilityOverride = nullptr;
    ActivityGetGameRequirementsFn getGameRequirements = nullptr;
    ActivityGetGameMenuStructFn getGameMenuStruct = nullptr;
};

// Calls `call` (which calls into a module) and keeps any exception it throws from passing: true
// when it returned normally, false when it threw.
template <typename Call>
bool CallModule(Call&& call) noexcept
{
    try {
        call();
        return true;
    } catch (...) {
        return false;
    }
}

class ActivityModule {
public:
    ActivityModule() = default;
    // Unloads a module still loaded.
    ~ActivityModule();
    ActivityModule(const ActivityModule&) = delete;
    ActivityModule& operator=(const ActivityModule&) = delete;

    // Loads the module at `path` and looks up its exports: `CWhatCode` (called at once for the
    // prefix; an exception from it counts as missing), then the required `CWhatName`, `DoSize`,
    // P"New", P"Del", P"Create" and P"Show" in that order, then the optional P"PreTranslateMessage"
    // and P"KeyboardVisibilityOverride". True when the module is usable. False when the library
    // does not load or a required export is missing; a module that loaded stays loaded then, and
    // the caller unloads it. A module loaded before is unloaded first.
    bool Load(const std::string& path);
    // Frees the module when one is loaded and nulls every slot; the result of freeing, 0 when
    // nothing was loaded.
    BOOL Unload();

    // The export with that ordinal; else the export with that name; null when neither exists or
    // nothing is loaded.
    FARPROC FindExport(int ordinal, const char* name) const;
    // The same for a prefixed export: the prefix followed by `name`.
    FARPROC FindPrefixedExport(int ordinal, std::string_view name) const;
    // Look up the optional P"GetGameRequirements" and P"GetGameMenuStruct" into their slots; the
    // slot's new value (null when the module has none).
    ActivityGetGameRequirementsFn LookUpGameRequirements();
    ActivityGetGameMenuStructFn LookUpGameMenuStruct();

    bool IsLoaded() const { return mHandle != HMODULE{}; }
    HMODULE Handle() const { return mHandle; }
    const std::string& Prefix() const { return mPrefix; }
    const ActivityExports& Exports() const { return mExports; }

private:
    HMODULE mHandle{};
    std::string mPrefix;
    ActivityExports mExports;
};

// What a module puts before each export it defines: the C name, visible outside the module. A
// module exports a function under its name, as `ordinal_N`, or both.
#define MT_ACTIVITY_EXPORT extern "C" __attribute__((visibility("default")))
