/*
 * Runs a pulseaudio of its own with two null sinks, one as the speaker and one whose monitor
 * serves as the microphone. Start has to come first: it makes the folder, launches the server,
 * waits for its socket and sets PULSE_SERVER in this process, so that sound code run here connects
 * to it. StartSpeakerRecording then lets parec write the speaker's monitor to a file that Recorded
 * decodes, and FeedMicrophone plays a WAV file into the other sink. Child processes all go through
 * Spawn and share its private environment.
 */
#include "tests/support/PrivateSoundServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The server's script: the sinks and the microphone first, so that once the socket answers
// everything is there. The sinks never rewind what they have mixed, which their monitors would
// otherwise record twice or lose when a stream starts.
std::string Script(const std::string& socket)
{
    // Both sinks use the same mono 16-bit format and rate that the recorder asks for and
    // FeedMicrophone writes.
    const std::string format =
        " rate=" + std::to_string(PrivateSoundServer::kRate) + " channels=1 format=s16le norewinds=1";
    // Sound played into microphone_feed comes out of its monitor, which the remap offers under the
    // name microphone. Anonymous access lets clients connect without sharing an authentication
    // cookie with this server's private home.
    return "load-module module-null-sink sink_name=speaker" + format +
           "\n"
           "load-module module-null-sink sink_name=microphone_feed" +
           format +
           "\n"
           "load-module module-remap-source source_name=microphone master=microphone_feed.monitor\n"
           "set-default-sink speaker\n"
           "set-default-source microphone\n"
           "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
           socket + "\n";
}

bool Answers(const std::string& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied into a zeroed struct, so the path always ends in a
    // zero.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// With WNOHANG the call returns 0 while the child still runs. A true result has also reaped the
// child, so the pid no longer belongs to it.
bool Exited(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t& pid, int signal)
{
    // Besides skipping a child that never started, this keeps kill from getting 0 or -1, which
    // would signal a whole group of processes.
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Forgetting the pid after the wait makes a second call do nothing.
    pid = -1;
}

// A file that does not exist yet counts as empty, so the recorder's wait loop needs no separate
// case for it.
std::uintmax_t SizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

PrivateSoundServer::~PrivateSoundServer()
{
    // The recorder ends before the server it reads from, and the folder goes last because both
    // children write into it.
    Stop(mRecorder, SIGINT);
    Stop(mServer, SIGTERM);
    if (!mFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
}

std::vector<std::string> PrivateSoundServer::Environment() const
{
    // Nothing of the user's own sound setup: a home, runtime and configuration folder of its own.
    std::vector<std::string> env{"HOME=" + mFolder, "XDG_RUNTIME_DIR=" + Folder("run"),
                                 "PULSE_RUNTIME_PATH=" + Folder("run"), "XDG_CONFIG_HOME=" + Folder("config"),
                                 "PULSE_STATE_PATH=" + Folder("state")};
    // PATH is the only variable passed on from this process; the list replaces the child's
    // environment and does not add to it.
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    // Empty while the server itself is being started, so only the client programs spawned later
    // get an address.
    if (!mAddress.empty())
        env.push_back("PULSE_SERVER=" + mAddress);
    return env;
}

pid_t PrivateSoundServer::Spawn(const std::vector<std::string>& argv, const std::string& output)
{
    // These arrays only point into argv and env, so both must live until the spawn call returns;
    // env is a named local for that reason.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output starts afresh with each spawn, while the log below is appended to, so repeated pactl
    // runs collect in one pactl.log.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string log = Folder(std::filesystem::path(argv[0]).filename().string() + ".log");
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    // The result is an error number and not -1, and pid is unspecified after a failure, hence the
    // reset.
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool PrivateSoundServer::Start(std::string* why)
{
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "mt_sound_server_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        *why = "no temporary folder";
        return false;
    }
    // Set only once the folder exists, because the destructor removes whatever this names.
    mFolder = folder;
    for (const char* sub : {"run", "config", "state"})
        std::filesystem::create_directories(Folder(sub));
    const std::string socket = Folder("native");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the server reads it.
    std::ofstream(Folder("server.pa")) << Script(socket);

    // The -n option skips the system's default script, so only this one is loaded. An idle time of
    // -1 keeps the server alive without clients, and staying in the foreground keeps the spawned
    // pid valid.
    mServer = Spawn({"pulseaudio", "-n", "-F", Folder("server.pa"), "--daemonize=no", "--system=false",
                     "--exit-idle-time=-1", "--use-pid-file=false", "--log-level=error"},
                    "/dev/null");
    if (mServer <= 0) {
        *why = "the program pulseaudio cannot be started";
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!Answers(socket)) {
        if (Exited(mServer)) {
            // Exited has already reaped the child; without the reset the destructor would signal a
            // pid that may belong to another process.
            mServer = -1;
            std::ifstream log(Folder("pulseaudio.log"));
            *why = "pulseaudio exited: " + std::string(std::istreambuf_iterator<char>(log), {});
            return false;
        }
        if (Clock::now() > deadline) {
            *why = "pulseaudio does not answer";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mAddress = "unix:" + socket;
    ::setenv("PULSE_SERVER", mAddress.c_str(), 1);
    return true;
}

// Returns only when the first bytes are in the file, so sound meant to be recorded should be
// played after this call.
bool PrivateSoundServer::StartSpeakerRecording(std::string* why)
{
    const std::string file = Folder("speaker.raw");
    mRecorder = Spawn({"parec", "--raw", "--device=speaker.monitor", "--format=s16le", "--channels=1",
                       "--rate=" + std::to_string(kRate), "--latency-msec=10"},
                      file);
    if (mRecorder <= 0) {
        *why = "the program parec cannot be started";
        return false;
    }
    // An idle null sink first finishes the long block it renders (up to 2 s) before the
    // recorder's short one takes over.
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (SizeOf(file) == 0) {
        if (Exited(mRecorder) || Clock::now() > deadline) {
            *why = "the speaker's recording does not start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Reads what has been written so far, with the low byte first: bytes 34 12 (hex) give 4660, and FF
// FF gives -1. An odd last byte is dropped, so 5 bytes make 2 samples. The unsigned casts prevent
// a sign extension of the low byte from spoiling the high one.
std::vector<int16_t> PrivateSoundServer::Recorded() const
{
    std::ifstream in(Folder("speaker.raw"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Blocks until the program ends. The result is its exit code, or -1 when it could not be started
// or was ended by a signal.
int PrivateSoundServer::Run(const std::vector<std::string>& argv)
{
    const pid_t pid = Spawn(argv, "/dev/null");
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool PrivateSoundServer::FeedMicrophone(const std::vector<int16_t>& samples, std::string* why)
{
    // A new number for each call (feed0, feed1) keeps a later feed from replacing the file or the
    // server's sample of an earlier one.
    const std::string name = "feed" + std::to_string(mFeeds++);
    const std::string file = Folder(name + ".wav");
    {
        // The enclosing block closes the file before pactl opens it.
        std::ofstream out(file, std::ios::binary);
        // Writes the low byte first, as WAV requires: put(0x1234, 2) writes 34, then 12.
        auto put = [&out](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.put(static_cast<char>(value >> (8 * i) & 0xFF));
        };
        const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
        // for the data chunk's header, then the samples. 100 samples are 200 bytes, so 236 is
        // written.
        put(36 + dataBytes, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // one channel
        put(kRate, 4);
        // Bytes per second, then bytes per sample frame, then bits per sample; all three follow
        // from one channel of 16 bits and must change together with it.
        put(kRate * 2, 4);
        put(2, 2);
        put(16, 2);
        out.write("data", 4);
        put(dataBytes, 4);
        // The cast to uint16_t keeps the bit pattern of negative samples: -2 becomes FFFE and is
        // written as FE FF.
        for (int16_t s : samples)
            put(static_cast<uint16_t>(s), 2);
    }
    // The sample is played only if the upload succeeded, as the server knows it by that name only
    // then.
    if (Run({"pactl", "upload-sample", file, name}) != 0 ||
        Run({"pactl", "play-sample", name, "microphone_feed"}) != 0) {
        *why = "the server cannot play a sample into the microphone";
        return false;
    }
    return true;
}

}  // namespace testsupport
