// The interfaces a platform backend implements. The world holds one of each; headless ones serve tests.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/assets.h"

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const Scene& scene) = 0;
    // Writes the last rendered frame to a PNG file; false when nothing can be captured.
    virtual bool Capture(const std::string& path) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayOneShot(int source, const AudioClip& clip, float volume) = 0;
    virtual void Start(int source, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual void SetLoop(int source, bool loop) = 0;
};

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Device {
public:
    virtual ~Device() = default;
    virtual std::string PersistentDataPath() = 0;
    virtual bool OpenURL(const std::string& url) = 0;  // only ever handed http(s) addresses
    virtual void SetSleepTimeout(int seconds) = 0;
    virtual NetworkReachability Reachability() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;
    // A short buzz of a phone's vibration motor; a device without one does nothing.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
};

using PrefValue = std::variant<int, float, std::string>;

// A typed key-value store. Every Set is durable before it returns.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual std::optional<PrefValue> Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const PrefValue& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // A moment worth settling on (a level is over): a store with a journal folds it into its main file,
    // so damage to the journal later cannot take what was written up to now. Stores without one: nothing.
    virtual void Save() {}
    // How many writes of this run the store could not keep beyond it: the device refused them, or the
    // store can hold them only in memory for now. It only grows; the game tells the player once it does.
    virtual int unkeptWrites() const { return 0; }
};

}  // namespace engine
