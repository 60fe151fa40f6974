/*
 * Stands in for the dictionary server by refusing every connection. Nothing here sets mConnected
 * to true, so Open answers false as well.
 */
#include "ui/keyboard/ReferenceServerDriver.h"

// The status is written on each call, so a caller can report the failure without setting it
// beforehand.
bool ReferenceServerDriver::CreateDispatch(const std::string&, uint32_t& status)
{
    // No automation server is registered on this system.
    status = kClassNotRegistered;
    mConnected = false;
    return false;
}

int16_t ReferenceServerDriver::GetState() { return 0; }

void ReferenceServerDriver::SetLanguageName(const std::string&) {}

void ReferenceServerDriver::SetSecondLanguageName(const std::string&) {}

void ReferenceServerDriver::RunCommand() {}

bool ReferenceServerDriver::Open(const std::string&) { return mConnected; }

void ReferenceServerDriver::SendWordForms(const std::string&, const std::string&) {}

void ReferenceServerDriver::SendWordPair(const std::string&, const std::string&) {}

std::string ReferenceServerDriver::GetMeanings(const std::string&) { return {}; }
