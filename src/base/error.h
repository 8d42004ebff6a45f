#pragma once
// The one exception type of the core: a failure that reaches the user with its French message.

#include <stdexcept>
#include <string>

namespace kelvo {

class Error : public std::runtime_error {
public:
    // A NUL byte in the text (from a file) would end what() there: it is shown as "?".
    explicit Error(const std::string& frenchMessage) : std::runtime_error(withoutNul(frenchMessage)) {}

private:
    static std::string withoutNul(std::string text)
    {
        for (char& c : text)
            if (c == '\0')
                c = '?';
        return text;
    }
};

// A number outside a fixed table's capacity: names no entry.
class OutOfRange : public Error {
public:
    using Error::Error;
};

} // namespace kelvo
