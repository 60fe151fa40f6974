// BSTR: a length-prefixed UTF-16 text from one allocator, as interfaces between separately built
// modules pass texts. The pointer addresses the first unit; the 32-bit byte length stands just
// before it and a NUL unit just after the text, which may itself hold NULs. Only these functions
// make and free one, so any module may free a text another made.
#pragma once

#include "platform/windef.h"

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A copy of the NUL-terminated text; null for a null text or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// A text of `length` units copied from `units` (left zero when `units` is null); null when
// memory runs out.
BSTR SysAllocStringLen(const OLECHAR* units, UINT length);
// Frees a text; null is allowed.
void SysFreeString(BSTR text);
// The length in units; 0 for null.
UINT SysStringLen(BSTR text);
