/*
 * Keeps one chosen language for the whole program and looks texts up in its table by their English
 * form. A template is looked up with its placeholders still in it and filled afterwards, so the
 * table needs one entry for it whatever the values are. SetLanguage raises the version by which
 * labels notice a stale text.
 */
#include "ui/texts.h"

#include <set>

#include "engine/log.h"
#include "engine/node.h"
#include "ui/label.h"

namespace ui {

namespace {

struct Current {
    std::string code = "en";
    const TextTable* table = nullptr;
    std::uint64_t version = 1;
};

// Made at the first call, so it is ready even for code that runs during static initialization.
Current& Chosen() {
    static Current c;
    return c;
}

// "{0}".."{9}" replaced by their values; any other brace stays as it is.
std::string Fill(std::string_view text, const std::vector<std::string>& args) {
    if (args.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '0');
            // A placeholder without a value stays visible: "{0} of {1}" with the single value "3"
            // gives "3 of {1}". Inserted values are not scanned for placeholders again.
            if (n < args.size()) {
                out += args[n];
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool HasLetters(std::string_view s) {
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

}  // namespace

AppText Fmt(std::string english, std::initializer_list<std::string> args) {
    return {std::move(english), std::vector<std::string>(args)};
}

void SetLanguage(std::string code, const TextTable* table) {
    Current& c = Chosen();
    // Choosing the same language again leaves the version alone, so no label is made stale for
    // nothing.
    if (c.code == code && c.table == table) return;
    c.code = std::move(code);
    c.table = table;
    ++c.version;
}

const std::string& LanguageCode() {
    return Chosen().code;
}

std::uint64_t LanguageVersion() {
    return Chosen().version;
}

// The view returned points into the table or back at the caller's own text, so it must not outlive
// them.
std::string_view Tr(std::string_view english) {
    const TextTable* t = Chosen().table;
    if (!t) return english;
    auto it = t->find(english);
    if (it != t->end()) return it->second;
    // Said once per text, so a text that has no translation yet is easy to find in the log.
    static std::set<std::string, std::less<>> told;
    // The size limit keeps the set from growing without end when the texts vary, for example when
    // numbers are built into them.
    if (HasLetters(english) && told.size() < 500 && told.emplace(english).second)
        eng::Log::Warn("texts: no \"", Chosen().code, "\" for \"", english, "\"");
    return english;
}

std::string Tr(const AppText& text) {
    return Fill(Tr(std::string_view(text.english)), text.args);
}

std::string English(const AppText& text) {
    return Fill(text.english, text.args);
}

bool HasTranslation(std::string_view english) {
    const TextTable* t = Chosen().table;
    return !t || t->count(english) > 0 || !HasLetters(english);
}

void RetranslateAll(eng::Node& root) {
    if (auto* l = dynamic_cast<Label*>(&root)) l->Retranslate();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) RetranslateAll(*root.ChildAt(i));
}

}  // namespace ui
