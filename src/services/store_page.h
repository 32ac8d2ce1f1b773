// The address of the game's page in the store. The store's web address is deployment data: the app sets
// it from its settings before the scene is built; the page address is that, "details?id=" and the
// application identifier.
// storeAddress is process-wide: the app and the web front end write it once, the store links read it;
// the headless world fixture puts back the default at its start.
#pragma once

#include <string>

class StorePage {
public:
    StorePage() = delete;

    static constexpr const char* DefaultStoreAddress = "https://play.google.com/store/apps/";
    static inline std::string storeAddress = DefaultStoreAddress;

    // The page address with {0} standing for the application identifier.
    static std::string Template() { return storeAddress + "details?id={0}"; }
    // Every {0} of the template replaced by the identifier.
    static std::string Format(const std::string& pageTemplate, const std::string& identifier);
    // The page of this application.
    static std::string OfThisGame();
};
