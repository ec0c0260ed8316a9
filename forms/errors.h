#pragma once
// Failures: those the forms layer raises itself, and how a failure that ended
// a handler is told. An Error's message is written for the user, the layer's
// own in the program's language; any other failure is told by its what().
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

// Base of the failures the layer raises, and of a program's own failures whose
// message is written for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Item(name) found no control of that name.
class MissingControl : public Error {
public:
    explicit MissingControl(const std::string& name);
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A fractional value did not fit the integer it was converted to.
class Overflow : public Error {
public:
    Overflow(double value, std::intmax_t lowest, std::intmax_t highest);
};

// The form has no active control where one was needed.
class NoActiveControl : public Error {
public:
    NoActiveControl();
};

enum class FailureKind {
    Error, // an Error; detail: its message, written for the user
    Other, // anything else; detail: its what(), empty for what is no std::exception
};

// A failure as the form tells it to whoever words it.
struct Failure {
    FailureKind kind;
    std::string_view detail;
};

// What the form tells of `e`; the detail lasts as long as `e` does.
Failure failure_of(const std::exception& e);

} // namespace forms
