/*
 * Answers questions that arrive as window messages by reading the host, the current colour scheme
 * and the main settings. Handlers write through the pointers the asker passes in wParam or lParam,
 * and those that also return the value can be asked without a pointer. Nothing is cached between
 * messages, so each answer reflects the state at that moment.
 */
#include "shell/FrameQueries.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/LanguageTable.h"
#include "messages/ExerciseMessages.h"
#include "messages/GraphMessages.h"
#include "messages/ListMessages.h"
#include "platform/font/CFont.h"
#include "platform/gdi/GdiObjects.h"
#include "shell/ColorScheme.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "ui/CQVWnd.h"
#include "ui/DisplayMessages.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/story/StoryMessages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

// Being listed here is what makes TakeMessage report a message as taken. Removing an OnNoAction
// line would therefore not be neutral: TakeMessage would return false and the asker would no
// longer get its 1.
BEGIN_MESSAGE_MAP(FrameQueries, FrameCommandTarget)
ON_MESSAGE(WM_GET_PROGRAM_FOLDER, OnGetProgramFolder)
ON_MESSAGE(WM_GET_PALETTE, OnGetPalette)
ON_MESSAGE(WM_GET_PALETTE_B, OnGetPalette)
ON_MESSAGE(WM_GET_PREFERENCES, OnGetPreferences)
ON_MESSAGE(WM_GET_TITLE_DIRECTION, OnGetTitleDirection)
ON_MESSAGE(WM_GET_PANEL_STATE_A, OnGetPanelFontA)
ON_MESSAGE(WM_GET_PANEL_FONT_B, OnGetPanelFontB)
ON_MESSAGE(WM_GET_LEARNER_MODE, OnGetLearnerMode)
ON_MESSAGE(WM_LEARNERS_CHANGED, OnNoAction)
ON_MESSAGE(WM_KEYBOARD_SELECTED, OnKeyboardSelected)
ON_MESSAGE(WM_FRAME_QUIET_1356, OnNoAction)
ON_MESSAGE(WM_EDIT_CONTROL_KEY_STATE, OnNoAction)
ON_MESSAGE(WM_CONTROL_KEY_STATE, OnNoAction)
ON_MESSAGE(WM_STORY_CONTROL_KEY, OnNoAction)
ON_MESSAGE(WM_FRAME_QUIET_5314, OnNoAction)
ON_MESSAGE(WM_FRAME_QUIET_1130, OnNoAction)
ON_MESSAGE(WM_FRAME_QUIET_9806, OnNoAction)
END_MESSAGE_MAP()

namespace {

// The panels' style font as a 32-bit font handle, written through lParam and answered.
LRESULT AnswerFont(CFont* font, LPARAM lParam)
{
    // A missing font gives handle 0, which is still written, so the asker's variable never keeps
    // an old handle.
    const int32_t handle = font ? static_cast<int32_t>(static_cast<HFONT>(*font).id) : 0;
    if (lParam)
        *reinterpret_cast<int32_t*>(lParam) = handle;
    return handle;
}

}  // namespace

FrameQueries::FrameQueries(FrameQueriesHost& host) : mHost(host) {}

FrameQueries::~FrameQueries() = default;

LRESULT FrameQueries::OnGetProgramFolder(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer)
        return 0;
    // The asker's room: wParam when given, else the 256 characters the askers reserve. The text is
    // cut to fit and always ended.
    const size_t room = wParam ? static_cast<size_t>(wParam) : kProgramFolderRoom;
    const std::string folder = GetAppDirectory();
    // One character is kept for the terminator: a 300-character folder in the default room of 256
    // is cut to 255, with the zero at index 255. Because a wParam of 0 selects the default, room -
    // 1 cannot wrap around.
    const size_t length = std::min(folder.size(), room - 1);
    std::memcpy(buffer, folder.data(), length);
    buffer[length] = 0;
    return 1;
}

LRESULT FrameQueries::OnGetPalette(WPARAM, LPARAM lParam)
{
    // The palette belongs to the scheme and is only lent; a pointer kept by the asker is no longer
    // valid once the scheme is replaced or freed.
    CPalette* palette = GetSchemePalette();
    if (lParam)
        *reinterpret_cast<CPalette**>(lParam) = palette;
    return reinterpret_cast<LRESULT>(palette);
}

LRESULT FrameQueries::OnGetPreferences(WPARAM, LPARAM lParam)
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    // On a 0 answer nothing is written, so the asker must check the result before using its
    // pointer.
    if (!prefs || !lParam)
        return 0;
    *reinterpret_cast<LearnerPreferences**>(lParam) = prefs;
    return 1;
}

LRESULT FrameQueries::OnGetTitleDirection(WPARAM wParam, LPARAM lParam)
{
    // The document is used only while the session is open. Without one the language is -1 and the
    // direction left to right.
    QVDoc* document = mHost.GetTitleSession().IsOpen() ? mHost.GetTitleSession().Document() : nullptr;
    const int language = document ? document->GetTitleLanguage() : -1;
    const bool rightToLeft = document && GetLanguageTable().IsRightToLeft(language);
    // The flag is written as a single byte, while the language below is a whole int, so the
    // askers' variables must match.
    if (wParam)
        *reinterpret_cast<uint8_t*>(wParam) = rightToLeft ? 1 : 0;
    if (lParam)
        *reinterpret_cast<int*>(lParam) = language;
    return language;
}

LRESULT FrameQueries::OnGetPanelFontA(WPARAM, LPARAM lParam) { return AnswerFont(mHost.GetPanelFont(false), lParam); }

LRESULT FrameQueries::OnGetPanelFontB(WPARAM, LPARAM lParam) { return AnswerFont(mHost.GetPanelFont(true), lParam); }

LRESULT FrameQueries::OnGetLearnerMode(WPARAM wParam, LPARAM)
{
    // Two separate answers: the byte tells whether the learner's name is DEFAULT in any letter
    // case, and the result is the MultiUserType setting, which starts from 0.
    if (wParam)
        *reinterpret_cast<uint8_t*>(wParam) = strcasecmp(mHost.GetLearnerName().c_str(), "DEFAULT") == 0 ? 1 : 0;
    int multiUser = 0;
    ReadMainIniInt("Learners", "MultiUserType", multiUser);
    return multiUser;
}

// Answers 0, unlike OnNoAction, which answers 1.
LRESULT FrameQueries::OnKeyboardSelected(WPARAM, LPARAM) { return 0; }

LRESULT FrameQueries::OnNoAction(WPARAM, LPARAM) { return 1; }
