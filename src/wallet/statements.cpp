#include "wallet/statements.h"

#include <string_view>

#include "core/deployment_settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/server_time.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "wallet/wallet_common.h"

namespace json = net::json;
using kit::Method;
using S = MainMenuScreens;

namespace {

constexpr kit::FailureTexts kQuietTexts{};
// A failed transfer is a failure, so it shows in red like the others.
constexpr kit::FailureTexts kTdsTexts{{"Get TDS Details error", 2.0},
                                      {"Error in get TDS Details.", 2.0},
                                      {"Error in get TDS Details!", 2.0}};

const wallet::StatementShape kTransactions{L_RequestType::TransactionHistory,
                                           {"transactionId", "cash", "bonus", "type", "createdAt"}};
const wallet::StatementShape kWithdrawals{L_RequestType::getWithdrawRequest,
                                          {"amount", "tdsAmount", "status", "createdAt"}};

std::string CellText(const json::json& row, const char* member) {
    auto text = json::MemberText(row, member).value_or("");
    if (std::string_view(member) != "createdAt" || text.empty()) return text;
    if (auto local = kit::FormatServerTime(text)) return *local;
    eng::Log::Warn("statement: unreadable date ", text);
    return text;
}

}  // namespace

namespace wallet {

void StatementBase::Load(eng::Node* owner, const StatementShape& shape, const RowBuilder& row) {
    kit::Send(owner,
              {.method = Method::Get,
               .url = GameConstant::GAME_URLS[shape.endpoint],
               .texts = kQuietTexts,
               .check = [](const kit::Envelope& e) { return e.Data() && e.Data()->is_array(); },
               // Every outcome but a list shows the note; a list with rows hides it again.
               .onAnswered = [this] { noDataTextObject->SetActive(true); },
               .logTag = "statement"},
              [this, &shape, row](const kit::Envelope& e) {
                  noDataTextObject->SetActive(
                      FillStatement(scrollContent, shape, row, *e.Data(), dressRow) == 0);
              });
}

const StatementShape& TransactionShape() {
    return kTransactions;
}

const StatementShape& WithdrawalShape() {
    return kWithdrawals;
}

int FillStatement(ui::VerticalLayout* content, const StatementShape& shape, const RowBuilder& row,
                  const json::json& rows, const RowDresser& dress) {
    while (content->ChildCount() > 0) content->ChildAt(content->ChildCount() - 1)->Destroy();
    int index = 0;
    for (const json::json& entry : rows) {
        if (!entry.is_object()) {
            eng::Log::Warn("statement: skipped an entry that is no object");
            continue;
        }
        eng::Node* r = row(content, index++);
        for (std::size_t i = 0; i < shape.members.size() && i < r->ChildCount(); ++i)
            if (auto* label = dynamic_cast<ui::Label*>(r->ChildAt(i)))
                label->SetOutsideText(CellText(entry, shape.members[i]));
        if (dress) dress(r);
    }
    content->Relayout();
    return index;
}

}  // namespace wallet

// ---------------------------------------------------------------- statements

TransactionHistory::TransactionHistory() : Screen("TransactionHistory") {}

void TransactionHistory::Init() {
    noDataTextObject->SetActive(false);
    Load(this, wallet::TransactionShape(), transactionHistoryItem);
}

void TransactionHistory::OnClickClose() {
    wallet::PlayClick();
    wallet::Close(S::TransactionHistory);
}

WithDrawHistory::WithDrawHistory() : Screen("WithDrawHistory") {}

void WithDrawHistory::Init() {
    noDataTextObject->SetActive(false);
    Load(this, wallet::WithdrawalShape(), withdrawHistoryItem);
}

void WithDrawHistory::OnClickClose() {
    wallet::PlayClick();
    wallet::Close(S::WithDrawHistory);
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
                  const json::json* data = e.Data();
                  if (!data || !data->is_object()) {
                      kit::ShowMessage(this, errorTextTDS, "Get TDS Details no data",
                                       kit::Tone::Success, 2.0);
                      return;
                  }
                  if (auto v = json::MemberText(*data, "totalAmount"))
                      totalAmountTDS->SetOutsideText(kit::Rupees(*v));
                  if (auto v = json::MemberText(*data, "tdsAmount"))
                      tdsAmountTDS->SetOutsideText(kit::Rupees(*v));
              });
}

void TDSDetails::OnClickCloseButton() {
    wallet::Close(S::TDSDetails);
}

void TDSDetails::OnClickReadMoreButton() {
    const std::string& url = DeploymentSettings::Get().tdsPolicyUrl;
    if (url.empty()) {
        eng::Log::Warn("tds: no TDS policy page is configured");
        return;
    }
    if (auto* engine = eng::Engine::TryGet()) engine->device().OpenLink(url);
}
