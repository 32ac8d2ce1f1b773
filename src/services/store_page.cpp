// The store page address.
#include "services/store_page.h"

#include "engine/application.h"

std::string StorePage::Format(const std::string& pageTemplate, const std::string& identifier) {
    std::string result = pageTemplate;
    // The search resumes after the inserted identifier, so a "{0}" inside the identifier itself is
    // not replaced again and the loop ends.
    for (size_t at = result.find("{0}"); at != std::string::npos; at = result.find("{0}", at + identifier.size()))
        result.replace(at, 3, identifier);
    return result;
}

std::string StorePage::OfThisGame() { return Format(Template(), engine::Application::identifier()); }
