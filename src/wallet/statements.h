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

namespace ui {
class Label;
class VerticalLayout;
}  // namespace ui

namespace wallet {

// A statement's row: its value labels come first among its children, in the order of
// `StatementShape::members`.
using RowBuilder = std::function<eng::Node*(eng::Node* content, int index)>;
// Dresses a row once its labels are filled (a colour that follows a value).
using RowDresser = std::function<void(eng::Node* row)>;

// Which way an entry's money went: in (a credit), out (a debit), or not known.
enum class Flow { Unknown, In, Out };

struct StatementShape {
    L_RequestType endpoint;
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

// Replaces the rows under `content` with one row per object of `rows` (an array), in order; returns
// how many were added. Entries that are no object are logged and skipped.
int FillStatement(ui::VerticalLayout* content, const StatementShape& shape, const RowBuilder& row,
                  const nlohmann::json& rows, const RowDresser& dress = nullptr);

// The part both statements share: the list, its rows, the no-entries note.
class StatementBase {
  public:
    eng::Node* noDataTextObject = nullptr;
    ui::VerticalLayout* scrollContent = nullptr;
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
