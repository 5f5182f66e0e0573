#pragma once
// What the server reports about the user's money, read once when each screen opens: the
// transaction statement, the withdrawal statement and the TDS summary.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/game_constant.h"
#include "kit/screen.h"
#include "ui/list_view.h"

namespace ui {
class Label;
}  // namespace ui

namespace wallet {

// A statement's row: its value labels come first among its children, in the order of
// `StatementShape::members`. The list makes a screenful of rows and fills them again for other
// entries as it scrolls.
using RowBuilder = std::function<eng::Node*(eng::Node* content, int index)>;
// Dresses a row once its labels are filled (a colour that follows a value). A row is filled
// again for other entries, so the dresser sets what it changes either way.
using RowDresser = std::function<void(eng::Node* row)>;

// Which way an entry's money went: in (a credit), out (a debit), or not known.
enum class Flow { Unknown, In, Out };

struct StatementShape {
    L_RequestType endpoint;
    // Row i is named rowName[i].
    const char* rowName;
    // The row's members in label order; "createdAt" is shown as a local date and time.
    std::vector<const char*> members;
    // The members that are amounts: they show the entry's sign and colour.
    std::vector<const char*> amounts;
    Flow (*flow)(const nlohmann::json& entry);
};

// Puts the sign of `flow` beside an amount's label ("+" for money in, a minus for money out) and
// gives both the colour of that way. The figure's text stays as it is; a figure of zero, one that
// is no number, or an unknown way shows no sign, in the label's own colour; a figure that carries
// its own sign keeps it, and its colour follows it.
void ShowFlow(ui::Label* figure, Flow flow);

// The two statements' shapes.
const StatementShape& TransactionShape();
const StatementShape& WithdrawalShape();

// What a statement shows, read from the answer once: each row's member texts in label order, row
// after row (a date is turned into local time when its row comes into view), and each row's way.
struct StatementRows {
    explicit StatementRows(ui::ListTexts texts) : cells(std::move(texts)) {}
    ui::ListTexts cells;
    std::vector<Flow> flows;
    std::size_t Count() const { return flows.size(); }
};
// Adds the texts of one entry; an entry that is no object is logged and skipped.
void AddStatementRow(StatementRows& rows, const StatementShape& shape, const nlohmann::json& entry);
// The texts of each object of `rows` (an array), in order.
StatementRows ReadStatement(const StatementShape& shape, const nlohmann::json& rows);

// Shows `rows` in `list` from the top, a row an entry, built by `row`, filled as it comes into
// view and dressed by `dress`; returns how many.
std::size_t ShowStatement(ui::ListView* list, const StatementShape& shape, const RowBuilder& row,
                          StatementRows rows, const RowDresser& dress = nullptr);

// The part both statements share: the list, its rows, the no-entries note.
class StatementBase {
  public:
    eng::Node* noDataTextObject = nullptr;
    // The list; its rows hang under its content, the node named "scrollContent".
    ui::ListView* scrollContent = nullptr;
    RowDresser dressRow;

  protected:
    void Load(eng::Node* owner, const StatementShape& shape, const RowBuilder& row);
};

}  // namespace wallet

class TransactionHistory : public kit::Screen<TransactionHistory>, public wallet::StatementBase {
  public:
    TransactionHistory();
    const char* TypeName() const override { return "TransactionHistory"; }
    // The row template.
    wallet::RowBuilder transactionHistoryItem;
    void OnClickClose();
    void Init();
};

class WithDrawHistory : public kit::Screen<WithDrawHistory>, public wallet::StatementBase {
  public:
    WithDrawHistory();
    const char* TypeName() const override { return "WithDrawHistory"; }
    wallet::RowBuilder withdrawHistoryItem;
    void OnClickClose();
    void Init();
};

class TDSDetails : public kit::Screen<TDSDetails> {
  public:
    TDSDetails();
    const char* TypeName() const override { return "TDSDetails"; }

    ui::Label* errorTextTDS = nullptr;
    ui::Label* totalAmountTDS = nullptr;
    ui::Label* tdsAmountTDS = nullptr;

    void OnClickCloseButton();
    // The operator's TDS policy page, in the device's browser.
    void OnClickReadMoreButton();
    void Init();
};

std::unique_ptr<eng::Node> BuildTransactionHistoryScreen();
std::unique_ptr<eng::Node> BuildWithDrawHistoryScreen();
std::unique_ptr<eng::Node> BuildTDSDetailsScreen();
