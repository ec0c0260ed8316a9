#include "forms/errors.h"

#include <functional>
#include <ios>
#include <new>
#include <optional>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace forms {

namespace {

template <class T> bool is(const std::exception& e) { return dynamic_cast<const T*>(&e) != nullptr; }

// The most specific kind first.
FailureKind kind_of(const std::exception& e)
{
    if (is<MissingControl>(e)) return FailureKind::MissingControl;
    if (is<Overflow>(e)) return FailureKind::Overflow;
    if (is<NoActiveControl>(e)) return FailureKind::NoActiveControl;
    if (is<Error>(e)) return FailureKind::Error;
    if (is<std::bad_alloc>(e)) return FailureKind::OutOfMemory;
    if (is<std::out_of_range>(e)) return FailureKind::OutOfRange;
    if (is<std::length_error>(e)) return FailureKind::LengthError;
    if (is<std::invalid_argument>(e)) return FailureKind::InvalidArgument;
    if (is<std::domain_error>(e)) return FailureKind::DomainError;
    if (is<std::logic_error>(e)) return FailureKind::LogicError;
    if (is<std::overflow_error>(e)) return FailureKind::OverflowError;
    if (is<std::underflow_error>(e)) return FailureKind::UnderflowError;
    if (is<std::range_error>(e)) return FailureKind::RangeError;
    if (is<std::ios_base::failure>(e)) return FailureKind::InputOutput;
    if (is<std::system_error>(e)) return FailureKind::SystemError;
    if (is<std::runtime_error>(e)) return FailureKind::RuntimeError;
    if (is<std::bad_function_call>(e)) return FailureKind::EmptyFunction;
    if (is<std::bad_optional_access>(e) || is<std::bad_variant_access>(e)) return FailureKind::MissingValue;
    if (is<std::bad_cast>(e)) return FailureKind::BadCast;
    return FailureKind::OtherException;
}

} // namespace

Overflow::Overflow(double value, std::intmax_t lowest, std::intmax_t highest)
    : Error(std::to_string(value) + " does not fit an integer from " + std::to_string(lowest) + " to " +
            std::to_string(highest)),
      value_(value), lowest_(lowest), highest_(highest)
{
}

Failure failure_of(const std::exception& e)
{
    const FailureKind kind = kind_of(e);
    if (kind == FailureKind::MissingControl) return {kind, static_cast<const MissingControl&>(e).name(), &e};
    return {kind, e.what(), &e};
}

} // namespace forms
