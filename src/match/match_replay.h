#pragma once
// Plays a match record (match_record.h) back into a match client's own event handler, at the
// recorded pace or `speed` times faster, with no connection: the table shows what the client
// showed then. A record that is cut, reordered or edited plays up to its first unusable line,
// and the replay says which line that was and why.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/routine.h"

class SocketControllerCore;

// One usable line of a record.
struct RecordLine {
    int number = 0;  // 1-based line in the file
    double t = 0;
    std::string kind;   // "in", "out", "context", "connect", "disconnect"
    std::string event;  // "in" and "out"
    nlohmann::json payload;
};

struct MatchRecordScript {
    std::string client;  // "L_" or "T_" ("" when the first line is no record header)
    std::vector<RecordLine> lines;
    int stoppedAt = 0;  // the first unusable line, 0 when every line is usable
    std::string why;    // what is wrong with it
};

// Reads a record; never throws. `knowsEvent(client, event)` tells a handled event name from
// an edited one (empty: every name passes).
MatchRecordScript ReadMatchRecord(
    std::string_view text,
    const std::function<bool(std::string_view, std::string_view)>& knowsEvent = {});
// The same from a file; a file that cannot be read stops at line 0 with the reason.
MatchRecordScript ReadMatchRecordFile(
    const std::filesystem::path& file,
    const std::function<bool(std::string_view, std::string_view)>& knowsEvent = {});

class MatchReplay : public eng::Node {
  public:
    static constexpr double kMaxSpeed = 1000;
    // A longer gap between two lines of a record plays as this many seconds of its clock.
    static constexpr double kLongSilence = 2.0;

    MatchReplay(MatchRecordScript script, SocketControllerCore& client, double speed,
                std::string file = "");
    const char* TypeName() const override { return "MatchReplay"; }

    // Starts playing on the next frames.
    void Play();
    // Runs once the last usable line has played.
    std::function<void()> onFinished;
    // Ends where the player left the table (their "removePlayer"): what follows is the app
    // going elsewhere, not the match.
    bool endAtLeave = false;
    bool Finished() const { return finished_; }
    // The record's clock now (its lines' "t"); it jumps over the lead-in before the first
    // table state and over long silences.
    double RecordTime() const;
    double Speed() const { return speed_; }
    // From now on `speed` times the recorded pace (0 < speed <= kMaxSpeed).
    void SetSpeed(double speed);
    int Played() const { return played_; }
    const MatchRecordScript& Script() const { return script_; }
    // What the replay did, for the console's "state replay".
    nlohmann::json StateJson() const;

  private:
    eng::Routine Run();
    void Apply(const RecordLine& line);
    // The time of the first table state (0 without one).
    double LeadIn() const;
    // Moves the record's clock forward to `recordTime` (never back).
    void SkipTo(double recordTime);

    MatchRecordScript script_;
    SocketControllerCore& client_;
    double speed_ = 1;
    std::string file_;
    int played_ = 0;
    bool finished_ = false;
    // Engine time at which the record's clock read 0 (earlier than the start when the clock
    // jumped ahead).
    double start_ = 0;
    bool started_ = false;
    bool started() const { return started_; }
};
