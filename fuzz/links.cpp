// Links given to the platform's opener: any text as a link, checked as a web page and as a
// mail address, opened through the device, and as a deposit's payment link through the real
// wallet (when the first byte is even). Beyond "no crash":
//   - what is opened is an http or https address with a host (or, as mail, a mailto:
//     address), with no blank or control character, never anything an opener would take as
//     an option;
//   - the device opens exactly what the check passes; the wallet's tab gets the payment link
//     only when it passes, and otherwise the deposit screen shows its failure text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app_scene.h"
#include "core/web_services.h"
#include "engine/device.h"
#include "fuzz_support.h"
#include "net/http_client.h"
#include "net/json_util.h"
#include "ui/button.h"
#include "ui/input.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view url) {
    std::fprintf(stderr, "links: %s: \"%.*s\"\n", what.c_str(), static_cast<int>(url.size()),
                 url.data());
    std::abort();
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

void CheckPassed(std::string_view url, eng::LinkKind kind) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) Fail("passed with a blank or control character", url);
    if (url.empty() || url[0] == '-') Fail("passed what reads as an option", url);
    if (kind == eng::LinkKind::Mail) {
        if (!StartsNoCase(url, "mailto:") || url.size() == 7) Fail("passed as mail", url);
        return;
    }
    const std::size_t at = StartsNoCase(url, "https://") ? 8 : StartsNoCase(url, "http://") ? 7 : 0;
    if (!at) Fail("passed as a web page without http or https", url);
    std::string_view authority = url.substr(at, url.find_first_of("/?#", at) - at);
    if (auto user = authority.rfind('@'); user != std::string_view::npos)
        authority.remove_prefix(user + 1);
    if (authority.empty() || authority[0] == ':') Fail("passed a web page without a host", url);
}

void FailOnException(const std::string& line) {
    Fail(line, "");
}

void Wallet(const std::string& link) {
    fuzz::QuietAppLog(FailOnException);
    fuzz::SignedInApp a;
    auto& app = a.app;
    const std::string answer =
        net::json::Dump(nlohmann::json{{"code", 200}, {"data", {{"payment_link", link}}}});
    // The link as the wallet reads it (text that is no UTF-8 is mended on the way).
    const std::string url = nlohmann::json::parse(answer)["data"]["payment_link"];
    const bool web = eng::IsOpenableLink(url);
    WebServices::instance->Client().AnswerWith([&](const net::HttpRequest&) {
        net::HttpResponse out;
        out.status = 200;
        out.body = answer;
        return out;
    });
    a.menu->ShowScreen(MainMenuScreens::Wallet);
    app.Frame();
    if (auto* b = a.Node("Wallet/**/add_amount")) ui::Tap(b);
    app.Advance(0.5);
    auto* field = dynamic_cast<ui::InputField*>(a.Node("AddAmount/**/amountInputField"));
    if (!field) Fail("no deposit screen", url);
    field->TypeText("100");
    field->EndEdit();
    app.Advance(0.5);
    if (auto* b = a.Node("AddAmount/**/add_amount")) ui::Tap(b);
    app.Advance(0.5);
    const auto& tabs = app.device->customTabs;
    if (web != (tabs.size() == 1 && tabs[0] == url))
        Fail(web ? "a passing payment link did not open" : "a refused payment link opened", url);
    auto* error = dynamic_cast<ui::Label*>(a.Node("AddAmount/**/errorText"));
    if (!web && (!error || !error->IsVisible() || error->Text() != "Error in add amount!"))
        Fail("a refused payment link showed no failure", url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    if (size == 0) return 0;
    const std::string url(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool web = eng::IsOpenableLink(url, eng::LinkKind::Web);
    const bool mail = eng::IsOpenableLink(url, eng::LinkKind::Mail);
    if (web && mail) Fail("passed both as a web page and as mail", url);
    if (web) CheckPassed(url, eng::LinkKind::Web);
    if (mail) CheckPassed(url, eng::LinkKind::Mail);

    eng::ScriptedDevice device;
    if (device.OpenLink(url) != web || device.OpenLinkInTab(url) != web ||
        device.OpenLink(url, eng::LinkKind::Mail) != mail)
        Fail("the device and the check disagree", url);
    const std::size_t opened = (web ? 1 : 0) + (mail ? 1 : 0);
    if (device.openedUrls.size() != opened || device.customTabs.size() != (web ? 1u : 0u))
        Fail("the device opened what the check refused", url);

    if (data[0] % 2 == 0) Wallet(url);
    return 0;
}
