#pragma once
// Failures raised by the forms layer. Their messages are meant for the user
// and are therefore in Russian; the form's dispatch shows them as they are.
#include <exception>
#include <stdexcept>
#include <string>

namespace forms {

// The text the user is shown for a failure that ended a handler: an Error's
// own message; for any other exception, what kind of failure it was, in
// Russian, then its own (English) text as the detail.
std::string failure_text(const std::exception& e);

// Base of every failure the layer raises itself.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Item(name) found no control of that name.
class MissingControl : public Error {
public:
    explicit MissingControl(const std::string& name)
        : Error("Элемент «" + name + "» не найден на форме."), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A fractional value did not fit the integer it was converted to.
class Overflow : public Error {
public:
    using Error::Error;
};

// The form has no active control where one was needed.
class NoActiveControl : public Error {
public:
    NoActiveControl() : Error("Нет активного элемента: не понятно, какая кнопка нажата.") {}
};

} // namespace forms
