// mt_loopback_server: the protocol test server as a program, for trying a web edition by hand
// (scripts/run.sh --edition 700 starts one). It listens on the loopback interface, prints
// "listening on 127.0.0.1:<port>" and serves until it is interrupted.
//   --user NAME:PASSWORD   a learner on the server (repeatable; default learner:learner)
//   --pair CODE:NAME       a language pair offered (repeatable; default EF:French)
//   --title PATH           a title file served with the files of the same name beside it
//                          (repeatable); its code is the file name without extension
#include "tools/protocolserver/ProtocolServer.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::pair<std::string, std::string> SplitAtColon(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        throw std::runtime_error("expected NAME:VALUE, got \"" + text + "\"");
    return {text.substr(0, colon), text.substr(colon + 1)};
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sounds and movies reach the client through the sound and video servlets, not as title files.
bool IsMediaKind(const std::string& kind)
{
    for (const char* prefix : {"sn", "wsn", "su", "mov", "avi"})
        if (kind.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The title at `path` and every file beside it with its stem but media, each under its lower-case
// extension.
webtest::ServerTitle TitleFromFile(const fs::path& path)
{
    if (!fs::is_regular_file(path))
        throw std::runtime_error("no title file " + path.string());
    webtest::ServerTitle title;
    title.code = path.stem().string();
    std::string kinds;
    for (const auto& entry : fs::directory_iterator(path.parent_path().empty() ? "." : path.parent_path())) {
        if (!entry.is_regular_file() || entry.path().stem() != path.stem() || !entry.path().has_extension())
            continue;
        const std::string kind = Lower(entry.path().extension().string().substr(1));
        if (IsMediaKind(kind))
            continue;
        title.files[kind] = ReadWhole(entry.path());
        kinds += (kinds.empty() ? "" : " ") + kind;
    }
    title.catalogue = {{"SKU", title.code}, {"NAME", title.code}, {"FILES", kinds}};
    return title;
}

constexpr char kUsage[] =
    "usage: mt_loopback_server [--user NAME:PASSWORD]... [--pair CODE:NAME]... [--title PATH]...\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "mt_loopback_server: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> users;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<webtest::ServerTitle> titles;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            }
            if (i + 1 >= argc)
                return Usage("missing value of " + option);
            const std::string value = argv[++i];
            if (option == "--user")
                users.push_back(SplitAtColon(value));
            else if (option == "--pair")
                pairs.push_back(SplitAtColon(value));
            else if (option == "--title")
                titles.push_back(TitleFromFile(value));
            else
                return Usage("unknown option " + option);
        }
    } catch (const std::exception& e) {
        return Usage(e.what());
    }
    if (users.empty())
        users.emplace_back("learner", "learner");
    if (pairs.empty())
        pairs.emplace_back("EF", "French");

    // Block the stop signals before the server's thread starts so that only sigwait sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    webtest::ProtocolServer server;
    server.SetClasses(pairs);
    std::vector<std::string> pairCodes;
    for (const auto& pair : pairs)
        pairCodes.push_back(pair.first);
    for (const auto& [name, password] : users)
        server.AddUser(name, password, pairCodes);
    for (auto& title : titles)
        server.Servlets().AddTitle(std::move(title));

    std::cout << "listening on " << server.Address() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
