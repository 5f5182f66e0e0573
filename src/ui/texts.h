#pragma once
// The app's own texts in the player's language. A text is looked up by its English form, the
// words the screens are written with; a table per further language gives each its translation.
// English needs no table: it is the texts as written.
//
//   label->SetText("Sound");                                   // looked up, redrawn on a switch
//   label->SetText(ui::Fmt("Enter the OTP in {0} sec", left));  // a template, filled after lookup
//   ui::Tr("Exit Game")                                         // the text now, for a caller
//                                                               // that keeps no label
//
// Texts from outside the app (Label::SetOutsideText) are never looked up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {
class Node;
}

namespace ui {

// English text -> its translation.
using TextTable = std::unordered_map<std::string_view, std::string_view>;

// A text of the app with the values a template takes ("{0}", "{1}", ...).
struct AppText {
    std::string english;
    std::vector<std::string> args;
};
AppText Fmt(std::string english, std::initializer_list<std::string> args);

// The language the app's texts are shown in: its code ("en", "hi") and its table (null for
// English). The table must live as long as it is in use.
void SetLanguage(std::string code, const TextTable* table);
const std::string& LanguageCode();
// Changes with every switch, so a label can tell that its text is stale.
std::uint64_t LanguageVersion();

// The text in the current language (the English when the table has none).
std::string_view Tr(std::string_view english);
std::string Tr(const AppText& text);
// The text in English, its template filled.
std::string English(const AppText& text);
// True when the current language shows `english` as it is: English, a table that has it, or a
// text without letters (numbers, amounts, signs).
bool HasTranslation(std::string_view english);

// Every label under `root` takes its text in the current language (the language switch calls
// it on the whole scene; a label drawn later catches up by itself).
void RetranslateAll(eng::Node& root);

}  // namespace ui
