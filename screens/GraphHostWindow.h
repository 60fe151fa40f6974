// The graph host of the listen-and-speak recording screen: a child window of the screen into which
// the sound window's graphs window is borrowed, so the native and learner graphs show inside the
// screen's own area. The host window class belongs to the activities (the pronunciation exercise
// window shows the graphs through the same host); the activity screens sit above this library, so
// it cannot be linked here. This header declares what the recording screen needs of a host, and
// the point where the activities library registers the factory that makes one.
//
// Without a registered factory the recording screen runs without a graph host (the meter, the
// record and play buttons still work). UI thread only.
#pragma once

#include "platform/framework/WinApp.h"

#include <functional>
#include <memory>

class ActivityExchangeRecord;
class CFont;

class GraphHostWindow {
public:
    virtual ~GraphHostWindow() = default;
    // The host's own window; null before it is created.
    virtual CWnd* GetHostWindow() = 0;
    // Creates the host as a hidden child of `parent` over `rect`, with `font`, and borrows the
    // graphs window of the sound window that the owner record names.
    virtual bool Create(CWnd* parent, const RECT& rect, CFont* font) = 0;
    // Moves the host to `rect` (the screen's client coordinates) and the graphs window over it.
    virtual void SetRect(const RECT& rect) = 0;
    // Shows (SW_SHOW) or hides (SW_HIDE) the host together with the graphs window.
    virtual void ShowWithGraph(int show) = 0;
    // The sound window whose graphs the host shows (the screen tells it on every paint).
    virtual void SetSoundWindow(HWND soundWindow) = 0;
};

// Makes a graph host for a screen whose exchange record is `owner` (the record gives the sound
// window's handle); the host must not outlive the record.
using GraphHostFactory = std::function<std::unique_ptr<GraphHostWindow>(ActivityExchangeRecord& owner)>;

// The activities library registers its host here when it is loaded; an empty factory removes it.
void RegisterGraphHostFactory(GraphHostFactory factory);
// A new host from the registered factory; null while none is registered.
std::unique_ptr<GraphHostWindow> MakeGraphHost(ActivityExchangeRecord& owner);
