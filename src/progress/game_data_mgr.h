// The player's wallet and record: gold, hints, swaps and the high score, each read from and written to
// the preference store at once. No object is ever made and nothing is cached, so a write anywhere is what
// the next read everywhere sees. Reads never write a default.
//
// Stored keys (part of the saved-game format): "HighScoreKEY" (default 0), "HintKEY" (15), "SwapKEY" (25),
// "goldKEY" (200, lower-case g).
#pragma once

class GameDataMgr {
public:
    GameDataMgr() = delete;

    static constexpr const char* HighScorekey = "HighScoreKEY";
    static constexpr const char* Hintkey = "HintKEY";
    static constexpr const char* Swapkey = "SwapKEY";
    static constexpr const char* Goldkey = "goldKEY";

    static int HighScore();
    // Raises the high score to value; a lower or equal value writes nothing.
    static void SetHighScore(int value);
    // Raises the high score by gain, stopping at the ceiling.
    static void AddHighScore(int gain);

    // The counts are stored unchanged, 0 and negatives included: callers test a count before spending.
    static int Hint();
    static void SetHint(int value);
    static int Swap();
    static void SetSwap(int value);
    static int Gold();
    static void SetGold(int value);

    // Each changes its count by delta, stopping at the 32-bit ceiling or floor rather than wrapping, so
    // a gain is never a loss. Every change of a stored count goes through these.
    static void AddHint(int delta);
    static void AddSwap(int delta);
    static void AddGold(int delta);
};
