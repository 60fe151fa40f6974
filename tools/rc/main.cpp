// mt_rc [-I folder]... [-D NAME[=value]]... -o output.cpp [-d depfile] script.rc
// Compiles a resource script into a C++ source; errors go to stderr as "file:line: message" and
// make the exit status 1.
#include "tools/rc/Compiler.h"
#include "tools/rc/Emitter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char kUsage[] = "usage: mt_rc [-I folder]... [-D NAME[=value]]... -o output.cpp [-d depfile] script.rc\n";

// Status 2 marks a bad command line, apart from the 1 of a failed compile. Help, being asked for,
// goes to standard output with status 0.
int Usage()
{
    std::cerr << kUsage;
    return 2;
}

int Help()
{
    std::cout << kUsage
              << "Compiles a resource script into a C++ source that defines the resource table.\n"
                 "  -I folder        look for #include files in this folder too\n"
                 "  -D NAME[=value]  define a preprocessor name (value 1 when omitted)\n"
                 "  -o output.cpp    the C++ source to write\n"
                 "  -d depfile       also write the files the script read, as a make rule\n"
                 "Errors go to standard error as \"file:line: message\"; the exit status is then 1.\n";
    return 0;
}

std::string EscapeForDepfile(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#')
            out.push_back('\\');
        if (c == '$')
            out.push_back('$');
        out.push_back(c);
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as they are in `text` on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    rc::CompileOptions options;
    std::string output, depfile, script;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Help();
        // Takes an option's value either attached ("-Ifolder") or from the next argument ("-I
        // folder"), and in the second case moves `i` past it. The next argument is taken even when
        // it begins with a dash. False means the command line ended before a value came.
        auto value = [&](std::string& into) {
            if (arg.size() > 2) {
                into = arg.substr(2);
                return true;
            }
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg.rfind("-I", 0) == 0) {
            if (!value(v))
                return Usage();
            options.includeDirs.push_back(v);
        } else if (arg.rfind("-D", 0) == 0) {
            if (!value(v))
                return Usage();
            // Only the first equals sign splits: "A=B=C" defines A as "B=C", "A=" defines it as
            // empty, and a bare "A" gets "1".
            size_t eq = v.find('=');
            options.defines.emplace_back(v.substr(0, eq), eq == std::string::npos ? "1" : v.substr(eq + 1));
        } else if (arg.rfind("-o", 0) == 0) {
            if (!value(output))
                return Usage();
        } else if (arg.rfind("-d", 0) == 0) {
            if (!value(depfile))
                return Usage();
        } else if (!arg.empty() && arg[0] == '-') {
            // Tested before the script name, so an unknown option is refused instead of being
            // taken for the script.
            return Usage();
        } else if (script.empty()) {
            script = arg;
        } else {
            return Usage();
        }
    }
    if (script.empty() || output.empty())
        return Usage();

    try {
        rc::CompileResult result = rc::CompileFile(script, options);
        // The whole C++ text is built before WriteFile opens the output, so an exception from the
        // compiler or the emitter cannot leave a half-written file.
        if (!WriteFile(output, rc::EmitCpp(result.resources, script))) {
            std::cerr << output << ": cannot write the output\n";
            return 1;
        }
        if (!depfile.empty()) {
            // One rule with the output as its target and each file of the result on a continued
            // line of its own, for example "out.cpp: \" followed by "  script.rc".
            std::string deps = EscapeForDepfile(output) + ":";
            for (const std::string& f : result.files)
                deps += " \\\n  " + EscapeForDepfile(f);
            if (!WriteFile(depfile, deps + "\n")) {
                std::cerr << depfile << ": cannot write the dependency file\n";
                return 1;
            }
        }
    } catch (const rc::Error& e) {
        std::cerr << e.Format() << "\n";
        // Removes an output left by an earlier run, so that a build does not go on with a stale
        // file after a failed compile.
        std::remove(output.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::cerr << script << ": " << e.what() << "\n";
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
