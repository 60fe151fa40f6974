// A second interface language for tests: German, with exports that differ from English.
#include "foundation/LanguageModule.h"

extern "C" {

void ordinal_20() {}

// Refuses title files whose name begins with "X", to tell the modules apart.
int32_t ordinal_21(const char* upperCasedFileName) { return upperCasedFileName && upperCasedFileName[0] != 'X'; }

int32_t ordinal_22() { return 5; }

void ordinal_24(ResourceLayoutInfo* info) { info->SetInt(ResourceLayoutInfo::kCounterWidth, 90); }

void ordinal_25(const char*) {}

}  // extern "C"
