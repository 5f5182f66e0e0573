#include "engine/device.h"

#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "engine/engine.h"
#include "engine/kv_store.h"
#include "engine/log.h"

extern char** environ;

namespace eng {

std::string DeviceIdFromStore(KeyValueStore& store) {
    // An empty stored value counts as missing, so a new id replaces it.
    if (auto v = store.Get("DeviceId"); v && !v->empty()) return *v;
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Dashes go in before digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12, 36 characters
        // in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[hex(rd)];
    }
    store.Set("DeviceId", id);
    return id;
}

bool IsOpenableLink(std::string_view url, LinkKind kind) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    auto startsNoCase = [&url](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (kind == LinkKind::Mail) return startsNoCase("mailto:") && url.size() > 7;
    std::size_t hostAt = 0;
    if (startsNoCase("https://"))
        hostAt = 8;
    else if (startsNoCase("http://"))
        hostAt = 7;
    else
        return false;
    // A host: not empty, and not a user part alone ("http://@" or "http://:80").
    const std::size_t hostEnd = url.find_first_of("/?#", hostAt);
    std::string_view authority = url.substr(hostAt, hostEnd - hostAt);
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return !authority.empty() && authority[0] != ':';
}

namespace {

// A link as the log may show it: a payment page's query or fragment can carry the player's
// session, and a user part a password, so neither is written.
std::string LinkForLog(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    std::string out(url.substr(0, std::min<std::size_t>(cut, 200)));
    if (const std::size_t scheme = out.find("://"); scheme != std::string::npos) {
        const std::size_t at = out.rfind('@', out.find('/', scheme + 3));
        if (at != std::string::npos && at > scheme) out.replace(scheme + 3, at - scheme - 3, "***");
    }
    if (cut != std::string_view::npos) out += " (query not shown)";
    return out;
}

}  // namespace

bool DeviceServices::OpenLink(const std::string& url, LinkKind kind) {
    if (!IsOpenableLink(url, kind)) {
        Log::Warn("device: refused to open \"", LinkForLog(url), "\": not ",
                  kind == LinkKind::Mail ? "a mailto: address" : "an http or https link");
        return false;
    }
    Log::Info("device: open ", LinkForLog(url));
    OpenUrl(url);
    return true;
}

bool DeviceServices::OpenLinkInTab(const std::string& url) {
    if (!IsOpenableLink(url, LinkKind::Web)) {
        Log::Warn("device: refused to open \"", LinkForLog(url),
                  "\" in a tab: not an http or https link");
        return false;
    }
    Log::Info("device: open in a tab ", LinkForLog(url));
    OpenCustomTab(url);
    return true;
}

bool DeviceServices::HoldPickForScript(PickDone& done) {
    // On false `done` is left untouched, so the caller can still use it.
    if (!pickerScripted_) return false;
    // A new pick replaces one left unanswered; that one counts as cancelled.
    if (auto old = std::exchange(pendingPick_, std::move(done))) old(std::nullopt);
    return true;
}

bool DeviceServices::AnswerPick(std::optional<std::string> path) {
    if (!pendingPick_) return false;
    // The slot is emptied before the call, so a callback that starts another pick can't have it
    // overwritten or cancelled.
    auto done = std::exchange(pendingPick_, nullptr);
    done(std::move(path));
    return true;
}

bool DesktopDevice::IsReachable() {
    if (forced_) return *forced_;
    // The game clients ask every frame; the interface list is read at most four times a second.
    auto now = std::chrono::steady_clock::now();
    // With a read at 0 ms, a call at 100 ms gets the stored answer and one at 250 ms reads again.
    // The first call finds checkedAt_ empty and always reads.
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
        // getifaddrs may list an interface with no address.
        if (!a->ifa_addr) continue;
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK)) {
            found = true;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

void DesktopDevice::Vibrate(int milliseconds) {
    Log::Info("device: vibrate ", milliseconds, " ms");
}

void DesktopDevice::SetKeepAwake(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopDevice::SetRunInBackground(bool on) {
    Log::Debug("device: run in background ", on ? "on" : "off");
}

void DesktopDevice::Spawn(const std::vector<std::string>& args, bool captureOutput,
                          std::function<void(bool ok, std::string output)> done) {
    std::vector<char*> argv;
    // The pointers borrow from `args`, which must stay unchanged until posix_spawnp returns.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    // If no pipe can be made, the program still runs and its output is reported as empty.
    if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) captureOutput = false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 1 does not inherit O_CLOEXEC, so it survives the exec while the
    // original pipe ends close.
    if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) ::close(pipeFds[1]);
    // On this path `done` runs before Spawn returns, not from a later frame.
    if (rc != 0) {
        Log::Warn("device: cannot start ", args[0]);
        if (captureOutput) ::close(pipeFds[0]);
        if (done) done(false, {});
        return;
    }
    // Without this, reading from a quiet program would stall the frame.
    if (captureOutput) ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    children_.push_back({pid, captureOutput ? pipeFds[0] : -1, {}, std::move(done)});
    // The program runs beside the app; the frame loop collects its output and its end.
    if (!poller_)
        if (auto* e = Engine::TryGet()) {
            poller_ = e->OnPoll([this] { PollChildren(); });
            // While a program runs, a still screen is looked at often enough to see it end.
            waiter_ = e->OnWait([this](WakeSet& w) {
                // This wait has no service, so when the time comes it asks for a frame, whose poll
                // phase runs PollChildren.
                if (!children_.empty()) w.Within(0.1);
            });
        }
}

void DesktopDevice::PollChildren() {
    for (std::size_t i = 0; i < children_.size();) {
        Child& c = children_[i];
        // Draining while the program runs keeps a full pipe from blocking it.
        if (c.fd >= 0) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(c.fd, buf, sizeof buf)) > 0)
                c.output.append(buf, static_cast<std::size_t>(n));
        }
        int status = 0;
        if (::waitpid(c.pid, &status, WNOHANG) != c.pid) {
            ++i;
            continue;
        }
        // Reads what was written between the first drain and the exit.
        if (c.fd >= 0) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(c.fd, buf, sizeof buf)) > 0)
                c.output.append(buf, static_cast<std::size_t>(n));
            ::close(c.fd);
        }
        // Taken out of the list before its callback runs: the callback may call Spawn, which can
        // reallocate children_ and leave `c` dangling. The index stays, as the next child moves
        // into this place.
        Child ended = std::move(c);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended.done) ended.done(ok, std::move(ended.output));
    }
}

DesktopDevice::~DesktopDevice() {
    for (auto& c : children_)
        if (c.fd >= 0) ::close(c.fd);
}

void DesktopDevice::OpenUrl(const std::string& url) {
    // The last guard before a program sees it, whoever calls. xdg-open takes no "--" (it
    // refuses it as an unknown option); a checked link starts with its scheme, never a "-".
    if (!IsOpenableLink(url, LinkKind::Web) && !IsOpenableLink(url, LinkKind::Mail)) {
        Log::Warn("device: refused to open \"", LinkForLog(url), "\"");
        return;
    }
    Spawn({"xdg-open", url}, false, nullptr);
}

void DesktopDevice::OpenCustomTab(const std::string& url) {
    OpenUrl(url);
}

void DesktopDevice::ShareText(const std::string& subject, const std::string& text) {
    Log::Info("device: share \"", subject, "\": ", text);
    // Only the text reaches the clipboard; the subject is just logged.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void DesktopDevice::PickImage(const std::string& title, PickDone done) {
    if (HoldPickForScript(done)) return;
    // A desktop file chooser (zenity, which scripts/setup installs) beside the running app,
    // showing pictures only. Without a display it cannot open (and exits as a cancel would);
    // one that cannot start answers at once, before Spawn returns.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SetPickerMissing(!(x11 && *x11) && !(wayland && *wayland));
    if (PickerMissing()) {
        Log::Warn("device: no display for the file chooser");
        done(std::nullopt);
        return;
    }
    auto starting = std::make_shared<bool>(true);
    Spawn({"zenity", "--file-selection", "--title=" + title,
           "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.bmp *.gif"},
          true, [this, starting, done = std::move(done)](bool ok, std::string path) {
              if (!ok && *starting) SetPickerMissing(true);
              while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
              if (!ok || path.empty())
                  done(std::nullopt);
              else
                  done(path);
          });
    *starting = false;
}

}  // namespace eng
