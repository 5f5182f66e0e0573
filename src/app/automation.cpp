/*
 * Lets another program drive the app with text lines and reads back its node tree as JSON.
 * ReadInput gathers bytes in buffer_, HandleBufferedLines cuts them into lines, Execute finds the
 * handler by the first word and Answer prints its result. Two loops share this path: Attach hooks
 * Poll into the engine's own loop for real time, while RunBlocking waits for input itself. Of the
 * shared flags, waiting_ holds back the lines behind a running wait, done_ stops the handling of
 * further lines, and eof_ records that no more input will come.
 */
#include "app/automation.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/json_util.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/selectable.h"
#include "ui/toggle.h"

namespace {

// The console built last. It is a plain pointer that owns nothing; the constructor sets it and the
// destructor clears it.
AutomationConsole* g_console = nullptr;

using Json = nlohmann::ordered_json;

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Reads one argument: a "quoted string" (with \" and \\) or text up to the next blank.
// `rest` gets what follows it.
std::string TakeArg(const std::string& s, std::string* rest) {
    // Only the ends are trimmed. For the input "A b" hi with its quotes, out becomes A b, i ends
    // on the blank after the closing quote, and rest gets hi.
    std::string t = Trim(s);
    std::string out;
    std::size_t i = 0;
    if (!t.empty() && t[0] == '"') {
        for (i = 1; i < t.size(); ++i) {
            if (t[i] == '\\' && i + 1 < t.size()) {
                // A backslash takes the next character as it stands, so an escaped quote does not
                // end the argument.
                out += t[++i];
            } else if (t[i] == '"') {
                ++i;
                break;
            } else {
                out += t[i];
            }
        }
    } else {
        i = t.find(' ');
        if (i == std::string::npos) i = t.size();
        out = t.substr(0, i);
    }
    // Skips the one separator at i. Further blanks stay in rest, as they may belong to text that
    // is to be typed.
    if (rest) *rest = i < t.size() ? t.substr(i + 1) : std::string{};
    return out;
}

// A whole-line argument: quoted, or the rest of the line as it stands (names may hold blanks).
std::string WholeArg(const std::string& s) {
    std::string t = Trim(s);
    if (!t.empty() && t[0] == '"') return TakeArg(t, nullptr);
    return t;
}

// Builds the JSON for one node. With children it recurses through the whole subtree and leaves out
// the box; without them it adds the box and lists no children. Keys come out in the order they are
// set here, because Json is the ordered variant.
Json Describe(const eng::Node* n, bool withChildren) {
    Json j;
    j["name"] = n->Name();
    j["type"] = n->TypeName();
    j["active"] = n->IsActiveSelf();
    j["visible"] = n->IsVisible();
    if (auto* l = dynamic_cast<const ui::Label*>(n)) {
        j["text"] = l->Text();
        // In another language than English, what the player reads beside the English.
        if (l->ShownText() != l->Text()) j["shown"] = l->ShownText();
    } else if (auto* f = dynamic_cast<const ui::InputField*>(n)) {
        j["text"] = f->Text();
        j["placeholder"] = f->PlaceholderText();
        j["focused"] = f->IsFocused();
    } else if (auto* b = dynamic_cast<const ui::Button*>(n)) {
        // A button has no text of its own; it is reported with its caption's, and without the key
        // when it has no caption.
        if (auto* c = b->Caption()) j["text"] = c->Text();
    }
    // These checks stand apart from the chain above, since one node can be several of these at
    // once: an input field, for example, gets its text there and its interactable state here.
    if (auto* s = dynamic_cast<const ui::Selectable*>(n))
        j["interactable"] = s->IsInteractableInHierarchy();
    if (auto* t = dynamic_cast<const ui::Toggle*>(n)) j["isOn"] = t->IsOn();
    if (auto* img = dynamic_cast<const ui::Image*>(n)) {
        // Written only while the image is partly filled, so a missing fillAmount means a full
        // image.
        if (img->FillAmount() < 1) j["fillAmount"] = img->FillAmount();
        if (const auto& p = img->Picture()) j["picture"] = {p->width, p->height};
    }
    if (!withChildren) {
        // Where it is drawn, in output pixels: the bounds of its turned and scaled rect.
        const eng::Rect lr = n->LocalRect();
        const eng::Affine m = n->WorldMatrix();
        auto* e = eng::Engine::TryGet();
        // Without an engine or a renderer the scale falls back to 1, and the box is then in canvas
        // units.
        const float k = e && e->renderer() ? e->renderer()->CanvasScale() : 1.f;
        // Starts inside out, so that the first corner replaces all four limits.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        // All four corners are needed: once the node is turned, any of them can be the outermost.
        // Corners spanning (10,20) to (110,70) at a scale of 2 give the box [20,40,200,100], that
        // is x, y, width and height.
        for (eng::Vec2 p : {eng::Vec2{lr.x, lr.y}, eng::Vec2{lr.x + lr.w, lr.y},
                            eng::Vec2{lr.x, lr.y + lr.h}, eng::Vec2{lr.x + lr.w, lr.y + lr.h}}) {
            const eng::Vec2 q = m.Apply(p);
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        j["box"] = {std::lround(x0 * k), std::lround(y0 * k), std::lround((x1 - x0) * k),
                    std::lround((y1 - y0) * k)};
    }
    if (withChildren) {
        Json kids = Json::array();
        for (auto& c : n->Children()) kids.push_back(Describe(c.get(), true));
        j["children"] = std::move(kids);
    }
    return j;
}

std::string Err(const std::string& why) {
    return "err " + why;
}

}  // namespace

AutomationConsole* AutomationConsole::Instance() {
    return g_console;
}

AutomationConsole::AutomationConsole(eng::Engine& engine, int inputFd, std::FILE* output)
    : engine_(engine), fd_(inputFd), out_(output) {
    g_console = this;
    RegisterBuiltins();
}

AutomationConsole::~AutomationConsole() {
    // A newer console may have taken the place already; its pointer must survive the end of the
    // older one.
    if (g_console == this) g_console = nullptr;
}

void AutomationConsole::RegisterCommand(const std::string& name, Handler handler) {
    commands_[name] = std::move(handler);
}

void AutomationConsole::Answer(const std::string& line) {
    std::string one = line;
    for (char& c : one)
        if (c == '\n' || c == '\r') c = ' ';  // one answer, one line
    std::fputs(one.c_str(), out_);
    std::fputc('\n', out_);
    // Output to a pipe is buffered. Without the flush a driver that waits for the answer before it
    // sends its next command could wait forever.
    std::fflush(out_);
}

// Splits the spec at the first slash: /Main/Panel/Ok gives the screen Main and the path Panel/Ok
// below it. A spec with no path yields the screen node itself. On failure it returns null and puts
// the reason into why, which may be null.
eng::Node* AutomationConsole::Resolve(const std::string& spec, std::string* why) const {
    std::string path = spec;
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) {
        if (why) *why = "no screen given";
        return nullptr;
    }
    auto slash = path.find('/');
    std::string screen = path.substr(0, slash);
    std::string below = slash == std::string::npos ? std::string{} : path.substr(slash + 1);
    eng::Node& root = engine_.root();
    eng::Node* s = nullptr;
    // Open screens first (children of the layer containers), then anywhere.
    for (int i = 1; i <= 5 && !s; ++i)
        if (eng::Node* layer = root.Find("LAYER" + std::to_string(i))) s = layer->Child(screen);
    // The search of the whole tree comes last, so that an open screen wins over a node of the same
    // name elsewhere.
    if (!s) s = root.Find(screen);
    if (!s) {
        if (why) *why = "no screen " + screen;
        return nullptr;
    }
    if (below.empty()) return s;
    eng::Node* n = s->FindPath(below);
    if (!n && why) *why = "no node " + path;
    return n;
}

// Goes through the layers from 1 to 5, so the names come out in layer order. Missing layers are
// skipped, and so are children already marked as destroyed.
std::string AutomationConsole::ScreensJson() const {
    Json names = Json::array();
    eng::Node& root = engine_.root();
    for (int i = 1; i <= 5; ++i)
        if (eng::Node* layer = root.Find("LAYER" + std::to_string(i)))
            for (auto& c : layer->Children())
                if (!c->IsDestroyed()) names.push_back(c->Name());
    return net::json::Dump(names);
}

// Fills the command table. The handlers hold a pointer to this console, so they must not outlive
// it; deleting the copy operations keeps the table from being copied to another one. Each handler
// returns a full answer that starts with ok or err.
void AutomationConsole::RegisterBuiltins() {
    commands_["screens"] = [this](const std::string&) { return "ok " + ScreensJson(); };
    commands_["tree"] = [this](const std::string& args) {
        std::string why;
        eng::Node* n = Resolve(WholeArg(args), &why);
        if (!n) return Err(why);
        return "ok " + net::json::Dump(Describe(n, true));
    };
    commands_["get"] = [this](const std::string& args) {
        std::string why;
        eng::Node* n = Resolve(WholeArg(args), &why);
        if (!n) return Err(why);
        return "ok " + net::json::Dump(Describe(n, false));
    };
    commands_["tap"] = [this](const std::string& args) {
        std::string why;
        eng::Node* n = Resolve(WholeArg(args), &why);
        if (!n) return Err(why);
        ui::TapResult r = ui::Tap(n);
        return r.ok ? std::string("ok") : Err(r.reason);
    };
    // The first argument names the field and the rest is the text. A path with blanks must
    // therefore be quoted here, unlike in tap or get, which take the whole line as the path.
    commands_["type"] = [this](const std::string& args) {
        std::string text;
        std::string spec = TakeArg(args, &text);
        if (!text.empty() && text.front() == '"') text = TakeArg(text, nullptr);
        std::string why;
        eng::Node* n = Resolve(spec, &why);
        if (!n) return Err(why);
        auto* f = dynamic_cast<ui::InputField*>(n);
        if (!f) return Err(spec + " is no input field");
        if (!f->IsVisible()) return Err("hidden");
        if (!f->IsInteractableInHierarchy()) return Err("not interactable");
        // A field without focus is tapped first, so whatever makes a tap fail is reported instead
        // of typing past it. A field that already has the focus gets no second tap.
        if (!f->IsFocused()) {
            ui::TapResult r = ui::Tap(f);
            if (!r.ok) return Err(r.reason);
        }
        f->TypeText(text);
        f->EndEdit();
        return std::string("ok");
    };
    commands_["clear"] = [this](const std::string& args) {
        std::string why;
        eng::Node* n = Resolve(WholeArg(args), &why);
        if (!n) return Err(why);
        auto* f = dynamic_cast<ui::InputField*>(n);
        if (!f) return Err("no input field");
        // Sets the text directly: unlike type, this needs neither a visible field nor a tap.
        f->SetText("");
        return std::string("ok");
    };
    commands_["toggle"] = [this](const std::string& args) {
        std::string a = Trim(args);
        // Splits at the last blank, because the path may hold blanks itself: "Main/Sound effects
        // on" gives the path "Main/Sound effects" and the state "on".
        auto sp = a.find_last_of(' ');
        if (sp == std::string::npos) return Err("usage: toggle <Screen>/<path> on|off");
        std::string state = a.substr(sp + 1);
        if (state != "on" && state != "off") return Err("usage: toggle <Screen>/<path> on|off");
        std::string why;
        eng::Node* n = Resolve(WholeArg(a.substr(0, sp)), &why);
        if (!n) return Err(why);
        auto* t = dynamic_cast<ui::Toggle*>(n);
        if (!t) return Err("no toggle");
        bool want = state == "on";
        // A tap would flip a toggle that is already as wanted, so this answers ok without touching
        // it. Repeating the command is harmless.
        if (t->IsOn() == want) return std::string("ok");
        ui::TapResult r = ui::Tap(t);
        if (!r.ok) return Err(r.reason);
        // The tap can succeed and yet leave the state as it was, so the result is read back before
        // answering ok.
        if (t->IsOn() != want)
            return Err("the toggle's group keeps it " + std::string(t->IsOn() ? "on" : "off"));
        return std::string("ok");
    };
    commands_["key"] = [this](const std::string& args) {
        if (Trim(args) != "back") return Err("usage: key back");
        engine_.PressBackKey();
        return std::string("ok");
    };
    commands_["focus"] = [this](const std::string& args) {
        std::string a = Trim(args);
        if (a != "lost" && a != "gained") return Err("usage: focus lost|gained");
        engine_.SetFocus(a == "gained");
        return std::string("ok");
    };
    // What the platform says of the app's life, as SDL's application events: queued, they are
    // handled in the next frame, as the platform's own.
    commands_["app"] = [](const std::string& args) {
        static const std::pair<const char*, std::vector<Uint32>> kinds[] = {
            {"background", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}},
            {"foreground", {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}},
            {"low-memory", {SDL_APP_LOWMEMORY}},
            {"terminate", {SDL_APP_TERMINATING}}};
        const std::string a = Trim(args);
        for (const auto& [name, types] : kinds) {
            if (a != name) continue;
            // The events are pushed in table order, so the "will" event comes before its "did". If
            // a push fails, those before it stay queued.
            for (Uint32 t : types) {
                SDL_Event ev{};
                ev.type = t;
                if (SDL_PushEvent(&ev) < 0)
                    return Err(std::string("cannot queue: ") + SDL_GetError());
            }
            return std::string("ok");
        }
        return Err("usage: app background|foreground|low-memory|terminate");
    };
    commands_["net"] = [this](const std::string& args) {
        std::string a = Trim(args);
        if (a != "offline" && a != "online") return Err("usage: net offline|online");
        engine_.device().ForceReachable(a == "online");
        return std::string("ok");
    };
    commands_["shot"] = [this](const std::string& args) {
        std::string file = WholeArg(args);
        if (file.empty()) return Err("usage: shot <file.png>");
        auto* r = engine_.renderer();
        if (!r) return Err("no renderer");
        if (!r->Screenshot(file)) return Err("cannot write " + file);
        return std::string("ok");
    };
    commands_["quit"] = [this](const std::string&) {
        // HandleBufferedLines checks this flag before each line, so lines already buffered behind
        // quit are not run. The ok of quit itself is still printed.
        done_ = true;
        engine_.Quit(0);
        return std::string("ok");
    };
    commands_["help"] = [this](const std::string&) {
        Json names = Json::array();
        for (auto& [n, h] : commands_) names.push_back(n);
        // Added by hand, since Execute handles wait itself and the table does not hold it. The
        // other names come sorted from the map.
        names.push_back("wait");
        return "ok " + net::json::Dump(names);
    };
}

// Cuts the line at its first blank into a name and its arguments. An empty optional means that the
// answer comes later, from Poll.
std::optional<std::string> AutomationConsole::Execute(const std::string& rawLine) {
    std::string line = Trim(rawLine);
    if (line.empty()) return Err("empty command");
    auto sp = line.find(' ');
    std::string name = line.substr(0, sp);
    std::string args = sp == std::string::npos ? std::string{} : line.substr(sp + 1);
    // Stands outside the table because a handler must return its answer at once, and a real-time
    // wait has none yet.
    if (name == "wait") {
        char* end = nullptr;
        std::string a = Trim(args);
        double s = std::strtod(a.c_str(), &end);
        // The whole argument must be a number, so "2s" is refused: strtod stops at the s. It also
        // accepts "nan" and "inf", which isfinite rejects; a NaN would slip through both range
        // comparisons.
        if (a.empty() || !end || *end != '\0' || !std::isfinite(s) || s < 0 || s > 86400)
            return Err("usage: wait <seconds>");
        // Advance moves the virtual clock within this call, so the wait is over when it returns
        // and can be answered directly.
        if (engine_.clock().IsVirtual()) {
            engine_.Advance(s);
            return std::string("ok");
        }
        waiting_ = true;
        // An absolute end time, which Poll compares with the clock each time it runs.
        waitUntil_ = engine_.clock().Time() + s;
        return std::nullopt;
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) return Err("unknown command " + name);
    try {
        return it->second(args);
    } catch (const std::exception& e) {
        // A handler that throws becomes an err answer, so one failed command does not end the
        // session.
        return Err(std::string("failed: ") + e.what());
    }
}

// Reads at most one chunk into buffer_. True means the caller may try again, even when a signal
// interrupted the call and nothing was read; false means that nothing is there now or the input
// has ended. Polling first keeps the read from blocking the frame.
bool AutomationConsole::ReadInput(bool block) {
    if (eof_) return false;
    pollfd p{fd_, POLLIN, 0};
    int rc = ::poll(&p, 1, block ? -1 : 0);
    if (rc < 0) {
        if (errno == EINTR) return true;
        eof_ = true;
        return false;
    }
    if (rc == 0) return false;
    char buf[4096];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    // Zero bytes is the end of the input. Errors other than an interruption or a momentary lack of
    // data are treated the same way.
    if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        eof_ = true;
        return false;
    }
    buffer_.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Runs the complete lines in order. With "wait 2" and "screens" buffered in real time, it stops
// after the first and leaves "screens" until Poll has answered the wait, so answers keep the order
// of the commands.
void AutomationConsole::HandleBufferedLines() {
    while (!done_ && !waiting_) {
        auto nl = buffer_.find('\n');
        if (nl == std::string::npos) {
            // A line without its newline may still be growing, so it stays in the buffer until the
            // input ends.
            if (!eof_ || buffer_.empty()) return;
            nl = buffer_.size();  // a last line without its newline
        }
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, std::min(nl + 1, buffer_.size()));
        // Blank lines get no answer at all; a driver that counts answers must not count them.
        if (Trim(line).empty()) continue;
        if (auto answer = Execute(line)) Answer(*answer);
    }
}

void AutomationConsole::Attach() {
    // The checks on both subscriptions make a second Attach harmless: the console is not polled
    // twice.
    if (!poller_) poller_ = engine_.OnPoll([this] { Poll(); });
    // A command wakes the loop at once; during a wait the input stays unread until it ends,
    // and the end of the wait wakes it.
    if (!wake_)
        wake_ = engine_.OnWait([this](eng::WakeSet& w) {
            if (done_ || eof_) return;
            if (waiting_)
                w.Within(waitUntil_ - engine_.clock().Time());
            else
                w.Watch(fd_, POLLIN);
        });
}

void AutomationConsole::Poll() {
    if (done_) return;
    if (waiting_) {
        // The small tolerance keeps rounding in the clock's sum from putting off the answer by a
        // frame.
        if (engine_.clock().Time() + 1e-9 < waitUntil_) return;
        waiting_ = false;
        Answer("ok");
    }
    // Drains what has arrived until ReadInput reports nothing more, so several commands can run in
    // one frame.
    while (ReadInput(false)) {
    }
    HandleBufferedLines();
    // The end of the input alone is not enough: buffered lines and a running wait are finished
    // first, so that their answers still go out.
    if (eof_ && buffer_.empty() && !waiting_ && !done_) {
        done_ = true;
        engine_.Quit(0);  // the driver went away
    }
}

// Handles lines before it looks at eof_, so that commands which arrived just before the input
// closed still run. The read blocks, and no frame passes between commands.
int AutomationConsole::RunBlocking() {
    while (!done_ && !engine_.Quitting()) {
        HandleBufferedLines();
        if (done_ || engine_.Quitting()) break;
        if (eof_) break;
        ReadInput(true);
    }
    return 0;
}
