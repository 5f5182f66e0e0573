/*
 * Turns a JSON config file and the environment into one settings object, kept for the whole
 * process in g_settings. LoadFrom reads the file, hands its text and the environment to Parse,
 * stores the result and logs the problems Parse collected. Parse starts from the built-in
 * defaults, lays the file's members over them and the environment's variables over those. Unusable
 * input is reported rather than ending the load, so there are settings to use even without a file.
 */
#include "core/deployment_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace {

// Empty until the first LoadFrom, which is how Get knows that nothing has been loaded yet.
std::optional<DeploymentSettings> g_settings;

// "scheme://host" with nothing after the host; a trailing "/" is dropped.
std::optional<std::string> CheckBaseUrl(std::string v) {
    while (!v.empty() && v.back() == '/') v.pop_back();
    std::size_t hostStart;
    if (v.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (v.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return std::nullopt;
    const std::string host = v.substr(hostStart);
    if (host.empty()) return std::nullopt;
    // The ports are fixed per service, so the host carries none; no path, query or user part
    // either.
    const bool bracketed = host.front() == '[' && host.back() == ']';
    // A bracketed IPv6 host such as "[::1]" may hold colons. "[::1]:3000" does not end in a
    // bracket, so its colons are refused like the one in "host:3000".
    if (host.find_first_of(bracketed ? "/?#@ " : "/?#@: ") != std::string::npos)
        return std::nullopt;
    return v;
}

// An empty file gives an empty text, not nullopt, so it is reported as bad JSON rather than as
// unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream os;
    os << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return os.str();
}

void WarnIfPlain(const DeploymentSettings& s) {
    static bool warned = false;
    if (warned || s.IsEncrypted()) return;
    warned = true;
    eng::Log::Warn(
        "settings: the backend ", s.baseUrl,
        " is not encrypted (plain HTTP); the access token travels readable on the network");
}

}  // namespace

// A variable that is set but empty comes back as an empty text, not nullopt, and so still
// overrides the file.
std::optional<std::string> DeploymentSettings::ProcessEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

DeploymentSettings DeploymentSettings::Parse(const std::optional<std::string>& fileText,
                                             const Env& env, std::vector<std::string>* problems) {
    DeploymentSettings s;
    auto problem = [&](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };

    nlohmann::json file = nlohmann::json::object();
    if (fileText) {
        // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
        file = nlohmann::json::parse(*fileText, nullptr, false);
        if (file.is_discarded() || !file.is_object()) {
            problem("config file is not a JSON object; using defaults");
            file = nlohmann::json::object();
        }
    }

    // Ties a JSON member and an environment variable to the field both of them fill, so the loop
    // below treats every row alike.
    struct TextSetting {
        const char* member;
        const char* variable;
        std::string DeploymentSettings::*field;
    };
    const TextSetting texts[] = {
        {"baseUrl", "LUDO_BASE_URL", &DeploymentSettings::baseUrl},
        {"supportChatUrl", "LUDO_SUPPORT_CHAT_URL", &DeploymentSettings::supportChatUrl},
        {"supportEmail", "LUDO_SUPPORT_EMAIL", &DeploymentSettings::supportEmail},
        {"tdsPolicyUrl", "LUDO_TDS_POLICY_URL", &DeploymentSettings::tdsPolicyUrl},
        {"appDownloadUrl", "LUDO_APP_DOWNLOAD_URL", &DeploymentSettings::appDownloadUrl},
        {"appStoreUrl", "LUDO_APP_STORE_URL", &DeploymentSettings::appStoreUrl},
        {"caFile", "LUDO_CA_FILE", &DeploymentSettings::caFile},
    };
    for (const TextSetting& t : texts) {
        std::optional<std::string> value;
        if (auto it = file.find(t.member); it != file.end()) {
            if (it->is_string())
                value = it->get<std::string>();
            else
                problem(std::string(t.member) + " in the config file is not a text; ignored");
        }
        // The variable wins even when empty: LUDO_CA_FILE="" clears a caFile named in the file.
        if (env)
            if (auto v = env(t.variable)) value = *v;
        if (!value) continue;
        // The check sees only the winning value, so a bad LUDO_BASE_URL leaves the default in
        // force, not the file's baseUrl.
        if (t.field == &DeploymentSettings::baseUrl) {
            auto checked = CheckBaseUrl(*value);
            if (!checked) {
                problem("baseUrl \"" + *value +
                        "\" is not scheme and host (http:// or https://); keeping " + s.baseUrl);
                continue;
            }
            value = checked;
        }
        s.*t.field = *value;
    }

    // Stays empty when neither source gives a number. A file number outside the clamp becomes -1
    // or 99, and both are refused below.
    std::optional<int> eio;
    if (auto it = file.find("engineIoVersion"); it != file.end()) {
        // Read whole, so that 4294967299 is not taken for 3.
        if (it->is_number_integer())
            eio = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), -1, 99));
        else
            problem("engineIoVersion in the config file is not a number; ignored");
    }
    if (env) {
        // A bad variable is reported and leaves the file's number in place. The match is exact, so
        // "04" is refused.
        if (auto v = env("LUDO_EIO_VERSION")) {
            if (*v == "3" || *v == "4")
                eio = (*v)[0] - '0';
            else
                problem("LUDO_EIO_VERSION \"" + *v + "\" is not 3 or 4; ignored");
        }
    }
    if (eio) {
        if (*eio == 3 || *eio == 4)
            s.engineIoVersion = *eio;
        else
            problem("engineIoVersion " + std::to_string(*eio) + " is not 3 or 4; keeping 4");
    }
    return s;
}

namespace {

// Sets g_settings in every case. The result is false only for a file that is unreadable or not a
// JSON object; a single bad value still gives true.
bool LoadFrom(const std::filesystem::path& path, bool atStart) {
    const auto text = ReadFile(path);
    std::vector<std::string> problems;
    if (!text)
        problems.push_back("config file " + path.string() + " could not be read; using defaults");
    g_settings = DeploymentSettings::Parse(text, &DeploymentSettings::ProcessEnv, &problems);
    for (const auto& p : problems) eng::Log::Warn("settings: ", p);
    if (!g_settings->caFile.empty() && !std::filesystem::exists(g_settings->caFile))
        eng::Log::Warn("settings: CA file ", g_settings->caFile, " does not exist");
    if (atStart) WarnIfPlain(*g_settings);
    if (!text) return false;
    // Parse reports a broken file only as a problem text, so the result is worked out here again.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    return !j.is_discarded() && j.is_object();
}

}  // namespace

bool DeploymentSettings::Load(const std::filesystem::path& path) {
    return LoadFrom(path, true);
}

const DeploymentSettings& DeploymentSettings::Get() {
    // Only tests get here without main's Load; they need no start-up warning.
    if (!g_settings) LoadFrom(kDefaultPath, false);
    return *g_settings;
}
