// The help and information screens' views: each a column below its header whose sections
// scroll in the height the rest leaves.
#include <cmath>

#include "core/deployment_settings.h"
#include "core/main_menu_controller.h"
#include "engine/utf8.h"
#include "kit/form.h"
#include "referral/help.h"
#include "referral/help_texts.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/toggle.h"

namespace th = ui::theme;
using kit::kCardW;
using kit::kCardX;
using referral::Section;

namespace {

// PREV and NEXT, 36 above the bottom; the band the page's column leaves them.
constexpr float kNavH = 84, kNavBand = kNavH + 64;

// A wrapped label as tall as its text at its width.
ui::Label* Paragraph(eng::Node* parent, const std::string& name, const std::string& text, float x,
                     float y, float w, float size, eng::Color color, bool bold) {
    // The one-line height given here is provisional. The real one is set by the Place at the end,
    // once the wrapped text has been measured.
    auto* l =
        th::MakeLabel(parent, name, text, {x, y, w, size * 1.4f}, size, color, ui::TextAlign::Left);
    l->SetWrap(true);
    l->SetBold(bold);
    l->SetLineSpacing(1.15f);
    // Measured only after wrap, weight and line spacing are set, since each of them changes how
    // tall the text comes out.
    float h = l->TextSize().y;
    if (h <= 0) {
        // Without fonts (a test build): a fair guess from the length.
        const float perLine = std::max(1.f, std::floor(w / (size * 0.52f)));
        // At size 23 and width 600 a line holds floor(600 / 11.96) = 50 characters, so 120
        // characters make 3 lines and h = 3 * 32.2 = 96.6. The max above keeps the divisor at 1 or
        // more in a very narrow box.
        h = std::ceil(static_cast<float>(eng::Utf8Length(text)) / perLine) * size * 1.4f;
    }
    // The 4 spare units are part of the label's size, so callers that read Size().y to stack the
    // next item count them too.
    ui::Place(l, {x, y, w, h + 4});
    return l;
}

// A scrolling column of sections, each on its own card: a gold heading and its text.
ui::VerticalLayout* Sections(eng::Node* parent, const std::string& name,
                             std::span<const Section> sections, const eng::Rect& box) {
    // The returned list is the scrolling content, not the window around it. FillWith relies on
    // that when it takes the list's parent.
    auto* list = th::MakeScrollList(parent, name, box, 16);
    list->padding = {0, 0, 0, 24};
    int i = 0;
    for (const Section& s : sections) {
        // The height of 10 is a placeholder. A card's height depends on its texts, so it is set
        // after they have been made.
        auto* card = th::MakePanel(list, "section[" + std::to_string(i++) + "]", {0, 0, box.w, 10});
        card->SetBorder(th::kCardBorder, 2);
        // y runs down the card: top margin, then each text's height plus its gap. A heading 43.2
        // tall and a body 100.6 tall give 22 + 43.2 + 6 = 71.2, then 71.2 + 100.6 + 22 = 193.8 as
        // the card's height.
        float y = 22;
        const float w = box.w - 56;
        // An empty heading takes no room and the body starts at 22. The pointer itself is read
        // here, so a section's heading must be "" and not null.
        if (*s.heading) {
            y += Paragraph(card, "Heading", s.heading, 28, y, w, 28, th::kGold, true)->Size().y + 6;
        }
        y += Paragraph(card, "Body", s.body, 28, y, w, 23, th::kWhite, false)->Size().y + 22;
        card->rect.sizeDelta = {box.w, y};
    }
    // The cards got their final heights after they had joined the list, so their positions have to
    // be worked out again.
    list->Relayout();
    return list;
}

// The page's emoji with its title and subtitle beside it, at the top of its column.
void PageHead(kit::Form& f, eng::Node* column, const std::string& emoji, const std::string& title,
              const std::string& subtitle) {
    // The badge spans 20 to 120 in this slot and both texts start at 144, which leaves 24 between
    // them. The texts' width of kCardW - 144 ends them at the column's right edge.
    auto* head = f.Slot(column, "PageHead", 100);
    th::MakeEmojiBadge(head, emoji, {20, 0, 100, 100});
    auto* t = th::MakeLabel(head, "PageTitle", title, {144, 4, kCardW - 144, 50}, 34, th::kWhite,
                            ui::TextAlign::Left);
    t->SetBold(true);
    t->SetFitWidth(true);
    th::MakeLabel(head, "PageSubtitle", subtitle, {144, 56, kCardW - 144, 36}, 22, th::kMuted,
                  ui::TextAlign::Left)
        ->SetFitWidth(true);
}

// The column below the header, its scrolling sections taking the height the rest leaves.
ui::VerticalLayout* PageColumn(kit::Form& f, eng::Node* parent, float top = kit::kHeaderH + 24) {
    // Pages without tabs use the default top. Pages with tabs pass their own: the tabs end at 144
    // + 72 = 216, so 236 and 240 leave gaps of 20 and 24.
    auto* column = f.Column(parent, top);
    column->spacing = 20;
    return column;
}
void FillWith(ui::VerticalLayout* column, ui::VerticalLayout* sections) {
    // It is the scroll window that has to stretch. The list inside is as tall as its cards, and
    // stretching that would leave nothing to scroll. The heights callers pass to Sections are
    // therefore only starting sizes.
    column->fill = sections->Parent();
    column->fillMin = 240;
}

template <class Page>
std::unique_ptr<eng::Node> BuildInformationPage(const char* title, const char* emoji,
                                                const char* headline, const char* subtitle,
                                                std::span<const Section> text) {
    // Page has to offer OnClickClose(). Each InformationPage type closes its own screen there, so
    // the builder needs no screen id.
    auto screen = kit::MakeScreen<Page>();
    Page* c = screen.get();
    // The button's name is ignored because the header's close is the one button on these pages.
    // The raw pointer stays valid after the return, as moving the unique_ptr does not move the
    // page.
    kit::Form f{[c](const std::string&) { c->OnClickClose(); }};
    th::MakeBackground(c);
    f.Header(c, "close", title);
    auto* column = PageColumn(f, c);
    PageHead(f, column, emoji, headline, subtitle);
    FillWith(column, Sections(column, "scroll", text, {0, 0, kCardW, 990}));
    return screen;
}

ui::Button* Tab(kit::Form& f, eng::Node* parent, const std::string& name,
                const std::string& caption, float x) {
    auto* b = f.SecondaryButton(parent, name, caption, {x, 0, 200, 72});
    // Half of the height of 72, which makes the ends of the tab fully round.
    b->SetCornerRadius(36);
    return b;
}

}  // namespace

std::unique_ptr<eng::Node> BuildHelpDeskScreen() {
    auto screen = kit::MakeScreen<HelpDesk>();
    HelpDesk* c = screen.get();
    // The header's close and both contact rows share this handler. It tells them apart by name:
    // "close", "chat" or "email".
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Help Desk");
    auto* column = PageColumn(f, c);
    PageHead(f, column, "\xF0\x9F\x8E\xA7", "How can we help?", "We reply every day, 9 am to 9 pm");

    // The address comes from the deployment settings and may be empty. The e-mail row then reads
    // "E-mail support" in place of the address.
    const std::string email = DeploymentSettings::Get().supportEmail;
    const struct {
        const char* name;
        const char* emoji;
        const char* title;
        std::string detail;
    } ways[] = {{"chat", "\xF0\x9F\x92\xAC", "Chat with us", "Live chat opens in your browser"},
                {"email", "\xE2\x9C\x89\xEF\xB8\x8F", "Write to us",
                 email.empty() ? std::string("E-mail support") : email}};
    for (const auto& w : ways) {
        // The row's own caption is left empty, since the badge and the two labels below are placed
        // on it by hand. w.name is what OnClickOnButton receives, so renaming it means changing
        // the handler too.
        auto* row = f.ListRow(column, w.name, "", "\xE2\x80\xBA", 130);
        th::MakeEmojiBadge(row, w.emoji, {24, 21, 88, 88});
        th::MakeLabel(row, "Caption", w.title, {136, 22, 420, 44}, th::kBodySize, th::kWhite,
                      ui::TextAlign::Left)
            ->SetBold(true);
        auto* d =
            th::MakeLabel(row, "Hint", "", {136, 68, 420, 36}, 22, th::kMuted, ui::TextAlign::Left);
        // The detail may be a configured address, so the label is made empty and gets its text
        // only once rich text is off. Characters that look like markup then show as they are.
        d->SetRichText(false);
        d->SetOutsideText(w.detail);
        d->SetFitWidth(true);
    }

    th::MakeLabel(column, "FaqTitle", "Common questions", {0, 0, kCardW, 44}, th::kBodySize,
                  th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    static constexpr Section kFaq[] = {
        {"My deposit is not in my wallet",
         "Payments usually show within a minute. If money left your bank but the wallet did not "
         "change, write to us with the amount, the time and your payment reference."},
        {"When do I get my withdrawal?",
         "UPI withdrawals usually arrive within a few hours, bank transfers within 1 to 3 "
         "working days. Your KYC must be complete first."},
        {"I lost my connection in a match",
         "Open the app again: you go back to your table while the match is running. Turns you "
         "missed while away count as missed turns."},
        {"Why was TDS deducted?",
         "The Income Tax rules require TDS on net winnings. Your TDS statements are in the "
         "wallet."},
    };
    FillWith(column, Sections(column, "faq", kFaq, {0, 0, kCardW, 616}));
    return screen;
}

std::unique_ptr<eng::Node> BuildGamePlayInstructionScreen() {
    auto screen = kit::MakeScreen<GamePlayInstruction>();
    GamePlayInstruction* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "How to Play");
    // The colours, the tab buttons and the panels are all stored on the screen before ShowPanel is
    // called at the end of this builder.
    c->optionOnSprite = th::kGold;
    c->optionOffSprite = th::kCard;
    c->optionOnTextColor = th::kTextOnGold;
    c->optionOffTextColor = th::kWhite;

    auto* tabs = c->Add<eng::Node>("Tabs");
    // Three tabs of 200 at a pitch of 210 take 420 + 200 = 620 across, starting 10 in from the
    // card's edge.
    ui::Place(tabs, {kCardX + 10, 144, kCardW - 20, 72});
    c->classicLudoBtn = Tab(f, tabs, "classic_ludo", "CLASSIC", 0);
    c->quickLudoBtn = Tab(f, tabs, "quick_ludo", "QUICK", 210);
    c->tipsNTricksLudoBtn = Tab(f, tabs, "tips_n_tricks", "TIPS", 420);

    const struct {
        const char* field;
        const char* prefix;
        const char* emoji;
        const char* title;
        std::span<const Section> text;
    } panels[3] = {
        {"classicLudoParent", "classic", "\xF0\x9F\x8E\xB2", "Classic Ludo",
         referral::ClassicLudoHowTo()},
        {"quickLudoParent", "quick", "\xE2\x9A\xA1", "Quick Ludo", referral::QuickLudoHowTo()},
        {"tipsNTricksParent", "tips", "\xF0\x9F\x92\xA1", "Tips & Tricks",
         referral::TipsAndTricks()}};
    // Runs parallel to panels[], and its order is the index ShowPanel takes: 0 classic, 1 quick, 2
    // tips. Reordering one table without the other would show the wrong page for a tab.
    eng::Node** fields[3] = {&c->classicLudoParent, &c->quickLudoParent, &c->tipsNTricksParent};
    for (int i = 0; i < 3; ++i) {
        auto* panel = c->Add<eng::Node>(panels[i].field);
        ui::Stretch(panel);
        // The page's column from below the tabs down to the bar of PREV and NEXT.
        auto* column = PageColumn(f, panel, 236);
        // Shrinking by 148 draws both edges in by 74 around the centre. Moving the column up by 74
        // puts its top back where it was, so the whole 148 comes off the bottom.
        column->rect.sizeDelta.y -= kNavBand;
        column->rect.anchoredPosition.y -= kNavBand / 2;
        auto* head = f.Slot(column, "Head", 84);
        th::MakeEmojiBadge(head, panels[i].emoji, {0, 0, 84, 84});
        th::MakeLabel(head, "Title", panels[i].title, {104, 14, 400, 56}, 36, th::kWhite,
                      ui::TextAlign::Left)
            ->SetBold(true);
        FillWith(column, Sections(column, "scroll", panels[i].text, {0, 0, kCardW, 800}));
        // The prefix keeps the buttons of the three panels apart in the one handler, as in
        // "classic_next_btn" and "quick_next_btn". The greyed ends still send their names there.
        const std::string prefix = panels[i].prefix;
        auto* prev = f.SecondaryButton(panel, prefix + "_prev_btn", "\xE2\x80\xB9 PREV",
                                       {kCardX, 0, 200, kNavH});
        auto* next = f.PrimaryButton(panel, prefix + "_next_btn", "NEXT \xE2\x80\xBA",
                                     {kCardX + kCardW - 200, 0, 200, kNavH});
        // The ends of the sequence stay tappable but look spent: grey, with a caption that reads.
        if (i == 0) prev->SetColors(th::kDisabled);
        if (i == 2) {
            next->SetColors(th::kDisabled);
            next->Caption()->SetColor(th::kWhite);
        }
        auto* step = th::MakeLabel(panel, "Step", std::to_string(i + 1) + " / 3",
                                   {260, 0, 200, kNavH}, th::kSmallSize, th::kMuted);
        // The bar keeps to the bottom of the screen, however tall.
        for (eng::Node* n : {static_cast<eng::Node*>(prev), static_cast<eng::Node*>(next),
                             static_cast<eng::Node*>(step)}) {
            // Only the vertical anchor changes, so x stays as given above. The centre sits 36 + 42
            // = 78 above the bottom edge, so the bar covers 36 to 120, inside the 148 taken from
            // the column.
            n->rect.anchorMin.y = n->rect.anchorMax.y = 1;
            n->rect.anchoredPosition.y = -36 - kNavH / 2;
        }
        *fields[i] = panel;
    }
    // All three panels exist and are visible up to here, so this comes after the loop, when every
    // panel pointer has been filled in.
    c->ShowPanel(0);
    return screen;
}

std::unique_ptr<eng::Node> BuildRulesScreen() {
    auto screen = kit::MakeScreen<Rules>();
    Rules* c = screen.get();
    kit::Form f{[c](const std::string&) { c->OnClickCloseButton(); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Rules");
    c->optionOnTextColor = th::kTextOnGold;
    c->optionOffTextColor = th::kWhite;

    // Every tab joins this one group, which is what makes them exclusive: switching one on
    // switches the others off.
    auto* group = c->Add<ui::ToggleGroup>("optionToggleGroup");
    const struct {
        const char* toggle;
        const char* name;
        const char* caption;
        const char* panel;
        std::span<const Section> text;
    } options[3] = {
        {"tournmentOptionToggle", "tournament", "TOURNAMENT", "tournmentParent",
         referral::TournamentRules()},
        {"gameplayOptionToggle", "gameplay", "GAMEPLAY", "gameplayParent",
         referral::GameplayRules()},
        {"pointsOptionToggle", "points", "POINTS", "pointsParent", referral::PointsRules()}};
    // These tables share the index of options[], so their order has to match. The toggles are used
    // again after the loop to attach the handlers.
    ui::Toggle** toggles[3] = {&c->tournmentOptionToggle, &c->gameplayOptionToggle,
                               &c->pointsOptionToggle};
    ui::Label** captions[3] = {&c->tournmentOptionText, &c->gameplayOptionText,
                               &c->pointsOptionText};
    eng::Node** panels[3] = {&c->tournmentParent, &c->gameplayParent, &c->pointsParent};
    for (int i = 0; i < 3; ++i) {
        // The same geometry as the tabs of the how-to-play page: x offsets of 10, 220 and 430 from
        // the card's edge, each tab 200 wide.
        auto* t = th::MakeTab(c, options[i].toggle, options[i].caption,
                              {kCardX + 10 + i * 210.f, 144, 200, 72}, group);
        *toggles[i] = t;
        *captions[i] = t->FindAs<ui::Label>("Label");
        auto* panel = c->Add<eng::Node>(options[i].panel);
        ui::Stretch(panel);
        // The sections take the height below the tabs, however tall the screen.
        auto* column = PageColumn(f, panel, 240);
        auto* sections = Sections(column, "scroll", options[i].text, {0, 0, kCardW, 1000});
        // Over a table the own turn's badge stands at the foot: the last section scrolls
        // above it.
        sections->padding.bottom = 150;
        FillWith(column, sections);
        *panels[i] = panel;
    }
    // The game rules matter most at a table, so they show first.
    c->gameplayOptionToggle->SetIsOnWithoutNotify(true);
    // The toggle was switched on without notifying and has no handler yet, so the panel and
    // caption colours are brought in line by this direct call.
    c->OnOptionToggleValueChanged("gameplay");
    // Attached last, so that building the screen does not fire them. They pass options[i].name,
    // such as "tournament", and not the node's name, which is spelt "tournmentOptionToggle". The
    // new on or off state is not passed on.
    for (int i = 0; i < 3; ++i)
        (*toggles[i])->onValueChanged = [c, name = std::string(options[i].name)](const std::string&,
                                                                                 bool) {
            c->OnOptionToggleValueChanged(name);
        };
    // A page over the table (or the tournament screens): the back key goes back to it.
    if (auto* menu = MainMenuController::instance)
        c->Own(menu->CloseOnBack([c] {
            // Back takes the same path as the header's close button. The page owns the
            // registration, so the handler goes when the page does and c is not used after that.
            c->OnClickCloseButton();
            return true;
        }));
    return screen;
}

// The information pages differ only in their type and their texts. The type decides which screen
// the close button destroys, so it has to match the page being built.
std::unique_ptr<eng::Node> BuildAboutUsScreen() {
    return BuildInformationPage<AboutUs>("About Us", "\xF0\x9F\x8E\xB2", "Velmora Ludo",
                                         "Real Ludo, real people, real prizes",
                                         referral::AboutUsText());
}

std::unique_ptr<eng::Node> BuildPrivacyPolicyScreen() {
    // The "Last updated" line is a literal here, apart from the policy text itself, so a change to
    // that text means changing this line as well.
    return BuildInformationPage<PrivacyPolicy>(
        "Privacy Policy", "\xF0\x9F\x94\x92", "Your data, your say", "Last updated 1 December 2026",
        referral::PrivacyPolicyText());
}

std::unique_ptr<eng::Node> BuildTermsConditionScreen() {
    return BuildInformationPage<TermsCondition>(
        "Terms & Conditions", "\xF0\x9F\x93\x9C", "Playing on Velmora Ludo",
        "Last updated 1 December 2026", referral::TermsText());
}

std::unique_ptr<eng::Node> BuildRefundCancellationsScreen() {
    return BuildInformationPage<RefundCancellations>(
        "Refund Policy", "\xF0\x9F\x92\xB8", "Refunds & cancellations",
        "Last updated 1 December 2026", referral::RefundText());
}
