#pragma once
// Failures: those the forms layer raises itself, and how it tells any failure
// that ended a handler, by its kind and its detail. The layer words nothing for
// the user; the form that shows them does (Form::word_failure).
#include <cstdint>
#include <exception>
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
    explicit MissingControl(const std::string& name) : Error("no control named \"" + name + "\""), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A fractional value did not fit the integer it was converted to.
class Overflow : public Error {
public:
    Overflow(double value, std::intmax_t lowest, std::intmax_t highest);
    double value() const { return value_; }
    std::intmax_t lowest() const { return lowest_; }
    std::intmax_t highest() const { return highest_; }

private:
    double value_;
    std::intmax_t lowest_, highest_;
};

// The form has no active control where one was needed.
class NoActiveControl : public Error {
public:
    NoActiveControl() : Error("no active control") {}
};

// What kind of failure ended a handler: one of the layer's own, an Error of
// the program's, one of the standard library's kinds (the most specific that
// fits), or none of those.
enum class FailureKind {
    MissingControl,  // detail: the name looked up
    Overflow,        // see the Overflow itself for its value and range
    NoActiveControl,
    Error,           // any other Error; detail: its message, written for the user
    OutOfMemory,     // std::bad_alloc
    OutOfRange,      // std::out_of_range
    LengthError,     // std::length_error
    InvalidArgument, // std::invalid_argument
    DomainError,     // std::domain_error
    LogicError,      // any other std::logic_error
    OverflowError,   // std::overflow_error
    UnderflowError,  // std::underflow_error
    RangeError,      // std::range_error
    InputOutput,     // std::ios_base::failure
    SystemError,     // any other std::system_error
    RuntimeError,    // any other std::runtime_error
    EmptyFunction,   // std::bad_function_call
    MissingValue,    // std::bad_optional_access, std::bad_variant_access
    BadCast,         // std::bad_cast
    OtherException,  // any other std::exception
    NotAnException,  // something thrown that is no std::exception at all
};

// A failure as the form tells it to whoever words it.
struct Failure {
    FailureKind kind;
    // The failure's own text, its what(); for MissingControl, the name looked
    // up; empty for NotAnException.
    std::string_view detail;
    // The failure itself; null for NotAnException.
    const std::exception* exception = nullptr;
};

// What the form tells of `e`; the detail lasts as long as `e` does.
Failure failure_of(const std::exception& e);

} // namespace forms
