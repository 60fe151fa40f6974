/*
 * Locates the parts of the running program's screens by walking its window tree, then clicks,
 * waits and measures on them for the journeys. Tab lookups start at the main window, while the
 * story, its bar and the translation panel come from pointers CKestrelView shares. Opening a title
 * or starting an exercise goes through a Learner, with waits for the screens in between. The story
 * checks rely on hit tests at client pixels: StoryLines rebuilds the lines from them, and
 * WrapFaults judges the result.
 */
#include "tests/journeys/support/ScreenParts.h"

#include "activities/AnswerEdit.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "activities/screens/ListenSpeakView.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/Wnd.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/HelpWndToggle.h"
#include "screens/KestrelView.h"
#include "screens/StoryCtl.h"
#include "screens/TransparentBtn.h"
#include "shell/KestrelApp.h"
#include "shell/ResourceText.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "tests/journeys/support/Learner.h"
#include "ui/GlyphBlock.h"
#include "ui/story/StoryWindow.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace journey {

namespace {

template <typename T>
T* FindOfType(CWnd& root)
{
    if (auto* found = dynamic_cast<T*>(&root); found && root.IsWindowVisible())
        return found;
    for (HWND child : root.Children())
        if (CWnd* c = CWnd::FromHandle(child); c && c->IsWindowVisible())
            if (T* found = FindOfType<T>(*c))
                return found;
    return nullptr;
}

}  // namespace

// Each window paints before its children, so a child's fresh picture is not overdrawn by its
// parent's. Hidden windows are visited too.
void PaintAfresh(CWnd& window)
{
    window.Invalidate(TRUE);
    window.UpdateWindow();
    for (HWND child : window.Children())
        if (CWnd* w = CWnd::FromHandle(child))
            PaintAfresh(*w);
}

QRect Differences(const QImage& a, const QImage& b)
{
    // Pictures of unequal size are not compared by pixel. The box takes the larger of each
    // dimension: 100x50 against 80x60 gives 100x60.
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    // One common format makes every pixel a 32-bit QRgb, which the row casts below depend on.
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < first.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        // The mask drops the top byte, the alpha. Each differing pixel widens the box: (3, 4) and
        // (10, 6) alone give a box at (3, 4), 8 wide and 3 high.
        for (int x = 0; x < first.width(); ++x)
            if ((rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

bool OpenFromTitleSelection(Learner& learner, const std::string& listed)
{
    CWnd* entry = nullptr;
    // The loop does not stop at a match, so when several lines contain the text the last one found
    // is clicked.
    for (CWnd* line : learner.FindAll({"UnicodeStatic"}, learner.ScreenWindow()))
        if (Learner::Text(*line).find(listed) != std::string::npos)
            entry = line;
    if (!entry) {
        ADD_FAILURE() << "the title list does not show \"" << listed << "\"";
        return false;
    }
    learner.Click(*entry);
    CWnd* open = learner.Find({"", -1, "mOpenTitleV2Btn"});
    if (!open) {
        ADD_FAILURE() << "the title selection shows no open button";
        return false;
    }
    EXPECT_EQ(learner.Click(*open), open);
    const bool opened = learner.WaitForTitleOpened();
    EXPECT_TRUE(opened) << "\"" << listed << "\" did not open";
    return opened;
}

std::vector<std::string> PanelLabels()
{
    std::vector<std::string> captions;
    CWnd* panel = TranslationPanel();
    if (!panel || !panel->IsWindowVisible())
        return captions;
    for (HWND child : panel->Children())
        if (auto* label = dynamic_cast<HelpWndToggle*>(CWnd::FromHandle(child)); label && label->IsWindowVisible())
            captions.push_back(LabelCaption(*label));
    return captions;
}

std::string LabelCaption(const HelpWndToggle& label) { return ResourceText(label.GetCaptionId()); }

// The visible tabs under a window, left to right.
void CollectTabs(CWnd& root, std::vector<OneTab*>& tabs)
{
    // A hidden window hides its whole branch from the search, and nothing is looked for inside a
    // tab once it is found.
    for (HWND child : root.Children()) {
        CWnd* window = CWnd::FromHandle(child);
        if (!window || !window->IsWindowVisible())
            continue;
        if (auto* tab = dynamic_cast<OneTab*>(window))
            tabs.push_back(tab);
        else
            CollectTabs(*window, tabs);
    }
    // Every level of the recursion sorts the whole shared list. The outermost call sorts last, so
    // the final order holds across tabs from different parents.
    std::sort(tabs.begin(), tabs.end(),
              [](OneTab* a, OneTab* b) { return Learner::Place(*a).left < Learner::Place(*b).left; });
}

std::vector<OneTab*> VisibleTabs()
{
    std::vector<OneTab*> tabs;
    // The cast is unchecked: the application object must be a CKestrelApp. Before there is an
    // application or a main frame, the list stays empty.
    if (auto* app = static_cast<CKestrelApp*>(AfxGetApp()); app && app->GetMainFrame())
        CollectTabs(StartedProgram(*app).Window(), tabs);
    return tabs;
}

std::vector<std::string> TabNames()
{
    std::vector<std::string> names;
    for (OneTab* tab : VisibleTabs())
        names.push_back(tab->GetTabName());
    return names;
}

// The ASSERT macros return from this function only, which is why it is void. A caller that must
// not go on after a failure has to check for it.
void StartExerciseFromTheChooser(Learner& learner, int choice)
{
    CWnd* tab = Tab("Pronunciation");
    ASSERT_NE(tab, nullptr) << testing::PrintToString(TabNames());
    learner.Click(*tab);
    ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }, 10000));
    auto* chooser = dynamic_cast<ListenSpeakView*>(learner.ScreenWindow());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->GetSelector(), nullptr);
    TransparentBtn* button = chooser->GetSelector()->GetButton(choice);
    ASSERT_NE(button, nullptr);
    learner.Click(*button);
    // Read straight after the click with no wait, so the chooser must have taken the choice by the
    // time Click returns.
    ASSERT_EQ(chooser->GetKind(), choice);
    CWnd* start = learner.WaitFor({"", -1, "mStartBtn"}, chooser);
    ASSERT_NE(start, nullptr);
    learner.Click(*start);
}

ListenSpeakExerciseWnd* StartDictation(Learner& learner, UINT command)
{
    learner.Frame().StartListenSpeakExercise(command, 1, 50, 0, 100);
    if (!learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }))
        return nullptr;
    auto* exercise = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
    if (exercise && !WaitForTheWord(learner, *exercise)) {
        ADD_FAILURE() << "the first item was not said";
        return nullptr;
    }
    return exercise;
}

bool WaitForTheWord(Learner& learner, ListenSpeakExerciseWnd& exercise)
{
    // The answer box is asked for anew at each poll, and tested for null before its lock is read,
    // so it may appear while the wait runs.
    return learner.WaitUntil([&] {
        return exercise.GetEnterAction() == 1 && exercise.GetAnswerBox() && !exercise.GetAnswerBox()->IsLocked();
    });
}

CWnd* Tab(const std::string& name)
{
    // The name must match exactly. Among equal names the leftmost tab wins, because VisibleTabs is
    // sorted.
    for (OneTab* tab : VisibleTabs())
        if (tab->GetTabName() == name)
            return tab;
    return nullptr;
}

StoryWindow* Story() { return CKestrelView::SharedWindows().storyWindow; }

StoryCtl* StoryBar() { return CKestrelView::SharedStoryBar(); }

// Gives the panel even while it is hidden, so PanelLabels and PanelText test its visibility
// themselves.
CWnd* TranslationPanel() { return CKestrelView::SharedWindows().translationHelp; }

CWnd* PanelText(const std::string& caption)
{
    CWnd* panel = TranslationPanel();
    if (!panel || !panel->IsWindowVisible())
        return nullptr;
    // Each label is followed by its text among the panel's windows.
    bool labelSeen = false;
    for (HWND child : panel->Children()) {
        CWnd* window = CWnd::FromHandle(child);
        if (!window || !window->IsWindowVisible())
            continue;
        if (auto* label = dynamic_cast<HelpWndToggle*>(window)) {
            // Every label sets the flag anew, so a text counts only for the label right before it.
            // For children A, text A, B, text B and caption B, text A is passed over and text B
            // returned. A matching label with no visible text before the next label gives nothing.
            labelSeen = LabelCaption(*label) == caption;
            continue;
        }
        if (labelSeen)
            return window;
    }
    return nullptr;
}

std::optional<WordPlace> OtherWordPlace(StoryWindow& story)
{
    RECT client;
    story.GetClientRect(&client);
    const int32_t current = story.GetCurrentItem();
    // Empty space and blocks that are neither word nor number both give -1, so the callers need a
    // single test.
    auto itemAt = [&](int x, int y) {
        int32_t item = -1;
        const GlyphBlock* block = story.HitTestOffset(POINT{x, y}, &item);
        return block && block->IsWordOrNumber() ? item : -1;
    };
    // A coarse grid is enough to meet a word; the exact extent is measured only for the first one
    // that qualifies.
    for (int y = client.top + 2; y < client.bottom; y += 3)
        for (int x = client.left + 2; x < client.right; x += 3) {
            const int32_t item = itemAt(x, y);
            if (item < 0 || item == current)
                continue;
            // The middle of the word, where a learner points.
            int right = x;
            // The walk starts at the grid point that hit, not at the word's left edge. With the
            // client at 0, a word on columns 21 to 41 is first met at 23, and the point lands on
            // (23 + 41) / 2 = 32.
            while (right + 1 < client.right && itemAt(right + 1, y) == item)
                ++right;
            int bottom = y;
            while (bottom + 1 < client.bottom && itemAt(x, bottom + 1) == item)
                ++bottom;
            return WordPlace{POINT{(x + right) / 2, (y + bottom) / 2}, item};
        }
    return std::nullopt;
}

std::vector<std::vector<WordShown>> StoryLines(StoryWindow& story)
{
    RECT client;
    story.GetClientRect(&client);
    auto itemAt = [&](int x, int y) {
        int32_t item = -1;
        const GlyphBlock* block = story.HitTestOffset(POINT{x, y}, &item);
        return block && block->IsWordOrNumber() ? item : -1;
    };
    // Every pixel row of a line meets the same words; the next line meets others.
    std::vector<std::vector<WordShown>> lines;
    for (int y = client.top; y < client.bottom; y += 2) {
        std::vector<WordShown> row;
        for (int x = client.left; x < client.right; ++x) {
            const int32_t item = itemAt(x, y);
            if (item < 0)
                continue;
            // The right column is exclusive, so a run grows only while the pixels touch: item 7 on
            // columns 10 to 12 ends as left 10, right 13. A gap starts a new entry.
            if (!row.empty() && row.back().item == item && row.back().right == x)
                row.back().right = x + 1;
            else
                row.push_back(WordShown{item, x, x + 1});
        }
        // Only the items are compared, since the columns of one word may differ between pixel
        // rows. The columns kept are those of the first row that met the line.
        const auto sameWords = [&](const std::vector<WordShown>& line) {
            return line.size() == row.size() &&
                   std::equal(line.begin(), line.end(), row.begin(),
                              [](const WordShown& a, const WordShown& b) { return a.item == b.item; });
        };
        // Rows without words are dropped, so lines holds no empty entry and callers may use
        // front() and back() freely.
        if (!row.empty() && (lines.empty() || !sameWords(lines.back())))
            lines.push_back(row);
    }
    return lines;
}

bool ShowsAPicture(const CWnd& window)
{
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(window.m_hWnd);
    if (!pixels || pixels->Width() == 0 || pixels->Height() == 0)
        return false;
    // Every second pixel in both directions is compared with the top left one. The size check
    // above makes that first read valid.
    const uint32_t first = pixels->At(0, 0);
    for (int y = 0; y < pixels->Height(); y += 2)
        for (int x = 0; x < pixels->Width(); x += 2)
            if (pixels->At(x, y) != first)
                return true;
    return false;
}

namespace {

// The lines of the story's paragraph that end short of its width, one line each.
std::vector<std::string> WrapFaults(StoryWindow& story, const std::string& where)
{
    constexpr int kSpaceAndMargin = 40;
    RECT client;
    story.GetClientRect(&client);
    const auto lines = StoryLines(story);
    // Too little text counts as a fault, so that an empty result cannot come from a story that
    // shows nothing.
    if (lines.size() < 2)
        return {where + ": the story shows no paragraph"};
    std::vector<std::string> faults;
    for (size_t line = 1; line + 1 < lines.size(); ++line) {
        const int room = client.right - lines[line].back().right;
        const WordShown& next = lines[line + 1].front();
        // With the client's right edge at 600 and a line ending at 500, the room is 100. A next
        // word 70 wide needs 110 and rightly wrapped; one 55 wide needs 95 and is a fault.
        if (room >= next.right - next.left + kSpaceAndMargin)
            faults.push_back(where + ": line " + std::to_string(line) + " ends at x " +
                             std::to_string(lines[line].back().right) + " of " + std::to_string(client.right) +
                             " although the next line's first word, " + std::to_string(next.right - next.left) +
                             " pixels wide, fits there");
    }
    return faults;
}

}  // namespace

void ExpectTheStoryWrapsAtItsWidth(Learner& learner, StoryWindow& story, const std::string& where)
{
    // The story lays itself out anew on a timer after its size changed.
    std::vector<std::string> faults;
    // Each poll replaces the faults of the one before, so those reported below come from the last
    // layout looked at. The wait's own result is not needed: an empty list means success.
    learner.WaitUntil(
        [&] {
            faults = WrapFaults(story, where);
            return faults.empty();
        },
        5000);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

}  // namespace journey
