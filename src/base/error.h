#pragma once
// The one exception type of the core: a failure that reaches the user with its French message.

#include <stdexcept>
#include <string>

namespace kelvo {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& frenchMessage) : std::runtime_error(frenchMessage) {}
};

// A number outside a fixed table's capacity: names no entry.
class OutOfRange : public Error {
public:
    using Error::Error;
};

} // namespace kelvo
