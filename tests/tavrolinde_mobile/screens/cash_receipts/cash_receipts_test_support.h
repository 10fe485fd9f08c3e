// The cash receipts state and screens against real parts: the expenses rig's database, loopback server,
// fake time (9 June 2026, 06:00 UTC unless a test moves it), signed-in user ("usr_1", an owner unless told)
// and answered date picker, with the receipts' own routes and helpers on top.
#pragma once

#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet_p.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/cash_receipts.h"
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include <QCryptographicHash>

namespace tavro::cash_receipts_test {

using expenses_test::items;
using expenses_test::okData;
using expenses_test::RigOptions;
using expenses_test::utcMidnight;
using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

inline Json receiptJson(const char *id, const char *purpose, qint64 amount, const char *method, qint64 receivedAt,
                        Json reference = nullptr, Json description = nullptr, Json branch = nullptr) {
  return Json{{"id", id},           {"purpose", purpose},         {"amount_minor", amount}, {"method", method},
              {"received_at", receivedAt}, {"reference", reference}, {"description", description}, {"branch_id", branch}};
}

inline LoopbackHttpResponse pageOf(const Json &receipts, qint64 total, const Json &byMethod, bool hasMore = false) {
  return okData(Json{{"items", receipts}, {"totals", {{"total_minor", total}, {"by_method", byMethod}}}, {"has_more", hasMore}});
}

inline LoopbackHttpResponse refusedWith(int status, const char *code, Json details = nullptr) {
  Json error{{"code", code}, {"message", "Refused by the server"}};
  Json body{{"ok", false}, {"error", error}};
  if (details.is_object()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

// The attestation as the server checks it, made here apart from the program's own hashing.
inline QString expectedPinHash(const QString &userId, const QString &pin) {
  return QString::fromLatin1(QCryptographicHash::hash((userId + u':' + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
}

class ReceiptsRig : public expenses_test::ExpensesRig {
 public:
  explicit ReceiptsRig(RigOptions options = {}) : ExpensesRig(options) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), pageOf(Json::array(), 0, Json::object()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts/purposes"),
                 okData(Json{{"builtin", Json::array({"owner_capital", "supplier_rebate", "other"})},
                             {"custom", Json::array({Json{{"id", "csrp_sublet"}, {"name", "Sublet rent"}}})}}));
  }

  CashReceiptsScreen *openReceipts(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new CashReceiptsScreen(*container, parent); }, size, bengali, brightness);
  }
  // The sheet alone, as the screen would open it; `closed` records how it closed.
  CashReceiptSheet *openSheet(CashReceiptSheetInputs inputs, bool bengali = false, Brightness brightness = Brightness::light,
                              QSize size = {520, 720}) {
    return show([&](QWidget *parent) { return new CashReceiptSheet(*container, inputs, [this](bool saved) { closed = saved; }, parent); },
                size, bengali, brightness);
  }
  CashReceiptsActionsController &receiptActions() { return *container->read(cashReceiptsActionsControllerProvider); }

  void type(const QString &name, const QString &text) {
    auto *edit = visible<QLineEdit>(name);
    if (!edit) throw std::runtime_error("no field " + name.toStdString());
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // Types the PIN into the dialog that asks for it and confirms.
  void enterPin(const QString &fieldKey, const QString &confirmKey, const QString &pin) {
    if (!settleUntil([&] { return shows(fieldKey); })) throw std::runtime_error("no PIN dialog " + fieldKey.toStdString());
    type(fieldKey, pin);
    press(confirmKey);
  }
  QList<test::LoopbackHttpRequest> sent(const char *method, const QString &path) {
    return server.requestsTo(QString::fromLatin1(method), path);
  }
  QStringList rowIds() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList ids;
    for (QWidget *tile : visibleNamed<QWidget>(QStringLiteral("cash-receipt-tile-"))) {
      ids.append(tile->objectName().mid(QStringLiteral("cash-receipt-tile-").size()));
    }
    return ids;
  }
  void waitReceipts() {
    settleStepping([&] { return !shows(QStringLiteral("cash-receipts-loading")); });
    settle(40);
  }

  std::optional<bool> closed;
};

}  // namespace tavro::cash_receipts_test
