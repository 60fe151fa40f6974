/*
 * Records a watched message first, then runs the test's hook, and only then looks up the result,
 * so the hook can still change the answer.
 */
#include "tests/support/RecordingWnd.h"

#include <algorithm>

namespace testsupport {

std::vector<UINT> RecordingWnd::Messages() const
{
    std::vector<UINT> out;
    for (const Sent& s : Received())
        out.push_back(s.message);
    return out;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::find(watched.begin(), watched.end(), message) != watched.end())
        (log ? *log : mOwnLog).push_back(Sent{name, message, wParam, lParam});
    if (onMessage)
        onMessage(message, wParam, lParam);
    // An answer given here keeps the message from CWnd.
    if (auto it = answers.find(message); it != answers.end())
        return it->second;
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace testsupport
