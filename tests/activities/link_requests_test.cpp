// Links of a title's text into the activity screens, through the started program on the demo
// title: a conversation link reaches the conversation module's Show, an activity link starts the
// activity of that export prefix on the link's range (or leaves the chooser when none is listed),
// an exercise link starts its exercise without an item limit and without check-words until a start
// request gave others; and the application's share of the exchange records the screens fill.
#include "activities/screens/ConversationView.h"
#include "activities/screens/GameView.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "activities/screens/ListenSpeakView.h"

#include "QVData/QVDoc.h"
#include "foundation/ResourceLanguage.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "platform/ObjectIds.h"
#include "platform/ole/Bstr.h"
#include "platform/window/MessageLoop.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "tests/activities/TestGames.h"
#include "tests/shell/SharedProgram.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/keyboard/InputServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kNoItemLimit = 100;

// One program for the suite, on the demo title, with a conversation file and the two test
// modules in its folder; each test starts on the text screen with empty module logs.
class LinkRequests : public shelltest::SharedProgramSuite {
protected:
    static void SetUpTestSuite()
    {
        CKestrelView::ResetSharedState();
        SharedProgramSuite::SetUpTestSuite();
        if (!Started())
            return;
        const std::string folder = Program()->ProgramFolder() + "/";
        Install(testgames::kCrosswords, testgames::kCrosswords, "MinimumWords=0\n");
        Install(testgames::kConversation, "ConPrac.dll");
        std::ofstream(folder + "FE01DEMO.cn7") << "conversation";
        // The modules came after the title opened: the discovery of the next title, now.
        if (ScreenView* game = Program()->Running().GetScreen(VIEW_GAME))
            game->FindActivityDlls();
    }
    static void TearDownTestSuite()
    {
        SharedProgramSuite::TearDownTestSuite();
        SetKeyboardVisibilityCallback(nullptr);
        CKestrelView::ResetSharedState();
    }
    static void Install(const std::string& variant, const std::string& fileName, const std::string& settings = {})
    {
        const std::string folder = Program()->ProgramFolder() + "/";
        std::filesystem::copy_file(std::string(MT_TESTGAMES_DIR) + "/" + variant, folder + fileName,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!settings.empty())
            std::ofstream(folder + std::filesystem::path(fileName).stem().string() + ".ini") << "[TestGame]\n"
                                                                                             << settings;
    }

    void SetUp() override
    {
        SharedProgramSuite::SetUp();
        ASSERT_TRUE(Program()->App()->GetTitleSession().IsOpen());
        game = dynamic_cast<GameView*>(Running().GetScreen(VIEW_GAME));
        exercises = dynamic_cast<ListenSpeakView*>(Running().GetScreen(VIEW_EXERCISES));
        talk = dynamic_cast<ConversationView*>(Running().GetScreen(VIEW_CONVERSATION));
        ASSERT_NE(game, nullptr);
        ASSERT_NE(exercises, nullptr);
        ASSERT_NE(talk, nullptr);
        crosswords = Program()->ProgramFolder() + "/" + testgames::kCrosswords;
        conversation = Program()->ProgramFolder() + "/ConPrac.dll";
        std::filesystem::remove(crosswords + ".log");
        std::filesystem::remove(conversation + ".log");
        lastSegment = Program()->App()->GetTitleSession().Document()->GetLastSegment();
        Leave();
    }
    void TearDown() override
    {
        Leave();
        SharedProgramSuite::TearDown();
    }

    // A click on a link of kind `kind`, as the link display reports it; then the posted work.
    LRESULT Link(WPARAM kind, const std::u16string& text)
    {
        const LRESULT result = Running().Window().SendMessage(WM_LINK_CLICKED, kind,
                                                              reinterpret_cast<LPARAM>(SysAllocString(text.c_str())));
        platform::PumpMessages();
        return result;
    }
    void Leave()
    {
        Services()->SwitchView(VIEW_TEXT);
        platform::PumpMessages();
    }

    std::string crosswords;
    std::string conversation;
    GameView* game = nullptr;
    ListenSpeakView* exercises = nullptr;
    ConversationView* talk = nullptr;
    int lastSegment = 0;
};

TEST_F(LinkRequests, AConversationLinkOpensItsDialogAndAPlainOneNone)
{
    EXPECT_EQ(Link(15, u"Greetings"), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_CONVERSATION);
    Leave();
    EXPECT_EQ(Link(14, u""), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_CONVERSATION);
    EXPECT_EQ(testgames::LogLines(conversation, "Show"),
              (std::vector<std::string>{"Show 5 0 0 Greetings", "Show 5 0 0 (null)"}));
}

TEST_F(LinkRequests, AnActivityLinkStartsTheActivityOfThatPrefixOnTheLinksRange)
{
    EXPECT_EQ(game->FindActivityByCode("ccross"), game->FindActivityByCode("CCross"));
    ASSERT_GE(game->FindActivityByCode("CCross"), 0) << "listed by the discovery at the title's opening";
    EXPECT_EQ(Link(9, u""), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_GAME);
    EXPECT_TRUE(game->IsActivityRunning());
    EXPECT_FALSE(game->IsChooserShown());
    // The whole title as a from-to range (0-based), not started by the learner's button.
    EXPECT_EQ(testgames::LogLines(crosswords, "New"),
              std::vector<std::string>{"New first-start 1 mode 2 segments 0 " + std::to_string(lastSegment) +
                                       " level 1 by-button 0"});
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_TRUE(game->HasStartRequest()) << "held while the activity runs";
    game->CancelActivity();
    EXPECT_FALSE(game->HasStartRequest());
}

TEST_F(LinkRequests, ALinkToAnActivityNotListedOrToNoneLeavesTheChooser)
{
    struct Case {
        WPARAM kind;
        const char* why;
    };
    for (const Case& c : {Case{10, "no listed activity has the prefix CVocab"}, Case{8, "the link names none"}}) {
        EXPECT_EQ(Link(c.kind, u""), 1) << c.why;
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_GAME) << c.why;
        EXPECT_TRUE(game->IsChooserShown()) << c.why;
        EXPECT_FALSE(game->IsActivityRunning()) << c.why;
        EXPECT_FALSE(game->IsModuleLoaded()) << c.why;
        Leave();
    }
    EXPECT_TRUE(testgames::LogLines(crosswords, "New").empty());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(LinkRequests, AnExerciseLinkRunsWithoutLimitOrCheckwordsUntilAStartRequestGaveThem)
{
    EXPECT_EQ(Link(4, u""), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_EXERCISES);
    EXPECT_EQ(exercises->GetKind(), 1);
    EXPECT_FALSE(exercises->IsChooserShown()) << "the pending start ran";
    EXPECT_EQ(+exercises->GetExchangeRecord().mRepeatCount, kNoItemLimit);
    EXPECT_NE(+exercises->GetExchangeRecord().mRangeMode, ListenSpeakOptionsPanel::kCheckwords);
    Leave();

    // The values of the last start request stay for the links after it.
    exercises->SetStartRequest(9953, 1, 5, 1, 10);
    exercises->SetLinkStartRequest(0, 0, 0);
    EXPECT_FALSE(exercises->IsPending()) << "command 0 clears a pending start";
    EXPECT_EQ(Link(6, u""), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_EXERCISES);
    EXPECT_EQ(exercises->GetKind(), 2);
    EXPECT_FALSE(exercises->IsChooserShown());
    EXPECT_EQ(+exercises->GetExchangeRecord().mRepeatCount, 10);
    EXPECT_EQ(+exercises->GetExchangeRecord().mRangeMode, ListenSpeakOptionsPanel::kCheckwords);
}

TEST_F(LinkRequests, TheFreeListenAndSpeakLinkShowsTheChooser)
{
    EXPECT_EQ(Link(3, u""), 1);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_EXERCISES);
    EXPECT_TRUE(exercises->IsChooserShown());
    EXPECT_FALSE(exercises->IsPending());
}

TEST_F(LinkRequests, TheRecordsCarryTheCheckwordListAndTheInterfaceLanguage)
{
    LearnerService* profile = Program()->App()->GetLearnerProfile();
    ASSERT_NE(profile, nullptr);
    const uint32_t checkwords = platform::ObjectId(profile->GetItems(LearnerProfile::kCheckwordItems));
    ASSERT_NE(checkwords, 0u);
    game->FillHostRecord();
    Link(4, u"");
    for (const ActivityExchangeRecord* record : {&game->HostRecord(), &exercises->GetExchangeRecord()}) {
        EXPECT_EQ(+record->mCheckWordList, checkwords);
        EXPECT_EQ(+record->mInterfaceLanguageId, GetResourceLanguageId());
        EXPECT_EQ(std::string(record->mInterfaceLanguage, strnlen(record->mInterfaceLanguage, 6)),
                  InterfaceLanguageCode());
    }
    EXPECT_NE(GetResourceLanguageId(), -1);
}

}  // namespace
