/*
 * Keeps a match's events as JSON lines in a file of its own and reads such files back into
 * summaries. Begin arms the recorder without touching the disk; lines then wait in memory until
 * the first sent message opens the file, writes the header and flushes them. From there a line
 * goes straight to the file, until End, the size limit or a failed write closes it. The
 * descriptors, byte counts and armed flag are shared by these steps, and a record that stopped
 * stays off until the next Begin. Summarize depends on the exact text layout the writer produces,
 * so the two must change together.
 */
#include "match/match_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/log.h"
#include "net/json_util.h"
#include "net/redact.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".jsonl";

// "2026-12-24T08:31:17Z" for the header, "20261224T083117.123456Z" for the file name.
std::string UtcText(std::chrono::system_clock::time_point now, bool forName) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[64];
    // The name form leaves out the Z here because the microseconds still have to go in before it.
    std::strftime(buf, sizeof buf, forName ? "%Y%m%dT%H%M%S" : "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string out = buf;
    if (forName) {
        // The remainder keeps the part below one second: 17.123456 s past the minute gives 123456,
        // printed as ".123456Z". Padding to six digits keeps names equally long up to the Z, so
        // they sort by time as plain text.
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
            1000000;
        std::snprintf(buf, sizeof buf, ".%06lldZ", static_cast<long long>(us));
        out += buf;
    }
    return out;
}

// Suffix and length are tested along with the first digit of the year.
// "20261224T083117.123456Z-L.jsonl" has 31 characters, above the 22 asked for here.
bool IsRecordName(const std::string& name) {
    // Our own names only: a file someone put there is never removed.
    return name.size() > 16 + kSuffix.size() && name[0] >= '2' && name[0] <= '9' &&
           name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// Unix seconds of a "2026-12-24T08:31:17Z" text, 0 when it is none.
std::int64_t UtcSeconds(const std::string& text) {
    std::tm tm{};
    char z = 0;
    // Six numbers and the closing letter make seven conversions; a text cut short gives fewer and
    // counts as no time.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &z) != 7 ||
        z != 'Z')
        return 0;
    // struct tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift them by the phone's time zone.
    const std::time_t secs = timegm(&tm);
    return secs < 0 ? 0 : static_cast<std::int64_t>(secs);
}

// Milliseconds are enough for a line's time, and a time before the start is written as 0.000.
std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t < 0 ? 0.0 : t);
    return buf;
}

// Room kept under the size cap for the header and the last line.
constexpr std::uintmax_t kEndRoom = 512;

// The records folder opened without following a link: a real folder of this user's, or -1
// (said in the log). A link there could lead the pruning into any folder of the phone's.
int OpenRecordDir(const fs::path& dir, bool create) {
    if (create) {
        std::error_code ec;
        fs::create_directories(dir.parent_path(), ec);
        // A folder that exists already is no error here; the open and the checks below decide
        // whether it can be used.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            eng::Log::Warn("record: cannot make ", dir.string(), ": ", std::strerror(errno));
            return -1;
        }
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing folder is normal before the first record, so it is not logged.
        if (errno != ENOENT)
            eng::Log::Warn("record: ", dir.string(), " is not a folder (", std::strerror(errno),
                           "); no records there");
        return -1;
    }
    struct stat st {};
    // The check is made on the open descriptor, not on the path, so it holds for the very folder
    // the caller goes on to use.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        eng::Log::Warn("record: ", dir.string(), " is not this user's folder; no records there");
        ::close(fd);
        return -1;
    }
    // The caller owns this descriptor and has to close it.
    return fd;
}

// The names of the records in the open folder, oldest first: regular files only, never a link.
std::vector<std::string> RecordNames(int dirFd) {
    std::vector<std::string> out;
    // closedir closes the descriptor it was given, so it gets a copy and the caller's stays open.
    // Both share one read position, hence the rewind: a second listing could otherwise begin at
    // the end and find nothing.
    const int fd = ::dup(dirFd);
    DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0) ::close(fd);
        return out;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (IsRecordName(name) && ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            out.push_back(name);
    }
    ::closedir(d);
    // Names begin with a fixed-width UTC stamp, so text order is time order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// An empty path passes through as empty, which Begin takes as "record nothing".
fs::path MatchRecorder::Directory(const fs::path& dataDir) {
    return dataDir.empty() ? fs::path() : dataDir / "matches";
}

std::vector<fs::path> MatchRecorder::List(const fs::path& dir) {
    std::vector<fs::path> out;
    const int fd = OpenRecordDir(dir, false);
    if (fd < 0) return out;
    for (const std::string& name : RecordNames(fd)) out.push_back(dir / name);
    ::close(fd);
    return out;
}

// One pass over the file: a bad header gives nullopt, while a bad line further down just ends the
// reading and what was gathered before it is returned.
std::optional<MatchRecordSummary> MatchRecorder::Summarize(const fs::path& file) {
    // Records are small; a file far larger is not one of ours.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxReadBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    const auto head = net::json::Parse(line);
    if (!head || net::json::MemberText(*head, "kind") != "record") return std::nullopt;
    MatchRecordSummary s;
    s.file = file;
    s.client = net::json::MemberText(*head, "client").value_or("");
    if (s.client != "L_" && s.client != "T_") return std::nullopt;
    // The wall clock is known at the header (taken when the first message went out) and at
    // every context line; the end is the match's completion, else the last line's time counted
    // on from the nearest of those.
    std::int64_t wall = UtcSeconds(net::json::MemberText(*head, "started").value_or(""));
    // wallT is the record time that belongs to wall; -1 means no line has been tied to the wall
    // clock yet.
    double wallT = -1, lastT = 0;
    while (std::getline(in, line)) {
        constexpr std::string_view kTime = "{\"t\":";
        // An empty line already fails the first test, so back() is not reached on it.
        if (line.compare(0, kTime.size(), kTime) != 0 || line.back() != '}') break;
        char* end = nullptr;
        const double t = std::strtod(line.c_str() + kTime.size(), &end);
        // A cut or reordered line ends the record here, as it ends its replay.
        if (end == line.c_str() + kTime.size() || !(t >= lastT) || t > kMaxSeconds) break;
        lastT = t;
        const bool sent = line.find("\"kind\":\"out\"") != std::string::npos;
        // The header's wall time was taken when the first message went out, so it belongs to that
        // line's time and not to zero.
        if (wallT < 0 && sent) wallT = t;
        // A record may go on into the next match (play again): a new registration starts it.
        if (sent && line.find("\"event\":\"register\"") != std::string::npos) s.left = false;
        if (sent && line.find("\"event\":\"removePlayer\"") != std::string::npos) s.left = true;
        // The text search comes first to spare parsing other received lines. A later playerAdded
        // replaces the id found before.
        if (!sent && line.find("\"event\":\"playerAdded\"") != std::string::npos)
            if (const auto j = net::json::Parse(line)) {
                const nlohmann::json* args = net::json::Member(*j, "args");
                if (args && args->is_array() && !args->empty())
                    s.playerId = net::json::MemberText((*args)[0], "playerId").value_or("");
            }
        if (line.find("\"kind\":\"context\"") == std::string::npos) continue;
        const auto j = net::json::Parse(line);
        const nlohmann::json* c = j ? net::json::Member(*j, "context") : nullptr;
        if (!c || !c->is_object()) break;
        // Zero means the line has no readable "at"; the earlier pair of wall time and record time
        // then stays in use.
        if (const std::int64_t at = UtcSeconds(net::json::MemberText(*j, "at").value_or(""))) {
            wall = at;
            wallT = t;
        }
        // An empty value does not wipe one that an earlier context gave.
        auto text = [&](const char* name, std::string& out) {
            if (auto v = net::json::MemberText(*c, name); v && !v->empty()) out = *v;
        };
        auto flag = [&](const char* name) {
            const nlohmann::json* v = net::json::Member(*c, name);
            return v && v->is_boolean() && v->get<bool>();
        };
        text("userId", s.userId);
        text("gameAmount", s.stake);
        text("gameId", s.matchId);
        text("gamePlayerId", s.playerId);  // a record that began with a rejoin has no playerAdded
        text("result", s.result);
        // Quick is asked first and wins if both flags are set; with neither, the mode found
        // earlier stays.
        if (flag("isQuickLudo"))
            s.mode = "quick";
        else if (flag("isClassicLudo"))
            s.mode = "classic";
        s.completed = flag("gameIsCompleted");
        if (s.completed && !s.ended && wall) s.ended = wall;
        s.context = *c;
    }
    // Without a completed context the end is counted on. Started 08:31:17 with the first message
    // at 0.4 and the last line at 80.2 gives 79.8, cut to 79 seconds: 08:32:36.
    if (!s.ended && wall)
        s.ended = wall + static_cast<std::int64_t>(lastT - (wallT < 0 ? 0 : wallT));
    return s;
}

void MatchRecorder::Begin(const fs::path& dir, std::string client, double now) {
    // Closes a record still running and resets the counters, also when the new folder is empty and
    // nothing will be recorded.
    End();
    if (dir.empty()) return;
    armed_ = true;
    dir_ = dir;
    client_ = std::move(client);
    start_ = now;
    // Null differs from a context object, so the new record gets its first context line even if
    // the fields equal the last match's.
    context_ = nullptr;
}

void MatchRecorder::End() {
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
    // With both at -1 a second End, such as the destructor's, closes nothing.
    fd_ = dirFd_ = -1;
    armed_ = false;
    file_.clear();
    pending_.clear();
    bytes_ = pendingBytes_ = 0;
}

void MatchRecorder::Stop(const char* why, double now) {
    eng::Log::Warn("record: ", file_.string(), " stops at ", bytes_ + pendingBytes_,
                   " bytes: ", why);
    if (fd_ >= 0) {
        // Goes through Put, since Write would test the size limit again and could come back here.
        // Put closes the file itself when it fails, hence the second check of fd_.
        Put("{\"t\":" + Seconds(now - start_) +
            ",\"kind\":\"end\",\"why\":" + net::json::Dump(nlohmann::json(why)) + "}\n");
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    armed_ = false;
    pending_.clear();
    pendingBytes_ = 0;
}

void MatchRecorder::Received(std::string_view event, const nlohmann::json& args, double now) {
    if (!armed_) return;
    Write("in",
          ",\"event\":" + net::json::Dump(nlohmann::json(event)) +
              ",\"args\":" + net::RedactBody(net::json::Dump(args), std::string::npos),
          now);
}

void MatchRecorder::Sent(std::string_view event, const std::string& bodyJson, double now) {
    if (!armed_) return;
    std::string body = net::RedactBody(bodyJson, std::string::npos);
    // An empty body would leave "body": without a value, and the line would no longer parse.
    if (body.empty() || body[0] == '<') body = "null";  // not JSON: never shown
    Write("out", ",\"event\":" + net::json::Dump(nlohmann::json(event)) + ",\"body\":" + body, now);
    // Write runs first so this message is among the waiting lines that Open flushes. It may also
    // have stopped the record, so armed_ is asked again.
    if (armed_ && fd_ < 0) Open(now);
}

void MatchRecorder::Connection(bool connected, double now) {
    if (armed_) Write(connected ? "connect" : "disconnect", "", now);
}

void MatchRecorder::Context(const nlohmann::json& context, double now) {
    // The comparison uses the fields as given; masking is applied just to the text that is
    // written.
    if (!armed_ || context == context_) return;
    context_ = context;
    Write("context",
          ",\"at\":\"" + UtcText(std::chrono::system_clock::now(), false) +
              "\",\"context\":" + net::RedactBody(net::json::Dump(context), std::string::npos),
          now);
}

void MatchRecorder::Write(std::string_view kind, std::string_view rest, double now) {
    std::string line = "{\"t\":" + Seconds(now - start_) + ",\"kind\":\"" + std::string(kind) +
                       "\"" + std::string(rest) + "}\n";
    // Before the file exists the oldest line makes way: the 33rd waiting line pushes out the
    // first. Its size is taken off before the erase, while front() is still that line.
    if (fd_ < 0 && pending_.size() >= kPendingLines) {
        pendingBytes_ -= pending_.front().size();
        pending_.erase(pending_.begin());
    }
    // Stopped where the readers still take the whole record, with a line that says so.
    if (bytes_ + pendingBytes_ + line.size() + kEndRoom > kMaxBytes) {
        // The limit is 8388608 bytes less 512, so a line that would take the total past 8388096 is
        // left out and the end line still fits.
        Stop("the record reached its size limit; the match went on unrecorded", now);
        return;
    }
    if (fd_ >= 0) {
        Put(std::move(line));
        return;
    }
    pendingBytes_ += line.size();
    pending_.push_back(std::move(line));
}

void MatchRecorder::Put(std::string line) {
    // One write per line: a crash loses at most the line being written.
    std::string_view rest = line;
    while (!rest.empty()) {
        // write may take fewer bytes than asked; the loop goes on with the remainder, and a signal
        // merely repeats the call.
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop would not end.
        if (n <= 0) {
            eng::Log::Warn("record: cannot write ", file_.string(), "; the record stops here");
            ::close(fd_);
            fd_ = -1;
            armed_ = false;
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
        bytes_ += static_cast<std::uintmax_t>(n);
    }
}

bool MatchRecorder::Open(double now) {
    dirFd_ = OpenRecordDir(dir_, true);
    if (dirFd_ < 0) {
        // Disarmed, or the next message sent would try the folder again and log the same warning.
        armed_ = false;
        pending_.clear();
        pendingBytes_ = 0;
        return false;
    }
    ::fchmod(dirFd_, 0700);
    const auto wall = std::chrono::system_clock::now();
    const std::string stem = UtcText(wall, true) + "-" + client_.substr(0, 1);
    // O_EXCL refuses a name already in use, so "-1" to "-99" are tried after the plain one; an
    // error other than that ends the attempts.
    for (int i = 0; i < 100 && fd_ < 0; ++i) {
        const std::string name = stem + (i ? "-" + std::to_string(i) : "") + std::string(kSuffix);
        file_ = dir_ / name;
        fd_ = ::openat(dirFd_, name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        eng::Log::Warn("record: cannot create a match record in ", dir_.string());
        armed_ = false;
        pending_.clear();
        pendingBytes_ = 0;
        return false;
    }
    ::fchmod(fd_, 0600);
    (void)now;
    // The header has to be the first line, so it goes in before the waiting ones.
    Put("{\"t\":0.000,\"kind\":\"record\",\"version\":" + std::to_string(kVersion) +
        ",\"client\":" + net::json::Dump(nlohmann::json(client_)) + ",\"started\":\"" +
        UtcText(wall, false) + "\"}\n");
    auto pending = std::move(pending_);
    pending_.clear();
    // Put adds these bytes to bytes_ as it writes them; left here they would count twice against
    // the limit.
    pendingBytes_ = 0;
    for (auto& l : pending)
        if (fd_ >= 0) Put(std::move(l));
    // Runs once the new file exists, so that file is one of the kKeep.
    Prune();
    return fd_ >= 0;
}

void MatchRecorder::Prune() const {
    // By name in the folder opened above: nothing behind a link is ever removed.
    const auto all = RecordNames(dirFd_);
    if (all.size() <= kKeep) return;
    // After the phone's clock was set back, the running record can sort among the oldest; it must
    // not be removed while it is being written.
    const std::string own = file_.filename().string();
    // Written as a sum because the sizes are unsigned. With 23 records the indexes 0, 1 and 2 go
    // and 20 stay.
    for (std::size_t i = 0; i + kKeep < all.size(); ++i)
        if (all[i] != own) ::unlinkat(dirFd_, all[i].c_str(), 0);
}
