// The page manager's first body: page requests are accepted and ignored for now.
#include "ui/ui_manager.h"

void UIManager::ShowPage(const std::string& page_name) { (void)page_name; }
