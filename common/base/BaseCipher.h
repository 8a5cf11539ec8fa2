#pragma once
// The whole-file cipher of enciphered bases: RC4 keyed from the SHA-1 digest of the key's
// Windows-1251 bytes. A 128-bit key is the digest's first 16 bytes; a 40-bit key is its
// first 5 bytes followed by 11 zero bytes, used as a 16-byte RC4 key. Files written by
// older programs may carry either; the key stream starts afresh for every file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ql {

using Rc4Key = std::array<uint8_t, 16>;

Rc4Key rc4KeyFromDigest(const uint8_t* digest, int bits);
Rc4Key rc4KeyFor(std::string_view key, int bits);
// Enciphers or deciphers (the same operation) in place.
void rc4Apply(const Rc4Key& key, void* data, size_t size);

// The cipher applied in steps: each step goes on with the key stream where the last one
// ended, so a file can be deciphered piece by piece. The state is wiped when it is destroyed.
class Rc4Stream {
public:
    explicit Rc4Stream(const Rc4Key& key);
    Rc4Stream(Rc4Stream&& other) noexcept;
    Rc4Stream& operator=(Rc4Stream&&) = delete;
    ~Rc4Stream();

    // dest may be src (in place); otherwise the two must not overlap.
    void apply(const void* src, void* dest, size_t size);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ql
