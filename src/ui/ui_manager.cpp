// The page manager: start-up, page switching by name (panels, banner, music, time scale), the panel
// helpers, and the store link with the version-update prompt.
#include "ui/ui_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "common/utilities.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "services/ad_assistant.h"
#include "services/game_remote_settings.h"
#include "services/iap_shop.h"
#include "ui/dialog_message.h"
#include "ui/page_names.h"

namespace {
// Switches the game between named pages by walking one flat list of panels and telling each to
// show or hide. Start gathers that list before it shows the default page, because a panel that is
// named by a page but absent from the list is not switched. The name overloads look a page up and
// hand a copy to the overload that does the work, which records the new page first and then
// updates panels, banner, music and time scale in that order. The store link is built at start-up
// and opened later from the version prompt.
bool Holds(const std::vector<engine::Ref<UIPanel>>& list, const UIPanel* panel) {
    return std::any_of(list.begin(), list.end(), [panel](const engine::Ref<UIPanel>& p) { return p.get() == panel; });
}
}  // namespace

void UIManager::Start() {
    engine::Time::SetTargetFrameRate(60);
    CreateLinkStore();
    ArraysConvertation();
    if (const Page* page = GetDefaultPage()) {
        Page copy = *page;  // the page list may be edited by what a page change triggers
        ShowPage(copy, true);
    }
    GameRemoteSettings::AttachUpdateVersion(
        this, [self = engine::Ref<UIManager>(this)](const std::string& version, const std::string& des) {
            if (self) self->UpdateVersion(version, des);
        });
}

// Uses the same key, this, that Start attached the handler with.
void UIManager::OnDisable() { GameRemoteSettings::DetachUpdateVersion(this); }

void UIManager::ArraysConvertation() {
    panels.clear();
    for (UIPanel* p : gameObject()->GetComponentsInChildren<UIPanel>(true)) panels.push_back(p);
    for (const auto& module : UImodules) {
        if (!module) continue;
        for (UIPanel* p : module->GetComponentsInChildren<UIPanel>(true)) panels.push_back(p);
    }
}

// The first flagged page wins. The pointer leads into pages, so it holds only until that list is
// changed.
const UIManager::Page* UIManager::GetDefaultPage() const {
    for (const Page& page : pages)
        if (page.default_page) return &page;
    return nullptr;
}

void UIManager::ShowPage(const std::string& page_name) { ShowPage(page_name, false); }

void UIManager::ShowPage(const std::string& page_name, bool immediate) {
    for (const Page& page : pages) {
        if (page.name == page_name) {
            Page copy = page;
            ShowPage(copy, immediate);
            // Leaving here also matters for ShowPreviousPage: page_name then refers to
            // previousPage, which the call above has just overwritten. An unknown name falls out
            // of the loop and changes nothing.
            return;
        }
    }
}

void UIManager::ShowPage(const Page& page, bool immediate) {
    // The shop's counters are refreshed on every request for the shop, even when it is already shown.
    if (page.name == pages::kShop && IAPShop::Instance) IAPShop::Instance->UpdateGold();
    if (page.name == currentPage) return;
    // Recorded before any panel is switched, so code that runs during the switch already sees the
    // new page and its frame.
    previousPage = currentPage;
    currentPage = page.name;
    currentPageFrame_ = engine::Time::frameCount();

    auto snapshot = panels;  // a panel's activation must not disturb the walk
    for (const auto& ref : snapshot) {
        UIPanel* panel = ref.get();
        if (!panel) continue;
        // Being listed in panels comes first, so a panel that is also ignored or frozen is still
        // shown. Only unlisted panels are spared from hiding by ignoring_panels or freez.
        if (Holds(page.panels, panel)) {
            panel->SetVisible(true, immediate);
        } else if (!Holds(page.ignoring_panels, panel) && !panel->freez) {
            panel->SetVisible(false, immediate);
        }
    }
    if (AdAssistant::Instance) {
        if (page.show_ads) {
            AdAssistant::Instance->ShowBannerAd();
        } else {
            AdAssistant::Instance->HideBannerAd();
        }
    }
    if (page.name == pages::kMission && IAPShop::Instance) IAPShop::Instance->UpdateScore();
    if (onShowPage) onShowPage(page.name);
    // A track that is already current is left playing instead of being started again.
    if (page.soundtrack != "-" && page.soundtrack != AudioManager::Instance()->currentTrack) {
        AudioManager::Instance()->PlayMusic(page.soundtrack);
    }
    // A page with setTimeScale off inherits the scale in force: coming from a page at 0, game time
    // stays stopped.
    if (page.setTimeScale) engine::Time::SetTimeScale(page.timeScale);
}

// Going back swaps the two names, so a second call returns to the page just left. After A then B,
// it shows A, then B again.
void UIManager::ShowPreviousPage() { ShowPage(previousPage, false); }

// Takes no notice of freez or of page lists, and leaves currentPage as it is.
void UIManager::HideAll() {
    auto snapshot = panels;
    for (const auto& panel : snapshot)
        if (panel) panel->SetVisible(false, false);
}

UIPanel* UIManager::FindPanel(const std::string& panel_name) const {
    for (const auto& panel : panels)
        if (panel && panel->name() == panel_name) return panel.get();
    return nullptr;
}

void UIManager::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (UIPanel* panel = FindPanel(panel_name)) panel->SetVisible(visible, immediate);
}

// The flag lasts until the panel is next enabled, since UIPanel::OnEnable clears it. An unknown
// panel name is ignored.
void UIManager::FreezPanel(const std::string& panel_name, bool value) {
    if (UIPanel* panel = FindPanel(panel_name)) panel->freez = value;
}

void UIManager::CreateLinkStore() { url = StorePage::Format(AndroidRatingURI(), engine::Application::identifier()); }

void UIManager::OpenStore() {
    if (url.empty()) {
        engine::Log::Warning("Unable to open URL, invalid OS");
        return;
    }
    engine::Application::OpenURL(url);
}

void UIManager::UpdateVersion(const std::string& version, const std::string& /*des*/) {
    // The prompt is offered only on the start page and with a connection; at other times the
    // notice is dropped here, not kept for later.
    if (currentPage != pages::kStart || !Utilities::IsInternetAvailable()) return;
    DialogMessage::Instance()->OpenDialog(
        "Version Update", "Version " + version + " is available.Would you like to update your game?", "Cancel",
        "Update",
        [self = engine::Ref<UIManager>(this)] {
            if (self) self->OpenStore();
        },
        nullptr);
}
