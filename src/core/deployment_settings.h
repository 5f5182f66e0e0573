#pragma once
// What the deployment supplies: the backend host and the outside pages and
// addresses the app links to. Read once at start from a JSON config file
// (config/app.json by default, --config FILE to choose another), then each
// value may be overridden by an environment variable:
//
//   member           variable                 meaning
//   baseUrl          LUDO_BASE_URL            backend scheme and host, e.g. "http://127.0.0.1"
//   supportChatUrl   LUDO_SUPPORT_CHAT_URL    support chat page
//   supportEmail     LUDO_SUPPORT_EMAIL       support e-mail address
//   tdsPolicyUrl     LUDO_TDS_POLICY_URL      TDS policy page
//   appDownloadUrl   LUDO_APP_DOWNLOAD_URL    download link in the invitation text
//   appStoreUrl      LUDO_APP_STORE_URL       store page opened by "rate_us"
//   caFile           LUDO_CA_FILE             extra CA bundle for an https backend
//   engineIoVersion  LUDO_EIO_VERSION         3 or 4
//
// A value that is missing or unusable keeps its default and is reported.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DeploymentSettings {
  public:
    static constexpr const char* kDefaultPath = "config/app.json";

    std::string baseUrl = "http://127.0.0.1";
    std::string supportChatUrl;
    std::string supportEmail;
    std::string tdsPolicyUrl;
    std::string appDownloadUrl;
    std::string appStoreUrl;
    std::string caFile;
    int engineIoVersion = 4;

    bool IsEncrypted() const { return baseUrl.rfind("https://", 0) == 0; }

    // Reads the file and the environment into the settings that Get() returns.
    // False when the file could not be read or parsed (defaults and the
    // environment are in force then). Called once by main, before anything
    // reads GameConstant.
    static bool Load(const std::filesystem::path& path);
    // The settings in force; loads kDefaultPath on first use if Load was not called.
    // Load (not this fallback) logs the warning about a plain-HTTP backend.
    static const DeploymentSettings& Get();

    using Env = std::function<std::optional<std::string>(const char* name)>;
    // The pure part of Load: file text (nullopt: no file) plus environment.
    // Problems found are appended to `problems`.
    static DeploymentSettings Parse(const std::optional<std::string>& fileText, const Env& env,
                                    std::vector<std::string>* problems);
    // The process environment.
    static std::optional<std::string> ProcessEnv(const char* name);
};
