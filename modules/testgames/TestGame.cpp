// A test activity module: it answers every host call as a simple activity would and appends one
// line per call to "<module file>.log" beside itself, which the tests read. Compile definitions
// choose the variant:
//   TESTGAME_PREFIX             the export prefix (an identifier, e.g. QVGTest)
//   TESTGAME_WINDOW_TEXT        the text the window draws (defaults to the prefix)
//   TESTGAME_NO_DOSIZE          no DoSize export
//   TESTGAME_NAME_ONLY          every export by name only (no ordinal_N symbols)
//   TESTGAME_ORDINAL_DIFFERS    ordinal and name exports are different functions; the named ones
//                               log their call with "ByName" added
//   TESTGAME_REFUSE             GetGameRequirements clears the requirements flag
//   TESTGAME_START_FAILS        New sets the start-failure flag
//   TESTGAME_THROWS_IN_NEW      New throws
//   TESTGAME_NO_CALL_LOG        no call log: the sample that the program folder ships, which may
//                               be read-only
// An optional "<module file without extension>.ini" section [TestGame] sets SortKey,
// MinimumSegments, MinimumWords, ButtonTextIds, NameId, DescriptionId, RangeFlags and LevelCount for
// GetGameRequirements and CWhatName.
#include "activities/ActivityModule.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/window/Paint.h"
#include "platform/window/Wnd.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

// The paste goes through a second macro because operands of ## are not expanded first. With
// TESTGAME_PREFIX defined as QVGTest, TESTGAME_NAME(New) gives QVGTestNew; pasting directly would
// give TESTGAME_PREFIXNew.
#define TESTGAME_CAT2(a, b) a##b
#define TESTGAME_CAT(a, b) TESTGAME_CAT2(a, b)
// The same two steps for #, which would otherwise yield the text "TESTGAME_PREFIX" instead of its
// value.
#define TESTGAME_STR2(a) #a
#define TESTGAME_STR(a) TESTGAME_STR2(a)
#define TESTGAME_NAME(name) TESTGAME_CAT(TESTGAME_PREFIX, name)
#ifndef TESTGAME_WINDOW_TEXT
#define TESTGAME_WINDOW_TEXT TESTGAME_STR(TESTGAME_PREFIX)
#endif

namespace {

// String ids of the sample activity's texts in the English resource module.
constexpr int kSampleNameId = 39000;
constexpr int kSampleDescriptionId = 39001;
constexpr int kSampleLevelHeadingId = 39002;
constexpr int kSampleLevelIds[3] = {39003, 39004, 39005};
// First of four consecutive ids: Requirements hands out this one and the next three, 39006 to
// 39009.
constexpr int kSamplePictureId = 39006;

// Asks the loader which file holds this function's own address, so the result is this module and
// not the host program. Empty when the lookup fails.
std::string ModulePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

#ifdef TESTGAME_NO_CALL_LOG
void Log(const std::string&) {}
#else
// Opens, appends and closes on each call, so a line is already in the file when the next step
// throws or the host stops. Lines of earlier runs stay. When the file cannot be opened the line is
// dropped and the activity goes on.
void Log(const std::string& line)
{
    const std::string path = ModulePath() + ".log";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "a"), &std::fclose);
    if (!file)
        return;
    std::fprintf(file.get(), "%s\n", line.c_str());
}
#endif

// Swaps the extension for ".ini", whereas the log keeps it: "/a/mod.so" gives "/a/mod.ini" and
// "/a/mod.so.log".
std::string SettingsPath()
{
    std::string path = ModulePath();
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts as an extension only after the last slash; "/v1.2/mod" must become
    // "/v1.2/mod.ini", not "/v1.ini".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    return path + ".ini";
}

int Setting(const char* key, int fallback)
{
    return static_cast<int>(GetPrivateProfileInt("TestGame", key, fallback, SettingsPath().c_str()));
}

// The mark added to a logged call name. Only the TESTGAME_ORDINAL_DIFFERS variant tells the two
// routes apart; in the others both give the same line.
std::string Via(bool byName)
{
#ifdef TESTGAME_ORDINAL_DIFFERS
    return byName ? "ByName" : "";
#else
    (void)byName;
    return "";
#endif
}

// The activity's window: draws its name and logs the commands and private messages it gets.
class TestGameWnd : public CWnd {
public:
    // Logging does not consume a message: commands and private messages still reach CWnd. Private
    // means WM_USER (0x400) up to 0x7FFF, below the WM_APP range. Only WM_PAINT is answered here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            Log("Command " + std::to_string(LOWORD(wParam)));
        else if (message >= WM_USER && message < 0x8000)
            Log("Message " + std::to_string(message) + " " + std::to_string(static_cast<long long>(wParam)) + " " +
                std::to_string(static_cast<long long>(lParam)));
        if (message == WM_PAINT)
            return Paint();
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    LRESULT Paint()
    {
        // Constructing the paint context validates the update region; without it WM_PAINT would
        // keep coming back.
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        CBrush background(0xEEEEEE);
        dc.FillRect(&client, &background);
        dc.TextOut(10, 10, TESTGAME_WINDOW_TEXT, static_cast<int>(std::strlen(TESTGAME_WINDOW_TEXT)));
        return 0;
    }
};

// The module's single window object, shared by the calls below. New makes it, Create gives it a
// handle, DoSize and Show use it, and Del destroys it. The module keeps ownership: the host gets a
// plain pointer that it must not delete and that is dead after Del or another New.
std::unique_ptr<TestGameWnd> gWindow;

// Either pointer may be null. The prefix reported is the one the prefixed export names are built
// with, cut to kPrefixSize if longer.
void WhatCode(bool byName, int* codeStringId, char* prefix)
{
    Log("CWhatCode" + Via(byName));
    if (codeStringId)
        *codeStringId = 0;
    if (prefix)
        std::snprintf(prefix, activity_module::kPrefixSize, "%s", TESTGAME_STR(TESTGAME_PREFIX));
}

// All five output pointers must be valid. The level block is cleared first, so fields not set here
// are zero.
void WhatName(bool byName, int* nameId, char* code, int* descriptionId, int* rangeFlags, ActivityLevelBlock* levels)
{
    Log("CWhatName" + Via(byName));
    *nameId = Setting("NameId", kSampleNameId);
    std::snprintf(code, activity_module::kCodeSize, "%s", "TEST");
    *descriptionId = Setting("DescriptionId", kSampleDescriptionId);
    *rangeFlags = Setting("RangeFlags", 15);
    *levels = ActivityLevelBlock{};
    levels->mLevelCount = Setting("LevelCount", 3);
    levels->mDefaultLevel = 1;
    levels->mHeadingId = kSampleLevelHeadingId;
    for (int i = 0; i < 3; ++i)
        levels->mLevelNameIds[i] = kSampleLevelIds[i];
}

// Unused when TESTGAME_NO_DOSIZE drops its export. The leading bool also keeps it distinct from
// the exported DoSize, which takes only the rectangle.
[[maybe_unused]] void DoSize(bool byName, const RECT* rect)
{
    Log("DoSize" + Via(byName) + " " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
        std::to_string(rect->right) + " " + std::to_string(rect->bottom));
    // Both checks are needed: between New and Create the object exists without a handle.
    if (gWindow && gWindow->m_hWnd)
        gWindow->MoveWindow(*rect);
}

// The call is logged before anything can fail, so the throwing variant leaves its line too.
CWnd* New(bool byName, QVDoc* document, CWnd* host, ActivityExchangeRecord* record)
{
    Log("New" + Via(byName) + " first-start " + std::to_string(record->mFirstStart) + " mode " +
        std::to_string(record->mRangeMode) + " segments " + std::to_string(record->mFirstSegment) + " " +
        std::to_string(record->mLastSegment) + " level " + std::to_string(record->mLevel) + " by-button " +
        std::to_string(record->mStartedByButton));
#ifdef TESTGAME_THROWS_IN_NEW
    throw std::runtime_error("the test module refuses to make its window");
#endif
#ifdef TESTGAME_START_FAILS
    // Only the flag reports the failure; a window object is still made and returned.
    record->mStartFailed = 1;
#endif
    gWindow = std::make_unique<TestGameWnd>();
    return gWindow.get();
}

// Needs an earlier New, else FALSE. `rect` must not be null; `context` is ignored.
BOOL Create(bool byName, const char* className, const char* windowName, DWORD style, const RECT* rect, CWnd* parent,
            UINT id, void* context)
{
    Log("Create" + Via(byName) + " " + (windowName ? windowName : "") + " " + std::to_string(id));
    if (!gWindow)
        return FALSE;
    return gWindow->Create(className, windowName, style, *rect, parent, id);
}

// Keeps the low byte of each UTF-16 unit, so only plain ASCII text is logged faithfully. With null
// data, code 3 logs "Show 3 -1 -1 (null)"; an empty text logs nothing after the last space.
void Show(bool byName, int code, ShowGameData* data)
{
    std::string text;
    if (data && data->mText)
        for (const char16_t* c = data->mText; *c; ++c)
            text += static_cast<char>(*c);
    Log("Show" + Via(byName) + " " + std::to_string(code) + " " + std::to_string(data ? data->mFirst : -1) + " " +
        std::to_string(data ? data->mSecond : -1) + " " + (data && data->mText ? text : "(null)"));
    if (gWindow && gWindow->m_hWnd)
        gWindow->ShowWindow(SW_SHOW);
}

void Del(bool byName)
{
    Log("Del" + Via(byName));
    // The handle goes first, while the object is still there to receive the messages that
    // destruction sends. A second Del only logs.
    if (gWindow && gWindow->m_hWnd)
        gWindow->DestroyWindow();
    gWindow.reset();
}

// FALSE leaves the message to the host. Only key presses are logged, by virtual-key code.
BOOL PreTranslate(bool byName, MSG* message)
{
    if (message && message->message == WM_KEYDOWN)
        Log("PreTranslateMessage" + Via(byName) + " " + std::to_string(message->wParam));
    return FALSE;
}

uint8_t KeyboardVisibility(bool byName, int show, int apply)
{
    Log("KeyboardVisibilityOverride" + Via(byName) + " " + std::to_string(show) + " " + std::to_string(apply));
    return 0;
}

// The record's incoming values are the fallbacks, so a setting missing from the .ini leaves the
// host's value as it was.
void Requirements(bool byName, ActivityExchangeRecord* record)
{
    Log("GetGameRequirements" + Via(byName) + " can-run " + std::to_string(record->mCanRun));
    record->mSortKey = Setting("SortKey", record->mSortKey);
    record->mMinimumSegments = Setting("MinimumSegments", record->mMinimumSegments);
    record->mMinimumWords = Setting("MinimumWords", record->mMinimumWords);
    // The four texts of the activity's button (its pictures); 0 gives none.
    const int pictures = Setting("ButtonTextIds", kSamplePictureId);
    // A base of 39006 gives 39006, 39007, 39008 and 39009; a base of 0 must give four zeros, not
    // 0, 1, 2, 3.
    const int32_t ids[4] = {pictures, pictures ? pictures + 1 : 0, pictures ? pictures + 2 : 0,
                            pictures ? pictures + 3 : 0};
    std::memcpy(record->mButtonTextIds, ids, sizeof ids);  // packed record
#ifdef TESTGAME_REFUSE
    // Cleared last, so the log line shows the incoming flag and the other fields are still filled
    // in.
    record->mCanRun = 0;
#endif
}

// Sets just this field; the rest of the request stays as the host passed it.
void MenuStruct(bool byName, GameMenuStruct* request)
{
    Log("GetGameMenuStruct" + Via(byName));
    request->mEnablePlay = 1;
}

}  // namespace

// Each export by name, and (unless name-only) by ordinal.
#ifdef TESTGAME_NAME_ONLY
#define TESTGAME_BY_ORDINAL(ordinal, ret, params, call)
#else
// `call` arrives as a bare macro name and expands only here, once "(false)" follows it. For
// ordinal 12 the body becomes return New(false, document, host, record).
#define TESTGAME_BY_ORDINAL(ordinal, ret, params, call) \
    MT_ACTIVITY_EXPORT ret TESTGAME_CAT(ordinal_, ordinal) params { return call(false); }
#endif
// `params` carries its own parentheses, which keep its commas from splitting the macro's
// arguments.
#define TESTGAME_EXPORT(ordinal, name, ret, params, call)     \
    MT_ACTIVITY_EXPORT ret name params { return call(true); } \
    TESTGAME_BY_ORDINAL(ordinal, ret, params, call)

// Each _CALL macro names the parameters of the export below it, so the names in both must match.
#define WHATCODE_CALL(v) WhatCode(v, id, prefix)
// This name has no prefix, so a host can look it up before it knows the prefix that it returns.
TESTGAME_EXPORT(10, CWhatCode, void, (int* id, char* prefix), WHATCODE_CALL)
#define WHATNAME_CALL(v) WhatName(v, name, code, description, flags, levels)
TESTGAME_EXPORT(16, CWhatName, void, (int* name, char* code, int* description, int* flags, ActivityLevelBlock* levels),
                WHATNAME_CALL)
#ifndef TESTGAME_NO_DOSIZE
#define DOSIZE_CALL(v) DoSize(v, rect)
TESTGAME_EXPORT(11, DoSize, void, (const RECT* rect), DOSIZE_CALL)
#endif
#define NEW_CALL(v) New(v, document, host, record)
TESTGAME_EXPORT(12, TESTGAME_NAME(New), CWnd*, (QVDoc * document, CWnd* host, ActivityExchangeRecord* record), NEW_CALL)
#define CREATE_CALL(v) Create(v, className, windowName, style, rect, parent, id, context)
TESTGAME_EXPORT(13, TESTGAME_NAME(Create), BOOL,
                (const char* className, const char* windowName, DWORD style, const RECT* rect, CWnd* parent, UINT id,
                 void* context),
                CREATE_CALL)
#define SHOW_CALL(v) Show(v, code, data)
TESTGAME_EXPORT(14, TESTGAME_NAME(Show), void, (int code, ShowGameData* data), SHOW_CALL)
#define DEL_CALL(v) Del(v)
TESTGAME_EXPORT(15, TESTGAME_NAME(Del), void, (), DEL_CALL)
#define PRETRANSLATE_CALL(v) PreTranslate(v, message)
TESTGAME_EXPORT(18, TESTGAME_NAME(PreTranslateMessage), BOOL, (MSG * message), PRETRANSLATE_CALL)
#define KEYBOARD_CALL(v) KeyboardVisibility(v, show, apply)
TESTGAME_EXPORT(19, TESTGAME_NAME(KeyboardVisibilityOverride), uint8_t, (int show, int apply), KEYBOARD_CALL)
#define REQUIREMENTS_CALL(v) Requirements(v, record)
TESTGAME_EXPORT(20, TESTGAME_NAME(GetGameRequirements), void, (ActivityExchangeRecord * record), REQUIREMENTS_CALL)
#define MENU_CALL(v) MenuStruct(v, request)
TESTGAME_EXPORT(21, TESTGAME_NAME(GetGameMenuStruct), void, (GameMenuStruct * request), MENU_CALL)
