// Short sentences for a screen reader's live region: what a sighted player sees happen ("Dog pair
// removed, 11 pairs left"). The game says them; the browser's accessible layer reads the new ones out.
// Only the newest few are kept, numbered, so a reader that fell behind takes what it missed.
#pragma once

#include <deque>
#include <string>

namespace engine {

class Announcements {
public:
    static constexpr size_t kKept = 32;

    void Say(std::string text) {
        if (text.empty()) return;
        lines_.push_back(std::move(text));
        ++said_;
        if (lines_.size() > kKept) lines_.pop_front();
    }
    // How many were ever said; the newest is number said() - 1.
    unsigned long long said() const { return said_; }
    // The sentence with that number, or "" when it is no longer kept.
    std::string Line(unsigned long long number) const {
        const unsigned long long first = said_ - lines_.size();
        if (number < first || number >= said_) return {};
        return lines_[static_cast<size_t>(number - first)];
    }
    const std::deque<std::string>& kept() const { return lines_; }

private:
    std::deque<std::string> lines_;
    unsigned long long said_ = 0;
};

}  // namespace engine
