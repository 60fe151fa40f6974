// Run-time classes, window classes by name, creation through both, and double clicks by class.
#include "WindowTestSupport.h"

#include "platform/LastError.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Object.h"
#include "platform/window/WndClass.h"

#include <cstring>

namespace {

using windowtest::RecordingWnd;
using windowtest::WindowTest;

// A creatable window class, as the displays and the video control are.
class MadeByName : public CWnd {
    // Gives the class its run-time information and a way to be constructed from its name alone,
    // which needs a constructor without arguments.
    DECLARE_DYNCREATE(MadeByName)
public:
    // Counts constructions, those of the derived class below included, since they run this
    // constructor too.
    static int made;
    MadeByName() { ++made; }
};
int MadeByName::made = 0;
IMPLEMENT_DYNCREATE(MadeByName, CWnd)

// Run-time class information without dynamic creation.
class NotCreatable : public MadeByName {
    // The DYNAMIC form records name and base class but no way to create an object, even though the
    // class has a usable constructor.
    DECLARE_DYNAMIC(NotCreatable)
};
IMPLEMENT_DYNAMIC(NotCreatable, MadeByName)

TEST(RuntimeClasses, AClassIsMadeFromItsNameAndKnowsItsBases)
{
    // Other tests may already have made objects, so the check is on the increase and not on the
    // total.
    const int before = MadeByName::made;
    CRuntimeClass* cls = CRuntimeClass::FromName("MadeByName");
    ASSERT_EQ(cls, RUNTIME_CLASS(MadeByName));
    EXPECT_STREQ(cls->m_lpszClassName, "MadeByName");
    // The caller owns the object that CreateObject returns, hence the unique_ptr.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("MadeByName"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(MadeByName::made, before + 1);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    // Kinship runs only towards the bases: an object is not of a kind derived from its own class.
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(NotCreatable)));
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(MadeByName));
    // The object is a real window object: it can be created as a window.
    auto* wnd = static_cast<CWnd*>(object.get());
    EXPECT_TRUE(wnd->CreateMessageOnly());
}

TEST(RuntimeClasses, UnknownOrNotCreatableNamesGiveNothing)
{
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("madebyname"), nullptr);  // names keep their case
    // The class is found by name and still cannot be created, so a null object does not mean that
    // the name is unknown.
    ASSERT_NE(CRuntimeClass::FromName("NotCreatable"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("NotCreatable"), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(NotCreatable)->IsDerivedFrom(RUNTIME_CLASS(MadeByName)));
    EXPECT_FALSE(RUNTIME_CLASS(MadeByName)->IsDerivedFrom(RUNTIME_CLASS(NotCreatable)));
    // Made the ordinary way, an object of such a class still knows its class.
    NotCreatable object;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(NotCreatable));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(MadeByName)));
    // The framework's own classes are found by the same lookup as those declared here.
    EXPECT_NE(CRuntimeClass::FromName("CFrameWnd"), nullptr);
}

// The frame makes the sound window, the video control and the screens by name from libraries it
// never calls; a link that drops such a library leaves the frame on its stand-ins.
TEST(RuntimeClasses, AClassOfALinkedLibraryThatNothingCallsIsFoundByName)
{
    // The name is given only as text. Using any symbol of that library here would make the linker
    // keep it and defeat the check.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("RegisteredByLinkedLibrary"));
    ASSERT_NE(object, nullptr) << "the linked library was not loaded";
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
}

using WindowClasses = WindowTest;

TEST_F(WindowClasses, RegistrationIsByNameWithoutRegardToCase)
{
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    // A system colour stands for a brush as its index plus one, so that colour index 0 is not
    // taken for no brush.
    cls.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
    cls.lpszClassName = "EditLike";
    EXPECT_NE(RegisterClass(&cls), 0);
    // Only the spelling's case changes, so the second registration must fail as a duplicate.
    cls.lpszClassName = "EDITLIKE";
    EXPECT_EQ(RegisterClass(&cls), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASS found;
    // A third spelling finds the class, with the values it was first registered with.
    ASSERT_TRUE(GetClassInfo(HINSTANCE(), "editlike", &found));
    EXPECT_EQ(found.style, CS_DBLCLKS);
    EXPECT_EQ(found.hCursor, LoadCursor(HINSTANCE(), IDC_IBEAM));
    EXPECT_EQ(found.hbrBackground.id, static_cast<uint32_t>(COLOR_WINDOW + 1));

    // A window of the class sees the class values; a class with windows cannot go.
    RecordingWnd* w = Top("w", RECT{0, 0, 50, 50}, 0, 0, nullptr, "EditLike");
    EXPECT_EQ(GetClassLong(w->m_hWnd, GCL_STYLE), CS_DBLCLKS);
    EXPECT_EQ(GetClassLong(w->m_hWnd, GCL_HCURSOR), LoadCursor(HINSTANCE(), IDC_IBEAM).id);
    char name[8];
    // Eight bytes hold seven characters and the closing zero; the result counts the characters
    // copied without that zero.
    EXPECT_EQ(GetClassName(w->m_hWnd, name, sizeof name), 7);
    EXPECT_STREQ(name, "EditLik");  // cut to the buffer
    EXPECT_FALSE(UnregisterClass("EditLike", HINSTANCE()));
    w->DestroyWindow();
    EXPECT_TRUE(UnregisterClass("EditLike", HINSTANCE()));
    EXPECT_FALSE(GetClassInfo(HINSTANCE(), "EditLike", nullptr));
}

TEST_F(WindowClasses, FrameworkRegistrationNamesTheClassByItsValuesOnce)
{
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    const HBRUSH brush(static_cast<uint32_t>(COLOR_WINDOW + 1));
    // The names are kept as std::string so that the checks below compare and search their text.
    const std::string plain = AfxRegisterWndClass(0);
    const std::string withCursor = AfxRegisterWndClass(CS_DBLCLKS, arrow, brush);
    EXPECT_EQ(plain.rfind("Afx:", 0), 0u);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), ':'), 2);
    // The short form has two colons. Passing a cursor and a brush adds three more fields, and so
    // three more colons.
    EXPECT_EQ(std::count(withCursor.begin(), withCursor.end(), ':'), 5);
    EXPECT_NE(withCursor.find(":8:"), std::string::npos);  // the style in hex
    // The same values give the same name again, so callers can ask repeatedly without piling up
    // classes.
    EXPECT_EQ(std::string(AfxRegisterWndClass(CS_DBLCLKS, arrow, brush)), withCursor);
    EXPECT_EQ(platform::WindowClassStyle(withCursor), CS_DBLCLKS);
    EXPECT_NE(AfxRegisterWndClass(0, arrow, brush), withCursor);
}

// Chooses its own class and style before creation, as the displays do.
class SelfClassing : public RecordingWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // A class named by the caller is kept; only a missing one is filled in.
        if (!cs.lpszClass)
            cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
        // The structure comes by reference, so the cleared bit is gone from the window that is
        // then created.
        cs.style &= ~WS_BORDER;
        // Returning FALSE stops the creation: CreateEx then fails and the object keeps an empty
        // handle.
        return refuse ? FALSE : TRUE;
    }
    bool refuse = false;
};

TEST_F(WindowClasses, PreCreateWindowChoosesClassAndStyleOrRefuses)
{
    SelfClassing w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_BORDER | WS_POPUP, RECT{0, 0, 40, 40}, HWND(), 0));
    EXPECT_EQ(w.GetClassName(), AfxRegisterWndClass(CS_DBLCLKS));
    EXPECT_FALSE(w.GetStyle() & WS_BORDER);
    SelfClassing refused;
    refused.refuse = true;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "r", 0, RECT{}, HWND(), 0));
    EXPECT_FALSE(refused.m_hWnd);
}

TEST_F(WindowClasses, CreateWindowByClassNameUsesItsFactory)
{
    int made = 0;
    // The factory only constructs the object; CreateWindowEx makes the window for it.
    platform::RegisterWindowFactory("MyButton", [&made]() -> CWnd* {
        ++made;
        auto* w = new RecordingWnd;
        w->name = "button";
        return w;
    });
    RecordingWnd* parent = Top("parent", RECT{0, 0, 200, 100});
    // The name is found in another case than it was registered in. For a child window the menu
    // argument carries the control id, which is why 1001 is what GetDlgItem finds.
    const HWND button = CreateWindowEx(0, "mybutton", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, parent->m_hWnd,
                                       HMENU(1001u), HINSTANCE(), nullptr);
    ASSERT_TRUE(button);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(GetDlgCtrlID(button), 1001);
    EXPECT_EQ(GetDlgItem(parent->m_hWnd, 1001), button);
    EXPECT_EQ(static_cast<RecordingWnd*>(CWnd::FromHandle(button))->name, "button");
    delete CWnd::FromHandle(button);  // the factory's object is not self-deleting

    // Without a factory the window is a plain one that deletes itself with its window.
    const int before = platform::LiveWindowCount();
    const HWND plain =
        CreateWindowEx(0, "Unregistered", "", WS_CHILD, 0, 0, 5, 5, parent->m_hWnd, HMENU(7u), HINSTANCE(), nullptr);
    ASSERT_TRUE(plain);
    // The count is taken before and after, so a window left behind by the destroy would show up as
    // a difference.
    EXPECT_EQ(platform::LiveWindowCount(), before + 1);
    DestroyWindow(plain);
    EXPECT_EQ(platform::LiveWindowCount(), before);
    // A child without a parent is refused.
    EXPECT_FALSE(CreateWindowEx(0, "Unregistered", "", WS_CHILD, 0, 0, 5, 5, HWND(), HMENU(7u), HINSTANCE(), nullptr));
}

// One row of the table: the class style, the time and sideways distance between two clicks, and
// how many double clicks should come of them.
struct ClickCase {
    const char* what;
    UINT classStyle;
    uint64_t gapMs;
    int dx;
    int dblclicks;
};

class DoubleClicks : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClicks, OnlyClassesWithDoubleClicksGetThemInTimeAndPlace)
{
    const ClickCase& c = GetParam();
    platform::RegisterWindowClass("Clicky", c.classStyle);
    // Chosen to meet the table's gaps: 300 ms still makes a pair, 301 ms does not.
    SetDoubleClickTime(300);
    RecordingWnd* w = Top("w", RECT{100, 100, 300, 300}, WS_VISIBLE | WS_POPUP, 0, nullptr, "Clicky");
    w->watched = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    platform::DeliverClick(w->m_hWnd, POINT{20, 20});
    platform::AdvanceTime(c.gapMs);
    platform::DeliverClick(w->m_hWnd, POINT{20 + c.dx, 20});
    platform::PumpMessages();
    int downs = 0;
    int dbl = 0;
    for (const auto& s : log) {
        // Each comparison adds 1 when it holds and 0 otherwise.
        downs += s.message == WM_LBUTTONDOWN;
        dbl += s.message == WM_LBUTTONDBLCLK;
    }
    EXPECT_EQ(dbl, c.dblclicks) << c.what;
    // A double click replaces the second press instead of following it, so two clicks make two
    // press messages in every row: 1 + 1 or 2 + 0.
    EXPECT_EQ(downs + dbl, 2) << c.what;
    // A third click right after a double click starts over.
    log.clear();
    // No time passes before this click and it lands where the second did, so only the finished
    // pair can keep it from being a double click.
    platform::DeliverClick(w->m_hWnd, POINT{20 + c.dx, 20});
    platform::PumpMessages();
    ASSERT_FALSE(log.empty());
    // In the other rows the third press may rightly pair with the second, as after the 301 ms gap,
    // so there the message is compared with itself and any one passes.
    EXPECT_EQ(log[0].message, c.dblclicks ? WM_LBUTTONDOWN : log[0].message) << c.what;
}

// The rows sit on both sides of each limit: 300 and 301 ms in time, 2 and 3 pixels in distance.
INSTANTIATE_TEST_SUITE_P(Table, DoubleClicks,
                         ::testing::Values(ClickCase{"double-click class, quick pair", CS_DBLCLKS, 100, 0, 1},
                                           ClickCase{"no double-click class", 0, 100, 0, 0},
                                           ClickCase{"pair at exactly the double-click time", CS_DBLCLKS, 300, 0, 1},
                                           ClickCase{"pair slower than the double-click time", CS_DBLCLKS, 301, 0, 0},
                                           ClickCase{"second click moved too far", CS_DBLCLKS, 50, 3, 0},
                                           ClickCase{"second click within the double-click box", CS_DBLCLKS, 50, 2,
                                                     1}));

TEST_F(WindowClasses, DoubleClickTimeIsSettableAndZeroRestoresTheDefault)
{
    // The setting is not tied to a window, so this check needs it to be at its default when the
    // test begins.
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    SetDoubleClickTime(250);
    EXPECT_EQ(GetDoubleClickTime(), 250u);
    // Zero asks for the default of 500 ms; it does not mean an interval of no length.
    SetDoubleClickTime(0);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
