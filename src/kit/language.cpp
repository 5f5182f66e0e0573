/*
 * Decides which of the two languages the app's texts appear in and refreshes what is open. The
 * start path and the player's choice both go through ShowLanguage, which sets the ui layer's
 * language before it walks the node tree; only the choice writes to the store. The current
 * language is read back from the ui layer, not held here.
 */
#include "kit/language.h"

#include <SDL.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/layout.h"

namespace kit {

namespace {

const char* Code(Language l) {
    return l == Language::Hindi ? "hi" : "en";
}

// The first of the phone's preferred languages, as SDL reports it ("" when it does not).
std::string DeviceLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string first = locales[0].language ? locales[0].language : "";
    // The name is copied out first, since this frees the list together with its strings.
    SDL_free(locales);
    return first;
}

}  // namespace

Language CurrentLanguage() {
    return ui::LanguageCode() == "hi" ? Language::Hindi : Language::English;
}

void ShowLanguage(Language language) {
    ui::SetLanguage(Code(language), language == Language::Hindi ? &HindiTexts() : nullptr);
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) return;
    // Texts change before the layout runs, because a translated text can need a different size.
    ui::RetranslateAll(engine->root());
    ui::RelayoutAll(engine->root());
}

void ChooseLanguage(Language language) {
    ShowLanguage(language);
    if (eng::Engine* engine = eng::Engine::TryGet())
        engine->store().Set(kLanguageKey, Code(language));
}

void ApplyStartLanguage() {
    eng::Engine* engine = eng::Engine::TryGet();
    std::string code = engine ? engine->store().GetOr(kLanguageKey, "") : "";
    // An unset key reads as "" and any other stored value is no better, so both fall back to the
    // phone.
    if (code != "en" && code != "hi") {
        code = DeviceLanguage();
        eng::Log::Info("language: the phone's is \"", code, "\"");
    }
    ShowLanguage(code == "hi" ? Language::Hindi : Language::English);
}

}  // namespace kit
