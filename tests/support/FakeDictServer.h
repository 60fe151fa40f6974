// A dictionary server of the test's own on the loopback interface: it accepts connections one after
// the other on a port of its own, greets each with the banner it is given, records every line a
// client sends and answers each line with what the test's responder gives (nothing: it says
// nothing more and waits until the client closes). The stop in the destructor ends it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeDictServer {
public:
    using Responder = std::function<std::string(const std::string& line)>;

    FakeDictServer(std::string banner, Responder responder);
    ~FakeDictServer();
    FakeDictServer(const FakeDictServer&) = delete;
    FakeDictServer& operator=(const FakeDictServer&) = delete;

    int Port() const { return mPort; }
    // Every byte the clients sent, in order.
    std::string Received() const;
    // Waits until `count` sessions have ended (their client closed or said QUIT); false when they
    // have not within ten seconds.
    bool WaitForEndedSessions(int count) const;
    // "127.0.0.1:PORT".
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

    // A port on which nothing listens (taken and given back).
    static int UnusedPort();

private:
    void Run();
    void Serve(int client);

    std::string mBanner;
    Responder mResponder;
    int mListener = -1;
    int mPort = 0;
    int mStopPipe[2] = {-1, -1};
    mutable std::mutex mMutex;
    mutable std::condition_variable mEnded;
    std::string mReceived;
    int mEndedSessions = 0;
    std::thread mThread;
};
