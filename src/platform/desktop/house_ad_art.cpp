/*
 * Builds the pictures for the house ads out of plain shapes and labels: a full-screen card and a
 * bottom strip, coloured and worded from a fixed table of games. Small helpers create a node, give
 * it an image or text and return a raw pointer for further wiring; the two builders stack those
 * pieces back to front, since later siblings are drawn over earlier ones. Nothing here keeps time
 * or state: house_ads.cpp picks the game, keeps the returned root alive across scenes, updates the
 * card's parts as it runs and destroys the root.
 */
#include "platform/desktop/house_ad_art.h"

#include <utility>

#include "engine/widgets/accessible_label.h"
#include "engine/widgets/screen_anchor.h"

namespace desktop::house_art {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Positions are measured from the centre with y upwards, so x runs from -540 to 540 and y from
// -960 to 960.
constexpr Vec2 kCanvas{1080, 1920};
constexpr Color kInk = Color::FromBytes(40, 30, 24);
constexpr Color kWhite = Color::White();

// Entries are filled by position, in the field order of HouseGame. The four colours share one
// type, so reordering those fields in the header would still compile and swap colours silently.
constexpr HouseGame kGames[] = {
    {"Marble Meadow", "Roll marbles down the hills. Aim, let go, smile.", "Aim, roll, relax.",
     Color::FromBytes(28, 64, 44), Color::FromBytes(72, 160, 96), Color::FromBytes(255, 200, 64),
     Color::FromBytes(196, 238, 180)},
    {"Lantern Keep", "Light every lantern in the castle before the night falls.", "Light up the night.",
     Color::FromBytes(24, 30, 70), Color::FromBytes(62, 78, 160), Color::FromBytes(255, 150, 60),
     Color::FromBytes(255, 226, 150)},
    {"Tiny Tides", "Steer a paper boat through the morning bay.", "Sail the morning bay.", Color::FromBytes(16, 60, 74),
     Color::FromBytes(40, 150, 170), Color::FromBytes(255, 120, 110), Color::FromBytes(200, 240, 246)},
};

// The position is relative to the parent's centre; a null parent makes a root object, as both
// builders need for their outermost node.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = engine::Vec3(position);
    go->transform.sizeDelta = size;
    return go;
}

// Taps pass a shape by unless catchesTaps is set, so decoration cannot swallow a tap meant for a
// control beneath it.
engine::Image* Shape(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Color color,
                     engine::ImageShape shape, float radius = 24.0f, bool catchesTaps = false) {
    auto* image = Node(name, parent, position, size)->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = catchesTaps;
    return image;
}

engine::Text* Label(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const std::string& text,
                    int fontSize, Color color, bool bold = false, engine::TextAlign align = engine::TextAlign::Center) {
    auto* label = Node(name, parent, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = align;
    return label;
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// The game's emblem: three marbles resting on a rounded block, scaled to the given width.
void Emblem(GameObject* parent, Vec2 centre, float width, const HouseGame& game) {
    // Every measure is in hundredths of the width: at 460, u is 4.6 and the block is 441.6 wide.
    // The block's top lies at 0 and the lower marbles reach down to -3u, so they overlap it
    // slightly and must come after it.
    const float u = width / 100.0f;
    Shape("Block", parent, {centre.x, centre.y - 22 * u}, {96 * u, 44 * u}, game.light,
          engine::ImageShape::RoundedRectangle, 14 * u);
    Shape("MarbleLeft", parent, {centre.x - 26 * u, centre.y + 14 * u}, {34 * u, 34 * u}, game.accent,
          engine::ImageShape::Circle);
    Shape("MarbleRight", parent, {centre.x + 26 * u, centre.y + 14 * u}, {34 * u, 34 * u}, kWhite,
          engine::ImageShape::Circle);
    Shape("MarbleTop", parent, {centre.x, centre.y + 40 * u}, {34 * u, 34 * u}, game.dark, engine::ImageShape::Circle);
    Shape("Shine", parent, {centre.x - 32 * u, centre.y + 22 * u}, {10 * u, 10 * u}, WithAlpha(kWhite, 0.8f),
          engine::ImageShape::Circle);
}

GameObject* Badge(GameObject* parent, Vec2 position, const std::string& text, const HouseGame& game) {
    // "Ad" gets the 110 box and "Reward ad" the 270 one. The label stays 270 wide in both, which
    // still centres the text because box and label share a centre.
    engine::Image* badge = Shape("AdBadge", parent, position, {text.size() > 2 ? 270.0f : 110.0f, 62}, game.accent,
                                 engine::ImageShape::RoundedRectangle, 16);
    Label("Text", badge->gameObject(), {0, 0}, {270, 62}, text, 34, kInk, true);
    return badge->gameObject();
}

}  // namespace

// Counted from the table, so a new entry joins the rotation with no other change.
int GameCount() { return static_cast<int>(sizeof kGames / sizeof kGames[0]); }

const HouseGame& GameAt(int index) {
    // The remainder of a negative index is negative in C++, hence the second step: with three
    // games, -1 gives -1, then 2, the last entry; 4 gives 1.
    const int n = GameCount();
    return kGames[((index % n) + n) % n];
}

CardParts BuildCard(const HouseGame& game, bool rewarded, const std::string& cardName, const std::string& closeName,
                    std::function<void()> onClose) {
    // status and progress stay null on an interstitial, so a caller must check rewarded before
    // using them.
    CardParts parts;
    GameObject* root = Node(cardName, nullptr, {0, 0}, kCanvas);
    parts.root = root;
    // The card covers the whole screen; its corner controls keep to the top edge, the rest to the middle.
    Shape("Backdrop", root, {0, 0}, kCanvas, game.dark, engine::ImageShape::Rectangle, 0, true)
        ->gameObject()
        ->AddComponent<engine::ScreenAnchor>(engine::Anchor::FillScreen);
    Shape("GlowTop", root, {-380, 620}, {760, 760}, WithAlpha(game.main, 0.45f), engine::ImageShape::Circle);
    Shape("GlowBottom", root, {420, -700}, {900, 900}, WithAlpha(game.accent, 0.18f), engine::ImageShape::Circle);

    // The two centres suit the two badge widths, keeping the left edge nearly fixed: -365 - 135 =
    // -500 and -440 - 55 = -495.
    Badge(root, {rewarded ? -365.0f : -440.0f, 880}, rewarded ? "Reward ad" : "Ad", game)
        ->AddComponent<engine::ScreenAnchor>(engine::Anchor::Top);

    engine::Image* closeFace = Shape(closeName, root, {450, 880}, {120, 120}, WithAlpha(kWhite, 0.22f),
                                     engine::ImageShape::Circle, 0, true);
    closeFace->gameObject()->AddComponent<engine::ScreenAnchor>(engine::Anchor::Top);
    parts.close = closeFace->gameObject()->AddComponent<engine::Button>();
    closeFace->gameObject()->AddComponent<engine::AccessibleLabel>()->text = "Close";  // it shows "X" or a count
    // An empty callback is not registered, because calling an empty std::function throws.
    if (onClose) parts.close->onClick.AddListener(std::move(onClose));
    // HouseAdsCore::TickCard replaces this "X" with a countdown on an interstitial; on a rewarded
    // card it leaves the label alone.
    parts.closeLabel = Label("Label", closeFace->gameObject(), {0, 0}, {120, 120}, "X", 54, kWhite, true);

    if (rewarded) {
        parts.status = Label("Status", root, {0, 760}, {900, 80}, "", 44, kWhite, true);
        // Track and bar share one place and size, so the bar, added second, covers the track as it
        // fills.
        Shape("TimeBack", root, {0, 690}, {900, 22}, WithAlpha(kWhite, 0.2f), engine::ImageShape::RoundedRectangle, 11);
        parts.progress = Shape("TimeBar", root, {0, 690}, {900, 22}, game.accent, engine::ImageShape::RoundedRectangle,
                               11);
        parts.progress->fillMethod = engine::FillMethod::Horizontal;
        parts.progress->SetFillAmount(0.0f);
    }

    // The sun, hill and emblem are children of this panel, so their positions count from its
    // centre, 200 above the card's.
    engine::Image* art = Shape("Artwork", root, {0, 200}, {820, 820}, game.main, engine::ImageShape::RoundedRectangle,
                               80);
    Shape("Sun", art->gameObject(), {250, 250}, {180, 180}, WithAlpha(game.light, 0.9f), engine::ImageShape::Circle);
    Shape("Hill", art->gameObject(), {-160, -330}, {900, 420}, WithAlpha(game.dark, 0.35f), engine::ImageShape::Circle);
    Emblem(art->gameObject(), {0, 0}, 460, game);

    Label("Title", root, {0, -330}, {980, 140}, game.title, 96, kWhite, true);
    Label("Tagline", root, {0, -470}, {900, 150}, game.tagline, 46, WithAlpha(kWhite, 0.85f));
    // A radius of 75 is half the height, which gives fully rounded ends.
    engine::Image* cta = Shape("CallToAction", root, {0, -680}, {620, 150}, game.accent,
                               engine::ImageShape::RoundedRectangle, 75);
    Label("Label", cta->gameObject(), {0, 0}, {620, 150}, "Free on phones", 54, kInk, true);
    Label("Footer", root, {0, -880}, {900, 60}, "From the makers of the game you are playing", 32,
          WithAlpha(kWhite, 0.6f));
    return parts;
}

GameObject* BuildBannerStrip(const HouseGame& game, float height, const std::string& name) {
    // Half the height is added so that the strip's lower edge meets the canvas's: at height 160
    // the centre is -960 + 80 = -880.
    GameObject* root = Node(name, nullptr, {0, -kCanvas.y * 0.5f + height * 0.5f}, {kCanvas.x, height});
    root->AddComponent<engine::ScreenAnchor>(engine::Anchor::Bottom);
    // The strip takes its taps, as a banner does, so none reaches the board above it.
    Shape("Back", root, {0, 0}, {kCanvas.x, height}, game.main, engine::ImageShape::Rectangle, 0, true);
    // The line is 6 thick and centred 3 below the top, so it ends flush with the strip.
    Shape("Edge", root, {0, height * 0.5f - 3}, {kCanvas.x, 6}, game.accent, engine::ImageShape::Rectangle, 0);
    engine::Image* badge = Shape("AdBadge", root, {-505, height * 0.5f - 26}, {62, 40}, game.accent,
                                 engine::ImageShape::RoundedRectangle, 10);
    Label("Text", badge->gameObject(), {0, 0}, {62, 40}, "Ad", 26, kInk, true);
    // The emblem reaches 57u above its centre but 44u below, so it is set slightly low to look
    // centred.
    Emblem(root, {-380, -6}, height * 0.72f, game);
    // Title and pitch boxes meet at -0.04 of the height (0.16 - 0.2 and -0.22 + 0.18), so they
    // share an edge without overlapping at any height. The font sizes are fixed and do not follow
    // the height.
    Label("Title", root, {20, height * 0.16f}, {560, height * 0.4f}, game.title, 46, kWhite, true,
          engine::TextAlign::Left);
    Label("Pitch", root, {20, -height * 0.22f}, {560, height * 0.36f}, game.pitch, 32, WithAlpha(kWhite, 0.9f), false,
          engine::TextAlign::Left);
    // The radius is half of 0.56, so the ends stay round whatever the height.
    engine::Image* pill = Shape("Get", root, {430, 0}, {170, height * 0.56f}, game.accent,
                                engine::ImageShape::RoundedRectangle, height * 0.28f);
    Label("Label", pill->gameObject(), {0, 0}, {170, height * 0.56f}, "Get", 40, kInk, true);
    return root;
}

}  // namespace desktop::house_art
