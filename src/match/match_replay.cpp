#include "match/match_replay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/player_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "match/match_record.h"
#include "match/socket_controller_core.h"
#include "net/json_util.h"

using nlohmann::json;

namespace {

// Why a line cannot be played ("" when it can), filling `out`.
std::string ReadLine(std::string_view text, double lastT, const std::string& client,
                     const std::function<bool(std::string_view, std::string_view)>& knowsEvent,
                     RecordLine& out) {
    auto j = net::json::Parse(text);
    if (!j) return "not JSON (cut or edited)";
    if (!j->is_object()) return "not a record line";
    const json* t = net::json::Member(*j, "t");
    if (!t || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0)
        return "no time";
    out.t = t->get<double>();
    if (out.t < lastT) return "earlier than the line before (reordered)";
    if (out.t > MatchRecorder::kMaxSeconds) return "a time past any match";
    const json* kind = net::json::Member(*j, "kind");
    if (!kind || !kind->is_string()) return "no kind";
    out.kind = kind->get<std::string>();
    if (out.kind == "connect" || out.kind == "disconnect") return "";
    if (out.kind == "end") {
        const auto why = net::json::MemberText(*j, "why");
        return "the recording stopped: " + (why && !why->empty() ? *why : "no reason given");
    }
    if (out.kind == "context") {
        const json* c = net::json::Member(*j, "context");
        if (!c || !c->is_object()) return "a context without its fields";
        out.payload = *c;
        return "";
    }
    if (out.kind != "in" && out.kind != "out") return "an unknown kind \"" + out.kind + "\"";
    const json* event = net::json::Member(*j, "event");
    if (!event || !event->is_string() || event->get<std::string>().empty()) return "no event name";
    out.event = event->get<std::string>();
    if (out.kind == "out") {
        if (const json* body = net::json::Member(*j, "body")) out.payload = *body;
        return "";
    }
    if (knowsEvent && !knowsEvent(client, out.event))
        return "an event no client handles: " + out.event;
    const json* args = net::json::Member(*j, "args");
    if (!args || !args->is_array()) return "an event without its argument list";
    out.payload = *args;
    return "";
}

}  // namespace

MatchRecordScript ReadMatchRecord(
    std::string_view text,
    const std::function<bool(std::string_view, std::string_view)>& knowsEvent) {
    MatchRecordScript s;
    int number = 0;
    double lastT = 0;
    while (!text.empty()) {
        ++number;
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // A closing newline leaves `text` empty and ends the loop, so "a\nb\n" counts as two
        // lines. A blank line in between is still given to the parser and stops the reading.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        auto stop = [&](std::string why) {
            s.stoppedAt = number;
            s.why = std::move(why);
            return s;
        };
        if (number == 1) {
            auto j = net::json::Parse(line);
            const json* kind = j ? net::json::Member(*j, "kind") : nullptr;
            const json* version = j ? net::json::Member(*j, "version") : nullptr;
            const auto client = j ? net::json::MemberText(*j, "client") : std::nullopt;
            // The JSON values are compared without being converted, so a kind or version of
            // another type is simply unequal and does not throw.
            if (!kind || *kind != "record") return stop("no match record header");
            if (!version || *version != MatchRecorder::kVersion)
                return stop("a record version this app does not read");
            if (!client || (*client != "L_" && *client != "T_")) return stop("an unknown client");
            s.client = *client;
            continue;
        }
        RecordLine l;
        l.number = number;
        std::string why = ReadLine(line, lastT, s.client, knowsEvent, l);
        if (!why.empty()) return stop(std::move(why));
        lastT = l.t;
        s.lines.push_back(std::move(l));
    }
    // No line was read, so stoppedAt is set by hand; 0 would mean that every line is usable.
    if (number == 0) {
        s.stoppedAt = 1;
        s.why = "an empty file";
    }
    return s;
}

MatchRecordScript ReadMatchRecordFile(
    const std::filesystem::path& file,
    const std::function<bool(std::string_view, std::string_view)>& knowsEvent) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    MatchRecordScript s;
    if (ec || size > MatchRecorder::kMaxReadBytes) {
        s.why = ec ? "cannot read the file: " + ec.message() : "too large for a match record";
        return s;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in && !in.eof()) {
        s.why = "cannot read the file";
        return s;
    }
    return ReadMatchRecord(all.str(), knowsEvent);
}

MatchReplay::MatchReplay(MatchRecordScript script, SocketControllerCore& client, double speed,
                         std::string file)
    : eng::Node("MatchReplay"),
      script_(std::move(script)),
      client_(client),
      speed_(std::isfinite(speed) && speed > 0 ? std::min(speed, kMaxSpeed) : 1.0),
      file_(std::move(file)) {}

void MatchReplay::Play() {
    // Nothing the replay makes the client do may reach a server or a record.
    client_.BeginReplay();
    StartRoutine(Run());
}

double MatchReplay::LeadIn() const {
    for (const RecordLine& line : script_.lines)
        if (line.kind == "in" && line.event == "gameObject") return line.t;
    return 0;
}

void MatchReplay::SkipTo(double recordTime) {
    // In whole frames of the fixed clock, so a replay in virtual time still shows the record's
    // moments in the frames the live table showed them.
    const double frame = eng::Clock::kVirtualFrame;
    const double skip = std::floor((recordTime - RecordTime()) / frame) * frame;
    if (skip > 0) start_ -= skip / speed_;
}

eng::Routine MatchReplay::Run() {
    // The record's clock starts at the first table state: the choice of the fee and the wait
    // for opponents before it play at once, so the table is there from the first frame.
    start_ = eng::Engine::Get().clock().Time();
    started_ = true;
    SkipTo(LeadIn());
    const auto& lines = script_.lines;
    std::size_t next = 0, looked = lines.size();
    bool left = false;
    double last = 0;
    // Times are written to the millisecond: a line is due in the frame its time rounds to.
    // Lines due together play in one frame, as they arrived, as far as the frame loop's bound
    // on received work goes; the rest follow in the next frames, in order. The speed may
    // change on the way, so the due time is asked again in every frame.
    const auto playDue = [&] {
        if (next >= lines.size()) return false;
        const RecordLine& line = lines[next];
        if (endAtLeave && line.kind == "out" && line.event == "removePlayer") {
            left = true;
            return false;
        }
        if (looked != next) {
            looked = next;
            // Nothing came for a long while (a drop, the phone in a pocket): the replay goes
            // on after a short pause instead of showing a table that does nothing.
            if (line.t - last > kLongSilence) SkipTo(line.t - kLongSilence);
            last = line.t;
        }
        if (RecordTime() < std::max(0.0, line.t - 0.0005)) return false;
        ++next;
        Apply(line);
        ++played_;
        return true;
    };
    for (;;) {
        eng::ReceiveBounded(playDue);
        if (left || next >= lines.size()) break;
        co_await eng::NextFrame();
    }
    finished_ = true;
    if (onFinished) onFinished();
    if (script_.stoppedAt)
        eng::Log::Warn("replay: stopped at line ", script_.stoppedAt, " of ", file_, ": ",
                       script_.why);
    else
        eng::Log::Info("replay: played all ", played_, " lines of ", file_);
}

// start_ is -1 until Run sets it, and the clock reads 0 till then. Afterwards 3 engine seconds at
// speed 4 make 12 record seconds.
double MatchReplay::RecordTime() const {
    return started() ? (eng::Engine::Get().clock().Time() - start_) * speed_ : 0.0;
}

void MatchReplay::SetSpeed(double speed) {
    if (!std::isfinite(speed) || speed <= 0) return;
    speed = std::min(speed, kMaxSpeed);
    // The record's clock goes on from where it is.
    if (started()) start_ = eng::Engine::Get().clock().Time() - RecordTime() / speed;
    // Stored last, because RecordTime above still has to count with the old speed.
    speed_ = speed;
}

void MatchReplay::Apply(const RecordLine& line) {
    if (line.kind == "in") {
        client_.HandleEvent(line.event, line.payload);
    } else if (line.kind == "context") {
        // The client gets the context before the signed-in player is changed to the recorded one.
        client_.ApplyRecordContext(line.payload);
        // The table seats the signed-in player by id: the recorded player's.
        auto user = net::json::MemberText(line.payload, "userId");
        if (auto* pm = PlayerManager::instance;
            pm && user && !user->empty() &&
            !(pm->GetPlayerGameData() && TextOf(pm->GetPlayerGameData()->userId) == *user)) {
            // Works on a copy of the current player data so that just the id changes; with no data
            // yet, the other fields keep their defaults. When the id already matches, the
            // condition above skips this, so repeated contexts do not set the data again.
            PlayerGameDetails d =
                pm->GetPlayerGameData() ? *pm->GetPlayerGameData() : PlayerGameDetails{};
            d.userId = *user;
            pm->SetPlayerGameData(d);
        }
    } else {
        // What the player sent and the connection's drops and returns: shown in the log.
        eng::Log::Info("replay: line ", line.number, " at ", line.t, " s: ", line.kind,
                       line.event.empty() ? "" : " ", line.event);
    }
}

// "time" follows the engine clock and keeps growing after the last line. "played" stays below
// "lines" while the replay runs, or for good when endAtLeave ended it early.
json MatchReplay::StateJson() const {
    return {{"file", file_},
            {"client", script_.client},
            {"speed", speed_},
            {"lines", script_.lines.size()},
            {"played", played_},
            // The record's own clock at this moment (its lines' "t").
            {"time", RecordTime()},
            {"finished", finished_},
            {"stoppedAt", script_.stoppedAt},
            {"why", script_.why}};
}
