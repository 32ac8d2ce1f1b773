// The mission catalogue file: the shipped one loads and plays, a bad one is refused whole with a
// message that names the file, the mission and the field.
#include "progress/catalogue_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/rules/type_deck.h"
#include "progress_fixture.h"

namespace {

// Feeds catalogue text to CatalogueLoader::Parse and paths to CatalogueLoader::Load, then inspects
// the CatalogueResult: the missions, the one error string and the warnings. Parse's second
// argument is the label that leads its messages; Load puts the path there. Small builders assemble
// the JSON, usually as good text around one bad piece, so that a single rule decides the outcome.
// Two tests go on to hand the missions to a MissionManager and look at the levels it makes. Most
// messages are compared in full, so a reworded message or a changed limit in the loader has to be
// changed here too.
const std::string kShipped = std::string(PAWLINKO_SOURCE_DIR) + "/data/missions.json";

// Whether the board's pair deck can be dealt without relaxing its repetition cap: with P pairs and T
// pictures a picture may take floor(d / 2) + 1 pairs, where d is 1 when T > P and P mod T otherwise.
bool DeckFills(int width, int height, int pictures) {
    // A tile type fills two cells, so P is half the cell count. For 20 x 10 with 46 pictures P is
    // 100 and d is 100 mod 46 = 8, so each picture may take 8 / 2 + 1 = 5 pairs and 46 x 5 = 230
    // covers the 100. pictures must be above zero, or the remainder divides by zero.
    int pairs = width * height / 2;
    int d = pictures > pairs ? 1 : pairs % pictures;
    return pictures * (d / 2 + 1) >= pairs;
}

// The animals the game draws its tiles from, as many as the shipped picture list holds.
int ShippedTilePictures() {
    std::ifstream file(std::string(PAWLINKO_SOURCE_DIR) + "/data/tile_pictures.json");
    // The false argument turns parse exceptions off: bad JSON gives a discarded value, which is
    // not an array. A broken file, some other JSON value and an empty list therefore all come back
    // as 0, and the caller has to check for that.
    nlohmann::json pictures = nlohmann::json::parse(file, nullptr, false);
    return pictures.is_array() ? static_cast<int>(pictures.size()) : 0;
}

TEST(ShippedCatalogue, LoadsAndGrowsFromSmallToLargeBoards) {
    CatalogueResult result = CatalogueLoader::Load(kShipped);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_GE(result.missions.size(), 5u);
    // Starting from 0 lets the first mission pass whatever its size. Only the cell count of each
    // mission's first board is compared, and equal counts are allowed; the order of sizes inside a
    // mission is not checked here.
    int previousFirst = 0;
    for (const Mission& mission : result.missions) {
        EXPECT_FALSE(mission.missionName.empty());
        int first = mission.levels.front().width * mission.levels.front().height;
        EXPECT_GE(first, previousFirst) << mission.missionName << " starts smaller than the mission before";
        previousFirst = first;
    }
}

TEST(ShippedCatalogue, EveryBoardDealsItsDeckWithTheGamesPictures) {
    const int pictures = ShippedTilePictures();
    // This has to stop the test, not just record a failure, because DeckFills below takes a
    // remainder by pictures.
    ASSERT_GT(pictures, 0) << "data/tile_pictures.json lists no pictures";
    CatalogueResult result = CatalogueLoader::Load(kShipped);
    ASSERT_TRUE(result.ok()) << result.error;
    for (const Mission& mission : result.missions)
        for (const Level& size : mission.levels) {
            const int pairs = size.width * size.height / 2;
            // Two independent checks of the same board: the formula written out in this file, then
            // the dealer's own functions. If only one of them fails, the formula and the dealer
            // have drifted apart.
            EXPECT_TRUE(DeckFills(size.width, size.height, pictures))
                << mission.missionName << ": " << size.width << " x " << size.height << " with " << pictures
                << " pictures";
            // The dealer agrees: it keeps the rules' cap for this board.
            EXPECT_EQ(rules::TypeDeck::FillableCap(pairs, pictures), rules::TypeDeck::RepetitionCap(pairs, pictures))
                << mission.missionName << ": " << size.width << " x " << size.height;
        }
}

// Cases on both sides of the limit, worked by hand. With 6 pictures, 10 pairs give d = 4 and a cap
// of 3, and 18 covers 10; 12 pairs give d = 0 and a cap of 1, and 6 does not cover 12. More pairs
// can thus be easier to deal than fewer: what counts is the remainder, not the size of the board.
TEST(DeckFillRule, MatchesKnownCases) {
    EXPECT_TRUE(DeckFills(5, 4, 6));     // 10 pairs, d = 4
    EXPECT_FALSE(DeckFills(6, 4, 6));    // 12 pairs, d = 0
    EXPECT_FALSE(DeckFills(14, 2, 13));  // P = T + 1
    EXPECT_TRUE(DeckFills(12, 6, 36));   // exactly one pair of every picture
    EXPECT_FALSE(DeckFills(16, 9, 36));  // 72 pairs, d = 0
    EXPECT_TRUE(DeckFills(20, 10, 46));  // 100 pairs, d = 8
    EXPECT_TRUE(DeckFills(23, 4, 46));   // 46 pairs: one of every picture
    EXPECT_FALSE(DeckFills(47, 2, 46));  // 47 pairs, d = 1
    EXPECT_FALSE(DeckFills(23, 8, 46));  // 92 pairs, d = 0
}

TEST(ShippedCatalogue, ExpandsIntoTheManager) {
    progress_testing::ProgressWorld w;
    CatalogueResult result = CatalogueLoader::Load(kShipped);
    ASSERT_TRUE(result.ok()) << result.error;
    // Read before the move below, which hands the missions over and leaves result.missions with
    // nothing to rely on.
    size_t sizes = result.missions[0].levels.size();
    w.manager->SetCatalogue(std::move(result.missions));
    ASSERT_EQ(w.manager->Missions.size(), w.manager->MissionsOrigin.size());
    // The manager makes one level for each of the seven modes out of every size, so a mission with
    // 3 sizes would have 21 levels.
    EXPECT_EQ(w.manager->Missions[0].levels.size(), 7 * sizes);
    auto level = w.manager->GetCurrentLevelData();
    ASSERT_TRUE(level);
    // A fresh manager points at the first level of the shipped catalogue, so these two numbers
    // follow data/missions.json and change with its first board.
    EXPECT_EQ(level->width, 4);
    EXPECT_EQ(level->height, 4);
}

// The second mission leaves out its name and writes height before width. It shows that a missing
// name is accepted as empty text, that the order of keys does not matter, and that ID is the place
// in the list counted from 0.
TEST(CatalogueLoader, ReadsNamesAndSizesInOrder) {
    auto result = CatalogueLoader::Parse(R"({"missions": [
        {"name": "A", "sizes": [{"width": 6, "height": 4}, {"width": 20, "height": 10}]},
        {"sizes": [{"height": 5, "width": 4}]}]})",
                                         "test.json");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.missions.size(), 2u);
    EXPECT_EQ(result.missions[0].missionName, "A");
    ASSERT_EQ(result.missions[0].levels.size(), 2u);
    EXPECT_EQ(result.missions[0].levels[1].width, 20);
    EXPECT_EQ(result.missions[0].levels[1].height, 10);
    EXPECT_EQ(result.missions[1].ID, 1);
    EXPECT_EQ(result.missions[1].missionName, "");
    EXPECT_EQ(result.missions[1].levels[0].width, 4);
    EXPECT_EQ(result.missions[1].levels[0].height, 5);
}

// A long text with letters of several bytes is quoted cut between letters, never inside one.
TEST(CatalogueLoader, AQuotedLongTextIsCutBetweenLetters) {
    std::string accented;
    // Each of these letters is two bytes in UTF-8. The quote limit is 40 bytes, and the cases put
    // a one-byte 'a' in front, so byte 40 falls in the middle of a letter: 'a' and 19 letters make
    // 39 bytes, and a twentieth would make 41. Without the 'a', 20 letters would fill exactly 40
    // and the cut would prove nothing.
    for (int i = 0; i < 30; ++i) accented += "\u00e9";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"missions": [{"sizes": [{"width": "a)" + accented + R"(", "height": 4}]}]})",
         "c.json: mission index 0, field sizes[0].width: "
         "\"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\"... is not a whole number"},
        {R"({"missions": [{"sizes": [{"width": 4, "height": 4}], "a)" + accented + R"(": 1}]})", ""},
    };
    // The second case uses the long text as an unknown key, which is no error, so its expected
    // error is empty and the shortened text is looked for in the warnings instead.
    for (const auto& c : cases) {
        const CatalogueResult result = CatalogueLoader::Parse(c.text, "c.json");
        EXPECT_EQ(result.error, c.error);
        for (const std::string& warning : result.warnings) EXPECT_NE(warning.find("..."), std::string::npos) << warning;
    }
}

// A name shows whole on a mission's tile and over the board: it is short and plain text on one line.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The common end of the messages for characters outside the font; each case adds only the code and
// the position.
const std::string kUndrawable =
    ", which the game's font cannot draw; a name is written in Latin letters, digits and punctuation";

TEST(CatalogueLoader, NamesAreShortPlainText) {
    // Takes the name as raw JSON, quotes included, so a case can hold escapes for the JSON parser
    // to decode. It goes into the second mission, behind a good one without a name, which is why
    // the messages below say index 1 and why an empty mission list proves that the good one was
    // dropped as well.
    const auto named = [](const std::string& name) {
        return CatalogueLoader::Parse(R"({"missions": [{"sizes": [{"width": 4, "height": 4}]}, {"name": )" + name +
                                          R"(, "sizes": [{"width": 4, "height": 4}]}]})",
                                      "n.json");
    };
    const std::string forty = "\"" + std::string(40, 'a') + "\"";
    EXPECT_TRUE(named(forty).ok());
    std::string accented = "\"";  // forty characters of two bytes each
    // Eighty bytes but forty letters: passing shows that the limit does not count bytes.
    for (int i = 0; i < 40; ++i) accented += "\u00e9";
    EXPECT_TRUE(named(accented + "\"").ok()) << named(accented + "\"").error;
    // A reader counts letters: forty letters each with two combining accents are forty.
    std::string stacked = "\"";
    // Each letter is three code points, 120 in all, and carries exactly the two marks allowed, so
    // this name sits on both limits at once.
    for (int i = 0; i < 40; ++i) stacked += "e\u0301\u0308";
    EXPECT_TRUE(named(stacked + "\"").ok()) << named(stacked + "\"").error;
    // Punctuation beyond ASCII that must stay allowed: curly quotes, an en dash, the euro sign and
    // an ellipsis.
    EXPECT_TRUE(named(R"("Caf\u00e9 \u201cDog\u201d \u2013 \u20ac5\u2026")").ok());

    struct Case {
        std::string name;
        std::string error;
    };
    const std::string where = "n.json: mission index 1, field name: ";
    // Positions count from 1 and go by character, not by byte or by escape: "Puppy Park " is 11
    // characters, so the surrogate pair after it is one character at 12. The length rule counts
    // letters without their marks, so 41 accented letters are reported as 41 although they are 82
    // code points. An escaped U+0000 is decoded into the name and refused there, unlike a raw NUL
    // byte in the file, which has its own message.
    const Case cases[] = {
        {"\"" + std::string(41, 'a') + "\"", "is 41 letters long; a name has at most 40, so that a screen shows it whole"},
        {"\"" + std::string(200000, 'W') + "\"",
         "is 200000 letters long; a name has at most 40, so that a screen shows it whole"},
        // An 'e' under 39 accents is forty code points but draws a long stroke through the title above it.
        {"\"e" + Repeated("\u0301", 39) + "\"",
         "has more than 2 combining marks on letter 1; a letter carries at most 2, so that it stays on its line"},
        {"\"ab" + Repeated("\u0301", 3) + "\"",
         "has more than 2 combining marks on letter 2; a letter carries at most 2, so that it stays on its line"},
        {"\"" + Repeated("e\u0301", 41) + "\"",
         "is 41 letters long; a name has at most 40, so that a screen shows it whole"},
        // What the font has no glyph for is drawn as an empty box, so it is refused by its code.
        {R"("Puppy Park \ud83d\udc36")", "holds U+1F436 at character 12" + kUndrawable},
        {R"("\u718a\u732b")", "holds U+718A at character 1" + kUndrawable},
        {R"("one\u2028two")", "holds U+2028 at character 4" + kUndrawable},
        {R"("one\u2029two")", "holds U+2029 at character 4" + kUndrawable},
        {R"("zero\u200bwidth")", "holds U+200B at character 5" + kUndrawable},
        {R"("\u0416uk")", "holds U+0416 at character 1" + kUndrawable},
        {R"("a\u0000b")", "holds the control character U+0000 at character 2; a name is plain text on one line"},
        {R"("two\nlines")", "holds the control character U+000A at character 4; a name is plain text on one line"},
        {R"("\t")", "holds the control character U+0009 at character 1; a name is plain text on one line"},
        {R"("rub\u007f")", "holds the control character U+007F at character 4; a name is plain text on one line"},
        {R"("next\u0085line")", "holds the control character U+0085 at character 5; a name is plain text on one line"},
    };
    for (const Case& c : cases) {
        const CatalogueResult result = named(c.name);
        // The cut keeps the failure output readable, since one of these names is 200000 letters
        // long.
        EXPECT_EQ(result.error, where + c.error) << c.name.substr(0, 20);
        EXPECT_TRUE(result.missions.empty());
    }
}

std::string Missions(int count) {
    std::string text = R"({"missions": [)";
    // The comma goes before every entry but the first, so a count of 0 still gives valid JSON with
    // an empty list, and the refusal comes from the count and not from the parser.
    for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"sizes": [{"width": 4, "height": 4}]})";
    return text + "]}";
}

TEST(CatalogueLoader, MissionCountRange) {
    // Both ends of the range are accepted, and the two counts just outside it, 11 and 0, are
    // refused with the same sentence.
    EXPECT_TRUE(CatalogueLoader::Parse(Missions(1), "c.json").ok());
    EXPECT_TRUE(CatalogueLoader::Parse(Missions(10), "c.json").ok());
    EXPECT_EQ(
        CatalogueLoader::Parse(Missions(11), "c.json").error,
        "c.json: field missions: holds 11 missions; a catalogue has 1 to 10 (level keys would collide beyond ten)");
    EXPECT_EQ(
        CatalogueLoader::Parse(Missions(0), "c.json").error,
        "c.json: field missions: holds 0 missions; a catalogue has 1 to 10 (level keys would collide beyond ten)");
}

TEST(CatalogueLoader, BadFilesAreRefusedWholeWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first mission is always good, so a refusal shows that nothing is half loaded.
    const std::string good = R"({"sizes": [{"width": 6, "height": 4}]}, )";
    // Each text follows good, which ends in a comma, and so becomes mission index 1. Every size
    // has one fault only: 5 x 5 lies inside both ranges, so just the odd cell count can refuse it.
    // The 20-digit width is the largest unsigned 64-bit number; it must be quoted as written,
    // where a conversion to a signed type would turn it into -1.
    const Case cases[] = {
        {R"({"sizes": [{"width": 3, "height": 4}]})",
         "bad.json: mission index 1, field sizes[0].width: 3 is out of range; a board has 4 to 20 columns"},
        {R"({"sizes": [{"width": 21, "height": 4}]})",
         "bad.json: mission index 1, field sizes[0].width: 21 is out of range; a board has 4 to 20 columns"},
        {R"({"sizes": [{"width": 6, "height": 4}, {"width": 6, "height": 17}]})",
         "bad.json: mission index 1, field sizes[1].height: 17 is out of range; a board has 4 to 16 rows"},
        {R"({"sizes": [{"width": 6, "height": -4}]})",
         "bad.json: mission index 1, field sizes[0].height: -4 is out of range; a board has 4 to 16 rows"},
        {R"({"sizes": [{"width": 18446744073709551615, "height": 4}]})",
         "bad.json: mission index 1, field sizes[0].width: 18446744073709551615 is out of range; a board has 4 to 20 "
         "columns"},
        {R"({"sizes": [{"width": 5, "height": 5}]})",
         "bad.json: mission index 1, field sizes[0]: 5 x 5 has 25 cells, an odd count; tiles come in pairs"},
        {R"({"sizes": [{"width": 6.5, "height": 4}]})",
         "bad.json: mission index 1, field sizes[0].width: 6.5 is not a whole number"},
        {R"({"sizes": [{"width": "6", "height": 4}]})",
         "bad.json: mission index 1, field sizes[0].width: \"6\" is not a whole number"},
        {R"({"sizes": [{"height": 4}]})", "bad.json: mission index 1, field sizes[0].width: is missing"},
        {R"({"sizes": [[6, 4]]})",
         "bad.json: mission index 1, field sizes[0]: must be an object like {\"width\": 6, \"height\": 4}"},
        {R"({"sizes": []})",
         "bad.json: mission index 1, field sizes: is empty; a mission needs at least one board size"},
        {R"({"name": "x"})", "bad.json: mission index 1, field sizes: is missing; list the board sizes"},
        {R"({"sizes": {"width": 6, "height": 4}})",
         "bad.json: mission index 1, field sizes: must be a list of board sizes"},
        {R"({"name": 3, "sizes": [{"width": 6, "height": 4}]})", "bad.json: mission index 1, field name: must be text"},
        {R"(7)", "bad.json: mission index 1: must be an object with \"name\" and \"sizes\""},
    };
    // The explicit emptiness check matters as much as the message: index 0 was good, so a loader
    // that kept what it had read so far would leave one mission here.
    for (const Case& c : cases) {
        auto result = CatalogueLoader::Parse(R"({"missions": [)" + good + c.text + "]}", "bad.json");
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_TRUE(result.missions.empty()) << c.text;
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(CatalogueLoader, FilesThatAreNotACatalogue) {
    EXPECT_EQ(CatalogueLoader::Parse("[]", "x.json").error, "x.json: must be a JSON object with a \"missions\" list");
    EXPECT_EQ(CatalogueLoader::Parse("{}", "x.json").error, "x.json: field missions: is missing");
    EXPECT_EQ(CatalogueLoader::Parse(R"({"missions": 3})", "x.json").error,
              "x.json: field missions: must be a list of missions");
    // rfind with position 0 finds the text only at the very start, so it works as a "begins with"
    // test. The words after that prefix come from the JSON library and are left unpinned.
    auto broken = CatalogueLoader::Parse(R"({"missions": [)", "x.json");
    EXPECT_EQ(broken.error.rfind("x.json: not valid JSON: parse error at line 1", 0), 0u) << broken.error;
    EXPECT_EQ(CatalogueLoader::Parse("", "x.json").error.rfind("x.json: not valid JSON: ", 0), 0u);
}

TEST(CatalogueLoader, MissingFileNamesThePath) {
    auto result = CatalogueLoader::Load("/nonexistent/missions.json");
    EXPECT_EQ(result.error, "/nonexistent/missions.json: cannot be read");
    EXPECT_TRUE(result.missions.empty());
}

TEST(CatalogueLoader, BadFileOnDiskIsRefusedWithItsPath) {
    std::string path = testing::TempDir() + "pawlinko_bad_missions.json";
    {
        // The inner block closes the stream before Load runs; otherwise the text could still sit
        // in the buffer and the file would look empty. 7 x 7 is within both ranges, so only the
        // odd cell count is at fault.
        std::ofstream out(path);
        out << R"({"missions": [{"sizes": [{"width": 7, "height": 7}]}]})";
    }
    auto result = CatalogueLoader::Load(path);
    std::remove(path.c_str());
    EXPECT_EQ(result.error,
              path + ": mission index 0, field sizes[0]: 7 x 7 has 49 cells, an odd count; tiles come in pairs");
}

// ---- hostile files ----------------------------------------------------------------------------------

const std::string kOneGoodMission = R"({"name": "Fine", "sizes": [{"width": 6, "height": 4}]})";

TEST(CatalogueLoader, DeepNestingIsRefusedWithoutEchoingIt) {
    // 33 lists alone pass the limit of 32, whatever encloses them. The expected message is the
    // same for all three depths because the place is cut: "missions[0].sizes[0].width" is 26
    // characters, eleven "[0]" add 33, and one more bracket makes 60.
    for (size_t depth : {33u, 50000u, 100000u}) {
        const std::string nested = std::string(depth, '[') + std::string(depth, ']');
        auto result = CatalogueLoader::Parse(
            R"({"missions": [{"sizes": [{"width": )" + nested + R"(, "height": 4}]}]})", "deep.json");
        EXPECT_FALSE(result.ok()) << depth;
        // The place is cut short too: at most 60 characters of it.
        EXPECT_EQ(result.error,
                  "deep.json: at missions[0].sizes[0].width[0][0][0][0][0][0][0][0][0][0][0][...: values "
                  "are nested more than 32 levels deep")
            << depth;
    }
    // A list where a number belongs, shallow enough to parse, is named by its kind only.
    auto shallow = CatalogueLoader::Parse(R"({"missions": [{"sizes": [{"width": [[[1, 2], [3]]], "height": 4}]}]})",
                                          "s.json");
    // The three lists stay under the nesting limit, so it is the check of the width field that
    // answers here.
    EXPECT_EQ(shallow.error, "s.json: mission index 0, field sizes[0].width: a list is not a whole number");
}

TEST(CatalogueLoader, AMessageQuotesOnlyAShortPieceOfABadValue) {
    // Two mebibytes are more than kMaxBytes, yet Parse gets as far as judging the field: the size
    // limit belongs to Load. Parse therefore has to keep its messages short by itself, whether the
    // long text is a value, a broken token or a key.
    const std::string huge(2 * 1024 * 1024, 'w');
    auto asValue = CatalogueLoader::Parse(R"({"missions": [{"sizes": [{"width": ")" + huge + R"(", "height": 4}]}]})",
                                          "h.json");
    EXPECT_EQ(asValue.error, "h.json: mission index 0, field sizes[0].width: \"" + std::string(40, 'w') +
                                 "\"... is not a whole number");
    auto asToken = CatalogueLoader::Parse(R"({"missions": [tru)" + huge + "]}", "t.json");
    EXPECT_FALSE(asToken.ok());
    // The parser's own message is part of this error, so only its start and an upper bound on its
    // length are checked.
    EXPECT_LT(asToken.error.size(), 400u) << asToken.error.substr(0, 400);
    EXPECT_EQ(asToken.error.rfind("t.json: not valid JSON: ", 0), 0u) << asToken.error.substr(0, 400);
    auto asKey = CatalogueLoader::Parse(
        R"({"missions": [)" + kOneGoodMission + R"(], ")" + huge + R"(": 1, ")" + huge + R"(": 2})", "k.json");
    EXPECT_EQ(asKey.error, "k.json: at the top level: the key \"" + std::string(40, 'w') +
                               "...\" appears twice; each key may appear once");
}

TEST(CatalogueLoader, ANulByteIsRefusedRatherThanEndingTheFile) {
    const std::string good = R"({"missions": [)" + kOneGoodMission + "]}";
    ASSERT_TRUE(CatalogueLoader::Parse(good, "n.json").ok());
    // The length argument is needed: built from the literal alone, the string would end at the NUL
    // and add nothing. The text before the NUL is a complete catalogue, so a reader that stopped
    // there would accept the file. The reported byte counts from 0, which makes it equal to
    // good.size().
    auto result = CatalogueLoader::Parse(good + std::string("\0", 1) + "{\"more\": 1}", "n.json");
    EXPECT_EQ(result.error,
              "n.json: holds a NUL byte at byte " + std::to_string(good.size()) + "; a catalogue is plain text");
    EXPECT_TRUE(result.missions.empty());
}

TEST(CatalogueLoader, AKeyThatAppearsTwiceIsRefusedWithItsPlace) {
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"missions": [], "missions": [)" + kOneGoodMission + "]}",
         "d.json: at the top level: the key \"missions\" appears twice; each key may appear once"},
        {R"({"missions": [)" + kOneGoodMission + R"(, {"name": "a", "name": "b", "sizes": []}]})",
         "d.json: at missions[1]: the key \"name\" appears twice; each key may appear once"},
        {R"({"missions": [)" + kOneGoodMission +
             R"(, {"sizes": [{"width": 4, "height": 4}, {"width": 6, "height": 4, "width": 8}]}]})",
         "d.json: at missions[1].sizes[1]: the key \"width\" appears twice; each key may appear once"},
    };
    // A repeated key is reported before the fields are judged: the second case also has an empty
    // sizes list, but the message is about the name. In the first case the later list is a good
    // one, so a reader that simply kept the last value would load it without a word.
    for (const Case& c : cases) EXPECT_EQ(CatalogueLoader::Parse(c.text, "d.json").error, c.error) << c.text;
    // The same key in two different objects is fine.
    EXPECT_TRUE(
        CatalogueLoader::Parse(R"({"missions": [)" + kOneGoodMission + ", " + kOneGoodMission + "]}", "d.json").ok());
}

TEST(CatalogueLoader, AnUnknownFieldIsNamedInAWarningAndIgnored) {
    auto result = CatalogueLoader::Parse(
        R"({"version": 2, "missions": [{"name": "A", "colour": "red", "sizes": [{"width": 4, "height": 4, "depth": 1}]}]})",
        "u.json");
    ASSERT_TRUE(result.ok()) << result.error;
    // Warnings come from the outside in: the top level, then the mission, then the size. Each
    // gives its place in the same form as the errors do.
    EXPECT_EQ(result.warnings, (std::vector<std::string>{
                                   "u.json: unknown field \"version\" is ignored",
                                   "u.json: mission index 0: unknown field \"colour\" is ignored",
                                   "u.json: mission index 0, field sizes[0]: unknown field \"depth\" is ignored",
                               }));
    EXPECT_TRUE(CatalogueLoader::Parse(R"({"missions": [)" + kOneGoodMission + "]}", "u.json").warnings.empty());
}

// One mission of the given number of 4 x 4 sizes, each size written as designers write it.
std::string OneMissionOfSizes(int sizes) {
    std::string list;
    for (int i = 0; i < sizes; ++i) list += std::string(i ? "," : "") + R"({"width": 4, "height": 4})";
    return R"({"missions": [{"name": "Many", "sizes": [)" + list + "]}]}";
}

TEST(CatalogueLoader, AMissionHoldsAtMostAHundredLevels) {
    progress_testing::ProgressWorld w;
    // 14 is the most that fits: 14 x 7 = 98 levels, while 15 x 7 = 105 is over 100. The first
    // count is confirmed on the manager, the second by the refusal below.
    CatalogueResult most = CatalogueLoader::Parse(OneMissionOfSizes(14), "m.json");
    ASSERT_TRUE(most.ok()) << most.error;
    w.manager->SetCatalogue(std::move(most.missions));
    EXPECT_EQ(w.manager->Missions[0].levels.size(), 98u);  // the cap counts the levels the game makes

    const std::string refusal = "m.json: mission index 0, field sizes: holds 15 board sizes, which make 105 levels; "
                                "a mission has at most 100 levels (14 board sizes)";
    EXPECT_EQ(CatalogueLoader::Parse(OneMissionOfSizes(15), "m.json").error, refusal);
    // 36,000 sizes fit under the file's byte cap, and once made a scene of a million and a half objects.
    const std::string huge = OneMissionOfSizes(36000);
    // Makes sure the case still tests what it is meant to. Each size takes 26 bytes with its
    // comma, about 936000 in all, so the file limit would let the text through and the level limit
    // has to stop it. If kMaxBytes is lowered below that, this line fails first.
    ASSERT_LT(huge.size(), static_cast<size_t>(CatalogueLoader::kMaxBytes));
    const CatalogueResult result = CatalogueLoader::Parse(huge, "m.json");
    EXPECT_EQ(result.error, "m.json: mission index 0, field sizes: holds 36000 board sizes, which make 252000 levels; "
                            "a mission has at most 100 levels (14 board sizes)");
    EXPECT_TRUE(result.missions.empty());
}

TEST(CatalogueLoader, AfterTheFirstFewUnknownFieldsTheRestAreCounted) {
    std::string fields;
    for (int i = 0; i < 60000; ++i) fields += ", \"extra" + std::to_string(i) + "\": 1";
    const CatalogueResult result =
        CatalogueLoader::Parse(R"({"missions": [)" + kOneGoodMission + "]" + fields + "}", "u.json");
    ASSERT_TRUE(result.ok()) << result.error;
    // Keys come back in the reader's order (sorted), so the first five are the five smallest names.
    ASSERT_EQ(result.warnings.size(), 6u);
    // Sorting is by text, not by number, so the five shown are extra0, extra1, extra10, extra100
    // and extra1000. The sixth line counts the rest: 60000 - 5 = 59995.
    EXPECT_EQ(result.warnings[0], "u.json: unknown field \"extra0\" is ignored");
    EXPECT_EQ(result.warnings.back(), "u.json: and 59995 more unknown fields are ignored");

    // Exactly as many as are shown: no line of more.
    std::string five;
    for (int i = 0; i < 5; ++i) five += ", \"extra" + std::to_string(i) + "\": 1";
    EXPECT_EQ(CatalogueLoader::Parse(R"({"missions": [)" + kOneGoodMission + "]" + five + "}", "u.json").warnings.size(),
              5u);
}

TEST(CatalogueLoader, OnlyARegularFileOfSensibleSizeIsRead) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "pawlinko-catalogue-files";
    // Clears what an interrupted run may have left behind; mkfifo fails if its path already
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.json");
    const std::string fifo = (dir / "fifo.json").string();
    // A plain open of a FIFO for reading waits until someone writes to it, and nobody does here,
    // so a Load that opened it that way would hang this test instead of failing it. /dev/zero in
    // the cases is the other trap: it never reaches an end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir / "big.json").string();
    {
        std::ofstream out(big, std::ios::binary);
        // Trailing spaces are legal JSON and the text before them is a good catalogue, so the size
        // is the only ground for refusing this file.
        out << R"({"missions": [)" << kOneGoodMission << "]}" << std::string(CatalogueLoader::kMaxBytes, ' ');
    }
    // Taken from the disk after the stream has closed, so the expected message follows
    // kOneGoodMission and kMaxBytes. The limit of 1048576 is spelled out in the case and does not.
    const std::string bigSize = std::to_string(std::filesystem::file_size(big));
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file (a device, FIFO or socket); a catalogue is a plain JSON file"},
        {fifo, fifo + ": is not a regular file (a device, FIFO or socket); a catalogue is a plain JSON file"},
        {(dir / "folder.json").string(), (dir / "folder.json").string() + ": is a folder, not a catalogue file"},
        {big, big + ": is " + bigSize + " bytes; a catalogue file holds at most 1048576 bytes"},
    };
    for (const Case& c : cases) {
        auto result = CatalogueLoader::Load(c.path);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.missions.empty());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
