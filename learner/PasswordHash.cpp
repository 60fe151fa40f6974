#include "learner/PasswordHash.h"

#include "platform/module/Backend.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kIterations = 600000;
// A stored count above this is refused, so that a crafted file cannot stall a check.
constexpr long kMostIterations = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;

// libcrypto's functions that the key derivation calls. The library is loaded the first time a
// password is hashed or checked, so a start of the program that checks none loads none of it.
struct CryptoLibrary {
    decltype(&PKCS5_PBKDF2_HMAC) deriveKey = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
};

// The loaded functions, all null when the library cannot be loaded (the reason goes to stderr once).
const CryptoLibrary& Crypto()
{
    static const CryptoLibrary loaded = [] {
        CryptoLibrary crypto;
        // OpenSSL 3's stable name; it stays loaded for the life of the process.
        void* library = platform::OpenSystemLibrary("libcrypto.so.3");
        const bool resolved = library && platform::ResolveFunction(library, "PKCS5_PBKDF2_HMAC", crypto.deriveKey) &&
                              platform::ResolveFunction(library, "EVP_sha256", crypto.sha256) &&
                              platform::ResolveFunction(library, "RAND_bytes", crypto.randomBytes);
        if (resolved)
            return crypto;
        const char* reason = dlerror();
        std::fprintf(stderr, "no password keys: %s\n", reason ? reason : "libcrypto.so.3");
        return CryptoLibrary{};
    }();
    return loaded;
}

// Equal bytes, compared in a time that depends on the length only, so that a check does not tell
// how much of a password or key matched.
bool SameBytes(const void* a, const void* b, std::size_t size)
{
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < size; ++i)
        difference = difference | (left[i] ^ right[i]);
    return difference == 0;
}

std::string ToHex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool FromHex(std::string_view text, std::size_t bytes, std::vector<unsigned char>& out)
{
    if (text.size() != bytes * 2)
        return false;
    out.assign(bytes, 0);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

struct ParsedHash {
    long iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> key;
};

bool Parse(std::string_view stored, ParsedHash& parsed)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = stored.find('$', start);
        parts.push_back(stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != kScheme || parts[1].empty() || parts[1].size() > 8)
        return false;
    long iterations = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9')
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < 1 || iterations > kMostIterations)
        return false;
    parsed.iterations = iterations;
    return FromHex(parts[2], kSaltBytes, parsed.salt) && FromHex(parts[3], kKeyBytes, parsed.key);
}

std::vector<unsigned char> Derive(std::string_view clearText, const std::vector<unsigned char>& salt, long iterations)
{
    std::vector<unsigned char> key(kKeyBytes);
    const CryptoLibrary& crypto = Crypto();
    if (!crypto.deriveKey || crypto.deriveKey(clearText.data(), static_cast<int>(clearText.size()), salt.data(),
                                              static_cast<int>(salt.size()), static_cast<int>(iterations),
                                              crypto.sha256(), static_cast<int>(key.size()), key.data()) != 1)
        throw std::runtime_error("the password key could not be derived");
    return key;
}

}  // namespace

std::string HashPassword(std::string_view clearText)
{
    std::vector<unsigned char> salt(kSaltBytes);
    const CryptoLibrary& crypto = Crypto();
    if (!crypto.randomBytes || crypto.randomBytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const std::vector<unsigned char> key = Derive(clearText, salt, kIterations);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + ToHex(salt) + "$" + ToHex(key);
}

bool IsPasswordHash(std::string_view stored)
{
    ParsedHash parsed;
    return Parse(stored, parsed);
}

bool VerifyPassword(std::string_view clearText, std::string_view stored)
{
    ParsedHash parsed;
    if (!Parse(stored, parsed))
        return clearText.size() == stored.size() && SameBytes(clearText.data(), stored.data(), stored.size());
    const std::vector<unsigned char> key = Derive(clearText, parsed.salt, parsed.iterations);
    return SameBytes(key.data(), parsed.key.data(), key.size());
}
