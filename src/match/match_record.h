#pragma once
// The match record: every event a match client receives and every message it sends, one JSON
// line each, written as it happens, so support and the player can see what the client really
// got. One file per match under <data dir>/matches, mode 0600, the newest kKeep kept.
//
// Lines (`t` is game seconds since the record began):
//   {"t":0,"kind":"record","version":1,"client":"L_","started":"2026-12-24T08:31:17Z"}
//   {"t":0.4,"kind":"out","event":"register","body":{...}}
//   {"t":1.2,"kind":"in","event":"gameObject","args":[{...}]}
//   {"t":3.0,"kind":"connect"} / {"t":9.1,"kind":"disconnect"}
//   {"t":3.1,"kind":"context","at":"2026-12-24T08:31:20Z","context":{...}}
//       the match fields changed ("at" is the wall clock then; older records have none)
//   {"t":80.2,"kind":"end","why":"..."}
//       the last line of a record that stopped before the match did (it grew to kMaxBytes)
// Secrets are masked by member name before a line is made, as in the logs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What identifies the match a record holds, read from its header and context lines, so a row
// of the game history can find its record.
struct MatchRecordSummary {
    std::filesystem::path file;
    std::string client;  // "L_" or "T_"
    std::string userId;
    std::string mode;     // "classic", "quick" or "" when the record does not say
    std::string stake;    // the entry fee as the selection screen had it, "" when unknown
    std::string matchId;  // the game server's id from "gameStart", "" when none came
    std::string result;   // "won", "lost" or ""
    std::int64_t ended =
        0;  // Unix seconds of the match's end (or the record's last line), 0: unknown
    bool completed = false;  // a context line said the match was over
    bool left = false;       // the player asked to leave the table ("removePlayer" went out)
    std::string playerId;    // the seat's player id from "playerAdded", "" when none came
    nlohmann::json context;  // the last context line's fields (null when none came)
};

class MatchRecorder {
  public:
    static constexpr std::size_t kKeep = 20;
    static constexpr int kVersion = 1;
    // Lines kept in memory before the first message goes out (a screen left open while
    // nothing is played makes no file).
    static constexpr std::size_t kPendingLines = 32;
    // A record stops growing here (with an "end" line); a match is a few hundred KB, a flood
    // of events is not worth the phone's storage.
    static constexpr std::uintmax_t kMaxBytes = 8u << 20;
    // The readers take up to this much; larger files are none of ours.
    static constexpr std::uintmax_t kMaxReadBytes = 64u << 20;
    // A line's time past this (a week) is none a match has: the record ends before that line.
    static constexpr double kMaxSeconds = 7 * 24 * 3600.0;

    MatchRecorder() = default;
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;
    ~MatchRecorder() { End(); }

    static std::filesystem::path Directory(const std::filesystem::path& dataDir);
    // The records in `dir`, oldest first: regular files of ours only, and none at all when
    // `dir` is not a real folder of this user's (a link, or someone else's).
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dir);
    // The record's summary; nullopt for a file that is not a readable record.
    static std::optional<MatchRecordSummary> Summarize(const std::filesystem::path& file);

    // Starts a match's record in `dir` for client "L_" or "T_"; the file is made at the first
    // message sent. An empty `dir` records nothing.
    void Begin(const std::filesystem::path& dir, std::string client, double now);
    void End();
    bool Recording() const { return armed_; }
    // The file of the running record ("" before its first message).
    const std::filesystem::path& File() const { return file_; }
    // Seconds since the record began, as its lines count them.
    double Elapsed(double now) const { return now - start_; }

    void Received(std::string_view event, const nlohmann::json& args, double now);
    void Sent(std::string_view event, const std::string& bodyJson, double now);
    void Connection(bool connected, double now);
    // The match fields the handlers read besides the events; a line only when they changed.
    void Context(const nlohmann::json& context, double now);

  private:
    void Write(std::string_view kind, std::string_view rest, double now);
    void Put(std::string line);
    bool Open(double now);
    void Prune() const;
    void Stop(const char* why, double now);

    bool armed_ = false;
    int fd_ = -1;
    int dirFd_ = -1;
    std::uintmax_t bytes_ = 0, pendingBytes_ = 0;  // in the file, and waiting for it
    std::filesystem::path dir_, file_;
    std::string client_;
    double start_ = 0;
    nlohmann::json context_;
    std::vector<std::string> pending_;
};
