// The whole compile of a resource script, from its file (or text) to the C++ source.
#pragma once

#include "tools/rc/Model.h"
#include "tools/rc/Preprocessor.h"

#include <string>
#include <utility>
#include <vector>

namespace rc {

struct CompileOptions {
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;  // -D name=value
};

struct CompileResult {
    ResourceSet resources;
    std::vector<std::string> files;  // every file read: the script, its includes, cursor files
};

// Throws rc::Error on the first error.
CompileResult CompileFile(const std::string& script, const CompileOptions& options);
// Compiles a text that includes nothing from disk (fuzzing).
ResourceSet CompileText(const std::string& name, const std::string& text);

}  // namespace rc
