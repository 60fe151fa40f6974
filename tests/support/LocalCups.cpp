/*
 * Runs a private cupsd out of one temp folder and drives it with the ordinary client commands.
 * Start writes the configuration, remembers which PDF files already exist, launches the server and
 * makes the queue with lpadmin, waiting for the server before each attempt. Client commands all
 * pass through Client, which points them at the private socket. PrintedFiles compares the output
 * folder with the remembered set, and the destructor deletes by the same comparison, so the user's
 * earlier files stay.
 */
#include "tests/support/LocalCups.h"

#include "tests/support/Commands.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace testsupport {

namespace {

constexpr const char* kServer = "/usr/sbin/cupsd";
constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// The PDF files in a folder.
std::set<std::string> PdfFilesIn(const std::string& folder)
{
    std::set<std::string> files;
    // With an error code, a folder that does not exist gives an empty range instead of an
    // exception, so the result is simply an empty set.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".pdf")
            files.insert(entry.path().string());
    return files;
}

}  // namespace

// Checks only that the files exist and who runs the test; it starts nothing. The first thing
// missing is the one reported, and why is written only on failure.
bool LocalCups::CanRun(std::string* why)
{
    for (const char* needed : {kServer, "/usr/sbin/lpadmin", "/usr/bin/lpstat", kPdfBackend, kPdfDriver}) {
        if (::access(needed, F_OK) != 0) {
            *why = std::string(needed) + " is not installed (scripts/setup.sh installs CUPS and cups-pdf)";
            return false;
        }
    }
    if (::geteuid() != 0) {
        *why = "cups-pdf prints only under a print server started as root";
        return false;
    }
    return true;
}

// The queue name is placed between single quotes in shell commands, so it must not contain one
// itself.
bool LocalCups::Start(const std::string& queue, std::string* why)
{
    const std::string root = mFolder.Path();
    // Access without authentication and a policy without restrictions let lpadmin change queues
    // with no password prompt, which nobody could answer in a test.
    mFolder.Write("etc/cupsd.conf", "Listen " + Server() +
                                        "\n"
                                        "LogLevel warn\n"
                                        "WebInterface No\n"
                                        "Browsing No\n"
                                        "DefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    // What the server writes goes below the temp folder, while its backends, filters and data
    // still come from the system's installation.
    mFolder.Write("etc/cups-files.conf", "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nCacheDir " +
                                             root + "/cache\nStateDir " + root + "/state\nErrorLog " + root +
                                             "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                                             "/log/page_log\nTempDir " + root +
                                             "/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                             "SystemGroup root\nSandboxing Relaxed\n");
    for (const char* folder : {"spool/tmp", "cache", "state", "log"})
        std::filesystem::create_directories(mFolder / folder);

    // cups-pdf writes into the PDF folder of the job owner's home: this user's.
    const passwd* user = ::getpwuid(::geteuid());
    mOutput = std::string(user && user->pw_dir ? user->pw_dir : "/root") + "/PDF";
    // This must be taken before anything prints: a file in this set is never reported as printed
    // and never deleted.
    mKept = PdfFilesIn(mOutput);

    const std::string config = mFolder / "etc/cupsd.conf";
    const std::string files = mFolder / "etc/cups-files.conf";
    const std::string log = mFolder / "log/cupsd.out";
    // The -f option keeps cupsd in the foreground, so mServer watches the server itself and not a
    // parent that exits at once.
    if (!mServer.Start({kServer, "-f", "-c", config, "-s", files}, log)) {
        *why = "fork failed";
        return false;
    }
    if (!WaitUntilRunning(why))
        return false;
    // The renderer that keeps a PDF's text as text on its way through the print filters. The
    // server may start again after a change, so each change waits for it first.
    const std::string changes[] = {"lpadmin -p '" + queue + "' -E -v cups-pdf:/ -P " + kPdfDriver +
                                       " -o pdftops-renderer-default=pdftocairo",
                                   "lpadmin -d '" + queue + "'"};
    // The order counts: the queue has to exist before the second command can make it the default.
    // Each command gets up to 20 tries with 100 ms between them, and the last output explains a
    // failure.
    for (const std::string& change : changes) {
        int status = 0;
        std::string output;
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!WaitUntilRunning(why))
                return false;
            output = Client(change, &status);
            if (status == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (status != 0) {
            *why = "the queue could not be made: " + output;
            Stop();
            return false;
        }
    }
    return true;
}

// Asks up to 100 times, 100 ms apart, so about 10 seconds plus the time lpstat takes. On a timeout
// it stops the server itself, so callers only have to return.
bool LocalCups::WaitUntilRunning(std::string* why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The text decides, not the exit status; "scheduler is not running" does not contain this
        // phrase.
        if (Client("lpstat -r").find("scheduler is running") != std::string::npos)
            return true;
        if (mServer.Ended()) {
            *why = "cupsd exited: " + mFolder.Read("log/cupsd.out") + Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "cupsd did not answer: " + mFolder.Read("log/cupsd.out") + Log();
    Stop();
    return false;
}

// Error output is merged into the result so that it reaches the failure messages. The exit status
// is stored only when the caller passes a place for it.
std::string LocalCups::Client(const std::string& command, int* status) const
{
    const CommandRun run = RunCommand("CUPS_SERVER='" + Server() + "' " + command + " 2>&1");
    if (status)
        *status = run.status;
    return run.output;
}

// No output from lpstat means no waiting jobs; an error message is output too and counts as still
// waiting. Only the pauses are counted: 250 gives three checks, at 0, 100 and 200, and 0 gives
// none and returns false.
bool LocalCups::WaitUntilPrinted(int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (Client("lpstat -o").empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::vector<std::string> LocalCups::PrintedFiles() const
{
    std::vector<std::filesystem::path> files;
    for (const std::string& file : PdfFilesIn(mOutput))
        if (!mKept.count(file))
            files.emplace_back(file);
    std::error_code ignored;
    // The set is sorted by path, so the files have to be ordered again by modification time.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(a, ignored) < std::filesystem::last_write_time(b, ignored);
    });
    return std::vector<std::string>(files.begin(), files.end());
}

void LocalCups::Stop() { mServer.Stop(); }

LocalCups::~LocalCups()
{
    // The server stops before the folder is listed, so it cannot start on another file after the
    // list is made.
    Stop();
    std::error_code ignored;
    for (const std::string& file : PrintedFiles())
        std::filesystem::remove(file, ignored);
}

}  // namespace testsupport
