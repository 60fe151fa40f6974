// The frame's video control: created by its registered class name.
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "platform/window/MessageLoop.h"
#include "QVData/QVDoc.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/ScreenView.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"

bool CMainFrame::CreateVideoControl()
{
    CWnd* video = CreateNeighbour("CVideoQvX1Ctrl", IDC_VIDEO_CONTROL);
    if (!video) {
        MessageBox(m_hWnd, "Did Not Create the Video", "", MB_OK);
        // Without a video control the start has failed: the program ends with a failure status.
        if (CKestrelApp* app = App())
            app->MarkStartFailed();
        PostQuitMessage(1);
        return false;
    }
    mVideoControl = video;
    mhVideoControl = video->m_hWnd;
    ::SendMessage(mhVideoControl, WM_VIDEO_FORWARD_5087, static_cast<WPARAM>(GetEditionCode()), 0);
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_AUX_WINDOW, 0, static_cast<LPARAM>(mWeb->GetClientHandle().id));
    const std::string folder = GetAppDirectory();
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_MEDIA_FOLDER, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_PATH_2, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    return true;
}

CWnd* CMainFrame::CreateNeighbour(const char* className, UINT id)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    CWnd* wnd = dynamic_cast<CWnd*>(made);
    if (!wnd) {
        delete made;
        return nullptr;
    }
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    if (!wnd->Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE | 0x0B, CRect(0, 0, 0, 0), this, id))
        return nullptr;  // left as it is: a window that deletes itself may already be gone; the start ends
    return wnd;
}
