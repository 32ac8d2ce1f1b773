// The page's sound before its first frame: a voice whose clip is still to be made waits, with what was
// set on it meanwhile, and nothing is made or started for a voice stopped while it waited.
#include "engine/held_audio_starts.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets.h"
#include "platform/headless/recording_audio.h"

namespace {

using headless::AudioEvent;
using Kind = headless::AudioEvent::Kind;

// Samples made in a given number of pieces, counting the pieces made.
class Pieces : public engine::GradualSamples {
public:
    explicit Pieces(int count) : left_(count) {}
    bool MakeSome() override {
        if (left_ > 0) {
            --left_;
            ++made;
        }
        return left_ == 0;
    }
    const std::vector<float>& Made() const override { return samples_; }
    int made = 0;

private:
    int left_;
    std::vector<float> samples_{0.5f, -0.5f};
};

// Checks how audio starts are held back until StopHolding, using a recording device as the output.
// The helper supplies clips whose samples are generated on demand, counting each generation, and
// clips that are ready at once. Tests issue calls during the hold, end it, then compare the starts
// that reached the recorder. The deferred generators point back to their helper, so it must
// outlive the clips.
struct Clips {
    int made = 0;
    engine::AudioClip Unmade(const std::string& name) {
        engine::AudioClip clip;
        clip.name = name;
        clip.samples = engine::ClipSamples::Later(2, [this] {
            ++made;
            return std::vector<float>{0.5f, -0.5f};
        });
        return clip;
    }
    static engine::AudioClip Made(const std::string& name) {
        engine::AudioClip clip;
        clip.name = name;
        clip.samples = std::vector<float>{0.25f};
        return clip;
    }
};

// Filtering by kind keeps the expectations independent of stop, volume or loop events that may
// also be recorded.
std::vector<AudioEvent> Starts(const headless::RecordingAudio& out) {
    std::vector<AudioEvent> starts;
    for (const AudioEvent& e : out.events())
        if (e.kind == Kind::Start) starts.push_back(e);
    return starts;
}

TEST(HeldAudioStarts, AnUnmadeClipStartsWhenTheHoldEndsWithWhatWasSetMeanwhile) {
    Clips clips;
    const engine::AudioClip menu = clips.Unmade("menu");
    headless::RecordingAudio out;
    engine::HeldAudioStarts audio(out);
    // Started silent and not looping, so the 0.4 volume and the loop seen later can only come from
    // the two setters called during the hold.
    audio.Start(1, menu, false, 0.0f);
    audio.SetVolume(1, 0.4f);
    audio.SetLoop(1, true);
    EXPECT_TRUE(Starts(out).empty());
    EXPECT_EQ(clips.made, 0);

    audio.StopHolding();
    const auto starts = Starts(out);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].source, 1);
    EXPECT_EQ(starts[0].clip, "menu");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
    EXPECT_TRUE(starts[0].loop);

    // Emptying the recorder first means that a repeated start would show up on its own.
    out.Clear();
    audio.StopHolding();  // a second end of the hold starts nothing again
    EXPECT_TRUE(Starts(out).empty());
}

TEST(HeldAudioStarts, AVoiceStoppedOrReplacedWhileHeldIsNeverStarted) {
    Clips clips;
    const engine::AudioClip menu = clips.Unmade("menu");
    const engine::AudioClip game = clips.Unmade("game");
    headless::RecordingAudio out;
    engine::HeldAudioStarts audio(out);
    audio.Start(1, menu, true, 1.0f);
    audio.Stop(1);
    audio.Start(2, menu, true, 1.0f);
    // Both starts use source 2, so one start is expected in total: source 1 was stopped, and
    // "menu" gave way to "game".
    audio.Start(2, game, true, 0.5f);  // the later start of the same source wins
    audio.StopHolding();
    const auto starts = Starts(out);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].source, 2);
    EXPECT_EQ(starts[0].clip, "game");
}

TEST(HeldAudioStarts, MadeClipsOneShotsAndEveryStartAfterTheHoldGoStraightThrough) {
    Clips clips;
    const engine::AudioClip click = Clips::Made("click");
    const engine::AudioClip pair = clips.Unmade("pair");
    const engine::AudioClip game = clips.Unmade("game");
    headless::RecordingAudio out;
    engine::HeldAudioStarts audio(out);
    audio.Start(1, click, false, 1.0f);
    // This clip is still unmade, yet a one-shot does not wait; it is recorded as a separate kind,
    // so the count of starts stays at one.
    audio.PlayOneShot(2, pair, 1.0f);
    ASSERT_EQ(Starts(out).size(), 1u);
    EXPECT_EQ(out.OneShots(), std::vector<std::string>{"pair"});

    audio.StopHolding();
    // An unmade clip no longer waits once the hold has ended. It comes second in the list, after
    // "click", which was started during the hold.
    audio.Start(3, game, true, 1.0f);
    const auto starts = Starts(out);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].clip, "game");
}

// Music that can be made a piece at a time is made one piece a call once the hold is over, never all
// at once, and starts when whole; it waits so at any start, not only before the first frame.
TEST(HeldAudioStarts, MusicMadeInPiecesStartsOnceWholeOnePieceACall) {
    auto menuPieces = std::make_shared<Pieces>(3);
    auto gamePieces = std::make_shared<Pieces>(2);
    engine::AudioClip menu, game;
    menu.name = "menu";
    menu.samples = engine::ClipSamples::Gradually(2, menuPieces);
    game.name = "game";
    game.samples = engine::ClipSamples::Gradually(2, gamePieces);
    headless::RecordingAudio out;
    engine::HeldAudioStarts audio(out);
    audio.Start(1, menu, true, 0.0f);
    audio.MakeSome();  // still holding: nothing is made before the first frame is shown
    EXPECT_EQ(menuPieces->made, 0);
    audio.SetVolume(1, 0.6f);

    audio.StopHolding();
    EXPECT_EQ(menuPieces->made, 0) << "the end of the hold makes no music of its own";
    audio.MakeSome();
    audio.MakeSome();
    EXPECT_EQ(menuPieces->made, 2);
    EXPECT_TRUE(Starts(out).empty());
    audio.MakeSome();
    auto starts = Starts(out);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "menu");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.6f);
    EXPECT_TRUE(starts[0].loop);
    EXPECT_EQ(audio.waiting(), 0u);

    // A tap that starts the game's music does not wait for it to be made either.
    out.Clear();
    audio.Start(1, game, true, 1.0f);
    EXPECT_EQ(gamePieces->made, 0);
    EXPECT_TRUE(Starts(out).empty());
    audio.MakeSome();
    audio.MakeSome();
    starts = Starts(out);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "game");

    // Once made, a clip starts at once; a voice stopped while its clip was being made never starts.
    out.Clear();
    audio.Start(2, menu, false, 1.0f);
    EXPECT_EQ(Starts(out).size(), 1u);
    auto more = std::make_shared<Pieces>(2);
    engine::AudioClip late;
    late.name = "late";
    late.samples = engine::ClipSamples::Gradually(2, more);
    out.Clear();
    audio.Start(3, late, true, 1.0f);
    audio.MakeSome();
    audio.Stop(3);
    audio.MakeSome();
    EXPECT_TRUE(Starts(out).empty());
    EXPECT_EQ(audio.waiting(), 0u);
}

}  // namespace
