/*
 * Logs each call as a Request in call order, leaving the fields it has no value for empty, and
 * returns the preset answer without opening or starting anything.
 */
#include "platform/shell/fake/FakeShellService.h"

bool FakeShellService::OpenDocument(const std::string& path)
{
    requests.push_back(Request{"document", path, {}, {}});
    return answer;
}

bool FakeShellService::OpenAddress(const std::string& address)
{
    requests.push_back(Request{"address", address, {}, {}});
    return answer;
}

bool FakeShellService::StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                                    const std::string& workingFolder)
{
    requests.push_back(Request{"program", executable, arguments, workingFolder});
    return answer;
}
