#pragma once
// Key-value store: text values under text keys, kept in one JSON file in the
// app's private data directory (mode 0600). Every change is written at once
// and atomically: a temporary file of its own name is written and flushed, then
// renamed over the old one, so a crash mid-write leaves the previous file intact.
// A write that fails (a full disk) is tried again; the values stay in memory,
// the store counts as unsaved and says so, and Flush() writes them later.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/hooks.h"

namespace eng {

class KeyValueStore {
  public:
    // Loads `file`. A file that cannot be read or parsed loads as empty and is
    // moved aside ("<file>.unreadable-<time>[-<n>]", mode 0600, never over an
    // earlier one) so nothing is lost; a leftover temporary file from an
    // interrupted write is ignored and removed.
    void Open(const std::filesystem::path& file);
    // An in-memory store (tests); nothing is written.
    void OpenInMemory();

    bool Has(const std::string& key) const;
    std::optional<std::string> Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const;
    // Returns false (and logs) when the file could not be written even on a second try; the
    // value is kept in memory and the store is unsaved until a later write succeeds.
    bool Set(const std::string& key, const std::string& value);
    // Several values in one write (one flush to the disk instead of one a value).
    bool Set(const std::vector<std::pair<std::string, std::string>>& values);
    bool Delete(const std::string& key);
    // Copies a value the app could not use to a new side file next to the store
    // ("<file>.<key>.unusable-<time>[-<n>]", mode 0600), for inspection.
    void KeepAside(const std::string& key, const std::string& why);
    // Writes what an earlier write could not (the app is about to be sent away, or a retry);
    // true when the file now holds every value, or there was nothing to write.
    bool Flush();
    // Changes that are in memory only, because their write failed.
    bool Unsaved() const { return unsaved_; }
    // Runs while the subscription lasts when a change could not be written (not when a Flush
    // fails again).
    [[nodiscard]] Subscription OnWriteFailed(std::function<void()> handler) {
        return writeFailed_.Add(std::move(handler));
    }

    const std::filesystem::path& File() const { return file_; }
    // The file of the last load that failed and was moved aside, if any.
    const std::filesystem::path& SetAsideFile() const { return setAside_; }

  private:
    bool Save(bool announce = true);
    bool WriteOnce();
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, std::string> values_;
    bool inMemory_ = true;
    bool unsaved_ = false;
    Hook<void()> writeFailed_;
};

}  // namespace eng
