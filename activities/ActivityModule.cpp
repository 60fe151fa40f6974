/*
 * Loads an activity library and resolves its C functions into a table of typed pointers. Loading
 * runs in a fixed order, because the module must first report its prefix before the prefixed names
 * can be built. The handle, prefix and table belong together: Unload resets all three, and
 * pointers copied from the table must not be called after that. A failed Load can leave the
 * library open with a partly filled table, so its result has to be checked before the exports are
 * used.
 */
#include "activities/ActivityModule.h"

#include <array>

namespace {

template <typename Function>
Function As(FARPROC proc)
{
    // The step through void (*)() is the usual neutral form for converting between function
    // pointer types. A null address stays null, which the checks in Load depend on.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

ActivityModule::~ActivityModule() { Unload(); }

bool ActivityModule::Load(const std::string& path)
{
    Unload();
    mHandle = LoadLibrary(path.c_str());
    if (!IsLoaded())
        return false;

    mExports.whatCode = As<ActivityWhatCodeFn>(FindExport(activity_module::kWhatCode, "CWhatCode"));
    if (!mExports.whatCode)
        return false;
    // Zero-filled, so a module that writes nothing gives an empty prefix, and its exports are then
    // looked up as plain "New", "Del" and so on.
    std::array<char, activity_module::kPrefixSize> prefix{};
    int codeStringId = 0;
    if (!CallModule([&] { mExports.whatCode(&codeStringId, prefix.data()); }))
        return false;
    prefix.back() = '\0';  // a module that fills the whole buffer is cut, never read past
    mPrefix = prefix.data();

    using namespace activity_module;
    mExports.whatName = As<ActivityWhatNameFn>(FindExport(kWhatName, "CWhatName"));
    if (!mExports.whatName)
        return false;
    mExports.doSize = As<ActivityDoSizeFn>(FindExport(kDoSize, "DoSize"));
    if (!mExports.doSize)
        return false;
    mExports.newActivity = As<ActivityNewFn>(FindPrefixedExport(kNew, kNewName));
    if (!mExports.newActivity)
        return false;
    mExports.del = As<ActivityDelFn>(FindPrefixedExport(kDel, kDelName));
    if (!mExports.del)
        return false;
    mExports.create = As<ActivityCreateFn>(FindPrefixedExport(kCreate, kCreateName));
    if (!mExports.create)
        return false;
    mExports.show = As<ActivityShowFn>(FindPrefixedExport(kShow, kShowName));
    if (!mExports.show)
        return false;

    // These two may stay null without failing the load, so a caller has to test the slots before
    // calling.
    mExports.preTranslateMessage =
        As<ActivityPreTranslateMessageFn>(FindPrefixedExport(kPreTranslateMessage, kPreTranslateMessageName));
    mExports.keyboardVisibilityOverride = As<ActivityKeyboardVisibilityOverrideFn>(
        FindPrefixedExport(kKeyboardVisibilityOverride, kKeyboardVisibilityOverrideName));
    return true;
}

BOOL ActivityModule::Unload()
{
    // The slots point into the library's code and would dangle once it is freed. They are cleared
    // even when nothing is loaded.
    mExports = ActivityExports{};
    mPrefix.clear();
    if (!IsLoaded())
        return FALSE;
    const BOOL freed = FreeLibrary(mHandle);
    // The handle is dropped whatever FreeLibrary returned, so a second Unload cannot free it
    // again.
    mHandle = HMODULE{};
    return freed;
}

FARPROC ActivityModule::FindExport(int ordinal, const char* name) const
{
    if (!IsLoaded())
        return nullptr;
    // MAKEINTRESOURCE passes the number in place of the name pointer. The name is tried only when
    // the ordinal finds nothing.
    if (FARPROC byOrdinal = GetProcAddress(mHandle, MAKEINTRESOURCE(static_cast<uintptr_t>(ordinal))))
        return byOrdinal;
    return GetProcAddress(mHandle, name);
}

FARPROC ActivityModule::FindPrefixedExport(int ordinal, std::string_view name) const
{
    const std::string fullName = mPrefix + std::string(name);
    return FindExport(ordinal, fullName.c_str());
}

ActivityGetGameRequirementsFn ActivityModule::LookUpGameRequirements()
{
    // Looked up anew at each call and not part of Load, so the slot stays null until this runs.
    // With nothing loaded the result is null.
    mExports.getGameRequirements = As<ActivityGetGameRequirementsFn>(
        FindPrefixedExport(activity_module::kGetGameRequirements, activity_module::kGetGameRequirementsName));
    return mExports.getGameRequirements;
}

ActivityGetGameMenuStructFn ActivityModule::LookUpGameMenuStruct()
{
    mExports.getGameMenuStruct = As<ActivityGetGameMenuStructFn>(
        FindPrefixedExport(activity_module::kGetGameMenuStruct, activity_module::kGetGameMenuStructName));
    return mExports.getGameMenuStruct;
}
