// Builds the tile template: background image, picture child, button wired to the tile's tap.
#include "board/cell_prefab.h"

#include "board/cell_item.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/cached_look.h"
#include "engine/widgets/image.h"

std::shared_ptr<engine::Prefab> MakeCellPrefab(engine::Color hintColor) {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "Cell";
    prefab->build = [hintColor](engine::GameObject& root) {
        // A board of sliding tiles is drawn as one copy of a picture a tile.
        root.AddComponent<engine::CachedLook>();
        auto* background = root.AddComponent<engine::Image>();
        background->shape = engine::ImageShape::Tile;
        background->cornerRadius = 18.0f;

        engine::GameObject* pictureObject = engine::GameObject::Create("Item", &root);
        auto* picture = pictureObject->AddComponent<engine::Image>();
        picture->raycastTarget = false;  // taps land on the tile itself
        picture->preserveAspect = true;

        auto* button = root.AddComponent<engine::Button>();
        auto* tile = root.AddComponent<CellItem>();
        tile->backgroundImage = background;
        tile->itemImage = picture;
        tile->hintColor = hintColor;
        engine::Ref<CellItem> tileRef = tile;
        button->onClick.AddListener([tileRef] {
            if (CellItem* t = tileRef.get()) t->OnPressItem();
        });
    };
    return prefab;
}
