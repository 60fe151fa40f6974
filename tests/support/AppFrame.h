// A fake frame over a real application object, for the screen tests that run a screen without the
// main frame but with the application's catalogue, learner and title document: what the frame
// would ask of the application (the title session, the catalogues, the learner's data and names,
// the help files) goes to the application; the rest is FakeFrame's.
#pragma once

#include "shell/KestrelApp.h"
#include "tests/support/FakeFrame.h"

namespace testsupport {

class AppFrame : public FakeFrame {
public:
    explicit AppFrame(CKestrelApp& app) : mApp(app) {}

    TitleSession& GetTitleSession() override { return mApp.GetTitleSession(); }
    TitleList* GetTitleCatalogue() override { return &mApp.GetTitles(); }
    TitleList* GetServerTitles() const override { return serverTitles ? serverTitles : mApp.GetServerTitles(); }
    LearnerService* GetLearnerProfile() override { return mApp.GetLearnerProfile(); }
    LearnerPreferences* GetLearnerPreferences() override { return &mApp.GetPreferences(); }
    std::string GetListName(int n) const override { return mApp.GetListName(n); }
    std::vector<std::string> GetLearnerNames() override { return mApp.GetLearnerNames(); }
    void AddLearnerName(const std::string& name) override { mApp.AddLearnerName(name); }
    bool OpenHelpFile(UINT_PTR data, UINT command) override { return mApp.OpenHelpFile(data, command); }
    void FillActivityInfo(FrameActivityInfo& info) override { mApp.FillActivityInfo(info); }

private:
    CKestrelApp& mApp;
};

}  // namespace testsupport
