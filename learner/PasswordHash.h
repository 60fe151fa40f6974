// The learner's password as it is stored: never the clear text, but a salted key derivation
// (PBKDF2 with HMAC-SHA-256) written as "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in
// lower-case hexadecimal. A check derives the key again from the stored salt and iteration count
// and compares in constant time.
#pragma once

#include <string>
#include <string_view>

// A fresh random salt and the derived key, in the stored form. Throws std::runtime_error when the
// system cannot give random bytes or the derivation fails.
std::string HashPassword(std::string_view clearText);
// Whether `stored` has the stored form (and an iteration count this code accepts).
bool IsPasswordHash(std::string_view stored);
// True when `clearText` is the password that `stored` holds: for the stored form, when it derives
// the same key; for anything else (an empty value, a clear text from an older file), when the two
// texts are equal.
bool VerifyPassword(std::string_view clearText, std::string_view stored);
