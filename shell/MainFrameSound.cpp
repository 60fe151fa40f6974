// The frame's sound window, story window and text strip, the title's sound located and opened, and
// what the sound session asks of the frame.
#include "QVData/ItemRecord.h"
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "messages/ListMessages.h"
#include "platform/Geometry.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Input.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/SoundWindowPlacement.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The sound window's display font height.
constexpr int kSoundWindowFontHeight = 14;

}  // namespace

// Makes the sound window and sets it up in a fixed order: colours and font are sent before the
// message that creates its parts, and the size comes last. Failure to make the window throws
// before either member is set.
void CMainFrame::CreateSoundWindow()
{
    CWnd* sound = CreateNeighbour("SoundWindow", IDC_SOUND_WINDOW);
    if (!sound)
        throw std::runtime_error("the sound window could not be made");
    mSoundWindow = sound;
    mhSoundWindow = sound->m_hWnd;
    // Kept in a named string because the message passes a pointer into it, which must stay valid
    // until the send returns.
    const std::string folder = GetAppDirectory();
    CKestrelApp* app = App();
    const int colours = app ? app->GetPreferences().mColorScheme : 0;
    ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_COLORS, static_cast<WPARAM>(colours),
                  reinterpret_cast<LPARAM>(folder.c_str()));
    // The sound window's texts: the display font at 14 pixels, regular weight, in the standard face.
    if (FontManager* fonts = GetFontManager()) {
        LOGFONT display{};
        fonts->GetDisplayLogFont(kSoundWindowFontHeight, FW_NORMAL, display);
        fonts->ApplyFaceType('S', display);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_FONT, 0, reinterpret_cast<LPARAM>(&display));
    }
    ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(m_hWnd.id));
    // A window that implements SoundWindowPlacement is moved and has its parts laid out in one
    // call; any other window is only moved.
    if (auto* placement = dynamic_cast<SoundWindowPlacement*>(sound))
        placement->MoveAndLayout(0, 0, 240, 180, true);
    else
        sound->MoveWindow(0, 0, 240, 180);
}

// Makes the strip under the active view, or under the frame when there is none. The member is set
// only once a window exists, so a failed creation throws and leaves it as it was.
void CMainFrame::CreateTextStrip()
{
    CWnd* parent = this;
    if (CView* active = GetActiveView())
        parent = active;
    CObject* made = CRuntimeClass::CreateObject(kTextPopupClass);
    // The pointer takes ownership only if the object is a CWnd; popup merely looks at the same
    // object and stays valid when ownership moves to the member.
    std::unique_ptr<CWnd> strip(dynamic_cast<CWnd*>(made));
    auto* popup = dynamic_cast<TextPopup*>(strip.get());
    if (popup) {
        if (!popup->CreatePanel(parent, UnicodeString()))
            throw std::runtime_error("the text strip could not be made");
        mTextStrip = std::move(strip);
        return;
    }
    // An object that is not a CWnd has no owner yet and must be deleted by hand; when nothing was
    // made, deleting null does nothing.
    if (!strip)
        delete made;
    // A blank stand-in while the text popup is not registered.
    strip = std::make_unique<CWnd>();
    if (!strip->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, IDC_LESSON_PANEL))
        throw std::runtime_error("the text strip could not be made");
    mTextStrip = std::move(strip);
}

// Builds the story window from the learner's preferences and the session's document, which must
// already exist.
void CMainFrame::CreateStoryWindow()
{
    CKestrelApp* app = App();
    if (!mSession->Document())
        throw std::runtime_error("the story window has no title document");
    const LearnerPreferences& prefs = app->GetPreferences();
    StoryDisplaySettings settings;
    settings.phraseHighlight = prefs.mHighlightPhrase;
    settings.segmentHighlight = prefs.mHighlightSegment;
    settings.showMarks = prefs.mShowStress;
    settings.pointSize = prefs.mTitleFontSize;
    std::strncpy(settings.faceName, prefs.mTitleFontFacename, sizeof settings.faceName - 1);
    // Only the background follows the system's window colour; the other colours are fixed.
    settings.colours.background = ::GetSysColor(COLOR_WINDOW);
    settings.colours.text = 0x02000000;
    settings.colours.currentWordBackground = 0x02EEEEEE;
    settings.colours.currentWordText = 0x020000FF;
    settings.colours.segmentText = 0x02FF0000;
    settings.colours.phraseText = 0x020000FF;
    auto story = std::make_unique<StoryWindow>(mSession->Document());
    if (!story->Create(WS_CHILD | WS_VSCROLL | 0x8, CRect(0, 0, 100, 100), this, IDC_STORY_WINDOW, &settings))
        throw std::runtime_error("the story window could not be made");
    story->Show(SW_HIDE);
    // The member is replaced only after creation succeeds; on a throw the local pointer destroys
    // the new window and the earlier one stays.
    mStoryWindow = std::move(story);
}

// Looks for the title's media, opens the sound and tells whether it can be used. PrepareTitle
// stores the result in mSoundAvailable, replacing the plain result of opening that is set here.
bool CMainFrame::LocateSound()
{
    if (mOpening->Locator() && mOpening->MediaPaths()) {
        // The client and title code are set first, so that the lookup runs with this title's
        // values.
        mOpening->Locator()->SetWebClient(mWeb->GetClient());
        mOpening->Locator()->SetTitleCode(mOpening->Entry().mTitleCode);
        mOpening->Locator()->LocateTitleMedia(&mOpening->Entry(), mOpening->MediaPaths());
    }
    // The sound is opened even when the lookup was skipped for want of a locator or media paths.
    mSoundAvailable = mSound->Open();
    const int soundMode = mOpening->Locator() ? mOpening->Locator()->SoundMode() : 0;
    // Sound that opened still counts as missing when the sound mode is 2 and the web connection is
    // not open. Without a locator the mode is taken as 0, so opening alone decides.
    return mSoundAvailable && (mWeb->IsOpen() || soundMode != 2);
}

// ---- What the sound session asks of the frame ----

const TitleMediaPaths* CMainFrame::GetMediaPaths() const { return mOpening->MediaPaths(); }

HWND CMainFrame::GetMediaLocatorWindow() const { return mOpening->Locator() ? mOpening->Locator()->m_hWnd : HWND(); }

void CMainFrame::UpdateSoundItemsForWord(bool wordHasSound, bool segmentHasSound)
{
    // The qualified name reaches MenuManager's method; without it this method would call itself.
    MenuManager::UpdateSoundItemsForWord(wordHasSound, segmentHasSound);
}

// Returns null while the session is not open, even if it already holds a document, so callers must
// check the result.
QVDoc* CMainFrame::OpenDocument() const { return mSession->IsOpen() ? mSession->Document() : nullptr; }
