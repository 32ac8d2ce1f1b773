/*
 * Reads a payload without converting it: AsFloat on an integer 3 throws rather than giving 3.0,
 * and the error text takes the held type from HeldName.
 */
#include "ui/event_payload.h"

#include <string>

const char* EventPayload::HeldName() const {
    if (IsInt()) return "a 32-bit integer";
    if (IsFloat()) return "a 32-bit float";
    return "nothing";
}

std::int32_t EventPayload::AsInt() const {
    if (const auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    throw PayloadTypeError(std::string("payload holds ") + HeldName() + ", not a 32-bit integer");
}

float EventPayload::AsFloat() const {
    if (const auto* v = std::get_if<float>(&value_)) return *v;
    throw PayloadTypeError(std::string("payload holds ") + HeldName() + ", not a 32-bit float");
}
