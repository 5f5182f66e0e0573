#pragma once
// Device services: what the app needs from the phone, behind small
// interfaces. The desktop implementation uses the local machine; the
// scripted one records calls and answers what a test sets.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hooks.h"

namespace eng {

class KeyValueStore;

// What a screen hands to the platform's opener: a web page, or a prepared mail.
enum class LinkKind { Web, Mail };

// Whether `url` may go to the opener as `kind`: an http or https address with a host, or for
// Mail a "mailto:" address; no blank or control character anywhere. Everything else (file:,
// javascript:, smb:, a path, a .desktop file, text an opener would read as an option) is
// refused: a server's link must not reach more than a browser.
bool IsOpenableLink(std::string_view url, LinkKind kind = LinkKind::Web);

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
    // Screens open links through OpenLink / OpenLinkInTab, which check them first; false (and a
    // log line) when the link is refused.
    bool OpenLink(const std::string& url, LinkKind kind = LinkKind::Web);
    // A browser tab over the app (payment pages); web pages only.
    bool OpenLinkInTab(const std::string& url);
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void OpenCustomTab(const std::string& url) = 0;
    virtual void ShareText(const std::string& subject, const std::string& text) = 0;
    // True where no share sheet exists and the text lands on the clipboard (the desktop).
    virtual bool ShareGoesToClipboard() const { return false; }
    // Picks a picture from the gallery: the callback gets its path, or nothing when cancelled.
    // `title` heads the chooser.
    using PickDone = std::function<void(std::optional<std::string>)>;
    virtual void PickImage(const std::string& title, PickDone done) = 0;

    // The automation console answers the picker in place of a person: while scripted, a pick
    // waits until AnswerPick hands it a path (or nothing, for a cancel).
    void SetPickerScripted(bool on) { pickerScripted_ = on; }
    bool PickPending() const { return static_cast<bool>(pendingPick_); }
    // False when no pick waits.
    bool AnswerPick(std::optional<std::string> path);
    // True when the last pick found no chooser that could start, so the screen can say so.
    bool PickerMissing() const { return pickerMissing_; }

  protected:
    // Keeps `done` for AnswerPick when the picker is scripted; true then.
    bool HoldPickForScript(PickDone& done);
    void SetPickerMissing(bool missing) { pickerMissing_ = missing; }

  private:
    bool pickerScripted_ = false;
    bool pickerMissing_ = false;
    PickDone pendingPick_;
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
    bool ShareGoesToClipboard() const override { return true; }
    void PickImage(const std::string& title, PickDone done) override;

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
    Subscription poller_, waiter_;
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
    // What the picker answers at once; nothing is a cancel.
    std::optional<std::string> nextPickedImage;
    std::vector<std::string> pickTitles;
    // The picker answers as if no chooser could start.
    bool noChooser = false;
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
    void PickImage(const std::string& title, PickDone done) override {
        pickTitles.push_back(title);
        if (HoldPickForScript(done)) return;
        SetPickerMissing(noChooser);
        done(noChooser ? std::nullopt : nextPickedImage);
    }
};

}  // namespace eng
