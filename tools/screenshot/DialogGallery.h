// The main window's dialogs by template id, made modeless over the main frame with sample data
// from the open title, so that the screenshot tool and the picture tests can show each one; and
// a PNG of a dialog drawn over the frame as the learner would see it.
#pragma once

#include "QVData/QVDoc.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerPreferences.h"
#include "platform/windef.h"

#include <memory>
#include <string>
#include <vector>

class CDialog;
class CWnd;
class FrameServices;

class DialogGallery {
public:
    DialogGallery();
    ~DialogGallery();
    DialogGallery(const DialogGallery&) = delete;
    DialogGallery& operator=(const DialogGallery&) = delete;

    // The template ids the gallery can show.
    static const std::vector<UINT>& TemplateIds();
    // Makes the dialog of `templateId` over `frame` and shows it; null when the id is not one of
    // the gallery's or the dialog could not be made. A dialog shown before is closed first.
    CDialog* Open(UINT templateId, FrameServices& frame);
    void Close();

private:
    std::unique_ptr<CDialog> mDialog;
    WORDLIST mWords;
    LearnerPreferences mDefaults;
    LearnerPreferences mCurrent;
};

// Writes a PNG of `frame` with `dialog` drawn over it where it stands; false when either window
// has no picture or the file cannot be written.
bool SaveDialogOverFrame(const CWnd& frame, const CWnd& dialog, const std::string& path);
