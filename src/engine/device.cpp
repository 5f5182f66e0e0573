#include "engine/device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/kv_store.h"
#include "engine/log.h"

extern char** environ;

namespace eng {

std::string DeviceIdFromStore(KeyValueStore& store) {
    if (auto v = store.Get("DeviceId"); v && !v->empty()) return *v;
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[hex(rd)];
    }
    store.Set("DeviceId", id);
    return id;
}

bool DesktopDevice::IsReachable() {
    if (forced_) return *forced_;
    // The game clients ask every frame; the interface list is read at most four times a second.
    auto now = std::chrono::steady_clock::now();
    if (checkedAt_ && now - *checkedAt_ < std::chrono::milliseconds(250)) return lastReachable_;
    checkedAt_ = now;
    lastReachable_ = ReadInterfaces();
    return lastReachable_;
}

bool DesktopDevice::ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: assume a network
    bool found = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
            found = true;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

void DesktopDevice::Vibrate(int milliseconds) { Log::Info("device: vibrate ", milliseconds, " ms"); }

void DesktopDevice::SetKeepAwake(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void DesktopDevice::SetRunInBackground(bool on) {
    Log::Debug("device: run in background ", on ? "on" : "off");
}

namespace {
// Runs a program with arguments, never through a shell, and does not wait for it.
void Launch(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warn("device: cannot start ", args[0]);
        return;
    }
    // Reap it when it ends so it does not linger as a zombie.
    std::thread([pid] { int st; waitpid(pid, &st, 0); }).detach();
}
}  // namespace

void DesktopDevice::OpenUrl(const std::string& url) {
    Log::Info("device: open ", url);
    Launch({"xdg-open", url});
}

void DesktopDevice::OpenCustomTab(const std::string& url) { OpenUrl(url); }

void DesktopDevice::ShareText(const std::string& subject, const std::string& text) {
    Log::Info("device: share \"", subject, "\": ", text);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void DesktopDevice::PickImage(std::function<void(std::optional<std::string>)> done) {
    // A desktop file chooser through zenity when present; otherwise nothing is picked.
    FILE* p = popen("zenity --file-selection --file-filter='Pictures | *.png *.jpg *.jpeg' 2>/dev/null", "r");
    if (!p) {
        done(std::nullopt);
        return;
    }
    char buf[4096];
    std::string path;
    while (fgets(buf, sizeof buf, p)) path += buf;
    int rc = pclose(p);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (rc != 0 || path.empty()) done(std::nullopt);
    else done(path);
}

}  // namespace eng
