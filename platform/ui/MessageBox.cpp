#include "platform/ui/MessageBox.h"

#include "platform/winconst.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <deque>

namespace platform {
namespace {

struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::vector<ShownMessageBox> shown;
    std::vector<UINT> beeps;
    std::string appTitle;
};

ScriptState& S()
{
    static ScriptState s;
    return s;
}

std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

QMessageBox::StandardButton QtButton(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

int ShowWithQt(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    QMessageBox box(ownerWnd ? ownerWnd->Widget() : nullptr);
    box.setWindowTitle(QString::fromLocal8Bit(caption.c_str()));
    box.setText(QString::fromLocal8Bit(text.c_str()));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const std::vector<int> ids = ButtonsOf(type);
    for (int id : ids)
        box.addButton(QtButton(id));
    box.setDefaultButton(QtButton(DefaultMessageBoxAnswer(type)));
    int answer = 0;
    QObject::connect(&box, &QMessageBox::finished, [&](int) {
        for (int id : ids)
            if (box.clickedButton() == box.button(QtButton(id)))
                answer = id;
        if (answer == 0)
            answer = ids.size() == 1 ? ids[0] : IDCANCEL;
    });
    box.open();
    // The program's own modal loop keeps its messages and timers running under the box.
    RunModalLoop([&] { return answer != 0; });
    return answer;
}

}  // namespace

void MessageBoxScript::Start(std::vector<int> answers)
{
    S().active = true;
    S().answers.assign(answers.begin(), answers.end());
    S().shown.clear();
    S().beeps.clear();
}

void MessageBoxScript::Stop()
{
    S().active = false;
    S().answers.clear();
}

bool MessageBoxScript::Active() { return S().active; }

void MessageBoxScript::AddAnswer(int answer) { S().answers.push_back(answer); }

const std::vector<ShownMessageBox>& MessageBoxScript::Shown() { return S().shown; }

const std::vector<UINT>& MessageBoxScript::Beeps() { return S().beeps; }

void MessageBoxScript::ClearRecord()
{
    S().shown.clear();
    S().beeps.clear();
}

void SetApplicationTitle(const std::string& title) { S().appTitle = title; }

const std::string& ApplicationTitle() { return S().appTitle; }

int DefaultMessageBoxAnswer(UINT type)
{
    const std::vector<int> ids = ButtonsOf(type);
    size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return ids[std::min(index, ids.size() - 1)];
}

}  // namespace platform

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    using platform::S;
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "Error";
    int answer = 0;
    if (S().active) {
        if (!S().answers.empty()) {
            answer = S().answers.front();
            S().answers.pop_front();
        } else {
            answer = platform::DefaultMessageBoxAnswer(type);
        }
    } else if (platform::WidgetBridge::Active()) {
        answer = platform::ShowWithQt(owner, t, c, type);
    } else {
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        answer = platform::DefaultMessageBoxAnswer(type);
    }
    if (S().active)
        S().shown.push_back({t, c, type, answer});
    return answer;
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    const std::string& title = platform::ApplicationTitle();
    return MessageBox(HWND(), text, title.empty() ? nullptr : title.c_str(), type);
}

BOOL MessageBeep(UINT type)
{
    if (platform::S().active) {
        platform::S().beeps.push_back(type);
        return TRUE;
    }
    if (platform::WidgetBridge::Active())
        QApplication::beep();
    return TRUE;
}
