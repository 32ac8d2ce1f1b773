/*
 * Turns a JSON list of animals into sprites, reporting failure through the result's error text
 * instead of throwing on malformed JSON. Entries are checked in file order, and the first bad one
 * drops the sprites already made.
 */
#include "app/scene/tile_pictures.h"

#include <cctype>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace scene {

TilePictures LoadTilePictures(const std::string& path) {
    TilePictures result;
    std::ifstream in(path);
    if (!in) {
        result.error = path + ": cannot be read";
        return result;
    }
    // The false turns parse exceptions off, so broken JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        result.error = path + ": expected a list of pictures";
        return result;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        if (!entry.is_object() || !entry.contains("codepoint") || !entry["codepoint"].is_string()) {
            // The index counts from 0: a bad third entry is reported as picture 2.
            result.error = path + ": picture " + std::to_string(i) + " has no codepoint";
            result.sprites.clear();
            return result;
        }
        std::string code = entry["codepoint"].get<std::string>();
        // One to six hex digits pass: "1F415" has five, while an empty text or seven digits fail.
        bool hex = !code.empty() && code.size() <= 6;
        for (char c : code) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex) {
            result.error = path + ": picture " + std::to_string(i) + " has a codepoint that is not hexadecimal";
            result.sprites.clear();
            return result;
        }
        // The animal's name, as the screen-reader layer reads a tile out: "Dog, row 2, column 3".
        std::string name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "";
        // Raises the first byte only, "dog" to "Dog"; an empty name has none to raise.
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        result.sprites.push_back(engine::Sprite::Named("emoji:" + code, 136, 128, name));
    }
    if (result.sprites.size() < 2) result.error = path + ": a board needs at least two tile pictures";
    return result;
}

}  // namespace scene
