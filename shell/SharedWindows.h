// The frame's shared windows as the screens receive them: the frame hands this record to every
// screen after it made its children and after each screen it creates, and the screens keep it as
// their shared record. Nothing here is owned by the record; the frame owns every window for
// the whole run. A window that is not there is null.
#pragma once

#include "platform/window/Wnd.h"

class CFont;
class FrameBars;
class FrameServices;
class ListService;
class StoryWindow;

struct FrameSharedWindows {
    FrameServices* frame = nullptr;
    StoryWindow* storyWindow = nullptr;
    HWND soundWindow;
    HWND videoControl;
    HWND webClient;
    CWnd* textStrip = nullptr;
    CWnd* hintWindow = nullptr;
    CWnd* translationHelp = nullptr;
    CWnd* grammarHelp = nullptr;
    CWnd* checkWords = nullptr;
    CWnd* tabBar = nullptr;
    FrameBars* bars = nullptr;
    CWnd* listManager = nullptr;
    ListService* lists = nullptr;
    CFont* buttonFont = nullptr;  // style font 101
};
