#pragma once
// The English every screen shows, held against tests/screen_check/english_texts.txt: a text
// changed, added or gone in a case (screen, panel and state, at 720 x 1280) fails that case, so
// the English stays byte for byte what the screens showed when the Hindi came. A change meant
// so is written back by running the program once (not through ctest, whose cases run side by side)
// with LUDO_TEXTS_GOLDEN=update.
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/node.h"
#include "ui/label.h"

namespace screen_check {

class EnglishTexts {
  public:
    static constexpr const char* kFile = "tests/screen_check/english_texts.txt";

    static EnglishTexts& Get() {
        static EnglishTexts texts;
        return texts;
    }

    // What differs between the texts drawn under `root` and those kept for `key` ("" for
    // nothing); when updating, they become the kept ones.
    std::string Check(const std::string& key, const eng::Node& root) {
        std::set<std::string> shown = Shown(root);
        if (updating_) {
            kept_[key] = std::move(shown);
            changed_ = true;
            return {};
        }
        const std::set<std::string>& was = kept_[key];
        std::string diff;
        for (const std::string& t : shown)
            if (!was.count(t)) diff += "\n  + \"" + t + "\"";
        for (const std::string& t : was)
            if (!shown.count(t)) diff += "\n  - \"" + t + "\"";
        return diff;
    }

    ~EnglishTexts() {
        if (!changed_) return;
        std::ofstream out(kFile);
        for (const auto& [key, texts] : kept_)
            for (const std::string& t : texts)
                if (!t.empty()) out << key << '\t' << t << '\n';
    }

  private:
    EnglishTexts() {
        const char* mode = std::getenv("LUDO_TEXTS_GOLDEN");
        updating_ = mode && std::string(mode) == "update";
        std::ifstream in(kFile);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) kept_[line.substr(0, tab)].insert(line.substr(tab + 1));
        }
    }

    // The app's own texts drawn under `root`, each as the text or template it is looked up by;
    // a line feed in one is written \n.
    static std::set<std::string> Shown(const eng::Node& root) {
        std::set<std::string> out;
        Walk(root, out);
        return out;
    }

    static void Walk(const eng::Node& n, std::set<std::string>& out) {
        if (!n.IsVisible()) return;
        if (auto* l = dynamic_cast<const ui::Label*>(&n);
            l && l->IsAppText() && !l->Text().empty()) {
            std::string line;
            for (char c : l->Source()) line += c == '\n' ? std::string("\\n") : std::string(1, c);
            out.insert(line);
        }
        for (std::size_t i = 0; i < n.ChildCount(); ++i) Walk(*n.ChildAt(i), out);
    }

    std::map<std::string, std::set<std::string>> kept_;
    bool updating_ = false, changed_ = false;
};

}  // namespace screen_check
