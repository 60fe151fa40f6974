// A 1 MB reply body fetched from the loopback test server, 100 times, through the web client's
// request engine (WebClientWnd::SendRequest) and through a bare libcurl GET, in one run; the ratio
// of their times is printed at the end.
#include "bench/support/BenchRatio.h"
#include "foundation/AppGlobals.h"
#include "tools/protocolserver/ProtocolServer.h"
#include "web/WebClientWnd.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBodyBytes = 1 << 20;
constexpr int kFetches = 100;

// The program folder of the run (its INI files) is a temporary folder, removed at exit.
struct ProgramFolder {
    ProgramFolder()
    {
        // A writable array, because mkdtemp puts the generated name in place of the X's.
        char pattern[] = "/tmp/mt_bench_web_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
        std::ofstream(path + "/MRDT.ini") << "[@WebConnect]\r\n";
        if (!InitAppGlobals(path + "/"))
            std::abort();
    }
    ~ProgramFolder()
    {
        // The globals go before the folder they were set up with is removed.
        FreeAppGlobals();
        std::filesystem::remove_all(path);
    }
    std::string path;
};

struct Fixture {
    Fixture()
    {
        SetEditionCode(700);
        server.SetClasses({{"EJ", "Japanese"}});
        server.AddUser("bench", "pw", {"EJ"});
        // The user is added before this login, and the fixed reply is set after it; set earlier,
        // the 1 MB body would answer the login too.
        if (!client.Connect(nullptr, "bench", "pw", server.Address(), "", "") || client.Login() != 200)
            std::abort();
        server.AnswerAlways(webtest::ScriptedReply::Status(200, std::string(kBodyBytes, 'x')));
    }
    // The order of the members matters: the folder is built first and destroyed last, so the
    // application globals exist for the whole life of the server and the client.
    ProgramFolder folder;
    webtest::ProtocolServer server;
    WebClientWnd client;
};

Fixture& Shared()
{
    // Built on first use, before either timed loop, so both benchmarks share one server and one
    // login and neither times the setup.
    static Fixture fixture;
    return fixture;
}

void BM_SendRequest(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        if (fixture.client.SendRequest("GET", "/servlet/Sound?sku=BENCH") != 200 ||
            fixture.client.GetReplyBody().size() != kBodyBytes)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(fixture.client.GetReplyBody().data());
    }
}
// A fixed count skips the library's search for one and adds "/iterations:100" to the benchmark's
// name. The names in main must follow when kFetches changes.
BENCHMARK(BM_SendRequest)->Iterations(kFetches)->Unit(benchmark::kMillisecond);

std::size_t Append(char* data, std::size_t size, std::size_t count, void* target)
{
    // libcurl delivers the body in pieces, so each is appended. A return value other than the
    // piece's size would make it abort the transfer.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_BareCurlGet(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const std::string url = "http://" + fixture.server.Address() + "/servlet/Sound?sku=BENCH";
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // The option is read as a long through variadic arguments, hence the cast.
    curl_easy_setopt(curl.get(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        // Append adds to what is there, so without this the second fetch would end at 2 MB and
        // fail the size check.
        body.clear();
        long status = 0;
        if (curl_easy_perform(curl.get()) != CURLE_OK ||
            curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 ||
            body.size() != kBodyBytes)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_BareCurlGet)->Iterations(kFetches)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // These are the full names with the iteration suffix; without it the lookup would find no
    // times and print no ratio.
    return benchratio::RunAndCompare(argc, argv, {{"BM_SendRequest/iterations:100", "BM_BareCurlGet/iterations:100"}});
}
