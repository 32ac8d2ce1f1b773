#include "app/scene/first_level_guide_layout.h"

#include "app/scene/page_frame.h"
#include "app/scene/ui_kit.h"
#include "engine/widgets/polyline.h"
#include "play/first_level_guide.h"
#include "ui/page_names.h"

namespace scene {

void BuildFirstLevelGuide(engine::GameObject* gamePage) {
    engine::GameObject* node = MakeNode("FirstLevelGuide", gamePage, {0, 0}, {0, 0});
    auto* guide = node->AddComponent<FirstLevelGuide>();

    // Over the hint and shuffle controls, which wait with the clock; the board above stays open to taps.
    engine::Image* card =
        Anchored(MakePanel("GuideCard", gamePage, {0, -705}, {1040, 200}, palette::kInk), engine::Anchor::Bottom);
    engine::Text* heading = MakeLabel("GuideHeading", card->gameObject(), {-120, 60}, {760, 56},
                                      FirstLevelGuide::kHeading, 40, palette::kAccent);
    heading->bold = true;
    MakeLabel("GuideRule", card->gameObject(), {-120, -28}, {780, 120}, FirstLevelGuide::kRule, 34, palette::kWhite);
    engine::Ref<FirstLevelGuide> target(guide);
    engine::Button* skip = MakeButton("GuideSkipButton", card->gameObject(), {395, 0}, {210, 130}, "Skip",
                                      palette::kSecondary, OnPage(pages::kGame, [target] {
                                          if (target) target->Skip();
                                      }));
    TakesBackKey(skip);
    guide->card = card->gameObject();
    card->gameObject()->SetActive(false);

    // Last on the page, so the line crosses the bar over the board where it goes over the top border.
    engine::GameObject* lineNode = MakeNode("GuideLine", gamePage, {0, 0}, {0, 0});
    auto* line = lineNode->AddComponent<engine::Polyline>();
    line->color = palette::kAccent;
    line->lineWidth = 16.0f;
    guide->line = line;
    lineNode->SetActive(false);

    engine::GameObject* bar = gamePage->FindChild("TopBar");
    guide->pauseControl = bar ? bar->FindChild("PauseButton") : nullptr;
}

}  // namespace scene
