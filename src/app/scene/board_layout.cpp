#include "app/scene/board_layout.h"

#include <memory>

#include "app/scene/ad_layout.h"
#include "app/scene/board_controls.h"
#include "app/scene/board_focus.h"
#include "app/scene/board_fit.h"
#include "app/scene/shuffle_notice.h"
#include "app/scene/ui_kit.h"
#include "board/cell_prefab.h"
#include "board/game_controller.h"
#include "board/line_connect.h"
#include "engine/prefab.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/polyline.h"
#include "play/game_mgr.h"
#include "ui/content_mgr.h"

namespace scene {
namespace {

// Layout units of the board area: the whole width, between the bar above and the hint and shuffle
// controls below (which sit on the banner strip), with a small gap to each.
constexpr float kBoardTop = 670.0f;
constexpr float kBoardBottom = kBoardControlsTop + 10.0f;
constexpr engine::Vec2 kBoardCentre{0, (kBoardTop + kBoardBottom) * 0.5f};
constexpr engine::Vec2 kBoardArea{1040, kBoardTop - kBoardBottom};

std::shared_ptr<engine::Prefab> ScoreTextPrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "ComboText";
    prefab->build = [](engine::GameObject& root) {
        root.transform.sizeDelta = {1000, 110};  // wide enough that no combo name wraps
        auto* text = root.AddComponent<engine::Text>();
        text->fontSize = 56;
        text->keepOnScreen = true;  // a pair at the board's edge still shows its whole score
        text->outlineWidth = 4.0f;  // readable over the animals it floats above
        text->bold = true;
        text->color = palette::kScoreText;  // dark enough to read over a white tile as it fades
    };
    return prefab;
}

// The board scales a removal burst to half a tile and a combo burst to 200, so particle sizes and
// speeds are given per unit of that scale.
std::shared_ptr<engine::Prefab> BurstPrefab(const std::string& name, int count, float size, float speed,
                                            std::vector<engine::Color> colors) {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = name;
    prefab->build = [count, size, speed, colors](engine::GameObject& root) {
        auto* burst = root.AddComponent<engine::ParticleEffect>();
        burst->count = count;
        burst->startScale = size;
        burst->speed = speed;
        burst->gravity = -speed * 1.5f;
        burst->life = 0.55f;
        burst->colors = colors;
    };
    return prefab;
}

}  // namespace

BoardObjects BuildBoard(const std::vector<engine::SpriteRef>& tilePictures) {
    BoardObjects out;
    engine::GameObject* pool = engine::GameObject::Create("ContentMgr");
    pool->AddComponent<ContentMgr>()->contents.push_back({"Cell", MakeCellPrefab(palette::kAccent)});

    out.boardPanel = MakeNode("BoardPanel", nullptr, {0, 0}, {1080, 1920});
    // The board takes the height between the bar above and the controls below, whatever the screen's.
    engine::GameObject* boardObject = Anchored(MakeNode("Board", out.boardPanel, kBoardCentre, kBoardArea),
                                               engine::Anchor::TopAndBottom);
    auto* board = boardObject->AddComponent<GameController>();
    Anchored(MakePanel("BoardBackdrop", boardObject, {0, 0}, {kBoardArea.x, kBoardArea.y}, palette::kBoardPanel,
                       engine::ImageShape::RoundedRectangle, 48.0f),
             engine::Anchor::TopAndBottom)
        ->raycastTarget = false;
    engine::GameObject* rect = Anchored(
        MakeNode("RectGrid", boardObject, {0, 0}, {kBoardArea.x - 40, kBoardArea.y - 40}),
        engine::Anchor::TopAndBottom);
    engine::GameObject* grid = MakeNode("Grid", boardObject, {0, 0}, {0, 0});

    board->gridParent = grid;
    AddBoardFocus(grid, board);
    board->rectGrid = rect;
    boardObject->AddComponent<BoardFit>()->board = board;
    board->sprites = tilePictures;
    board->comboxText = ScoreTextPrefab();
    board->destroyParticle = BurstPrefab("DestroyBurst", 14, 0.35f, 5.5f,
                                         {palette::kAccent, palette::kPrimary, palette::kWhite});
    board->comboParticle = BurstPrefab("ComboBurst", 40, 0.15f, 3.4f,
                                       {palette::kAccent, palette::kSecondary, palette::kPrimary});

    engine::GameObject* lineObject = MakeNode("LineConnect", grid, {0, 0}, {0, 0});
    auto* drawer = lineObject->AddComponent<LineConnect>();
    engine::GameObject* lineWidget = MakeNode("Line", lineObject, {0, 0}, {0, 0});
    auto* polyline = lineWidget->AddComponent<engine::Polyline>();
    polyline->color = palette::kSecondary;
    polyline->lineWidth = 14.0f;
    drawer->line = polyline;
    board->line = drawer;
    lineWidget->SetActive(false);
    BuildShuffleNotice(boardObject);

    engine::GameObject* play = engine::GameObject::Create("GameMgr");
    play->AddComponent<GameMgr>()->gameController = board;
    return out;
}

}  // namespace scene
