// The statements' and the TDS summary's views, on the 720 x 1280 sheet.
#include <strings.h>

#include <initializer_list>

#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/theme.h"
#include "wallet/statements.h"
#include "wallet/wallet_view.h"

namespace th = ui::theme;
using kit::kButtonH;
using kit::kCardW;
using kit::kCardX;
using kit::kInnerW;
using kit::kInnerX;

namespace {

constexpr float kListTop = kit::kHeaderH + 24;
// Leaves 24 units between the list and the sheet's bottom, the same as between the header and the
// list.
constexpr float kListH = 1280 - kListTop - 24;
// Used both for the cards and for the list's row height, so the two must stay equal. The lowest
// content, the bonus caption, ends at 134 + 28 = 162.
constexpr float kRowH = 170;

// The list area and the no-entries note of a statement.
template <class T>
void BuildStatement(T* c, kit::Form& f, const std::string& title, const std::string& empty) {
    // Must run before Init, which uses the note at once: this fills noDataTextObject and
    // scrollContent, the members both screens inherit from StatementBase.
    th::MakeBackground(c);
    f.Header(c, "close", title);
    c->scrollContent = th::MakeList(c, "scrollView", {kCardX, kListTop, kCardW, kListH}, kRowH, 16);
    c->scrollContent->Content()->SetName("scrollContent");
    // All the height below the header, however tall the screen.
    ui::StretchBelow(c->scrollContent, kListTop, 20, kCardX);
    // The `template` keyword is required because c's type depends on T; without it the compiler
    // would read the `<` as a comparison.
    auto* note = c->template Add<eng::Node>("noDataTextObject");
    ui::Place(note, {kCardX, 420, kCardW, 300});
    // Half the card's width less half the coin's 120 centres it; the text starts at 150, 30 below
    // the coin.
    wallet::Coin(note, {kCardW / 2 - 60, 0, 120, 120})->alpha = 0.5f;
    th::MakeLabel(note, "Text", empty, {0, 150, kCardW, 50}, th::kBodySize, th::kMuted);
    c->noDataTextObject = note;
}

// A row's card; its value labels are added first, the captions after them.
ui::Image* RowCard(eng::Node* content, const std::string& name, float height) {
    auto* card = th::MakePanel(content, name, {0, 0, kCardW, height});
    card->SetBorder(th::kCardBorder, 2);
    return card;
}

ui::Label* Value(eng::Node* row, const char* name, const eng::Rect& box, float size,
                 eng::Color color, ui::TextAlign align, bool bold = false) {
    // Starts empty because the text arrives when the row is bound. The name matters beyond
    // display: ShowFlow derives the sign's name from it and ColourStatus looks up "status" by it.
    auto* l = th::MakeLabel(row, name, "", box, size, color, align);
    l->SetBold(bold);
    // Every value comes from the server: a long one shrinks rather than running into the next.
    l->SetFitWidth(true);
    return l;
}

void Caption(eng::Node* row, const std::string& text, const eng::Rect& box,
             ui::TextAlign align = ui::TextAlign::Left) {
    th::MakeLabel(row, "Caption", text, box, 20, th::kMuted, align);
}

eng::Node* TransactionRow(eng::Node* content, int index) {
    auto* row = RowCard(content, "transactionHistoryItem[" + std::to_string(index) + "]", kRowH);
    // The right column is 200 wide and ends 28 short of the card's edge, mirroring the left
    // margin.
    const float right = kCardW - 28 - 200;
    // The calls follow the members of the transaction shape: transactionId, cash, bonus, type,
    // createdAt. Reordering them, or adding a caption between them, would put texts on the wrong
    // labels; the place on the card comes from the box alone.
    Value(row, "transactionId", {28, 118, 380, 32}, 20, th::kMuted, ui::TextAlign::Left);
    Value(row, "cash", {right, 20, 200, 40}, th::kBodySize, th::kWhite, ui::TextAlign::Right, true);
    Value(row, "bonus", {right, 96, 200, 40}, th::kBodySize, th::kGold, ui::TextAlign::Right, true);
    Value(row, "type", {28, 18, 380, 44}, th::kBodySize, th::kWhite, ui::TextAlign::Left, true);
    Value(row, "createdAt", {28, 66, 380, 36}, 22, th::kMuted, ui::TextAlign::Left);
    Caption(row, std::string("Cash (") + kit::kRupee + ")", {right, 58, 200, 28},
            ui::TextAlign::Right);
    Caption(row, std::string("Bonus (") + kit::kRupee + ")", {right, 134, 200, 28},
            ui::TextAlign::Right);
    return row;
}

eng::Node* WithdrawalRow(eng::Node* content, int index) {
    auto* row = RowCard(content, "withdrawHistoryItem[" + std::to_string(index) + "]", kRowH);
    const float right = kCardW - 28 - 220;
    // The same rule with the withdrawal shape's order: amount, tdsAmount, status, createdAt, then
    // the captions.
    Value(row, "amount", {28, 50, 380, 56}, 44, th::kWhite, ui::TextAlign::Left, true);
    Value(row, "tdsAmount", {right, 96, 220, 40}, th::kBodySize, th::kGold, ui::TextAlign::Right,
          true);
    Value(row, "status", {right, 20, 220, 40}, th::kSmallSize + 2, th::kGold, ui::TextAlign::Right,
          true);
    Value(row, "createdAt", {28, 118, 380, 36}, 22, th::kMuted, ui::TextAlign::Left);
    Caption(row, std::string("Amount (") + kit::kRupee + ")", {28, 18, 300, 28});
    Caption(row, std::string("TDS (") + kit::kRupee + ")", {right, 62, 220, 28},
            ui::TextAlign::Right);
    return row;
}

// A withdrawal's state in the colour it reads as, whatever its capitals.
void ColourStatus(eng::Node* row) {
    // Found by name, so it does not depend on the label order. It runs after the row's texts are
    // filled, as the colour is chosen from the label's text.
    auto* status = row->FindAs<ui::Label>("status");
    if (!status) return;
    const auto is = [status](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (strcasecmp(status->Text().c_str(), w) == 0) return true;
        return false;
    };
    // The whole text must match: "PAID" turns to the credit colour, while "Payment failed" matches
    // nothing and gets gold, as does any state not listed.
    if (is({"paid", "success", "completed", "approved"}))
        status->SetColor(th::kCredit);
    else if (is({"rejected", "failed", "cancelled"}))
        status->SetColor(th::kDebit);
    else
        status->SetColor(th::kGold);  // its own: the row may have shown another state before
}

}  // namespace

std::unique_ptr<eng::Node> BuildTransactionHistoryScreen() {
    auto screen = kit::MakeScreen<TransactionHistory>();
    // A plain pointer for the callbacks; the node stays where it is when ownership passes to the
    // caller, so the captured pointer still points at the screen.
    TransactionHistory* c = screen.get();
    kit::Form f{[c](const std::string&) { c->OnClickClose(); }};
    BuildStatement(c, f, "Transactions", "No transactions yet");
    // Set before Init, because Load copies the builder into its callback; one assigned later would
    // not be used for that answer.
    c->transactionHistoryItem = &TransactionRow;
    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildWithDrawHistoryScreen() {
    auto screen = kit::MakeScreen<WithDrawHistory>();
    WithDrawHistory* c = screen.get();
    kit::Form f{[c](const std::string&) { c->OnClickClose(); }};
    BuildStatement(c, f, "Withdrawals", "No withdrawals yet");
    c->withdrawHistoryItem = &WithdrawalRow;
    // Only withdrawals have a status to colour; the transactions screen leaves dressRow empty, and
    // binding then skips it.
    c->dressRow = &ColourStatus;
    c->Init();
    return screen;
}

std::unique_ptr<eng::Node> BuildTDSDetailsScreen() {
    auto screen = kit::MakeScreen<TDSDetails>();
    TDSDetails* c = screen.get();
    // Every name but "read_more" closes the screen, so a new button here needs its own branch.
    kit::Form f{[c](const std::string& name) {
        if (name == "read_more")
            c->OnClickReadMoreButton();
        else
            c->OnClickCloseButton();
    }};
    th::MakeBlocker(c, "Backdrop");
    auto* card = f.CardColumn(f.SheetColumn(c, 330), "Card");
    f.Titles(card, "TDS Details", "TDS on your net winnings this financial year");
    // The 170 height holds two lines of 56 around the rule: the first ends at 76, the rule spans
    // 84 to 86, and the second runs from 94 to 150, leaving 20 below as above.
    auto* figures = th::MakePanel(card, "Figures", {0, 0, kInnerW, 170}, th::kCardLight, 18);
    c->totalAmountTDS = wallet::FigureLine(figures, "totalAmountTDS", "Total Withdrawals",
                                           {28, 20, kInnerW - 56, 56}, true);
    th::MakePanel(figures, "Rule", {28, 84, kInnerW - 56, 2}, th::kCardBorder, 0);
    c->tdsAmountTDS = wallet::FigureLine(figures, "tdsAmountTDS", "TDS Deducted",
                                         {28, 94, kInnerW - 56, 56}, true);
    c->errorTextTDS = f.ErrorLabel(card, "errorTextTDS");
    f.Link(card, "read_more", "Read more about TDS", th::kBodySize);
    f.PrimaryButton(card, "close", "OKAY");
    // Comes last because the request is given errorTextTDS right away, and its answer writes to
    // the two figure labels.
    c->Init();
    return screen;
}
