/*
 * Builds one dialog at a time over the main frame, fills it with sample data or data of the open
 * title, and shows it without a modal loop. Open first closes the previous dialog, then picks the
 * class by template id, creates the window and keeps ownership in mDialog. Word list and
 * preferences live in the gallery because dialogs are handed them from there. SaveDialogOverFrame
 * works apart from the gallery: it takes any two windows and paints the picture of one onto that
 * of the other.
 */
#include "tools/screenshot/DialogGallery.h"

#include "foundation/ResourceLanguage.h"
#include "platform/window/qt/WidgetBridge.h"
#include "shell/TitleSession.h"
#include "shell/dialogs/AboutDlg.h"
#include "shell/dialogs/CheckListSearchDlg.h"
#include "shell/dialogs/ColorFactorDlg.h"
#include "shell/dialogs/CopyMediaPromptDlg.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/dialogs/GoToSegmentDlg.h"
#include "shell/KestrelApp.h"
#include "shell/dialogs/MediaFileCheckDlg.h"
#include "shell/dialogs/MediaFolderBrowserDlg.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "shell/dialogs/TitleFolderBrowserDlg.h"
#include "shell/FrameServices.h"
#include "shell/dialogs/NoticeDlg.h"
#include "shell/dialogs/PlaybackSettingsDlg.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/ResourceText.h"
#include "shell/dialogs/SegmentListDlg.h"
#include "shell/dialogs/TitleDialogs.h"
#include "shell/resource.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kSampleWords = 3;
constexpr int kSampleProgress = 40;

// Null when there is no application object; the session's document may be null as well, so users
// of the result must allow for that.
QVDoc* OpenDocument()
{
    CKestrelApp* app = GetKestrelApp();
    return app ? app->GetTitleSession().Document() : nullptr;
}

// Gives the first word found when the search starts from item -1. Without a document, without a
// word or on a document error the text is empty, so the find dialog can still be shown.
UnicodeString CurrentWordText(QVDoc* doc)
{
    UnicodeString text;
    if (!doc)
        return text;
    try {
        int32_t item = -1;
        if (doc->FindNextWord(item))
            doc->GetWordText(item, text);
    } catch (const qvdoc_error&) {
        return UnicodeString();
    }
    return text;
}

}  // namespace

DialogGallery::DialogGallery() = default;

// Close runs before the members go. mDialog is declared first and so would be destroyed last,
// after the word list whose address the segment list dialog was given.
DialogGallery::~DialogGallery() { Close(); }

// The list is built on the first call and shared afterwards. Keep it in step with the switch in
// Open: an id without a case there makes Open return null.
const std::vector<UINT>& DialogGallery::TemplateIds()
{
    static const std::vector<UINT> ids = {
        IDD_NOTICE, IDD_ABOUT, IDD_FIND_TEXT, IDD_GO_TO_SEGMENT, IDD_TITLE_INFO, IDD_TITLE_INTRODUCTION,
        IDD_CHECKLIST_SEARCH, IDD_TEXT, IDD_SEGMENT_LIST, IDD_PROGRESS, IDD_BUILD_INFO, IDD_PLAYBACK_SETTINGS,
        IDD_COPY_MEDIA_PROMPT, IDD_COLOR_FACTORS,
        // ---- Title media step, media dialogs and folder browsers ----
        IDD_MEDIA_LOCATION, IDD_MEDIA_FILE_CHECK, IDD_MEDIA_FOLDER_BROWSER, IDD_TITLE_FOLDER_BROWSER};
    return ids;
}

// The pointer returned stays owned by the gallery and is valid until the next Open or Close.
// FrameWindow must not be null, since it is dereferenced at once.
CDialog* DialogGallery::Open(UINT templateId, FrameServices& services)
{
    // Comes first because the cases below refill mWords and mCurrent, which the previous dialog
    // may still be using.
    Close();
    CWnd& frame = *services.FrameWindow();
    QVDoc* doc = OpenDocument();
    std::unique_ptr<CDialog> dialog;
    switch (templateId) {
    case IDD_NOTICE: {
        auto notice = std::make_unique<NoticeDlg>(&frame);
        // Here and in the cases below, a dialog that needs setting up is prepared while still held
        // by its own type, before Create makes the window; `dialog` knows only the base class.
        notice->Prepare(NoticeDlg::kQuestion, false, true);
        dialog = std::move(notice);
        break;
    }
    case IDD_ABOUT: dialog = std::make_unique<AboutDlg>(); break;
    case IDD_BUILD_INFO: dialog = std::make_unique<BuildInfoDlg>(); break;
    case IDD_FIND_TEXT: dialog = std::make_unique<FindTextDlg>(CurrentWordText(doc), &frame); break;
    case IDD_GO_TO_SEGMENT: dialog = std::make_unique<GoToSegmentDlg>(doc, &frame); break;
    case IDD_TITLE_INFO: dialog = std::make_unique<TitleInfoDlg>(doc, &frame); break;
    case IDD_TITLE_INTRODUCTION: dialog = std::make_unique<TitleIntroductionDlg>(doc, &frame); break;
    case IDD_CHECKLIST_SEARCH:
        dialog = std::make_unique<CheckListSearchDlg>(CategoryList{1, 2, 3, 4, 5, 6, 7}, GetExtraStringsDll(), &frame);
        break;
    case IDD_TEXT: dialog = std::make_unique<TextDlg>(&frame, "Segment Text", TitleHeaderString(doc, 8)); break;
    case IDD_SEGMENT_LIST: {
        // Empties the list first, or the words of an earlier Open would show up again.
        mWords.DeleteAll();
        try {
            int32_t item = -1;
            // Each search goes on from the item found before, starting at -1, and the loop ends
            // after three words, at the last word or at once without a document.
            for (int n = 0; doc && n < kSampleWords && doc->FindNextWord(item); ++n)
                mWords.Append(new int32_t(item));
        } catch (const qvdoc_error&) {
            // A document error drops the words gathered so far, and the dialog is shown with an
            // empty list.
            mWords.DeleteAll();
        }
        dialog = std::make_unique<SegmentListDlg>(&mWords, doc, &frame);
        break;
    }
    case IDD_PLAYBACK_SETTINGS:
        // Without an application object mCurrent keeps the values it already had.
        if (CKestrelApp* app = GetKestrelApp())
            mCurrent = app->GetPreferences();
        dialog = std::make_unique<PlaybackSettingsDlg>(mDefaults, mCurrent, &frame);
        break;
    case IDD_COPY_MEDIA_PROMPT: {
        auto prompt = std::make_unique<CopyMediaPromptDlg>(&frame);
        prompt->SetText(CopyMediaPromptDlg::Question(120, 2048, "C:"));
        dialog = std::move(prompt);
        break;
    }
    case IDD_COLOR_FACTORS: dialog = std::make_unique<ColorFactorDlg>(1.5, 0.7, &frame); break;
    // ---- Title media step, media dialogs and folder browsers ----
    case IDD_MEDIA_LOCATION:
        dialog = std::make_unique<MediaLocationDlg>(true, false, services.GetTitleSession().Entry().mPath, "D",
                                                    &services.GetTitleSession().Entry(), 0, &frame, 0);
        break;
    case IDD_MEDIA_FILE_CHECK: {
        auto check = std::make_unique<MediaFileCheckDlg>(&frame, services.GetTitleSession().Entry().mTitleCode);
        check->SetFolderText("D:\\common\\");
        dialog = std::move(check);
        break;
    }
    case IDD_MEDIA_FOLDER_BROWSER: {
        auto browser = std::make_unique<MediaFolderBrowserDlg>(&frame);
        browser->Prepare("Select The Directory for the Sound and Video Files", "");
        browser->SetTitleCode(services.GetTitleSession().Entry().mTitleCode);
        dialog = std::move(browser);
        break;
    }
    case IDD_TITLE_FOLDER_BROWSER: {
        auto browser = std::make_unique<TitleFolderBrowserDlg>(&frame);
        browser->Prepare(ResourceText(IDS_INSTALL_PROMPT), "");
        dialog = std::move(browser);
        break;
    }
    case IDD_PROGRESS: {
        auto progress = std::make_unique<ProgressDlg>(&frame, nullptr);
        progress->SetStep(IDS_OPENING_TITLE, kSampleProgress);
        mDialog = std::move(progress);
        // This case returns early and skips the common Create below: the dialog is expected to
        // have its window by now, and a missing handle is reported as null. The object then stays
        // in mDialog until the next Close.
        return mDialog->GetSafeHwnd() ? mDialog.get() : nullptr;
    }
    default: return nullptr;
    }
    // On failure the local pointer frees the dialog and mDialog stays empty.
    if (!dialog->Create(templateId, &frame))
        return nullptr;
    dialog->CenterWindow(&frame);
    dialog->ShowWindow(SW_SHOW);
    mDialog = std::move(dialog);
    return mDialog.get();
}

void DialogGallery::Close()
{
    // The window may already be gone, for instance when the dialog was closed by hand, so the
    // handle is tested. It is destroyed while the C++ object still exists to handle its last
    // messages.
    if (mDialog && mDialog->GetSafeHwnd())
        mDialog->DestroyWindow();
    mDialog.reset();
}

bool SaveDialogOverFrame(const CWnd& frame, const CWnd& dialog, const std::string& path)
{
    QWidget* frameWidget = platform::WidgetOf(&frame);
    QWidget* dialogWidget = platform::WidgetOf(&dialog);
    if (!frameWidget || !dialogWidget)
        return false;
    // grab renders the widget itself instead of copying the screen, so other windows lying over it
    // do not get into the picture.
    QImage picture = frameWidget->grab().toImage();
    const QImage over = dialogWidget->grab().toImage();
    if (picture.isNull() || over.isNull())
        return false;
    CRect frameRect;
    CRect dialogRect;
    frame.GetWindowRect(&frameRect);
    dialog.GetWindowRect(&dialogRect);
    {
        QPainter painter(&picture);
        // Both rectangles are in screen coordinates, so their difference is the place inside the
        // frame: a frame at (100, 80) and a dialog at (260, 200) give (160, 120). The picture
        // keeps the frame's size, so any part of the dialog beyond it is cut off. The inner block
        // ends the painter before the image is saved.
        painter.drawImage(dialogRect.left - frameRect.left, dialogRect.top - frameRect.top, over);
    }
    return picture.save(QString::fromStdString(path), "PNG");
}
