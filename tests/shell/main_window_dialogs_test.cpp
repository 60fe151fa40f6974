// The main window's dialogs on the English module's templates, over the demo title, driven through
// the platform's scripted answers: the missing-media notice, go to a segment with its clamps, the
// category search's boxes, the text search, the About box and module information, the title
// texts, the word list's row protocol, the media-copy question and the playback settings.
#include "tests/shell/SharedProgram.h"
#include "tests/support/RecordingWnd.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include "QVData/QVDoc.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/VersionInfo.h"
#include "foundation/WORDLIST.h"
#include "learner/ListManager.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/UserInput.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Activation.h"
#include "platform/window/WndClass.h"
#include "shell/dialogs/AboutDlg.h"
#include "shell/dialogs/CheckListSearchDlg.h"
#include "shell/dialogs/ColorFactorDlg.h"
#include "shell/dialogs/CopyMediaPromptDlg.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/dialogs/GoToSegmentDlg.h"
#include "shell/dialogs/NoticeDlg.h"
#include "shell/dialogs/PlaybackSettingsDlg.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/ResourceText.h"
#include "shell/dialogs/SegmentListDlg.h"
#include "shell/dialogs/TitleDialogs.h"
#include "shell/resource.h"
#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeListBox.h"

#include <fstream>

namespace {

using platform::DialogScript;
using platform::DialogStep;

// Casting to a reference makes a mismatch loud: if a scripted step meets a dialog of another
// class, dynamic_cast throws std::bad_cast instead of handing back a null pointer that a later
// line would follow.
template <class Dialog>
Dialog& As(CDialog& dialog)
{
    return dynamic_cast<Dialog&>(dialog);
}

// Builds the string from pointer and length, not up to a terminator, so a text with a zero inside
// would still compare in full against a u"" literal.
std::u16string Units(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// GetWindowRect answers in screen coordinates, so the rectangle is converted to the dialog's
// client area, where the expected layout numbers are written. A missing control gives the empty
// rectangle at 0,0, which callers can't tell from a real empty one.
CRect ClientRectOf(CDialog& dialog, int id)
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

// False for a control that is hidden and also for one that does not exist, so
// EXPECT_FALSE(Visible(...)) accepts both cases.
bool Visible(CDialog& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowVisible();
}

// A title of `segments` segments of two words each, with the two names given.
std::string WriteTitle(const testsupport::TempFolder& folder, int segments, const std::string& name,
                       const std::string& name2)
{
    // The names go between the quotes exactly as given, with no escaping, so a caller must not
    // pass a name that contains a quote. Blanks at either end are kept, which EqualNamesShowOnce
    // relies on.
    std::string description =
        "version 3\nlanguage \"English\"\ntarget \"English\"\nname \"" + name + "\"\nname2 \"" + name2 + "\"\n";
    // The counter sets how many identical segments are added; 42 passes give segments 0 to 41 in
    // the document's own numbering.
    for (int s = 0; s < segments; ++s)
        description += "segment \"s\"\nword \"one\"\nspace\nword \"two\"\n";
    const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
    // The file name is fixed, so a second call with the same folder overwrites the first title.
    const std::string path = folder / "T.QV6";
    // Binary mode keeps bytes that look like line ends from being translated on Windows. The
    // stream closes as the function returns, so the file is complete before the caller opens the
    // path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// GoogleTest builds a fresh fixture for each test, so folder starts anew, while app and doc are
// borrowed pointers fetched in SetUp and not deleted here.
class MainWindowDialogs : public shelltest::SharedProgramSuite {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line already asks Program() for its
        // application.
        SharedProgramSuite::SetUp();
        app = Program()->App();
        doc = app->GetTitleSession().Document();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use doc
        // without checking it again.
        ASSERT_NE(doc, nullptr);
    }

    // The frame's window, the owner of the dialogs.
    CWnd* Owner() const { return &Running().Window(); }

    // The first `count` word items of the demo title.
    std::vector<int32_t> Words(int count) const
    {
        std::vector<int32_t> words;
        // The search starts before the first item at -1, and FindNextWord moves item forward in
        // place, so each call goes on from the word just found. The loop also ends when no word is
        // left, so the result can be shorter than count and callers must check its size.
        int32_t item = -1;
        while (static_cast<int>(words.size()) < count && doc->FindNextWord(item))
            words.push_back(item);
        return words;
    }

    testsupport::TempFolder folder;
    CKestrelApp* app = nullptr;
    QVDoc* doc = nullptr;
};

// ---- Notice ----

TEST_F(MainWindowDialogs, TheNoticeCaptionNamesWhatIsMissing)
{
    struct Case {
        bool sound;
        bool video;
        UINT missing;  // 0: nothing missing
    };
    // The four combinations of present media. With both missing there is one common phrase, not
    // the sound and video phrases joined; with both present the phrase is empty and the
    // surrounding texts meet directly.
    for (const Case c : {Case{false, false, IDS_NOTICE_NO_MEDIA}, Case{true, false, IDS_NOTICE_NO_VIDEO},
                         Case{false, true, IDS_NOTICE_NO_SOUND}, Case{true, true, 0}}) {
        const std::string missing = c.missing ? ResourceText(c.missing) : "";
        // The step holds c and missing by reference. That is sound because Run, further down in
        // the same pass of the loop, uses the step up while both are still alive.
        DialogScript::Add({[&](CDialog& dialog) {
            EXPECT_EQ(dialog.GetWindowTextString(),
                      ResourceText(IDS_NOTICE_CAPTION) + missing + ResourceText(IDS_NOTICE_CAPTION_END));
            EXPECT_EQ(dialog.GetDlgItemTextString(IDC_NOTICE_UPPER),
                      ResourceText(IDS_NOTICE_UPPER) + missing + ResourceText(IDS_NOTICE_UPPER_END));
            EXPECT_EQ(dialog.GetDlgItemTextString(IDC_NOTICE_LOWER), ResourceText(IDS_NOTICE_LOWER) + missing + "?");
            EXPECT_TRUE(Visible(dialog, IDCANCEL));
            EXPECT_FALSE(Visible(dialog, IDC_NOTICE_THIRD));
            // The click ends the modal loop with IDOK, which Run returns; GetChoice reports the
            // same answer in the dialog's own numbering as 1.
            platform::ClickDialogButton(dialog, IDOK);
        }});
        NoticeDlg notice(Owner());
        EXPECT_EQ(notice.Run(NoticeDlg::kQuestion, c.sound, c.video), IDOK);
        EXPECT_EQ(notice.GetChoice(), 1);
    }
    // The last pass had both media present, so the last caption recorded is the two outer parts
    // with nothing between them.
    EXPECT_EQ(ResourceText(IDS_NOTICE_CAPTION) + ResourceText(IDS_NOTICE_CAPTION_END),
              DialogScript::Shown().back().caption);
}

TEST_F(MainWindowDialogs, TheInformationNoticeHidesTheQuestionAndMovesTheLowerTextUp40Pixels)
{
    // Filled while the question is open and read while the information notice is open, so the
    // question must run first. Both runs get the same media flags, so the kind of notice is the
    // one difference between the two layouts.
    CRect questionLower;
    DialogScript::Add({[&](CDialog& dialog) {
        questionLower = ClientRectOf(dialog, IDC_NOTICE_LOWER);
        platform::ClickDialogButton(dialog, IDCANCEL);
    }});
    NoticeDlg question(Owner());
    EXPECT_EQ(question.Run(NoticeDlg::kQuestion, false, true), IDCANCEL);
    EXPECT_EQ(question.GetChoice(), 2);

    DialogScript::Add({[&](CDialog& dialog) {
        // With Cancel and the third button hidden as well, OK is the one button of these left to
        // answer with.
        for (int id : {IDC_NOTICE_UPPER, IDC_NOTICE_CHECK, IDCANCEL, IDC_NOTICE_THIRD})
            EXPECT_FALSE(Visible(dialog, id)) << id;
        EXPECT_TRUE(Visible(dialog, IDOK));
        const CRect lower = ClientRectOf(dialog, IDC_NOTICE_LOWER);
        // The top edge rises by 40 while the bottom and left edges stay, so the control grows 40
        // pixels taller instead of shifting as a whole.
        EXPECT_EQ(lower.top, questionLower.top - 40);
        EXPECT_EQ(lower.bottom, questionLower.bottom);
        EXPECT_EQ(lower.left, questionLower.left);
        // The upper text is hidden in this mode, so its wording, missing phrase included, is
        // carried by the lower control in place of the question.
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_NOTICE_LOWER), ResourceText(IDS_NOTICE_UPPER) +
                                                                     ResourceText(IDS_NOTICE_NO_SOUND) +
                                                                     ResourceText(IDS_NOTICE_UPPER_END));
        platform::ClickDialogButton(dialog, IDOK);
    }});
    NoticeDlg information(Owner());
    EXPECT_EQ(information.Run(NoticeDlg::kInformation, false, true), IDOK);
    EXPECT_EQ(information.GetChoice(), 1);
}

// Choices are not consecutive: OK gives 1, Cancel 2 and the third button 4, so code that reads
// GetChoice must not count on a 3.
TEST_F(MainWindowDialogs, TheNoticesThirdChoiceIsFour)
{
    // The command is sent straight to the dialog, as the button would send it, and has to end the
    // modal loop by itself.
    DialogScript::Add({[](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDC_NOTICE_THIRD); }});
    NoticeDlg notice(Owner());
    notice.Run(NoticeDlg::kQuestion, false, false);
    EXPECT_EQ(notice.GetChoice(), 4);
}

// ---- Go to a segment ----

TEST_F(MainWindowDialogs, GoToSegmentClampsToTheTitle)
{
    // The document counts segments from 0, so 42 segments end at 41, while the dialog's numbers
    // start at 1 and end at 42.
    const std::string path = WriteTitle(folder, 42, "Numbers", "Numbers");
    QVDoc title;
    title.Open(path);
    ASSERT_EQ(title.GetLastSegment(), 41);
    struct Case {
        std::string segment;
        std::string word;
        int wantSegment;
        int wantWord;
    };
    // Numbers out of range are pulled to the nearest end, not refused: 0 and -5 become 1, segment
    // 9999 becomes 42, and word 9999 of segment 3 becomes 2 because WriteTitle gives every segment
    // two words. The pair 42 and 2 is the upper corner and passes unchanged.
    for (const Case& c : {Case{"0", "0", 1, 1}, Case{"9999", "1", 42, 1}, Case{"3", "9999", 3, 2},
                          Case{"-5", "-1", 1, 1}, Case{"42", "2", 42, 2}}) {
        DialogScript::Add({[&](CDialog& dialog) {
            // The segment number has the focus.
            EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_GOTO_SEGMENT)->GetSafeHwnd());
            platform::TypeText(dialog, IDC_GOTO_SEGMENT, c.segment);
            platform::TypeText(dialog, IDC_GOTO_WORD, c.word);
            platform::ClickDialogButton(dialog, IDOK);
        }});
        GoToSegmentDlg goTo(&title, Owner());
        // OK closes the dialog even for numbers out of range, and the clamped values are ready in
        // the members once DoModal returns.
        ASSERT_EQ(goTo.DoModal(), IDOK) << c.segment;
        EXPECT_EQ(goTo.mSegment, c.wantSegment) << c.segment;
        EXPECT_EQ(goTo.mWord, c.wantWord) << c.segment;
        EXPECT_TRUE(goTo.GetError().empty());
    }
}

TEST_F(MainWindowDialogs, GoToSegmentWithoutATitleKeepsTheDocumentsError)
{
    // This document was not opened, so there are no segments to clamp to. The clamp is called
    // directly, without showing the dialog, and the failure is left for the caller to read from
    // GetError.
    QVDoc closed;
    GoToSegmentDlg goTo(&closed, Owner());
    goTo.ClampToTitle();
    EXPECT_FALSE(goTo.GetError().empty());
}

// ---- Category search ----

TEST_F(MainWindowDialogs, ElevenCategoriesAreLaidOutInThreeColumnsAllChecked)
{
    // Code 0 has no name, so it gets no box; the eleven others are boxes 0 to 10.
    const CategoryList codes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    DialogScript::Add({[&](CDialog& dialog) {
        CRect client;
        dialog.GetClientRect(&client);
        // The places checked below are worked out from the client size, so a template of another
        // size stops the step here instead of failing on every rectangle.
        ASSERT_EQ(client.Width(), 400);
        ASSERT_EQ(client.Height(), 320);
        // The place in the list is added to the first id, and the unnamed code 0 uses up its id
        // without getting a control. Here the place equals the code, so the named boxes start at
        // the first id plus 1.
        EXPECT_EQ(dialog.GetDlgItem(IDC_CATEGORY_FIRST), nullptr);
        // Box 7 shows code 8 (id 1141 + 8), box 10 code 11.
        EXPECT_EQ(ClientRectOf(dialog, IDC_CATEGORY_FIRST + 8), CRect(163, 115, 163 + 123, 115 + 30));
        EXPECT_EQ(ClientRectOf(dialog, IDC_CATEGORY_FIRST + 11).TopLeft(), CPoint(296, 25));
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_CATEGORY_FIRST + 1), "Noun");
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CATEGORY_FIRST + i), static_cast<UINT>(BST_CHECKED)) << i;
        platform::ClickDialogButton(dialog, IDC_CATEGORY_FIRST + 2);  // clears code 2
        platform::ClickDialogButton(dialog, IDC_SEARCH_BACKWARD);
    }});
    CheckListSearchDlg search(codes, GetExtraStringsDll(), Owner());
    // DoModal returns the id of the button pressed, which is how the caller tells a backward
    // search from one started with OK.
    EXPECT_EQ(search.DoModal(), IDC_SEARCH_BACKWARD);
    // Code 2 is gone because its box was cleared, and code 0 because it had no box to be checked.
    EXPECT_EQ(search.GetCheckedCodes(), (CategoryList{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(MainWindowDialogs, BoxPlacesInOneTwoAndThreeColumns)
{
    struct Case {
        int index;
        int count;
        CRect place;
    };
    // BoxPlace needs no window, just index, count and client size. Three boxes share one column,
    // 50 high and 75 apart: tops 25, 100 and 175. Eight boxes take two columns of five places: box
    // 4 is the last of the first, at 25 + 4 * 45 = 205, and box 5 opens the second at 25.
    for (const Case& c : {Case{0, 3, CRect(80, 25, 320, 75)}, Case{1, 3, CRect(80, 100, 320, 150)},
                          Case{2, 3, CRect(80, 175, 320, 225)}, Case{4, 8, CRect(40, 205, 220, 235)},
                          Case{5, 8, CRect(230, 25, 410, 55)}, Case{15, 16, CRect(296, 25, 419, 55)}})
        EXPECT_EQ(CheckListSearchDlg::BoxPlace(c.index, c.count, 400, 320), c.place) << c.index << "/" << c.count;
}

TEST_F(MainWindowDialogs, ClearingEveryBoxStillSearchesWithAnEmptyList)
{
    DialogScript::Add({[&](CDialog& dialog) {
        // The ids follow the place in the list and not the code: code 1 is first in this list, so
        // its box has the first id itself, whereas in the eleven-box test the same code had the
        // next one.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ClientRectOf(dialog, IDC_CATEGORY_FIRST + i), CRect(80, 25 + 75 * i, 320, 75 + 75 * i));
            platform::ClickDialogButton(dialog, IDC_CATEGORY_FIRST + i);
        }
        platform::ClickDialogButton(dialog, IDOK);
    }});
    CheckListSearchDlg search(CategoryList{1, 2, 3}, GetExtraStringsDll(), Owner());
    EXPECT_EQ(search.DoModal(), IDOK);
    // An empty list is a valid answer together with IDOK. A caller must tell a cancelled search by
    // DoModal's result and not by an empty list.
    EXPECT_TRUE(search.GetCheckedCodes().empty());
}

// ---- Find by text ----

TEST_F(MainWindowDialogs, TheFindDialogOpensWithTheWholeTextSelectedAndReturnsTheEditedText)
{
    DialogScript::Add({[&](CDialog& dialog) {
        auto* edit = As<FindTextDlg>(dialog).GetEdit();
        // ASSERT returns from the step alone, not from the test, but it does so before the edit
        // pointer is used.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetDlgCtrlID(), IDC_FIND_EDIT);
        int32_t start = -1;
        int32_t end = -1;
        edit->GetSel(&start, &end);
        EXPECT_EQ(start, 0);
        // The selection is counted in UTF-16 units: the accented letter is one unit, so the whole
        // word is 0 to 6, where UTF-8 bytes would have given 7.
        EXPECT_EQ(end, 6);
        EXPECT_EQ(GetFocus(), edit->GetSafeHwnd());
        edit->SetText(u"vendeur");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    FindTextDlg find(UnicodeString(u"marché"), Owner());
    EXPECT_EQ(find.DoModal(), IDOK);
    // The member that brought the first text in also carries the edited text out, so it has
    // changed by the time DoModal returns IDOK.
    EXPECT_EQ(Units(find.mSearchText), u"vendeur");
}

TEST_F(MainWindowDialogs, CancellingTheFindDialogKeepsTheText)
{
    DialogScript::AddAnswer(IDCANCEL);
    FindTextDlg find(UnicodeString(u"pomme"), Owner());
    EXPECT_EQ(find.DoModal(), IDCANCEL);
    // After Cancel the member still holds the text given to the constructor, so the return value
    // is the one sign that nothing was accepted.
    EXPECT_EQ(Units(find.mSearchText), u"pomme");
}

// ---- About box ----

TEST_F(MainWindowDialogs, TheAboutBoxShowsTheProgramsVersionBlock)
{
    DialogScript::Add({[](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_ABOUT_VERSION), "Meridian Tongues v4.000 e9c0\nB:1:17:2:14:29");
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_ABOUT_MONTH), ResourceText(IDS_MONTH_JANUARY) + " 2002");
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_ABOUT_COPYRIGHT), GetCopyrightText());
        EXPECT_EQ(dialog.GetWindowTextString(), "About " + GetAppTitle());
    }});
    // The command goes through the application's own routing instead of building the dialog here,
    // so the test also covers the link from the menu id to the About box.
    app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_ABOUT));
}

TEST_F(MainWindowDialogs, TheBuildMonthIsDecidedByItsFirstLetters)
{
    const std::string year = " 2002";
    struct Case {
        std::string special;
        UINT month;  // 0: the whole text
    };
    // Letter case does not matter, and some months need fewer letters than others: S alone or N
    // alone is enough, so "Summer" gives September's id 35808. A, J and M each begin several
    // months, so "Ax", "Jo" and "Mxx" match none and come back whole, as "Xyz" does.
    for (const Case& c :
         {Case{"Jan 2002", 35800}, Case{"feb 2002", 35801}, Case{"MAR 2002", 35802}, Case{"Apr 2002", 35803},
          Case{"May 2002", 35804}, Case{"Jun 2002", 35805}, Case{"Jul 2002", 35806}, Case{"Aug 2002", 35807},
          Case{"S 2002", 35808}, Case{"Summer 2002", 35808}, Case{"Oct 2002", 35809}, Case{"Nxx 2002", 35810},
          Case{"Dec 2002", 35811}, Case{"Xyz 2002", 0}, Case{"Ax 2002", 0}, Case{"Jo 2002", 0}, Case{"Mxx 2002", 0}}) {
        // When a month matches, its letters are replaced by the resource's month name and the rest
        // is kept: "feb 2002" becomes the text of 35801 followed by " 2002".
        const std::string want = c.month ? ResourceText(c.month) + year : c.special;
        EXPECT_EQ(AboutDlg::BuildMonthText(c.special), want) << c.special;
    }
}

TEST_F(MainWindowDialogs, OnlyCtrlShiftDoubleClickOpensTheModuleInformation)
{
    // Slot 0 is filled before the dialogs open, since the second step compares the first label
    // with that slot's product name.
    SetVersionInfoSlot(0, GetAppVersionInfo());
    // Two steps are queued because two dialogs open. The first is still running, inside its last
    // double click, when the module information opens and takes the second.
    DialogScript::Add({[](CDialog& dialog) {
        dialog.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
        dialog.SendMessage(WM_LBUTTONDBLCLK, MK_CONTROL, MAKELPARAM(10, 10));
        dialog.SendMessage(WM_LBUTTONDBLCLK, MK_SHIFT, MAKELPARAM(10, 10));
        // The About box is open at this point and yet the count is 0, because a dialog is recorded
        // when it is finished and not when it opens.
        EXPECT_EQ(DialogScript::Shown().size(), 0u);
        dialog.SendMessage(WM_LBUTTONDBLCLK, MK_CONTROL | MK_SHIFT, MAKELPARAM(10, 10));
        platform::ClickDialogButton(dialog, IDOK);
    }});
    DialogScript::Add({[](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_BUILD_LABEL_FIRST), GetVersionInfoSlot(0).ProductName);
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_BUILD_LABEL_FIRST + 3), "");  // slot 3 has no module
        // The rows of no module show nothing, not the controls' names ("Lab5" ... "Lab32").
        for (int row : {4, 11, 15, 16, 23})
            EXPECT_EQ(dialog.GetDlgItemTextString(IDC_BUILD_LABEL_FIRST + row), "") << row;
    }});
    AboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    ASSERT_EQ(DialogScript::Shown().size(), 2u);
    // The inner dialog finishes first, so the module information is entry 0 and the About box that
    // opened it is entry 1.
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_BUILD_INFO));
    EXPECT_EQ(DialogScript::Shown()[1].templateId, static_cast<UINT>(IDD_ABOUT));
}

// ---- Title texts ----

TEST_F(MainWindowDialogs, TitleInformationShowsTheVersionLineAndBothNames)
{
    DialogScript::Add({[](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_TITLE_VERSION), "3-0-9.0");
        // These controls of the template stay hidden; the description is read from the dialog's
        // own display object further down.
        for (int id : {IDC_TITLE_NAME, IDC_TITLE_SECOND_NAME, IDC_TITLE_INFO_3, IDC_TITLE_INFO_4, IDC_TITLE_INFO_5,
                       IDC_TITLE_INFO_HEADING, IDC_TITLE_DESCRIPTION_PLACE})
            EXPECT_FALSE(Visible(dialog, id)) << id;
        UnicodeString description;
        As<TitleInfoDlg>(dialog).GetDisplay()->GetText(description);
        EXPECT_EQ(Units(description), u"Demo title");
        EXPECT_TRUE(As<TitleInfoDlg>(dialog).ShowsSecondName());
        // Forces the painting to happen now, while the dialog is open, so the drawing code runs as
        // part of the test even though no result of it is checked.
        dialog.UpdateWindow();
    }});
    TitleInfoDlg info(doc, Owner());
    info.DoModal();
    EXPECT_EQ(info.GetVersionText(), "3-0-9.0");
}

TEST_F(MainWindowDialogs, EqualNamesShowOnce)
{
    QVDoc title;
    // The blanks around the second name are deliberate: names that differ only in surrounding
    // blanks count as equal. The answer comes from the constructed dialog, with no need to show
    // it.
    title.Open(WriteTitle(folder, 1, "Same name", " Same name "));
    TitleInfoDlg info(&title, Owner());
    EXPECT_FALSE(info.ShowsSecondName());
    QVDoc other;
    // This overwrites the T.QV6 the first document was opened from, so the checks on that title
    // have to come before this line.
    other.Open(WriteTitle(folder, 1, "One", "Two"));
    TitleInfoDlg second(&other, Owner());
    EXPECT_TRUE(second.ShowsSecondName());
}

TEST_F(MainWindowDialogs, TheIntroductionShowsTheUpperCasedHeadingAndTheIntroduction)
{
    TitleIntroductionDlg intro(doc, Owner());
    // The heading is ready before the dialog is shown. Upper-casing has to cover accented letters
    // too: é becomes É, while GetName keeps the original spelling.
    EXPECT_EQ(Units(intro.GetHeading()), u"AU MARCHÉ");
    EXPECT_EQ(Units(intro.GetName()), u"Au marché");
    DialogScript::Add({[](CDialog& dialog) {
        auto* display = As<TitleIntroductionDlg>(dialog).GetDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetDlgCtrlID(), IDC_TITLE_INTRO_DISPLAY);
        EXPECT_FALSE(Visible(dialog, IDC_TITLE_INTRO_PLACE));
        UnicodeString text;
        display->GetText(text);
        EXPECT_FALSE(text.IsEmpty());
        dialog.UpdateWindow();
    }});
    intro.DoModal();
}

TEST_F(MainWindowDialogs, TheTextDialogShowsItsCaptionAndText)
{
    DialogScript::Add({[](CDialog& dialog) {
        EXPECT_EQ(dialog.GetWindowTextString(), "Segment Text");
        UnicodeString text;
        As<TextDlg>(dialog).GetDisplay()->GetText(text);
        EXPECT_EQ(Units(text), u"Bonjour");
    }});
    TextDlg text(Owner(), "Segment Text", UnicodeString(u"Bonjour"));
    text.DoModal();
}

// ---- Word list ----

TEST_F(MainWindowDialogs, TheWordListPullsOneRowPerWordAndSendsTheChosenWord)
{
    const std::vector<int32_t> words = Words(3);
    ASSERT_EQ(words.size(), 3u);
    WORDLIST list;
    // The list stores pointers, so each item number gets an int32_t of its own; the address of the
    // loop variable would be no use after the loop.
    for (int32_t word : words)
        list.Append(new int32_t(word));
    // The parent stands in for the main window and records the one message it watches, so the test
    // can see what the list sends out.
    testsupport::RecordingWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0);
    parent.watched = {WM_GOTO_ITEM};
    SegmentListDlg dialog(&list, doc, &parent);
    // The dialog is created modeless, since the test itself plays the list control's part and
    // sends the row messages. No modal loop will end it, so it is destroyed by hand below, before
    // its parent.
    ASSERT_TRUE(dialog.Create(IDD_SEGMENT_LIST, &parent));

    CheckwordRowQuery entry;
    std::vector<int> counters;
    std::vector<int32_t> items;
    entry.itemNumber = -1;
    // SendMessage returns after the handler has run, so the dialog can fill entry through the
    // pointer. A 1 means a row was delivered and any other result ends the loop. The same entry
    // goes back in each time, starting from item number -1.
    while (dialog.SendMessage(WM_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&entry)) == 1) {
        counters.push_back(entry.rowCounter);
        items.push_back(entry.itemNumber);
        EXPECT_FALSE(entry.texts[0].IsEmpty());
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(items, words);
    ASSERT_NE(dialog.GetRowList(), nullptr);
    EXPECT_EQ(dialog.GetRowList()->GetDlgCtrlID(), IDC_SEGMENT_LIST);

    // Three words make rows 0 to 2, so row 3 is just past the end: the answer is 0 and the parent
    // must hear nothing.
    EXPECT_EQ(dialog.SendMessage(WM_LIST_GOTO_ITEM, 3), 0);
    EXPECT_TRUE(parent.Received().empty());
    dialog.SendMessage(WM_LIST_GOTO_ITEM, 2);
    ASSERT_EQ(parent.Received().size(), 1u);
    // The request carries a row index, but the parent receives the document's item number: row 2
    // is sent on as words[2].
    EXPECT_EQ(parent.Received()[0].wParam, static_cast<WPARAM>(words[2]));
    dialog.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(MainWindowDialogs, WithoutAWordListThereAreNoRows)
{
    SegmentListDlg dialog(nullptr, doc, Owner());
    // The handlers are called directly, with no window created. For a null list they answer 0, the
    // same result that ends the pulling loop over a real list.
    CheckwordRowQuery entry;
    EXPECT_EQ(dialog.OnNextEntry(entry), 0);
    EXPECT_EQ(dialog.OnGoToEntry(0), 0);
}

// ---- Media-copy question ----

TEST_F(MainWindowDialogs, TheCopyQuestionShowsItsText)
{
    // Question builds its text without a dialog, so the amounts can be checked first and the same
    // string then compared with what the control shows.
    const std::string question = CopyMediaPromptDlg::Question(120, 2048, "C:");
    EXPECT_NE(question.find("will require 120 megabytes"), std::string::npos);
    EXPECT_NE(question.find("You currently have 2048 megabytes available on your C: drive."), std::string::npos);
    DialogScript::Add({[&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_COPY_MEDIA_TEXT), question);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    CopyMediaPromptDlg prompt(Owner());
    // One prompt object is run twice, so RunWithText must leave it fit to be shown again and
    // return the new answer, not the earlier one.
    EXPECT_EQ(prompt.RunWithText(question), IDOK);
    DialogScript::AddAnswer(IDCANCEL);
    EXPECT_EQ(prompt.RunWithText(question), IDCANCEL);
}

// ---- Colour factors ----

TEST_F(MainWindowDialogs, ColourFactorsOutsideZeroToTwoKeepTheDialogOpen)
{
    DialogScript::Add({[](CDialog& dialog) {
        // The text is parsed before comparing, so the check depends on the value and not on how
        // many decimals the control prints.
        EXPECT_EQ(std::stod(dialog.GetDlgItemTextString(IDC_COLOR_FACTOR_A)), 1.5);
        EXPECT_EQ(std::stod(dialog.GetDlgItemTextString(IDC_COLOR_FACTOR_B)), 0.7);
        platform::TypeText(dialog, IDC_COLOR_FACTOR_A, "2.5");
        platform::ClickDialogButton(dialog, IDOK);
        // 2.5 is above the upper limit of 2, so OK raises one message box and the modal loop goes
        // on. The same step can therefore correct the number and press OK again.
        EXPECT_TRUE(dialog.InModalLoop());
        EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
        platform::TypeText(dialog, IDC_COLOR_FACTOR_A, "1.25");
        // Zero is the lower limit and is itself accepted.
        platform::TypeText(dialog, IDC_COLOR_FACTOR_B, "0");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    ColorFactorDlg factors(1.5, 0.7, Owner());
    EXPECT_EQ(factors.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(factors.mFactorA, 1.25);
    EXPECT_DOUBLE_EQ(factors.mFactorB, 0.0);
}

// ---- Progress ----

TEST_F(MainWindowDialogs, TheProgressWindowSitsUnderItsAnchorAndShowsItsStep)
{
    testsupport::RecordingWnd anchor;
    anchor.CreateEx(0, AfxRegisterWndClass(0), "anchor", WS_POPUP | WS_VISIBLE, CRect(100, 50, 300, 120), HWND(), 0);
    {
        // The window exists as soon as the constructor returns, without a modal loop. The braces
        // end its life before the second window is made and before the anchor it was given is
        // destroyed.
        ProgressDlg progress(Owner(), &anchor);
        ASSERT_NE(progress.GetSafeHwnd(), HWND());
        EXPECT_TRUE(progress.IsWindowVisible());
        CRect own;
        progress.GetWindowRect(&own);
        // The anchor's bottom edge is at 120, and the window starts 5 pixels below it.
        EXPECT_EQ(own.top, 125);
        progress.SetStep(IDS_OPENING_TITLE, 40);
        EXPECT_EQ(progress.GetWindowTextString(), ResourceText(IDS_OPENING_TITLE));
        EXPECT_EQ(progress.SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_GETPOS), 40);
        progress.SetText("Copying...", 75);
        EXPECT_EQ(progress.GetWindowTextString(), "Copying...");
        EXPECT_EQ(progress.GetPosition(), 75);
    }
    {
        // Without an anchor it stands centred on the main window.
        ProgressDlg progress(Owner(), nullptr);
        CRect own;
        CRect frame;
        progress.GetWindowRect(&own);
        Running().Window().GetWindowRect(&frame);
        // Halving an odd width or height drops half a pixel, so the centres may differ by one.
        EXPECT_LE(std::abs(own.CenterPoint().x - frame.CenterPoint().x), 1);
        EXPECT_LE(std::abs(own.CenterPoint().y - frame.CenterPoint().y), 1);
    }
    anchor.DestroyWindow();
}

// ---- Playback settings ----

// Defaults: 10 between words, slow factor -50, game sounds on.
LearnerPreferences DefaultPlayback()
{
    // The values differ from those of CurrentPlayback, so a control shows which set it was loaded
    // from.
    LearnerPreferences prefs;
    prefs.mWordSpacing = 10;
    prefs.mSlowFactor = -50;
    prefs.mGameSounds = 1;
    return prefs;
}

// Current values: 40 between words, slow factor -30, the recording played after a correct answer.
LearnerPreferences CurrentPlayback()
{
    LearnerPreferences prefs;
    prefs.mWordSpacing = 40;
    prefs.mSlowFactor = -30;
    prefs.mPlayWhenCorrect = 1;
    return prefs;
}

TEST_F(MainWindowDialogs, TheSlowSpeedSliderStaysInItsRange)
{
    const LearnerPreferences defaults = DefaultPlayback();
    const LearnerPreferences current = CurrentPlayback();
    struct Case {
        int code;
        int pos;
        int wantPosition;
    };
    // The slider starts at 70. The two ends give the range 30 to 90, a page is 10 (70 to 80) and a
    // line is 1 (70 to 69). The pos value matters just for the thumb case, which lands on the
    // lower end.
    for (const Case& c : {Case{SB_RIGHT, 0, 90}, Case{SB_THUMBPOSITION, 30, 30}, Case{SB_LEFT, 0, 30},
                          Case{SB_PAGERIGHT, 0, 80}, Case{SB_LINELEFT, 0, 69}}) {
        DialogScript::Add({[&](CDialog& dialog) {
            // The slider can't show a negative factor, so its position is the factor plus 100: -30
            // is shown as 70. The word spacing is shown as it is.
            EXPECT_EQ(dialog.GetDlgItem(IDC_PLAYBACK_SLOW_SPEED)->GetScrollPos(SB_CTL), 70);
            EXPECT_EQ(dialog.GetDlgItem(IDC_PLAYBACK_WORD_SPACING)->GetScrollPos(SB_CTL), 40);
            platform::ScrollControl(dialog, IDC_PLAYBACK_SLOW_SPEED, c.code, c.pos);
            platform::ClickDialogButton(dialog, IDOK);
        }});
        PlaybackSettingsDlg settings(defaults, current, Owner());
        ASSERT_EQ(settings.DoModal(), IDOK);
        EXPECT_EQ(settings.mSlowPosition, c.wantPosition) << c.code;
        // The way back subtracts the 100 again, so the range 30 to 90 stands for factors from -70
        // to -10.
        EXPECT_EQ(settings.GetSlowFactor(), c.wantPosition - 100) << c.code;
        EXPECT_EQ(settings.mWordSpacing, 40);
        EXPECT_EQ(settings.mPlayWhenCorrect, 1);
    }
}

TEST_F(MainWindowDialogs, LoadingTheDefaultsNeverChecksTheSaveBox)
{
    const LearnerPreferences defaults = DefaultPlayback();
    const LearnerPreferences current = CurrentPlayback();
    DialogScript::Add({[&](CDialog& dialog) {
        // The save box is checked first so that there is something for loading the defaults to
        // clear; otherwise an untouched box would pass the test as well.
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_SAVE_DEFAULTS);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PLAYBACK_SAVE_DEFAULTS), static_cast<UINT>(BST_CHECKED));
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_LOAD_DEFAULTS);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PLAYBACK_SAVE_DEFAULTS), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PLAYBACK_GAME_SOUNDS), static_cast<UINT>(BST_CHECKED));
        // The default factor -50 gives position 50, so both sliders and the sound box now show the
        // defaults, not the current values.
        EXPECT_EQ(dialog.GetDlgItem(IDC_PLAYBACK_SLOW_SPEED)->GetScrollPos(SB_CTL), 50);
        EXPECT_EQ(dialog.GetDlgItem(IDC_PLAYBACK_WORD_SPACING)->GetScrollPos(SB_CTL), 10);
        // Going back to the current values restores position 70 and clears the sound box, which
        // CurrentPlayback leaves unset. It does not bring the save mark back, so mSaveAsDefaults
        // is still 0 after OK.
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_LOAD_CURRENT);
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_PLAYBACK_GAME_SOUNDS), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(dialog.GetDlgItem(IDC_PLAYBACK_SLOW_SPEED)->GetScrollPos(SB_CTL), 70);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    PlaybackSettingsDlg settings(defaults, current, Owner());
    ASSERT_EQ(settings.DoModal(), IDOK);
    EXPECT_EQ(settings.mSaveAsDefaults, 0);
    EXPECT_TRUE(settings.IsInitialised());
}

}  // namespace
