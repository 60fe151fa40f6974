// A shell service for tests: it records every request and answers with the result it is given.
#pragma once

#include "platform/shell/ShellService.h"

#include <string>
#include <vector>

class FakeShellService : public ShellService {
public:
    struct Request {
        std::string kind;  // "document", "address" or "program"
        std::string target;
        std::vector<std::string> arguments;
        std::string workingFolder;
    };

    bool OpenDocument(const std::string& path) override;
    bool OpenAddress(const std::string& address) override;
    bool StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;

    std::vector<Request> requests;
    bool answer = true;
};
