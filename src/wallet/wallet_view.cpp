// The wallet and deposit screens' views, on the 720 x 1280 sheet.
#include "wallet/wallet_view.h"

#include "kit/form.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"
#include "wallet/wallet.h"

namespace th = ui::theme;
using kit::kCardW;
using kit::kCardX;
using kit::kInnerW;
using kit::kInnerX;

namespace wallet {

// The caption takes 32 units from y and the figure starts at y + 34, which leaves 2 units between
// them. Callers keep the returned label and fill it later.
ui::Label* BalanceFigure(eng::Node* parent, const std::string& name, const std::string& caption,
                         float x, float y, float size, float width) {
    th::MakeLabel(parent, "Caption", caption, {x, y, 360, 32}, th::kSmallSize, th::kMuted,
                  ui::TextAlign::Left);
    // A width of zero or less picks the default, which grows with the text size: size 56 gives 330
    // + 28 = 358.
    if (width <= 0) width = 330 + size * 0.5f;
    return kit::RupeeFigure(parent, name, {x, y + 34, width, size * 1.3f}, size);
}

ui::Label* FigureLine(eng::Node* parent, const std::string& name, const std::string& caption,
                      const eng::Rect& box, bool strong) {
    th::MakeLabel(parent, "Caption", caption, {box.x, box.y, box.w * 0.6f, box.h},
                  strong ? th::kBodySize : th::kSmallSize, strong ? th::kWhite : th::kMuted,
                  ui::TextAlign::Left);
    auto* value =
        th::MakeLabel(parent, name, "", {box.x + box.w * 0.4f, box.y, box.w * 0.6f, box.h},
                      strong ? th::kBodySize : th::kSmallSize + 2, strong ? th::kGold : th::kWhite,
                      ui::TextAlign::Right);
    value->SetBold(strong);
    return value;
}

eng::Node* Coin(eng::Node* parent, const eng::Rect& box) {
    // The corner radius is half the width, so the box has to be square to give a circle: 100 x 100
    // gets radius 50 and a sign of size 55.
    auto* coin = th::MakePanel(parent, "Coin", box, th::kGold, box.w / 2);
    coin->SetBorder(eng::Color{1.0f, 0.86f, 0.40f, 1}, 4);
    auto* sign = th::MakeLabel(coin, "Sign", kit::kRupee, {0, 0, box.w, box.h}, box.h * 0.55f,
                               th::kTextOnGold);
    sign->SetBold(true);
    return coin;
}

}  // namespace wallet

namespace {

// A balance card: the figure at the left, an optional action at the right.
ui::Label* BalanceCard(kit::Form& f, eng::Node* screen, const std::string& cardName,
                       const std::string& figureName, const std::string& caption,
                       const std::string& note, float y, const char* action = nullptr,
                       const char* actionCaption = nullptr) {
    auto* card = f.Card(screen, cardName, {0, y, kCardW, 200});
    constexpr float side = 36, buttonW = 210;
    // A long figure draws smaller before it reaches the button.
    const float width = action ? kCardW - 2 * side - buttonW - 16 : 0;
    // With an action the figure gets kCardW - 298: two sides of 36, the button's 210 and a gap of
    // 16. Without one, width is 0 and BalanceFigure falls back to its own 358 for size 56.
    auto* figure = wallet::BalanceFigure(card, figureName, caption, side, 30, 56, width);
    th::MakeLabel(card, "Note", note, {side, 138, 380, 36}, 20, th::kMuted, ui::TextAlign::Left);
    // The action string doubles as the button's name, so it has to match one that
    // Wallet::OnClickOnButton compares against.
    if (action)
        f.PrimaryButton(card, action, actionCaption, {kCardW - side - buttonW, 62, buttonW, 80});
    return figure;
}

}  // namespace

std::unique_ptr<eng::Node> BuildWalletScreen() {
    auto screen = kit::MakeScreen<Wallet>();
    Wallet* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "My Wallet");

    auto* page = f.Page(c, kit::kHeaderH + 24);
    wallet::Coin(f.Slot(page, "Emblem", 100), {kCardW / 2 - 50, 0, 100, 100});
    f.Text(page, "Subtitle", "Your balances");

    c->mainBalanceText = BalanceCard(f, page, "DepositCard", "mainBalanceText", "DEPOSIT CASH",
                                     "Use it to join any game", 0, "add_amount", "ADD CASH");
    c->winningBalanceText = BalanceCard(f, page, "WinningCard", "winningBalanceText", "WINNINGS",
                                        "Withdraw to your bank or UPI", 0, "withdraw", "WITHDRAW");
    c->bonusBalanceText = BalanceCard(f, page, "BonusCard", "bonusBalanceText", "BONUS",
                                      "Part of an entry fee, on us", 0);

    // The first of each pair is the name handed to OnClickOnButton, the second the visible title.
    // A name that handler doesn't know would only play the click sound.
    const std::pair<const char*, const char*> rows[] = {
        {"coupons", "Have a coupon?"},
        {"transactionHistory", "Transaction History"},
        {"withdrawHistory", "Withdrawal History"}};
    for (const auto& [name, title] : rows) f.ListRow(page, name, title, "\xE2\x80\xBA", 88);

    // Comes last because Init starts filling the balance labels and skips those that are still
    // null.
    c->Init();
    return screen;
}

namespace {

// The deposit breakdown's place in the card: the hint while there is no breakdown, the
// breakdown (and no hint) once there is one.
class BreakdownSlot : public ui::VerticalLayout {
  public:
    using ui::VerticalLayout::VerticalLayout;
    eng::Node* hint = nullptr;
    eng::Node* panel = nullptr;
    // Sets the hint's visibility before the base class lays out the children, so the layout works
    // with the state just chosen. Clearing the amount hides the panel, and the next pass brings
    // the hint back; while either pointer is null, the hint is left alone.
    void Relayout() override {
        if (hint && panel) hint->SetActive(!panel->IsActiveSelf());
        ui::VerticalLayout::Relayout();
    }
};

}  // namespace

std::unique_ptr<eng::Node> BuildAddAmountScreen() {
    auto screen = kit::MakeScreen<AddAmount>();
    AddAmount* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBackground(c);
    f.Header(c, "close", "Add Cash");

    auto* page = f.Page(c);
    auto* balance = f.Card(page, "BalanceCard", {0, 0, kCardW, 120});
    wallet::Coin(balance, {32, 24, 72, 72});
    th::MakeLabel(balance, "Caption", "Current Balance", {124, 22, 400, 32}, th::kSmallSize,
                  th::kMuted, ui::TextAlign::Left);
    c->mainBalanceText = kit::RupeeFigure(balance, "mainBalanceText", {124, 52, 480, 50}, 40);

    auto* card = f.CardColumn(page, "AmountCard");
    f.Caption(card, "Enter Amount");
    c->amountInputField = f.Field(card, "amountInputField", std::string("Amount in ") + kit::kRupee,
                                  ui::ContentType::DecimalNumber);

    // Shortcuts for the usual amounts; they type into the field like a finger would.
    auto* chips = f.Row(card, "QuickAmounts", 64, 16);
    // These names mean nothing to AddAmount::OnClickOnButton, so each chip gets a handler of its
    // own, which also has to play the click sound itself.
    for (const char* amount : {"100", "500", "1000", "2000"}) {
        auto* chip = f.SecondaryButton(chips, std::string("quick_") + amount, kit::Rupees(amount),
                                       {0, 0, 125, 64});
        chip->SetOnClick([c, v = std::string(amount)] {
            kit::PlayButtonSound();
            c->amountInputField->SetText(v);
        });
    }

    auto* breakdown = card->Add<BreakdownSlot>("Breakdown");
    ui::Place(breakdown, {0, 0, kInnerW, 0});
    // The slot is placed with height 0 and takes its height from what it holds, either the
    // 330-high panel or the hint.
    breakdown->fitHeight = true;
    auto* gst = f.Card(breakdown, "gstDetailsPanelMain", {0, 0, kInnerW, 330});
    gst->SetColor(th::kCardLight);
    c->gstDetailsPanelMain = gst;
    th::MakeLabel(gst, "Title", "Deposit Summary", {28, 18, 400, 40}, th::kBodySize, th::kGold,
                  ui::TextAlign::Left)
        ->SetBold(true);
    // The figures sit on a node of their own inside the card, so that OnAmountInputChanged can
    // swap them for the loading text while the card and its title stay.
    auto* figures = gst->Add<eng::Node>("gstDetailsPanel");
    ui::Stretch(figures);
    c->gstDetailsPanel = figures;
    // Leaves a margin of 28 at both sides. The rows below are 44 high and start 48 apart (74, 122,
    // 170); the last ends at 214, above the rule at 224.
    const float w = kInnerW - 56;
    c->depositAmountTxt =
        wallet::FigureLine(figures, "depositAmountTxt", "Deposit Amount", {28, 74, w, 44});
    c->govtTaxTxt =
        wallet::FigureLine(figures, "govtTaxTxt", "Govt. Tax (28% GST)", {28, 122, w, 44});
    c->discountPointsTxt = wallet::FigureLine(figures, "discountPointsTxt",
                                              "Discount Points (bonus)", {28, 170, w, 44});
    th::MakePanel(figures, "Rule", {28, 224, w, 2}, th::kCardBorder, 0);
    c->currentBalanceTxt =
        wallet::FigureLine(figures, "currentBalanceTxt", "Current Balance", {28, 240, w, 60}, true);
    auto* loading = th::MakeLabel(gst, "gstLoadingTxtObj", "Calculating GST\xE2\x80\xA6",
                                  {0, 140, kInnerW, 60}, th::kBodySize, th::kMuted);
    c->gstLoadingTxtObj = loading;
    // Relayout needs both pointers, so the hint starts to follow the panel only once the next two
    // assignments are done.
    breakdown->panel = gst;
    breakdown->hint = f.Text(breakdown, "Hint", "Type an amount to see the GST on it");

    c->errorText = f.ErrorLabel(card, "errorText");
    c->addAmountBtn = f.PrimaryButton(card, "add_amount", "ADD CASH");
    f.Text(page, "Note", "GST is paid on top of the deposit and comes back to you as bonus", 20);

    // Has to follow the assignments above: AddAmount::Init uses gstDetailsPanelMain and
    // amountInputField without a null check. It also hides the summary card, so the screen opens
    // with the hint.
    c->Init();
    return screen;
}
