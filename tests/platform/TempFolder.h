// The temp-folder helper moved to tests/support/TempFolder.h; this name stays until every folder's
// tests include it from there.
#pragma once

#include "tests/support/TempFolder.h"

namespace platform_test {
using testsupport::TempFolder;
}  // namespace platform_test
