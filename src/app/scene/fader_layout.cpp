#include "app/scene/fader_layout.h"

#include "app/scene/ui_kit.h"
#include "ui/scene_fader.h"

namespace scene {

void BuildFader() {
    engine::GameObject* root = MakeNode("SceneFader", nullptr, {0, 0}, {1080, 1920});
    root->SetActive(false);  // the fade starts when the fader wakes, with its image in place
    auto* fader = root->AddComponent<SceneFader>();
    engine::Image* image = MakePanel("FadeImage", root, {0, 0}, {1080, 1920}, palette::kBackdrop,
                                     engine::ImageShape::Rectangle);
    Anchored(image, engine::Anchor::FillScreen);
    image->raycastTarget = false;  // the first taps reach the page as it appears
    fader->fadeOutUIImage = image;
    root->SetActive(true);
}

}  // namespace scene
