// The audio manager: stored volumes and the one creation-time write, the mix window, one-shots,
// mute operations and creation on objects without their sources.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "audio_fixture.h"
#include "engine/prefs.h"
#include "engine/random.h"

using audio_testing::AudioWorld;
using audio_testing::Clip;
using headless::AudioEvent;

namespace {

// A store that keeps every write in order, to show which keys start-up writes and when.
class WriteLog : public engine::PrefsStore {
public:
    std::optional<engine::PrefValue> Get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    // The map keeps just the latest value for a key, while the log gains an entry on each call, so
    // storing an unchanged value still shows up.
    void Set(const std::string& key, const engine::PrefValue& value) override {
        values_[key] = value;
        writes.emplace_back(key, value);
    }
    // Deletions change the values but leave no trace in the log, which holds writes alone.
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    std::vector<std::pair<std::string, engine::PrefValue>> writes;

private:
    std::map<std::string, engine::PrefValue> values_;
};

TEST(AudioManagerCreation, WritesEachVolumeBackThenAppliesItAndLogsOneLine) {
    struct Case {
        bool stored;
        float music;
        float sfx;
        const char* line;  // the effects volume's text, then the music volume's, with nothing between
    };
    // In the first case nothing is seeded, so both volumes are expected to fall back to 1. In the
    // second, 0.75 followed by 0.3 gives the text "0.750.3".
    const Case cases[] = {{false, 1.0f, 1.0f, "11"}, {true, 0.3f, 0.75f, "0.750.3"}, {true, 0.0f, 0.5f, "0.50"}};
    for (const Case& c : cases) {
        // The store is declared before the world that uses it, so it is destroyed after it.
        WriteLog store;
        if (c.stored) {
            store.Set("Music Volume", c.music);
            store.Set("SFX Volume", c.sfx);
            // Forgets the two seeding writes but keeps their values, so the log compared below
            // holds only what creation wrote.
            store.writes.clear();
        }
        AudioWorld w(&store, 0.8f);
        using engine::PrefValue;
        const std::vector<std::pair<std::string, PrefValue>> expected = {
            {"SFX Volume", PrefValue(c.sfx)},  // written back with its own value
            {"Music Volume", PrefValue(c.music)},
            {"Music Volume", PrefValue(c.music)},  // and stored again as each source is given it
            {"SFX Volume", PrefValue(c.sfx)},
        };
        EXPECT_EQ(store.writes, expected) << c.line;
        ASSERT_EQ(w.log().Count(engine::LogLevel::Info), 1) << c.line;
        EXPECT_EQ(w.log().lines().front().text, c.line);
        // The ceiling scales what the source gets, not what is stored: a stored 0.3 reaches the
        // music source as 0.3 * 0.8 = 0.24, while effects pass through unscaled.
        EXPECT_FLOAT_EQ(w.musicSource->volume(), c.music * 0.8f) << c.line;
        EXPECT_FLOAT_EQ(w.sfxSource->volume(), c.sfx) << c.line;
    }
}

TEST(AudioManagerCreation, FreshStoreWritesFullVolumesAndAppliesThem) {
    AudioWorld w;
    // The fallback of -1 lies outside the volume range, so a key that was never written cannot
    // pass for a stored full volume.
    EXPECT_EQ(engine::Prefs::GetFloat("Music Volume", -1.0f), 1.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("SFX Volume", -1.0f), 1.0f);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "11"));
    // Stops the test here if no volume was recorded, because the next line calls back() on the
    // same list.
    ASSERT_FALSE(w.Volumes(w.musicSource->id()).empty());
    EXPECT_EQ(w.Volumes(w.musicSource->id()).back(), 1.0f);
    EXPECT_EQ(w.Volumes(w.sfxSource->id()).back(), 1.0f);
    EXPECT_EQ(w.manager->music.get(), w.musicSource);
    EXPECT_EQ(w.manager->sfx.get(), w.sfxSource);
}

TEST(AudioManagerCreation, StoredVolumesAreKeptAndAppliedWithTheMusicCeiling) {
    engine::MemoryPrefs store;
    store.Set("Music Volume", 0.5f);
    store.Set("SFX Volume", 0.0f);
    AudioWorld w(&store, 0.8f);
    // The two seeds above, then per key the write-back and the store of applying it: the same value.
    EXPECT_EQ(store.writes(), 6);
    EXPECT_EQ(engine::Prefs::GetFloat("Music Volume", -1.0f), 0.5f);
    // Effects come first in the line: 0 and then 0.5 give "00.5".
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "00.5"));
    EXPECT_FLOAT_EQ(w.Volumes(w.musicSource->id()).back(), 0.4f);
    EXPECT_EQ(w.Volumes(w.sfxSource->id()).back(), 0.0f);
}

TEST(AudioManagerCreation, VolumeStoredAsAnotherTypeReadsAsFull) {
    engine::MemoryPrefs store;
    // Zero is chosen so that the two outcomes differ: converting the integer would give silence,
    // while treating it as absent gives the full volume expected below.
    store.Set("Music Volume", 0);  // an integer, not a float
    AudioWorld w(&store);
    EXPECT_EQ(w.manager->musicVolume(), 1.0f);
}

TEST(AudioManagerCreation, MissingSourcesAreAdded) {
    // Runs with no source and then with one. The object is left active, so adding the manager
    // creates it at once and the sources can be checked without stepping a frame.
    for (int existing = 0; existing < 2; ++existing) {
        testing_support::HeadlessWorld w;
        auto* go = engine::GameObject::Create("Audio");
        engine::AudioSource* first = existing ? go->AddComponent<engine::AudioSource>() : nullptr;
        auto* manager = go->AddComponent<AudioManager>();
        auto sources = go->GetComponents<engine::AudioSource>();
        ASSERT_EQ(sources.size(), 2u) << existing << " source(s) before creation";
        if (first) {
            EXPECT_EQ(manager->music.get(), first);
        }
        // Holds in both rounds: the order of the components decides the roles, whether the sources
        // were there before or were added by the manager.
        EXPECT_EQ(manager->music.get(), sources[0]);
        EXPECT_EQ(manager->sfx.get(), sources[1]);
    }
}

TEST(AudioManagerCreation, AccessorMakesAWorkingManager) {
    testing_support::HeadlessWorld w;
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "AudioManager");
    // The sounds are filled in after creation, which works because Shot looks the name up when it
    // is called.
    manager->sounds = {Sound{"true", {Clip("true#0")}}};
    manager->Shot("true");
    EXPECT_EQ(w.audio().OneShots(), std::vector<std::string>{"true#0"});
    // A second call has to find the existing manager rather than make another.
    EXPECT_EQ(AudioManager::Instance(), manager);
}

TEST(AudioManagerShot, OneFiringPerNameInAMixWindow) {
    AudioWorld w;
    w.manager->Shot("true");
    w.manager->Shot("true");
    w.manager->Shot("false");  // another name has its own place in the window
    EXPECT_EQ(w.audio().OneShots(), (std::vector<std::string>{"true#0", "false#0"}));
    for (const auto& e : w.audio().events())
        if (e.kind == AudioEvent::Kind::OneShot) {
            EXPECT_EQ(e.source, w.sfxSource->id());
        }

    // The window clears at the first frame step that finds 0.05 s of real time gathered: with 0.02 s
    // frames that is the fourth (0.02 and 0.04 are short of it; 0.06 is gathered by the end of the third).
    w.audio().Clear();
    // Clearing the events leaves the mix window alone, so "true" is still held back from above.
    // The calls refused in this loop must not restart the window either, or the fourth frame would
    // stay silent too.
    for (int frame = 1; frame <= 3; ++frame) {
        w.world().Frame(0.02);
        w.manager->Shot("true");
        EXPECT_TRUE(w.audio().OneShots().empty()) << "frame " << frame;
    }
    w.world().Frame(0.02);
    w.manager->Shot("true");
    EXPECT_EQ(w.audio().OneShots(), std::vector<std::string>{"true#0"});
}

TEST(AudioManagerShot, WindowRunsOnRealTimeWhileGameTimeIsStopped) {
    AudioWorld w;
    w.world().timeScale = 0.0f;
    w.manager->Shot("true");
    // 0.1 s of real time is past the 0.05 s window. With the time scale at zero, a window counted
    // in game time would never clear and the second call would be held back.
    w.Advance(0.1);
    w.manager->Shot("true");
    EXPECT_EQ(w.audio().OneShots().size(), 2u);
}

TEST(AudioManagerShot, NamesThatCannotPlayAreIgnoredAndNotRemembered) {
    AudioWorld w;
    w.manager->Shot("missing");
    w.manager->Shot("silent");
    w.manager->Shot("True");  // names are case-sensitive
    EXPECT_TRUE(w.audio().OneShots().empty());
    // The buffer is a static member, reached through the class rather than through this manager,
    // so what it holds is not tied to one instance.
    EXPECT_TRUE(AudioManager::mixBuffer.empty());
    // A sound that gains clips can fire in the same window: its earlier empty firing left no mark.
    w.manager->GetSoundByName("silent")->clips.push_back(Clip("silent#0"));
    w.manager->Shot("silent");
    EXPECT_EQ(w.audio().OneShots(), std::vector<std::string>{"silent#0"});
}

// Sounds are the opposite of music tracks here, where the last entry with a repeated name is the
// one played.
TEST(AudioManagerShot, FirstSoundOfADuplicateNameWins) {
    AudioWorld w;
    w.manager->sounds.push_back(Sound{"true", {Clip("other")}});
    w.manager->Shot("true");
    EXPECT_EQ(w.audio().OneShots(), std::vector<std::string>{"true#0"});
}

TEST(AudioManagerShot, PicksAmongVariantsAtRandom) {
    AudioWorld w;
    w.manager->sounds = {Sound{"v", {Clip("a"), Clip("b"), Clip("c")}}};
    for (int i = 0; i < 60; ++i) {
        // Without this, the first call would hold "v" in the window and the other 59 would play
        // nothing.
        AudioManager::mixBuffer.clear();
        w.manager->Shot("v");
    }
    auto shots = w.audio().OneShots();
    ASSERT_EQ(shots.size(), 60u);
    // With even draws, the chance that a given clip is missed 60 times running is (2/3)^60, about
    // 3 in 100 billion.
    for (const char* name : {"a", "b", "c"}) EXPECT_NE(std::find(shots.begin(), shots.end(), name), shots.end());
}

TEST(AudioManagerShots, PlaysTheVariantAtTheIndex) {
    AudioWorld w;
    w.manager->Shots("combo", 0);
    // The window goes by sound name, not by clip, so index 6 would be held back after index 0
    // unless the buffer is emptied.
    AudioManager::mixBuffer.clear();
    w.manager->Shots("combo", 6);
    EXPECT_EQ(w.audio().OneShots(), (std::vector<std::string>{"combo#0", "combo#6"}));
    w.manager->Shots("combo", 3);  // same window: held back like Shot
    EXPECT_EQ(w.audio().OneShots().size(), 2u);
}

TEST(AudioManagerShots, IndexOutsideTheClipsPlaysNothingAndWarns) {
    AudioWorld w;
    // With seven clips the valid indexes are 0 to 6, so 7 is the first one too high and -1 the
    // first too low.
    for (int id : {7, -1}) {
        w.manager->Shots("combo", id);
        EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning, "Sound \"combo\" has no clip " + std::to_string(id)));
    }
    EXPECT_TRUE(w.audio().OneShots().empty());
    w.manager->Shots("combo", 1);  // the bad calls took no place in the window
    EXPECT_EQ(w.audio().OneShots(), std::vector<std::string>{"combo#1"});
}

TEST(AudioManagerVolume, MuteAndUnmuteRestoreFullVolume) {
    AudioWorld w(nullptr, 0.5f);
    w.manager->ChangeMusicVolume(0.3f);
    w.manager->ChangeSFXVolume(0.6f);
    // The music source gets 0.3 * 0.5 = 0.15 because of the ceiling; the effects source gets its
    // 0.6 unchanged.
    EXPECT_FLOAT_EQ(w.Volumes(w.musicSource->id()).back(), 0.15f);
    EXPECT_FLOAT_EQ(w.Volumes(w.sfxSource->id()).back(), 0.6f);

    w.manager->Mute(true);
    EXPECT_TRUE(w.manager->IsMute());
    EXPECT_EQ(w.Volumes(w.musicSource->id()).back(), 0.0f);
    EXPECT_EQ(w.Volumes(w.sfxSource->id()).back(), 0.0f);

    w.manager->MuteMusic(false);
    EXPECT_EQ(w.manager->musicVolume(), 1.0f);  // not the earlier 0.3
    // IsMute needs both volumes at zero, so bringing back the music alone ends it although the
    // effects stay silent.
    EXPECT_FALSE(w.manager->IsMute());
    EXPECT_FALSE(w.manager->IsMuteMusic());
    EXPECT_TRUE(w.manager->IsMuteSFX());
    EXPECT_FLOAT_EQ(w.Volumes(w.musicSource->id()).back(), 0.5f);
}

TEST(AudioManagerVolume, SwitchesSetFullOrSilent) {
    struct Case {
        // A member pointer lets one loop drive all five switches. Their arguments run opposite
        // ways: true means full volume for the On pair and silence for the Mute ones.
        void (AudioManager::*op)(bool);
        bool value;
        float music;
        float sfx;
    };
    const Case cases[] = {
        {&AudioManager::MusicOn, false, 0.0f, 0.7f},  {&AudioManager::MusicOn, true, 1.0f, 0.7f},
        {&AudioManager::EffectOn, false, 0.7f, 0.0f}, {&AudioManager::EffectOn, true, 0.7f, 1.0f},
        {&AudioManager::MuteMusic, true, 0.0f, 0.7f}, {&AudioManager::MuteSFX, true, 0.7f, 0.0f},
        {&AudioManager::MuteSFX, false, 0.7f, 1.0f},  {&AudioManager::Mute, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new world for each case puts both volumes back at 0.7, so the channel a switch should
        // not touch can be checked as well.
        AudioWorld w;
        w.manager->ChangeMusicVolume(0.7f);
        w.manager->ChangeSFXVolume(0.7f);
        (w.manager->*c.op)(c.value);
        EXPECT_EQ(w.manager->musicVolume(), c.music);
        EXPECT_EQ(w.manager->sfxVolume(), c.sfx);
        // The stored and applied music volumes can be compared directly because this world uses
        // the default ceiling of 1.
        EXPECT_EQ(w.Volumes(w.musicSource->id()).back(), c.music);
        EXPECT_EQ(w.Volumes(w.sfxSource->id()).back(), c.sfx);
    }
}

TEST(AudioManagerVolume, VolumePropertiesLeaveTheSourcesAlone) {
    AudioWorld w;
    // Drops the volume events recorded at creation, so any event seen below comes from the two
    // setters. Unlike the Change methods, they store a value without passing it to a source.
    w.audio().Clear();
    w.manager->SetMusicVolume(0.2f);
    w.manager->SetSfxVolume(0.0f);
    EXPECT_TRUE(w.audio().events().empty());
    // The mute queries follow the stored volume, so this is true although no source was touched.
    // IsMute stays false because the music is at 0.2.
    EXPECT_TRUE(w.manager->IsMuteSFX());
    EXPECT_FALSE(w.manager->IsMute());
}

TEST(AudioManagerVolume, MuteSurvivesARestart) {
    engine::MemoryPrefs store;  // stands for the device's store across two runs of the game
    {
        AudioWorld first(&store);
        first.manager->Mute(true);
    }
    // The first world ended with its block, so the store is all that links the two. Mute is kept
    // there as two zero volumes, which creation reads and applies like any others.
    AudioWorld second(&store);
    EXPECT_TRUE(second.manager->IsMute());
    EXPECT_EQ(second.Volumes(second.musicSource->id()).back(), 0.0f);
    EXPECT_EQ(second.Volumes(second.sfxSource->id()).back(), 0.0f);
}

TEST(AudioManagerRandom, GetRandomOverCollections) {
    testing_support::HeadlessWorld w;
    // A typed pointer is used so that the null case goes through the same kind of call as a real
    // collection; both null and empty must give no value.
    const std::vector<int>* missing = nullptr;
    std::vector<int> empty;
    std::vector<int> items{4, 5, 6};
    EXPECT_FALSE(AudioManager::GetRandom(missing));
    EXPECT_FALSE(AudioManager::GetRandom(&empty));
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        auto v = AudioManager::GetRandom(&items);
        ASSERT_TRUE(v);
        ASSERT_GE(*v, 4);
        ASSERT_LE(*v, 6);
        ++seen[static_cast<size_t>(*v - 4)];
    }
    // An even draw gives about 100 of each value in 300 picks. The bound of 60 is nearly five
    // standard deviations lower, so chance alone should not fail it.
    for (int count : seen) EXPECT_GT(count, 60);
}

TEST(AudioManagerRandom, GetRandomDrawsItsIndexFromTheEnginesGenerator) {
    testing_support::HeadlessWorld w;
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    engine::Random::Seed(99);
    std::vector<std::string> picked;
    for (int i = 0; i < 20; ++i) picked.push_back(*AudioManager::GetRandom(&items));
    // Seeding again replays the same sequence, so the lists match only if GetRandom makes one
    // Range(0, 5) draw per pick. An extra draw would shift the later ones. The 5 is the item count
    // and must be exclusive, as items[5] does not exist.
    engine::Random::Seed(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(picked[static_cast<size_t>(i)], items[static_cast<size_t>(engine::Random::Range(0, 5))]) << i;
}

}  // namespace
