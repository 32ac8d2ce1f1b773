// The page manager: owns every panel and the named pages, switches pages by name (panels, banner,
// music, time scale), and keeps the store page address and the version-update prompt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/singleton_component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "services/store_page.h"
#include "ui/ui_panel.h"

class UIManager : public SingletonComponent<UIManager> {
public:
    static const char* TypeName() { return "UIManager"; }

    // A named set of panels shown together, and what the page asks of the game when it comes up.
    struct Page {
        std::string name;
        std::vector<engine::Ref<UIPanel>> panels;           // made visible with the page
        std::vector<engine::Ref<UIPanel>> ignoring_panels;  // left as they are
        std::string soundtrack = "-";                       // "-" keeps the current music
        bool show_ads = false;
        bool default_page = false;
        bool setTimeScale = true;
        float timeScale = 1.0f;
    };

    // The store page address template; {0} stands for the application identifier. Its host is the
    // deployment's store address, so it is read, not written here.
    static std::string AndroidRatingURI() { return StorePage::Template(); }

    // Called with the page name each time a page change takes effect; never empty. Process-wide: the
    // demo bot and the tests watch the pages through it (one watcher at a time); the headless world
    // fixture puts back the empty hook at its start.
    static inline std::function<void(const std::string&)> onShowPage = [](const std::string&) {};

    std::vector<engine::Ref<engine::GameObject>> UImodules;
    std::vector<engine::Ref<UIPanel>> panels;
    std::vector<Page> pages;
    std::string currentPage;   // empty until the first page is shown
    std::string previousPage;  // empty until the second page is shown
    std::string url;

    void ShowPage(const std::string& page_name);
    void ShowPage(const std::string& page_name, bool immediate);
    void ShowPage(const Page& page, bool immediate);
    void ShowPreviousPage();
    const std::string& GetCurrentPage() const { return currentPage; }
    // The frame in which the current page came up: a control of a page that appeared in this very
    // frame was not on screen when the finger or key came down.
    unsigned long long currentPageFrame() const { return currentPageFrame_; }
    const Page* GetDefaultPage() const;
    void HideAll();
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
    void FreezPanel(const std::string& panel_name, bool value);
    void ArraysConvertation();

    void CreateLinkStore();
    void OpenStore();
    void UpdateVersion(const std::string& version, const std::string& des);

protected:
    void Start() override;
    void OnDisable() override;

private:
    UIPanel* FindPanel(const std::string& panel_name) const;
    unsigned long long currentPageFrame_ = ~0ull;
};
