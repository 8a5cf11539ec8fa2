#pragma once
// Ends a script run that goes over its time limit. One thread per engine watches the run that is
// armed; the engine thread only takes an uncontended lock at the start and end of each run, so a
// recalculation of many short formulas pays no thread wake-up per formula.
//
// States: idle (no run armed; the thread sleeps until one is) -> armed (the thread sleeps until
// the run's deadline; a newer run moves the deadline and wakes the thread only when it comes
// sooner) -> expired (onExpire runs under the lock, so the run it names is still the one
// running, and again every kRetell while that run goes on: what a run starts after its first
// end, such as shutdown functions, destructors and output callbacks, is ended too). disarm()
// returns to idle.
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace ql {

class RunWatchdog {
public:
    // onExpire runs on the watchdog's thread while the run is still armed; it must only set
    // flags that the engine thread reads (and may wake that thread with a signal).
    explicit RunWatchdog(std::function<void()> onExpire);
    ~RunWatchdog();
    RunWatchdog(const RunWatchdog&) = delete;
    RunWatchdog& operator=(const RunWatchdog&) = delete;

    // How often an expired run that still runs is told again.
    static constexpr std::chrono::milliseconds kRetell { 100 };

    // Called by the engine thread when a run starts; seconds 0 arms nothing.
    void arm(unsigned seconds);
    // Called by the engine thread when the run has ended, before the next one starts.
    void disarm();
    // Ends the thread; arm() starts it again.
    void shutdown();

    // How many runs have expired since the start (tests).
    uint64_t expiredCount() const;

private:
    void loop();

    std::function<void()> m_onExpire;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::chrono::steady_clock::time_point m_deadline;
    // The deadline the thread sleeps until while armed; max() otherwise.
    std::chrono::steady_clock::time_point m_waitingUntil = std::chrono::steady_clock::time_point::max();
    uint64_t m_generation = 0;
    uint64_t m_expired = 0;
    bool m_armed = false;
    bool m_told = false; // the armed run has expired once
    bool m_idleWaiting = false;
    bool m_quit = false;
};

// Sends the engine thread a signal whose handler does nothing, so that a sleep or a blocking
// call of the script returns at once with EINTR. The handler is installed on first use, without
// SA_RESTART.
void InterruptThread(pthread_t thread);

} // namespace ql
