// Says in short what a sighted player sees happen, for a screen reader's live region: the page that
// opens, a removed pair and how many are left, a refused pair, the banner's slide, the time every ten
// seconds in the level's last tenth, and the result. It watches a few numbers each frame and speaks
// only when one of them changes.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace scene {

class Narrator : public engine::Component {
public:
    void Update() override;

    // The words a page is announced by.
    static std::string PageTitle(const std::string& page);

private:
    void WatchPage();
    void WatchBoard();
    void WatchBanner();
    void WatchTime();

    std::string page_;
    int tiles_ = -1;
    bool refusing_ = false;
    bool bannerShown_ = false;
    int timeStep_ = -1;
};

void AddNarrator();

}  // namespace scene
