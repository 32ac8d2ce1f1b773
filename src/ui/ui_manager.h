// The page manager: shows screens by page name. For now ShowPage accepts the name and does nothing;
// the pages, panels and clips come with the page manager's own work.
#pragma once

#include <string>

#include "common/singleton_component.h"

class UIManager : public SingletonComponent<UIManager> {
public:
    static const char* TypeName() { return "UIManager"; }

    void ShowPage(const std::string& page_name);
};
