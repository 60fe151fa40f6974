// The screen's device context for the life of one object: layout tools measure on it when they
// have no window of their own.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/windef.h"

class ScreenContext {
public:
    ScreenContext() : mHdc(::GetDC(HWND())) {}
    ~ScreenContext() { ::ReleaseDC(HWND(), mHdc); }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    CDC& Dc() { return *CDC::FromHandle(mHdc); }

private:
    HDC mHdc;
};
