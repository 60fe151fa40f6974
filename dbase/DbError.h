// The engine's internal failure: an e4 code and a sentence saying what went wrong and where.
// Thrown inside the engine and turned into CODE4::errorCode at the call boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace dbase {

class DbError : public std::runtime_error {
public:
    DbError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace dbase
