/*
 * Runs a script through the preprocessor and the parser and returns the resources found.
 * CompileFile reads from disk and gathers the paths that both stages ask for; CompileText refuses
 * each file request, so its result rests on the text alone.
 */
#include "tools/rc/Compiler.h"

#include "tools/rc/Parser.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace rc {

namespace {

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

CompileResult CompileFile(const std::string& script, const CompileOptions& options)
{
    // Shared rather than held by value, so that copies of the reader still append to this one
    // list.
    auto extraFiles = std::make_shared<std::vector<std::string>>();
    FileReader reader = [extraFiles](const std::string& path, std::string& text) {
        extraFiles->push_back(path);
        return ReadWholeFile(path, text);
    };
    Preprocessor pp(ReadWholeFile, options.includeDirs);
    for (const auto& [name, value] : options.defines)
        pp.Define(name, value);
    pp.Open(script);
    Parser parser(pp, reader);
    CompileResult result;
    result.resources = parser.Parse();
    result.files = pp.Files();
    // Joined only after Parse, since extraFiles fills while the parser asks for files.
    result.files.insert(result.files.end(), extraFiles->begin(), extraFiles->end());
    return result;
}

ResourceSet CompileText(const std::string& name, const std::string& text)
{
    FileReader none = [](const std::string&, std::string&) { return false; };
    Preprocessor pp(none, {});
    pp.OpenText(name, text);
    Parser parser(pp, none);
    return parser.Parse();
}

}  // namespace rc
