#pragma once
// Deciphering an enciphered base while it is read: a thread of its own deciphers the file into
// memory piece by piece, and the reader parses what is ready instead of waiting for the whole
// file, so the two run side by side rather than one after the other.
#include "BaseCipher.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace ql {

// Tests hold the thread back after every piece, so that the reader has to wait for it; zero
// (no pause) otherwise.
void setDecipherPauseForTests(std::chrono::microseconds pause);

// What becomes of the enciphered bytes once deciphered.
enum class DecipheredSource {
    Keep,
    // src is a read-only file mapping that nothing reads again: its deciphered pages are let
    // go as the thread goes on, so the file and its plain copy are not both resident at the end.
    Release,
};

class DecipherAhead {
public:
    // Deciphers src into dest (size bytes each, not overlapping) with stream; the first done
    // bytes of dest are deciphered already and stream goes on after them. Both buffers must
    // outlive this object.
    DecipherAhead(Rc4Stream stream, const char* src, char* dest, size_t size, size_t done,
        DecipheredSource source = DecipheredSource::Keep);
    // Stops the thread and waits for it: dest is no longer written afterwards.
    ~DecipherAhead();
    DecipherAhead(const DecipherAhead&) = delete;
    DecipherAhead& operator=(const DecipherAhead&) = delete;

    // Waits until the first n bytes of dest (at most size) are deciphered; returns how many are.
    size_t WaitFor(size_t n) const;

private:
    void Run();
    // Lets go of the whole pages of src below end (Release only).
    void ReleaseSource(size_t end);

    Rc4Stream m_stream;
    const char* m_src;
    char* m_dest;
    size_t m_size;
    DecipheredSource m_source;
    size_t m_released = 0;
    std::atomic<size_t> m_ready;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace ql
