// A language resource module for tests: reports TEST_LANGUAGE_ID and marks two layout values, so
// that a test can tell which language's module filled the block.
#include "foundation/LanguageModule.h"

extern "C" {

int32_t ordinal_22() { return TEST_LANGUAGE_ID; }

void ordinal_24(ResourceLayoutInfo* info)
{
    info->SetInt(ResourceLayoutInfo::kCounterFontHeight, 100 + TEST_LANGUAGE_ID);
    info->SetByte(86, 0);
}

}  // extern "C"
