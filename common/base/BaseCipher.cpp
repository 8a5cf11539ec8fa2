#include "BaseCipher.h"

#include <cstring>
#include <nettle/arcfour.h>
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

struct Rc4Stream::State {
    arcfour_ctx ctx;
};

Rc4Stream::Rc4Stream(const Rc4Key& key)
    : m_state(std::make_unique<State>())
{
    arcfour_set_key(&m_state->ctx, key.size(), key.data());
}

Rc4Stream::Rc4Stream(Rc4Stream&& other) noexcept = default;

Rc4Stream::~Rc4Stream()
{
    if (m_state)
        std::memset(&m_state->ctx, 0, sizeof m_state->ctx);
}

void Rc4Stream::apply(const void* src, void* dest, size_t size)
{
    arcfour_crypt(&m_state->ctx, size, static_cast<uint8_t*>(dest), static_cast<const uint8_t*>(src));
}

} // namespace ql
