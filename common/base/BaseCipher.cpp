#include "BaseCipher.h"

#include <bit>
#include <cstring>
#include <string.h> // explicit_bzero
#include <utility>
#include <nettle/sha1.h>

namespace ql {

Rc4Key rc4KeyFromDigest(const uint8_t* digest, int bits)
{
    Rc4Key key {};
    std::memcpy(key.data(), digest, bits == 40 ? 5 : 16);
    return key;
}

Rc4Key rc4KeyFor(std::string_view key, int bits)
{
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&ctx, sizeof digest, digest);
    const Rc4Key k = rc4KeyFromDigest(digest, bits);
    std::memset(digest, 0, sizeof digest);
    return k;
}

void rc4Apply(const Rc4Key& key, void* data, size_t size)
{
    Rc4Stream(key).apply(data, data, size);
}

// Our own RC4 rather than the library's: the state is kept in 32-bit words and eight bytes of
// key stream are gathered before they meet the data, which deciphers a large base about a
// third faster. The key stream is RC4's, byte for byte.
struct Rc4Stream::State {
    uint32_t s[256];
    uint32_t i = 0;
    uint32_t j = 0;
};

Rc4Stream::Rc4Stream(const Rc4Key& key)
    : m_state(std::make_unique<State>())
{
    uint32_t* s = m_state->s;
    for (uint32_t k = 0; k < 256; ++k)
        s[k] = k;
    uint32_t j = 0;
    for (uint32_t k = 0; k < 256; ++k) {
        j = (j + s[k] + key[k % key.size()]) & 0xFF;
        std::swap(s[k], s[j]);
    }
}

Rc4Stream::Rc4Stream(Rc4Stream&& other) noexcept = default;

Rc4Stream::~Rc4Stream()
{
    if (m_state)
        ::explicit_bzero(m_state.get(), sizeof(State));
}

void Rc4Stream::apply(const void* src, void* dest, size_t size)
{
    const auto* in = static_cast<const unsigned char*>(src);
    auto* out = static_cast<unsigned char*>(dest);
    uint32_t* s = m_state->s;
    uint32_t i = m_state->i;
    uint32_t j = m_state->j;
    const auto next = [&]() -> uint64_t {
        i = (i + 1) & 0xFF;
        const uint32_t si = s[i];
        j = (j + si) & 0xFF;
        const uint32_t sj = s[j];
        s[i] = sj;
        s[j] = si;
        return s[(si + sj) & 0xFF] & 0xFF;
    };
    // Byte b of a block read little-endian meets key stream byte b.
    static_assert(std::endian::native == std::endian::little);
    size_t k = 0;
    for (; k + 8 <= size; k += 8) {
        uint64_t stream = 0;
        for (int b = 0; b < 8; ++b)
            stream |= next() << (8 * b);
        uint64_t block;
        std::memcpy(&block, in + k, 8);
        block ^= stream;
        std::memcpy(out + k, &block, 8);
    }
    for (; k < size; ++k)
        out[k] = static_cast<unsigned char>(in[k] ^ next());
    m_state->i = i;
    m_state->j = j;
}

} // namespace ql
