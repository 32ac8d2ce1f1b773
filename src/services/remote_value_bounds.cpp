// The bounds of the remote settings.
#include "services/remote_value_bounds.h"

namespace remote_values {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up fail whether char is signed or not: they are negative in one case and above
// 0x7F in the other.
bool Visible(char c) { return c > ' ' && c < 0x7F; }

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string VersionProblem(const std::string& value) {
    const std::string bound = "a version is a short dotted number such as 1.4.2";
    if (value.size() > kMaxVersionLength)
        return bound + " (this one has " + std::to_string(value.size()) + " characters)";
    // Numbers joined by single dots, then perhaps "-" and a tag of letters, digits and dots.
    std::size_t i = 0;
    bool number = false;
    // number is true only just after a digit, so a dot must follow one: "1..2" is refused at its
    // second dot and ".5" at its first.
    for (; i < value.size() && value[i] != '-'; ++i) {
        if (Digit(value[i])) {
            number = true;
        } else if (value[i] == '.' && number) {
            number = false;
        } else {
            return bound;
        }
    }
    // Catches a trailing dot ("1.") and a tag with no number before it ("-rc1"), while an empty
    // value passes.
    if (!number && !value.empty()) return bound;
    if (i < value.size()) {
        // A hyphen with nothing after it, as in "2.0-", is refused. A second hyphen fails the tag
        // check below.
        if (i + 1 == value.size()) return bound;
        for (++i; i < value.size(); ++i) {
            const char c = value[i];
            if (!Digit(c) && c != '.' && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return bound;
        }
    }
    return "";
}

std::string LinkProblem(const std::string& value) {
    if (value.empty()) return "";
    if (value.size() > kMaxLinkLength)
        return "a link has at most " + std::to_string(kMaxLinkLength) + " characters (this one has " +
               std::to_string(value.size()) + ")";
    const bool https = StartsWithNoCase(value, "https://");
    if (!https && !StartsWithNoCase(value, "http://")) return "a link is an http or https address";
    if (value.size() == (https ? 8u : 7u)) return "a link names a host after its http or https";
    // The cast keeps bytes from 0x80 up out of the control range where char is signed, so
    // non-ASCII links pass, unlike ids.
    for (char c : value)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return "a link holds no spaces or control characters";
    return "";
}

std::string IdProblem(const std::string& value) {
    if (value.size() > kMaxIdLength)
        return "an id has at most " + std::to_string(kMaxIdLength) + " characters (this one has " +
               std::to_string(value.size()) + ")";
    for (char c : value)
        if (!Visible(c)) return "an id is made of visible ASCII characters only";
    return "";
}

}  // namespace remote_values
