// Pictures of the lesson panels on the demo title, written as PNG files under the build folder's
// "test-pictures" for a person to look at: the translation window in the reading arrangement and
// the check-words window on its grammar, check-word and notes tabs, for the first "marché". Each
// picture is checked to show the text of its panes (dark pixels inside them) and its labels.
#include "LessonPanelTestSupport.h"

#include "foundation/AppGlobals.h"
#include "learner/LearnerProfile.h"
#include "platform/gdi/Snapshot.h"
#include "screens/BitmapTabWnd.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/TranslationHelpWindow.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/UnicodeListBox.h"
#include "ui/UnicodeStatic.h"

namespace {

using paneltest::PanelTest;

// Opens a title and a learner profile, builds help windows over them, and checks what they draw by
// counting dark pixels. A test fills its windows first and then calls Write, which paints the
// window tree, composes it into one buffer and saves it; DarkPixelsIn then counts in that same
// buffer, so the checks judge exactly what the saved picture shows. The windows, the profile and
// the word's item number are shared through the fixture, and TearDown takes them apart in reverse
// order.
class LessonPictures : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        OpenTitle(paneltest::DemoDescription(), "FE01DEMO.QV6");
        SetCurrentTitleCode("FE01DEMO");
        profile = std::make_unique<LearnerProfile>("DEFAULT");
        ASSERT_TRUE(profile->Open("DEFAULT", "FE01DEMO", frame->prefs));
        // The notes table is pointed at the same title code that SetNote is given later, so the
        // note is stored and looked up under one title.
        profile->GetNotesTable().SetSearchTitle("FE01DEMO");
        // The frame gets a plain pointer; the fixture stays the owner.
        frame->profile = profile.get();
        frame->grammarHelpFile = true;
        marche = FindWord(u"marché");
        document->SetCurrentItem(marche);
    }
    void TearDown() override
    {
        // The check-words window was created with a pointer to the grammar window, so it goes
        // first. The windows go before the profile, and the frame's pointer is cleared before the
        // profile it points to is destroyed.
        words.reset();
        grammar.reset();
        translation.reset();
        frame->profile = nullptr;
        profile.reset();
        PanelTest::TearDown();
    }

    // Paints the window tree and writes it; answers the composed picture.
    std::unique_ptr<platform::gdi::PixelBuffer> Write(CWnd& root, const std::string& name)
    {
        bartest::PaintTree(root);
        RECT client;
        root.GetClientRect(&client);
        // The starting colour is magenta, whose channels add up to 255 + 0 + 255 = 510. An area
        // that no window paints is therefore far above the limit of 200 in DarkPixelsIn and cannot
        // pass for text.
        auto picture = std::make_unique<platform::gdi::PixelBuffer>(client.right, client.bottom, 0xFFFF00FFu);
        bartest::ComposeTree(root, *picture, 0, 0);
        const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
        std::filesystem::create_directories(folder);
        // A failed write is recorded without ending the function, so the caller still gets a
        // picture and its pixel checks still run.
        EXPECT_TRUE(platform::gdi::WritePng(*picture, client, (folder / (name + ".png")).string())) << name;
        EXPECT_TRUE(std::filesystem::exists(folder / (name + ".png"))) << name;
        return picture;
    }
    // Dark pixels (text) inside the child's rectangle of the picture.
    static int DarkPixelsIn(const platform::gdi::PixelBuffer& picture, CWnd& root, CWnd& child)
    {
        RECT r;
        // The child's rectangle comes in screen coordinates. The tree was composed at 0, 0, so the
        // root's client coordinates are also the picture's.
        child.GetWindowRect(&r);
        root.ScreenToClient(&r);
        return DarkPixelsIn(picture, r);
    }
    // The middle of a rectangle, a quarter of it in from each side.
    static RECT Middle(const RECT& r)
    {
        // A rectangle 100 wide and 20 high gives dx 25 and dy 5, which leaves the columns 25 to 75
        // and the rows 5 to 15.
        const int dx = (r.right - r.left) / 4;
        const int dy = (r.bottom - r.top) / 4;
        return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
    }
    static int DarkPixelsIn(const platform::gdi::PixelBuffer& picture, const RECT& r)
    {
        int dark = 0;
        // The rectangle is cut to the picture, since a child may reach past the edges; one wholly
        // outside counts 0.
        for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(picture.Height(), r.bottom); ++y)
            for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(picture.Width(), r.right); ++x) {
                const uint32_t p = picture.At(x, y);
                // The sum of red, green and blue decides and the top byte is ignored: grey 66
                // gives 198 and counts, grey 67 gives 201 and does not.
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200)
                    ++dark;
            }
        return dark;
    }

    std::unique_ptr<LearnerProfile> profile;
    std::unique_ptr<TranslationHelpWindow> translation;
    std::unique_ptr<GrammarHelpWindow> grammar;
    std::unique_ptr<CheckWordsWindow> words;
    // Item number of the word in the open document, -1 until SetUp has looked it up.
    int32_t marche = -1;
};

TEST_F(LessonPictures, TheTranslationWindowInTheReadingArrangement)
{
    translation = std::make_unique<TranslationHelpWindow>();
    ASSERT_TRUE(translation->CreatePanel(main.get()));
    LearnerPreferences open;
    open.mSegments = open.mWordMeaning = open.mPhraseInfo = 1;
    translation->ApplyPreferences(open);
    translation->SetLabelCaptions();
    translation->Show(SW_SHOW);
    translation->MoveTo(RECT{20, 100, 620, 500});
    translation->UpdateForWord(1, marche);
    const auto picture = Write(*translation, "translation_window_reading");
    EXPECT_GT(DarkPixelsIn(*picture, *translation, *translation->SegmentPane()), 0);
    EXPECT_GT(DarkPixelsIn(*picture, *translation, *translation->WordPane()), 0);
    EXPECT_GT(DarkPixelsIn(*picture, *translation, *translation->PhrasePane()), 0);
    EXPECT_GT(DarkPixelsIn(*picture, *translation, *translation->WordLabelWnd()), 0);
}

TEST_F(LessonPictures, TheCheckWordsWindowOnItsThreeTabs)
{
    // The grammar window must exist first, because the check-words window takes it when it is
    // created. Its pane is later measured inside the check-words picture.
    grammar = std::make_unique<GrammarHelpWindow>();
    ASSERT_TRUE(grammar->CreatePanel(main.get()));
    words = std::make_unique<CheckWordsWindow>();
    ASSERT_TRUE(words->CreatePanel(main.get(), grammar.get()));
    words->SetListMode(0);
    words->Show(SW_SHOW);
    words->SetPlacement(POINT{600, 400}, POINT{306, 60});
    grammar->UpdateForWord(marche, document.get());
    const auto onGrammar = Write(*words, "check_words_grammar");
    EXPECT_GT(DarkPixelsIn(*onGrammar, *words, *grammar->Pane()), 0);
    // Every tab names itself, inside its own part of the strip.
    BitmapTabWnd* strip = words->ButtonPanel()->TabStrip();
    ASSERT_EQ(strip->GetTabCount(), 3);
    for (int tab = 0; tab < 3; ++tab) {
        // Tab rectangles are relative to the strip, so they pass through screen coordinates to
        // reach those of the picture.
        RECT inWords = strip->GetTabRect(tab);
        strip->ClientToScreen(&inWords);
        words->ScreenToClient(&inWords);
        // Counting in the middle alone keeps lines along a tab's border from passing for its name.
        EXPECT_GT(DarkPixelsIn(*onGrammar, Middle(inWords)), 0) << tab;
    }

    int first = 0;
    int last = 0;
    // The item is toggled before the tab is opened, so the list already has its new content when
    // it is painted. The values put in first and last are not used here.
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, marche, first, last);
    words->ButtonPanel()->OnCheckwordsTab();
    const auto onList = Write(*words, "check_words_list");
    EXPECT_GT(DarkPixelsIn(*onList, *words, words->ButtonPanel()->CheckwordButton()), 0);

    profile->GetNotesTable().SetNote("FE01DEMO", "DEFAULT", marche, UnicodeString(u"le marché: the market"));
    profile->ToggleListItem(LearnerProfile::kNoteItems, marche, first, last);
    words->ButtonPanel()->OnNotesTab();
    const auto onNotes = Write(*words, "check_words_notes");
    EXPECT_GT(DarkPixelsIn(*onNotes, *words, *words->NoteEdit()), 0);
}

}  // namespace
