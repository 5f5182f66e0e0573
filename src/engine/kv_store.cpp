/*
 * Keeps string values by key in memory and writes all of them to one JSON file whenever Set or
 * Delete changes something. Open loads that file; one that is not an object of strings is moved to
 * a side name and the store starts empty. Changes reach memory first, then Save writes a temporary
 * file and renames it over the old one, so a reader finds the old content or the new, never a
 * mixture. After a failed write the values stay in memory and unsaved_ stays set until a later
 * Save or Flush succeeds.
 */
#include "engine/kv_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/json_depth.h"
#include "engine/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// UTC, so a change of time zone does not disturb the order of the names.
std::string Stamp() {
    std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&t));
    return buf;
}

// Side files are named by the time and, when that name is taken (two in one
// second), a counter: an earlier one is never replaced.
fs::path SideName(const fs::path& base, int attempt) {
    fs::path p = base;
    p += Stamp();
    // Attempt 0 adds no suffix and attempt 1 adds "-2", so the second file of one second is
    // numbered two.
    if (attempt > 0) p += "-" + std::to_string(attempt + 1);
    return p;
}
constexpr int kSideNameAttempts = 1000;

bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal before any byte was taken just repeats the call.
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // WriteFileAtomically relies on this: the data must be on disk before the rename, or a power
    // loss could leave the real name on an incomplete file.
    return ::fsync(fd) == 0;
}

// Writes a new side file next to `base` (never over an existing one), mode 0600.
std::optional<fs::path> WriteSideFile(const fs::path& base, const std::string& content) {
    for (int attempt = 0; attempt < kSideNameAttempts; ++attempt) {
        fs::path p = SideName(base, attempt);
        // O_EXCL tests for the name and creates it in one step, so a taken name shows up as EEXIST
        // and the next attempt tries another.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Log::Error("store: cannot write ", p.string(), ": ", std::strerror(errno));
            return std::nullopt;
        }
        const bool ok = WriteAll(fd, content);
        // close() stands first in the condition so that the descriptor is released even when the
        // write failed.
        if (::close(fd) != 0 || !ok) {
            Log::Error("store: write of ", p.string(), " failed: ", std::strerror(errno));
            ::unlink(p.c_str());
            return std::nullopt;
        }
        return p;
    }
    Log::Error("store: no free side file name next to ", base.string());
    return std::nullopt;
}

// Moves `file` to a new side name without replacing anything there; the moved
// file is private (it may hold a token) whatever mode it had.
std::optional<fs::path> MoveAside(const fs::path& file, const fs::path& base, std::string* why) {
    for (int attempt = 0; attempt < kSideNameAttempts; ++attempt) {
        fs::path p = SideName(base, attempt);
        // link() fails on an existing name where rename() would replace it.
        if (::link(file.c_str(), p.c_str()) != 0) {
            if (errno == EEXIST) continue;
            *why = std::strerror(errno);
            return std::nullopt;
        }
        ::chmod(p.c_str(), 0600);
        // Until this succeeds the file has both names. On failure the new one is removed again,
        // which leaves the original where it was.
        if (::unlink(file.c_str()) != 0) {
            *why = std::strerror(errno);
            ::unlink(p.c_str());
            return std::nullopt;
        }
        return p;
    }
    *why = "no free name";
    return std::nullopt;
}

// "<file>.tmp-<pid>-<n>": a name of this write's own, never another's half-written one.
fs::path TemporaryName(const fs::path& file) {
    static unsigned long counter = 0;
    fs::path tmp = file;
    // The temporary file sits in the same directory as the target, because rename() cannot cross
    // file systems.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return tmp;
}

bool IsTemporaryOf(const fs::path& candidate, const fs::path& file) {
    // The prefix stops before the process id, so leftovers of earlier processes match too: for
    // "a.json", both "a.json.tmp" and "a.json.tmp-41-2".
    const std::string prefix = file.filename().string() + ".tmp";
    const std::string name = candidate.filename().string();
    return name.compare(0, prefix.size(), prefix) == 0;
}

bool WriteFileAtomically(const fs::path& file, const std::string& content) {
    const fs::path tmp = TemporaryName(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("store: cannot write ", tmp.string(), ": ", std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    const bool written = WriteAll(fd, content);
    if (::close(fd) != 0 || !written) {
        Log::Error("store: write failed: ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        Log::Error("store: rename failed: ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
}  // namespace

void KeyValueStore::Open(const fs::path& file) {
    file_ = file;
    inMemory_ = false;
    values_.clear();
    setAside_.clear();
    unsaved_ = false;
    std::error_code ec;
    // Writes a crash cut short (the data directory is this app's alone while it runs).
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!IsTemporaryOf(it->path(), file)) continue;
        Log::Warn("store: ignoring unfinished write ", it->path().string());
        // A separate error code, since the loop ends when ec is set and one failed removal should
        // not stop the sweep.
        std::error_code ec2;
        fs::remove(it->path(), ec2);
    }
    ec.clear();
    // Without a file the store starts empty, and the first Save creates it.
    if (!fs::exists(file, ec)) return;

    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    bool ok = false;
    if (in) {
        ss << in.rdbuf();
        try {
            const std::string text = ss.str();
            // Too deep counts as unreadable, like any other damage.
            auto j = JsonDepthWithin(text) ? nlohmann::json::parse(text) : nlohmann::json();
            // Text nested too deep arrives here as a null value, fails this test and leaves ok
            // false.
            if (j.is_object()) {
                ok = true;
                for (auto& [k, v] : j.items()) {
                    // One value of another type condemns the whole file: {"a":"1","b":2} is moved
                    // aside and not even "a" is kept.
                    if (v.is_string())
                        values_[k] = v.get<std::string>();
                    else
                        ok = false;
                }
            }
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) {
        values_.clear();
        fs::path base = file;
        base += ".unreadable-";
        std::string why;
        auto aside = MoveAside(file, base, &why);
        if (!aside) {
            Log::Error("store: ", file.string(),
                       " is unreadable and could not be moved aside: ", why,
                       "; starting empty without touching it");
            // Keep the original: write nothing until it is dealt with.
            inMemory_ = true;
        } else {
            Log::Error("store: ", file.string(), " is unreadable; kept as ", aside->string(),
                       ", starting empty");
            setAside_ = *aside;
        }
        return;
    }
    ::chmod(file.c_str(), 0600);
}

void KeyValueStore::OpenInMemory() {
    file_.clear();
    values_.clear();
    inMemory_ = true;
}

bool KeyValueStore::Has(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<std::string> KeyValueStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string KeyValueStore::GetOr(const std::string& key, const std::string& fallback) const {
    auto v = Get(key);
    return v ? *v : fallback;
}

bool KeyValueStore::Set(const std::string& key, const std::string& value) {
    // The new value holds in memory even when this returns false; false means only that it is not
    // on disk yet.
    values_[key] = value;
    return Save();
}

// One write covers the whole batch, so the file gets all the pairs or none. When a key occurs
// twice, the later pair wins.
bool KeyValueStore::Set(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return true;
    for (auto& [k, v] : values) values_[k] = v;
    return Save();
}

bool KeyValueStore::Delete(const std::string& key) {
    // Deleting an absent key changes nothing, so it succeeds without a write.
    if (values_.erase(key) == 0) return true;
    return Save();
}

// Copies the value to a side file of its own; the key stays in the store, and removing or
// replacing it is up to the caller.
void KeyValueStore::KeepAside(const std::string& key, const std::string& why) {
    auto v = Get(key);
    if (!v) return;
    if (inMemory_ || file_.empty()) {
        Log::Warn("store: value of ", key, " is unusable (", why, ")");
        return;
    }
    fs::path base = file_;
    base += "." + key + ".unusable-";
    if (auto aside = WriteSideFile(base, *v))
        Log::Warn("store: value of ", key, " is unusable (", why, "); kept as ", aside->string());
}

bool KeyValueStore::WriteOnce() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    return WriteFileAtomically(file_,
                               j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool KeyValueStore::Save(bool announce) {
    // Also the path after Open could not move an unreadable file aside: callers get true while the
    // original stays untouched.
    if (inMemory_) return true;
    // A second try at once: a write can fail for a moment (space freed meanwhile).
    if (WriteOnce() || WriteOnce()) {
        if (unsaved_) Log::Info("store: written after all");
        unsaved_ = false;
        return true;
    }
    // Only the first of a row of failures is logged.
    if (!unsaved_)
        Log::Error("store: not written; the values are kept in memory until a write succeeds");
    unsaved_ = true;
    // unsaved_ is already set here, so a handler that calls Flush really tries the write again.
    if (announce) writeFailed_.Notify();
    return false;
}

bool KeyValueStore::Flush() {
    if (!unsaved_) return true;
    Log::Info("store: writing the changes an earlier write lost");
    // A retry that fails is reported by the result alone; the handlers heard of the loss when it
    // happened.
    return Save(false);
}

}  // namespace eng
