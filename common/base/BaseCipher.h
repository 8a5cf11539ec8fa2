#pragma once
// The whole-file cipher of enciphered bases: RC4 keyed from the SHA-1 digest of the key's
// Windows-1251 bytes. A 128-bit key is the digest's first 16 bytes; a 40-bit key is its
// first 5 bytes followed by 11 zero bytes, used as a 16-byte RC4 key. Files written by
// older programs may carry either; the key stream starts afresh for every file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ql {

using Rc4Key = std::array<uint8_t, 16>;

Rc4Key rc4KeyFromDigest(const uint8_t* digest, int bits);
Rc4Key rc4KeyFor(std::string_view key, int bits);
// Enciphers or deciphers (the same operation) in place.
void rc4Apply(const Rc4Key& key, void* data, size_t size);

} // namespace ql
