// The names a resource script may use without including a system header: window, dialog and
// control styles, menu flags, virtual keys, dialog results, cursor shapes and version constants,
// with their Windows values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<uint32_t> FindBuiltin(std::string_view name);

}  // namespace rc
