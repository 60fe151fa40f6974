// The learner library as the shell reaches it (shell/LearnerService.h): it makes the learner
// profiles and the list manager, and reads and writes preference files for the frame. It installs
// itself when the library is loaded, as the screens register their windows by class name, so that
// the program and every test that links the library find it.
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "learner/PrefsFile.h"
#include "shell/LearnerService.h"

namespace {

class Library final : public LearnerLibrary {
public:
    std::unique_ptr<LearnerService> MakeLearner(std::string_view learnerName) override
    {
        return std::make_unique<LearnerProfile>(learnerName);
    }

    std::unique_ptr<ListService> MakeListManager(CWnd* frame, QVDoc* document, LearnerService* learner) override
    {
        auto* profile = dynamic_cast<LearnerProfile*>(learner);
        if (!profile)
            return nullptr;
        return std::make_unique<ListManager>(frame, document, profile);
    }

    void ReadPreferences(const std::string& folder, std::string_view owner, LearnerPreferences& prefs) override
    {
        PrefsFile file;
        file.SetFolder(folder);
        file.Read(owner, prefs);
    }

    void WriteSoundDefaults(const std::string& path, const LearnerPreferences& prefs) override
    {
        PrefsFile file;
        file.SetFile(path);
        file.WriteSoundDefaults(prefs);
    }
};

Library gLibrary;

struct Installer {
    Installer() { SetLearnerLibrary(&gLibrary); }
    ~Installer()
    {
        if (GetLearnerLibrary() == &gLibrary)
            SetLearnerLibrary(nullptr);
    }
};

const Installer gInstaller;

}  // namespace
