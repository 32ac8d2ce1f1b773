// Fuzz target: the check of a remote settings answer on arbitrary bytes. It must never crash, and
// either give values (strings and booleans only) and no problem, or a problem and no values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/desktop/http_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const desktop::HttpRemoteConfig::Answer answer = desktop::HttpRemoteConfig::ParseAnswer(body);
    if (answer.values.has_value() == !answer.problem.empty()) std::abort();
    return 0;
}
