#include "RunWatchdog.h"

#include <csignal>

namespace ql {

namespace {

// A real-time signal: neither Qt nor the engine handles it, and it is never merged away.
int wakeSignal()
{
    return SIGRTMAX - 3;
}

void ignoreWake(int)
{
}

void installWakeHandler()
{
    static const bool installed = [] {
        struct sigaction sa { };
        sa.sa_handler = ignoreWake;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; // no SA_RESTART: the interrupted call must return
        return sigaction(wakeSignal(), &sa, nullptr) == 0;
    }();
    (void)installed;
}

} // namespace

void InterruptThread(pthread_t thread)
{
    installWakeHandler();
    pthread_kill(thread, wakeSignal());
}

RunWatchdog::RunWatchdog(std::function<void()> onExpire)
    : m_onExpire(std::move(onExpire))
{
}

RunWatchdog::~RunWatchdog()
{
    shutdown();
}

void RunWatchdog::arm(unsigned seconds)
{
    if (seconds == 0)
        return;
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        m_quit = false;
        m_thread = std::thread([this] { loop(); });
    }
    ++m_generation;
    m_armed = true;
    m_told = false;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A thread waiting for an older, earlier deadline wakes at it and then waits for this one: no
    // wake-up per run while runs of one limit follow each other. A shorter limit wakes it now.
    if (m_idleWaiting || m_deadline < m_waitingUntil)
        m_wake.notify_one();
}

void RunWatchdog::disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
}

void RunWatchdog::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_armed = false;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

uint64_t RunWatchdog::expiredCount() const
{
    std::lock_guard lock(m_mutex);
    return m_expired;
}

void RunWatchdog::loop()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!m_armed) {
            m_idleWaiting = true;
            m_wake.wait(lock, [this] { return m_quit || m_armed; });
            m_idleWaiting = false;
            continue;
        }
        const uint64_t generation = m_generation;
        const auto deadline = m_deadline;
        m_waitingUntil = deadline;
        const bool woken
            = m_wake.wait_until(lock, deadline, [&] { return m_quit || !m_armed || m_generation != generation; });
        m_waitingUntil = std::chrono::steady_clock::time_point::max();
        if (woken)
            continue;
        // Still the same run, past its deadline: told now and, while it goes on, again later.
        if (!m_told)
            ++m_expired;
        m_told = true;
        m_deadline = std::chrono::steady_clock::now() + kRetell;
        if (m_onExpire)
            m_onExpire();
    }
}

} // namespace ql
