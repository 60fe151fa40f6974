// The window factories of the standard control classes.
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlWnd.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabCtrl.h"
#include "platform/window/WndClass.h"

namespace platform {
namespace {

// A control made by CreateWindowEx or a dialog template: the window owns it.
template <typename Control>
class OwnedByWindow : public Control {
public:
    OwnedByWindow() { this->m_bAutoDelete = true; }
};

template <typename Control>
void Register(const char* className)
{
    RegisterWindowFactory(className, [] { return static_cast<CWnd*>(new OwnedByWindow<Control>); });
}

}  // namespace

void RegisterStandardControls()
{
    Register<CButton>(kButtonClass);
    Register<CStatic>(kStaticClass);
    Register<CEdit>(kEditClass);
    Register<CListBox>(kListBoxClass);
    Register<CComboBox>(kComboBoxClass);
    Register<ScrollBarControl>(kScrollBarClass);
    Register<CProgressCtrl>(kProgressClass);
    Register<CStatusBar>(kStatusBarClass);
    Register<CTabCtrl>(kTabControlClass);
}

}  // namespace platform
