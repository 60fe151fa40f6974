/*
 * Reads time from the steady clock or from an atomic counter, as one flag decides; tick counts and
 * sleeping go through the same choice.
 */
#include "platform/time/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::atomic<bool> gVirtual{false};
std::atomic<uint64_t> gVirtualNow{0};

uint64_t RealNowMs()
{
    // The first call sets the zero point, so real time counts from there.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
}  // namespace

uint64_t Clock::NowMs() { return gVirtual ? gVirtualNow.load() : RealNowMs(); }

void Clock::UseVirtual(bool on, uint64_t startMs)
{
    // Stored before the flag, so a thread that sees it on finds the new start value.
    gVirtualNow = startMs;
    gVirtual = on;
}

bool Clock::IsVirtual() { return gVirtual; }

void Clock::AdvanceVirtual(uint64_t ms)
{
    if (gVirtual)
        gVirtualNow += ms;
}

}  // namespace platform

DWORD GetTickCount() { return static_cast<DWORD>(platform::Clock::NowMs()); }

void Sleep(DWORD ms)
{
    if (platform::Clock::IsVirtual()) {
        platform::Clock::AdvanceVirtual(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
