/*
 * Sets show_ads on the pages named start, level or game; it never clears the flag, so other pages
 * keep theirs.
 */
#include "app/scene/ad_layout.h"

#include <string>

#include "app/scene/page_layout.h"
#include "ui/ui_manager.h"

namespace scene {

void AskForBanner(UIManager& manager) {
    const std::string withBanner[] = {pages::kStart, pages::kLevel, pages::kGame};
    for (UIManager::Page& page : manager.pages)
        for (const std::string& name : withBanner)
            if (page.name == name) page.show_ads = true;
}

}  // namespace scene
