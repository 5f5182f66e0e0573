#pragma once
// Device services: what the app needs from the phone, behind small
// interfaces. The desktop implementation uses the local machine; the
// scripted one records calls and answers what a test sets.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class KeyValueStore;

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;

    // Network reachability (any network, not the server).
    virtual bool IsReachable() = 0;
    // Forces reachability off or on (nullopt: detect again).
    virtual void ForceReachable(std::optional<bool> state) = 0;
    // A stable per-install identifier (random, created once, kept in the store).
    virtual std::string DeviceId() = 0;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void SetKeepAwake(bool on) = 0;
    virtual void SetRunInBackground(bool on) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // A browser tab over the app (payment pages).
    virtual void OpenCustomTab(const std::string& url) = 0;
    virtual void ShareText(const std::string& subject, const std::string& text) = 0;
    // Picks a picture from the gallery: the callback gets its path, or nothing when cancelled.
    virtual void PickImage(std::function<void(std::optional<std::string>)> done) = 0;
};

// Creates the per-install id in `store` under "DeviceId" when missing.
std::string DeviceIdFromStore(KeyValueStore& store);

class DesktopDevice : public DeviceServices {
  public:
    explicit DesktopDevice(KeyValueStore& store) : store_(store) {}
    ~DesktopDevice() override;
    bool IsReachable() override;
    void ForceReachable(std::optional<bool> state) override { forced_ = state; }
    std::string DeviceId() override { return DeviceIdFromStore(store_); }
    void Vibrate(int milliseconds) override;
    void SetKeepAwake(bool on) override;
    void SetRunInBackground(bool on) override;
    void OpenUrl(const std::string& url) override;
    void OpenCustomTab(const std::string& url) override;
    void ShareText(const std::string& subject, const std::string& text) override;
    void PickImage(std::function<void(std::optional<std::string>)> done) override;

  private:
    // Starts a program (no shell) and reports its end, with its standard output, from the frame
    // loop.
    void Spawn(const std::vector<std::string>& args, bool captureOutput,
               std::function<void(bool ok, std::string output)> done);
    void PollChildren();
    struct Child {
        int pid;
        int fd;
        std::string output;
        std::function<void(bool, std::string)> done;
    };
    std::vector<Child> children_;
    int poller_ = 0;
    bool ReadInterfaces();
    KeyValueStore& store_;
    std::optional<bool> forced_;
    std::optional<std::chrono::steady_clock::time_point> checkedAt_;
    bool lastReachable_ = true;
};

class ScriptedDevice : public DeviceServices {
  public:
    bool reachable = true;
    std::string deviceId = "test-device-0001";
    std::vector<int> vibrations;
    std::vector<std::string> openedUrls, customTabs, shared;
    std::optional<std::string> nextPickedImage;
    bool keepAwake = false, runInBackground = false;

    bool IsReachable() override { return reachable; }
    void ForceReachable(std::optional<bool> state) override { reachable = state.value_or(true); }
    std::string DeviceId() override { return deviceId; }
    void Vibrate(int ms) override { vibrations.push_back(ms); }
    void SetKeepAwake(bool on) override { keepAwake = on; }
    void SetRunInBackground(bool on) override { runInBackground = on; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void OpenCustomTab(const std::string& url) override { customTabs.push_back(url); }
    void ShareText(const std::string& subject, const std::string& text) override {
        shared.push_back(subject + "\n" + text);
    }
    void PickImage(std::function<void(std::optional<std::string>)> done) override {
        done(nextPickedImage);
    }
};

}  // namespace eng
