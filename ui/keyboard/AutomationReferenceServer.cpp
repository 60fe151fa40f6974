#include "ui/keyboard/AutomationReferenceServer.h"

bool AutomationReferenceServer::CreateDispatch(const std::string&, uint32_t& status)
{
    // No automation server is registered on this system.
    status = kClassNotRegistered;
    mConnected = false;
    return false;
}

int16_t AutomationReferenceServer::GetState() { return 0; }

void AutomationReferenceServer::SetLanguageName(const std::string&) {}

void AutomationReferenceServer::SetSecondLanguageName(const std::string&) {}

void AutomationReferenceServer::RunCommand() {}

bool AutomationReferenceServer::Open(const std::string&) { return mConnected; }

void AutomationReferenceServer::SendWordForms(const std::string&, const std::string&) {}

void AutomationReferenceServer::SendWordPair(const std::string&, const std::string&) {}

std::string AutomationReferenceServer::GetMeanings(const std::string&) { return {}; }
