// The screens' presenter of the frame's screen help: each topic in the introduction popup.
#include "screens/IntroPopupDlg.h"
#include "shell/ScreenHelp.h"

class IntroPopupPresenter : public ScreenHelpPresenter {
    DECLARE_DYNCREATE(IntroPopupPresenter)

public:
    void ShowTopic(CWnd* owner, const std::string& programFolder, CPalette* palette,
                   const ScreenHelpTopic& topic) override
    {
        IntroPopupDlg popup(owner, programFolder);
        if (palette)
            popup.UsePalette(palette);
        popup.DoModalWithTexts(topic.body, topic.link);
    }
};

IMPLEMENT_DYNCREATE(IntroPopupPresenter, ScreenHelpPresenter)
