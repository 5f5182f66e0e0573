/*
 * Fetches a wallet statement or the TDS summary, turns the JSON into texts and money directions,
 * and puts them on labels. A statement screen's Init calls Load, which gathers entries through
 * AddStatementRow while the answer is read; once it is accepted, ShowStatement moves them into the
 * list's bindRow, which fills a row's labels, converts dates and calls ShowFlow for amounts. The
 * callbacks hold the shape by reference, so a shape must outlive the list; the two defined here
 * are constants that last as long as the program. TDSDetails has no list and writes its two
 * figures directly.
 */
#include "wallet/statements.h"

#include <cctype>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/deployment_settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "kit/server_time.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/theme.h"

namespace json = net::json;
using kit::Method;
using S = MainMenuScreens;

namespace {

constexpr kit::FailureTexts kQuietTexts{};
// A failed transfer is a failure, so it shows in red like the others.
constexpr kit::FailureTexts kTdsTexts{{"Get TDS Details error", 2.0},
                                      {"Error in get TDS Details.", 2.0},
                                      {"Error in get TDS Details!", 2.0}};

std::string Lower(std::string text) {
    // The cast to unsigned char matters for UTF-8 text: std::tolower is undefined for negative
    // values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A transaction's way: the server's own word for it when it sends one, else what its type says.
wallet::Flow TransactionFlow(const json::json& entry) {
    using wallet::Flow;
    // Only these two exact words decide, in any capitals; a missing or different direction falls
    // through to the type.
    const std::string direction = Lower(json::MemberText(entry, "direction").value_or(""));
    if (direction == "credit") return Flow::In;
    if (direction == "debit") return Flow::Out;
    const std::string type = Lower(json::MemberText(entry, "type").value_or(""));
    const auto says = [&type](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (type.find(w) != std::string::npos) return true;
        return false;
    };
    if (says({"refund", "cashback"})) return Flow::In;  // "refund of entry fee" comes back
    // Words match anywhere in the type, so the order of these tests decides mixed ones: "TDS on
    // winnings" holds both "tds" and "win" and counts as money out because this test runs before
    // the next.
    if (says({"withdraw", "entry", "fee", "debit", "deduct", "tds"})) return Flow::Out;
    if (says({"deposit", "win", "bonus", "referral", "credit", "prize", "reward"})) return Flow::In;
    return Flow::Unknown;
}

// A withdrawal and the TDS kept from it leave the wallet.
wallet::Flow MoneyOut(const json::json&) {
    return wallet::Flow::Out;
}

// The members' order must match the order in which TransactionRow adds its value labels, because
// binding pairs them by index. Each amount must be spelled as in the members, or its label gets no
// sign or colour.
const wallet::StatementShape kTransactions{L_RequestType::TransactionHistory,
                                           "transactionHistoryItem",
                                           {"transactionId", "cash", "bonus", "type", "createdAt"},
                                           {"cash", "bonus"},
                                           &TransactionFlow};
// Pairs by index with the labels of WithdrawalRow. The status is not an amount, so its colour is
// left to the row's dresser.
const wallet::StatementShape kWithdrawals{L_RequestType::getWithdrawRequest,
                                          "withdrawHistoryItem",
                                          {"amount", "tdsAmount", "status", "createdAt"},
                                          {"amount", "tdsAmount"},
                                          &MoneyOut};

// The label that shows a figure's sign. It remembers the figure's own colour, for figures that
// show no sign, and the figure's own box, from whose left side the sign takes its room.
class FlowSign : public ui::Label {
  public:
    using ui::Label::Label;
    // Both fields are taken once, when the sign is created and before the figure is recoloured or
    // narrowed. Later calls start from them again.
    eng::Color figureColor;
    eng::Rect figureBox;
};

// What an amount's text ("-50", "1,250.00", "₹300") says of itself.
struct AmountText {
    // Two flags are needed to tell "0.00" (a number, zero) from an empty text (no number, zero
    // still true).
    bool number = false, zero = true;
    char sign = 0;  // '+' or '-' when the text carries one
};
// Reads an optional rupee sign, an optional plus or minus, then digits with commas before a single
// point. "-1,250.00" gives sign '-', number true and zero false. The rupee sign must come before
// the minus: after it, it counts as a foreign character.
AmountText ReadAmount(std::string_view t) {
    if (t.starts_with(kit::kRupee)) t.remove_prefix(std::string_view(kit::kRupee).size());
    AmountText a;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        a.sign = t[0];
        t.remove_prefix(1);
    }
    bool dot = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            a.number = true;
            a.zero = a.zero && c == '0';
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (c != ',' || dot) {
            // A foreign character, a second point or a comma after the point discards everything
            // read so far, the sign included, so "-50 pending" is treated as no number.
            return {};
        }
    }
    return a;
}

// A member's text as the row shows it; read when the row comes into view, so a long statement
// converts only the dates on screen.
std::string CellText(std::string text, const char* member) {
    // Comparing through string_view compares the characters, not the pointers. An empty date stays
    // empty and logs nothing; an unreadable one is logged and shown as the server sent it.
    if (std::string_view(member) != "createdAt" || text.empty()) return text;
    if (auto local = kit::FormatServerTime(text)) return *local;
    eng::Log::Warn("statement: unreadable date ", text);
    return text;
}

}  // namespace

namespace wallet {

void StatementBase::Load(eng::Node* owner, const StatementShape& shape, const RowBuilder& row) {
    // The entries go into the rows as the answer is read; the rows show once it is accepted.
    auto rows = std::make_shared<StatementRows>(ui::ListTexts(shape.members.size()));
    // The callbacks share one StatementRows through the pointer. The second dataEntries callback
    // replaces its contents with an empty set in place, so entries added afterwards still reach
    // the rows that the last callback shows. `row` is copied into that callback, while dressRow is
    // read from this object only when the answer is accepted.
    kit::Send(
        owner,
        {.method = Method::Get,
         .url = GameConstant::GAME_URLS[shape.endpoint],
         .texts = kQuietTexts,
         .check = [](const kit::Envelope& e) { return e.Data() && e.Data()->is_array(); },
         .dataEntries = {[rows, &shape](const json::json& e) { AddStatementRow(*rows, shape, e); },
                         [rows, &shape] {
                             *rows = StatementRows(ui::ListTexts(shape.members.size()));
                         }},
         // Every outcome but a list shows the note; a list with rows hides it again.
         .onAnswered = [this] { noDataTextObject->SetActive(true); },
         .logTag = "statement"},
        [this, &shape, row, rows](const kit::Envelope&) {
            // Runs after the answer is accepted; a count of zero keeps the note visible, as for an
            // empty array or one whose entries were all skipped.
            noDataTextObject->SetActive(
                ShowStatement(scrollContent, shape, row, std::move(*rows), dressRow) == 0);
        });
}

const StatementShape& TransactionShape() {
    return kTransactions;
}

const StatementShape& WithdrawalShape() {
    return kWithdrawals;
}

void AddStatementRow(StatementRows& rows, const StatementShape& shape, const json::json& entry) {
    // Returns before adding either cells or a flow, so a skipped entry leaves no gap between the
    // two.
    if (!entry.is_object()) {
        eng::Log::Warn("statement: skipped an entry that is no object");
        return;
    }
    // A missing member still adds an empty text. Each row must hold exactly one cell per member,
    // or every later cell would shift to the wrong label.
    for (const char* member : shape.members)
        rows.cells.Add(json::MemberText(entry, member).value_or(""));
    rows.flows.push_back(shape.flow ? shape.flow(entry) : Flow::Unknown);
}

StatementRows ReadStatement(const StatementShape& shape, const json::json& rows) {
    StatementRows out(ui::ListTexts(shape.members.size()));
    // Asks for room before the loop, in proportion to the answer: 100 entries of a five-member
    // shape pass 100 and 6000.
    out.cells.Reserve(rows.size(), rows.size() * shape.members.size() * 12);
    for (const json::json& entry : rows) AddStatementRow(out, shape, entry);
    return out;
}

std::size_t ShowStatement(ui::ListView* list, const StatementShape& shape, const RowBuilder& row,
                          StatementRows rows, const RowDresser& dress) {
    // Taken before `rows` is moved into bindRow, after which it can no longer be relied on for the
    // count.
    const std::size_t count = rows.Count();
    // The index is only a placeholder, since a row is reused for many entries; bindRow gives it
    // its real name each time.
    list->makeRow = [row](eng::Node* content) { return row(content, 0); };
    list->bindRow = [&shape, dress, rows = std::move(rows)](eng::Node* r, std::size_t index) {
        r->SetName(std::string(shape.rowName) + "[" + std::to_string(index) + "]");
        // Stops at the shorter of the two lengths, so children after the value labels, such as
        // captions, are left alone.
        for (std::size_t i = 0; i < shape.members.size() && i < r->ChildCount(); ++i)
            if (auto* label = dynamic_cast<ui::Label*>(r->ChildAt(i))) {
                // The text must be set before ShowFlow, which reads it for a sign or a zero and
                // measures it to place the sign.
                label->SetOutsideText(
                    CellText(std::string(rows.cells.At(index, i)), shape.members[i]));
                for (const char* amount : shape.amounts)
                    if (std::string_view(amount) == shape.members[i])
                        ShowFlow(label, rows.flows[index]);
            }
        // Dressing comes last, so it sees the filled texts and its colours win over those set
        // above.
        if (dress) dress(r);
    };
    list->SetCount(count);
    return count;
}

// Keeps one FlowSign per figure beside it under the same parent, found by name: "cash" gets
// "cashSign". Each call works out text, colours and boxes anew from the remembered originals, so a
// reused row neither keeps the last entry's look nor narrows its figure a little more each time. A
// null figure or one without a parent is ignored.
void ShowFlow(ui::Label* figure, Flow flow) {
    eng::Node* parent = figure ? figure->Parent() : nullptr;
    if (!parent) return;
    const std::string name = figure->Name() + "Sign";
    auto* sign = dynamic_cast<FlowSign*>(parent->Child(name));
    if (!sign) {
        sign = parent->Add<FlowSign>(name);
        sign->figureColor = figure->Color();
        const eng::Vec2 size = figure->Size();
        // Turns the pivot-based position into the box's corner: at x = 100 with pivot 0.5 and
        // width 200, the left side is 0.
        sign->figureBox = {figure->rect.anchoredPosition.x - figure->rect.pivot.x * size.x,
                           figure->rect.anchoredPosition.y - figure->rect.pivot.y * size.y, size.x,
                           size.y};
        sign->SetFontSize(figure->FontSize());
        sign->SetBold(figure->Bold());
        sign->SetAlignment(figure->Alignment());
    }
    const AmountText amount = ReadAmount(figure->Text());
    // A sign in the text beats the given flow. "-50" with Flow::In becomes Out and takes the debit
    // colour, but the sign label stays empty because the text already shows the minus. "50" with
    // Flow::Out gets a "-", and "0.00" gets no sign and its own colour.
    Flow shown = amount.sign == '-' ? Flow::Out : amount.sign == '+' ? Flow::In : flow;
    if (!amount.number || amount.zero) shown = Flow::Unknown;
    sign->SetText(shown == Flow::Unknown || amount.sign ? "" : shown == Flow::In ? "+" : "-");
    const eng::Color color = shown == Flow::In    ? ui::theme::kCredit
                             : shown == Flow::Out ? ui::theme::kDebit
                                                  : sign->figureColor;
    figure->SetColor(color);
    sign->SetColor(color);
    // The sign's room comes off the figure's left side, so it never runs into what stands beside
    // the figure; it stands just before the figure's text, wherever its alignment puts that.
    const eng::Rect own = sign->figureBox;
    const float room = sign->Text().empty() ? 0 : sign->TextSize().x;
    ui::Place(figure, {own.x + room, own.y, own.w - room, own.h});
    // Measured only after the figure is placed in its narrowed box, since that can move the text.
    // For a right-aligned text 60 wide in a 200 box with a sign 12 wide, the figure keeps 188, its
    // text starts at 12 + 128 = 140 and the sign at 128.
    const eng::Rect box = figure->LocalRect(), text = figure->TextRect();
    const float textLeft = own.x + room + (text.x - box.x);
    ui::Place(sign, {textLeft - room, own.y, room, own.h});
}

}  // namespace wallet

// ---------------------------------------------------------------- statements

TransactionHistory::TransactionHistory() : Screen("TransactionHistory") {}

// The note, the list and the row builder must be set before this runs: the note is used at once
// and Load copies the builder. The note stays hidden until an answer comes.
void TransactionHistory::Init() {
    noDataTextObject->SetActive(false);
    Load(this, wallet::TransactionShape(), transactionHistoryItem);
}

void TransactionHistory::OnClickClose() {
    kit::PlayButtonSound();
    kit::DestroyScreen(S::TransactionHistory);
}

WithDrawHistory::WithDrawHistory() : Screen("WithDrawHistory") {}

// Needs the note, list and row builder in place first, as Load copies the builder.
void WithDrawHistory::Init() {
    noDataTextObject->SetActive(false);
    Load(this, wallet::WithdrawalShape(), withdrawHistoryItem);
}

void WithDrawHistory::OnClickClose() {
    kit::PlayButtonSound();
    kit::DestroyScreen(S::WithDrawHistory);
}

// ---------------------------------------------------------------- TDS

TDSDetails::TDSDetails() : Screen("TDSDetails") {}

void TDSDetails::Init() {
    kit::Send(this,
              {.method = Method::Get,
               .url = GameConstant::GAME_URLS[L_RequestType::GetTDSDetails],
               .label = errorTextTDS,
               .texts = kTdsTexts,
               .logTag = "tds"},
              [this](const kit::Envelope& e) {
                  // Success does not promise an object here, so the shape of the data is checked
                  // before its members are read.
                  const json::json* data = e.Data();
                  if (!data || !data->is_object()) {
                      kit::ShowMessage(this, errorTextTDS, "Get TDS Details no data",
                                       kit::Tone::Success, 2.0);
                      return;
                  }
                  // Both left the wallet: what was withdrawn, and the TDS kept from it.
                  for (auto [member, label] : {std::pair{"totalAmount", totalAmountTDS},
                                               std::pair{"tdsAmount", tdsAmountTDS}})
                      if (auto v = json::MemberText(*data, member)) {
                          // ShowFlow follows the text because it reads the amount back from the
                          // label, skipping a leading rupee sign. Each member is handled alone: a
                          // missing one leaves its own label as it was built, and a zero shows no
                          // minus.
                          label->SetOutsideText(kit::Rupees(*v));
                          wallet::ShowFlow(label, wallet::Flow::Out);
                      }
              });
}

void TDSDetails::OnClickCloseButton() {
    kit::DestroyScreen(S::TDSDetails);
}

void TDSDetails::OnClickReadMoreButton() {
    const std::string& url = DeploymentSettings::Get().tdsPolicyUrl;
    if (url.empty()) {
        eng::Log::Warn("tds: no TDS policy page is configured");
        return;
    }
    // Without a running engine there is no device to ask, and the tap does nothing.
    if (auto* engine = eng::Engine::TryGet()) engine->device().OpenLink(url);
}
