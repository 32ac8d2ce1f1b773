// What each kind of remote setting may be, so that a hostile or broken answer cannot put a huge or
// dangerous value in the store or on the screen:
//   - a version is a short dotted number ("1.4.2"), perhaps with a release tag ("2.0.0-rc1");
//   - a link is an http or https address of at most kMaxLinkLength characters, without spaces or
//     control characters (so no file: or javascript: address is ever stored);
//   - an id (ad unit, ad app, store app) is a short run of visible ASCII characters.
// An empty value stands for "none" and is always allowed. Each check returns "" for a value within its
// bound, or why it is not.
#pragma once

#include <cstddef>
#include <string>

namespace remote_values {

constexpr std::size_t kMaxVersionLength = 32;
constexpr std::size_t kMaxLinkLength = 2048;
constexpr std::size_t kMaxIdLength = 128;

std::string VersionProblem(const std::string& value);
std::string LinkProblem(const std::string& value);
std::string IdProblem(const std::string& value);

}  // namespace remote_values
