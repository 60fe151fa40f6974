/*
 * Plays a line-based text server on the loopback interface with a single thread. The constructor
 * opens the listener and the stop pipe, then starts Run, which accepts one client at a time and
 * hands it to Serve. Serve sends the banner, records what arrives and answers each complete line
 * through the responder. The mutex guards the record and the session count, which test threads
 * read while the server runs.
 */
#include "tests/support/FakeDictServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

namespace {

// The port in `address` is left 0, so the system picks a free one and getsockname reads it back.
// On failure `port` keeps its value.
int Listen(int& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Sends every byte unless the client goes away or the stop pipe fires.
void SendAll(int client, std::string_view bytes)
{
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a client that has closed its end could kill the test process with
        // SIGPIPE.
        const ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

}  // namespace

FakeDictServer::FakeDictServer(std::string banner, Responder responder)
    : mBanner(std::move(banner)), mResponder(std::move(responder))
{
    mListener = Listen(mPort);
    if (mListener < 0 || ::pipe(mStopPipe) != 0)
        return;
    mThread = std::thread([this] { Run(); });
}

FakeDictServer::~FakeDictServer()
{
    // Nobody reads this byte from the pipe, so it stays there: it ends the poll in Serve and then
    // the one in Run. The descriptors are closed only after the join, as the thread uses them
    // until then.
    if (mStopPipe[1] >= 0)
        (void)::write(mStopPipe[1], "x", 1);
    if (mThread.joinable())
        mThread.join();
    for (int fd : {mListener, mStopPipe[0], mStopPipe[1]})
        if (fd >= 0)
            ::close(fd);
}

std::string FakeDictServer::Received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

bool FakeDictServer::WaitForEndedSessions(int count) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    // `count` is a total since the server started, so sessions that ended before this call count
    // too.
    return mEnded.wait_for(lock, std::chrono::seconds(10), [&] { return mEndedSessions >= count; });
}

int FakeDictServer::UnusedPort()
{
    int port = 0;
    const int listener = Listen(port);
    if (listener >= 0)
        ::close(listener);
    return port;
}

void FakeDictServer::Run()
{
    for (;;) {
        pollfd fds[2] = {{mListener, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        const int client = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client);
        ::close(client);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Counted after the close, so a test that waited finds the server's end of the
            // connection already closed.
            ++mEndedSessions;
        }
        mEnded.notify_all();
    }
}

void FakeDictServer::Serve(int client)
{
    SendAll(client, mBanner);
    // TCP keeps no line boundaries: a line may arrive in pieces or several at once, so the
    // unfinished rest waits here for the next read.
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReceived.append(buffer, static_cast<std::size_t>(got));
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find("\r\n"); end != std::string::npos; end = pending.find("\r\n")) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            // For "A\r\nQUIT\r\nB\r\n" in one read, A is answered and the session ends at QUIT; B
            // is recorded but gets no answer.
            if (line == "QUIT")
                return;
            // The responder runs on the server's thread with the mutex released, so it may call
            // Received(). An empty answer sends nothing.
            SendAll(client, mResponder(line));
        }
    }
}
