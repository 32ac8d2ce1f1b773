// What an event carries: a 32-bit integer, a 32-bit float or nothing. A listener that reads the payload
// as a type it does not hold gets a PayloadTypeError, which the bus treats as that listener failing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <variant>

class PayloadTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventPayload {
public:
    EventPayload() = default;
    EventPayload(std::int32_t value) : value_(value) {}  // NOLINT: posts read naturally with a plain int
    EventPayload(float value) : value_(value) {}         // NOLINT: and with a plain float

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }

    std::int32_t AsInt() const;
    float AsFloat() const;

private:
    const char* HeldName() const;
    std::variant<std::monostate, std::int32_t, float> value_;
};
