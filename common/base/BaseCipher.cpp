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
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, key.size(), key.data());
    auto* p = static_cast<uint8_t*>(data);
    arcfour_crypt(&ctx, size, p, p);
    std::memset(&ctx, 0, sizeof ctx);
}

} // namespace ql
