// The choice of screen presence: the one place that names the backends.
#include "platform/window/ScreenPresence.h"

#include "platform/window/headless/HeadlessPresence.h"
#include "platform/window/qt/WidgetBridge.h"

#include <type_traits>

namespace platform {
namespace {

ScreenPresence* gInstalled = nullptr;

}  // namespace

ScreenPresence& Presence()
{
    if (gInstalled)
        return *gInstalled;
    if (ScreenPresence* qt = WidgetBridge::ForApplication())
        return *qt;
    // Trivially destroyed, so windows that static objects destroy at exit still reach it.
    static_assert(std::is_trivially_destructible_v<HeadlessPresence>);
    static HeadlessPresence headless;
    return headless;
}

void SetPresence(ScreenPresence* presence) { gInstalled = presence; }

}  // namespace platform
