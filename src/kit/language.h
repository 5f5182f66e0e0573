#pragma once
// The language of the app's own texts: English (as written) or Hindi. The choice is kept in the
// store; until the player makes one the app follows the phone's language.
#include "ui/texts.h"

namespace kit {

enum class Language { English, Hindi };

// The store key of the choice: "en" or "hi".
inline constexpr const char* kLanguageKey = "Language";

Language CurrentLanguage();
// Shows every open screen in `language` at once and keeps the choice.
void ChooseLanguage(Language language);
// At start: the kept choice, else the phone's first preferred language if it is one of ours,
// else English. Nothing is kept, so a player who never chooses follows the phone.
void ApplyStartLanguage();
// Shows `language` without keeping it (tests, and the start above).
void ShowLanguage(Language language);

// English text -> Hindi, for every text of the app (texts_hi.cpp).
const ui::TextTable& HindiTexts();

}  // namespace kit
