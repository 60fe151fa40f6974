#include "ui/story/StoryServices.h"

namespace {

// No reference server on this machine; nothing to set up.
class StandInStoryServices final : public StoryServices {
public:
    void ConnectReferenceServer(const std::string&) override {}
    ReferenceServerDriver* GetReferenceServer() override { return nullptr; }
    void InitializeKeyboardsAndClipboard() override {}
    void SetTitleLanguage(int, int) override {}
};

struct Installed {
    StandInStoryServices standIn;
    StoryServices* services = nullptr;
};

Installed& TheServices()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation. The installed object is not owned here.
    static Installed installed;
    return installed;
}

}  // namespace

StoryServices& GetStoryServices()
{
    Installed& installed = TheServices();
    return installed.services ? *installed.services : installed.standIn;
}

void SetStoryServices(StoryServices* services) { TheServices().services = services; }
