// The desktop's shell service on Qt: documents and addresses through QDesktopServices, programs
// as detached processes with an argument list.
#pragma once

#include "platform/shell/ShellService.h"

class QtShellService : public ShellService {
public:
    bool OpenDocument(const std::string& path) override;
    bool OpenAddress(const std::string& address) override;
    bool StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
};
