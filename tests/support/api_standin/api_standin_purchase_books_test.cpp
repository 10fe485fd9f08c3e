// The stand-in's purchasing pages agree with its books, and move with them: a finalized goods receipt's lots
// are on the books (less what went back to the supplier), an order line's received quantity is its receipts',
// an invoice's paid amount is its payments' and a supplier's balance is its opening balance and invoices less
// its payments and credit notes, on the list, the supplier's page and the hub's total due alike.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinPurchaseBooksTest : public ::testing::Test {
 protected:
  // The sign-in and the client share one store and one slug, and the client is made only after the
  // sign-in has succeeded. A failed ASSERT here keeps the test body from running with a null
  // client.
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    auto store = std::make_shared<SecureStore>(storeDir.path());
    const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
    ASSERT_TRUE(signInAtStandin(*standin, store, slug, Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}).isOk());
    api = makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }
  // A failed read is recorded with EXPECT, since ASSERT can't be used in a function that returns a
  // value; the caller then gets an empty object.
  Json get(const QString &path) {
    const ApiResult answer = awaitTask(api->getJson(path));
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }
  Json items(const QString &path) { return get(path).value("items", Json::array()); }
  // An OK answer covers the push as a whole: a refused record comes back inside it, under
  // rejected_records, so callers must look there themselves.
  Json push(const Json &records) {
    const ApiResult answer = awaitTask(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_purchasing"}, {"records", records}}));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  }
  std::map<std::string, qint64> stockOfBatches() {
    std::map<std::string, qint64> stock;
    // The loop runs over a copy held in its own Json, so it doesn't depend on how long the value
    // behind books() lives.
    for (const Json &batch : Json(standin->books(QString::fromLatin1(ApiStandin::kPharmacy))["batches"])) {
      stock[batch.value("id", "")] = batch.value("stock_qty", qint64(0));
    }
    return stock;
  }

  // Every figure the purchasing pages show, checked against the records they are made of.
  void expectCoherent(const char *when) {
    // The blocks below must keep their order: receipts fill the sums that the lots and orders are
    // held to, and returns, payments and invoices fill those of the balances. A failed ASSERT
    // leaves only this function; the calling test goes on.
    SCOPED_TRACE(when);
    const std::map<std::string, qint64> stock = stockOfBatches();
    // What the receipts took in, by order line, and what each lot had in and sent back.
    std::map<std::string, qint64> receivedByLine, inByLot, backByLot;
    for (const Json &summary : items(QStringLiteral("/api/goods-receipts"))) {
      // Only a finalized receipt has put stock in lots, so the others count neither for a lot nor
      // for an order line.
      if (summary.value("status", "") != "finalized") continue;
      const Json receipt = get(QStringLiteral("/api/goods-receipts/") + QString::fromStdString(summary.value("id", "")));
      for (const Json &line : receipt["lines"]) {
        ASSERT_TRUE(line.contains("batch_id")) << line.dump();
        const std::string lot = line.value("batch_id", "");
        // ASSERT rather than EXPECT, because stock.at(lot) on the next line throws for a lot that
        // isn't there.
        ASSERT_TRUE(stock.count(lot)) << "the receipt's lot " << lot << " is not on the books";
        // The -1 stands for a missing field: with 0 as the default, a page without the figure
        // would pass for an empty lot.
        EXPECT_EQ(line.value("batch_stock_qty", qint64(-1)), stock.at(lot)) << lot;
        inByLot[lot] += line.value("qty_received", qint64(0));
        // A line received without an order still counts for its lot above, but for no order line.
        if (line.contains("po_line_id") && line["po_line_id"].is_string()) receivedByLine[line["po_line_id"]] += line.value("qty_received", qint64(0));
      }
    }
    std::map<std::string, qint64> creditBySupplier;
    for (const Json &summary : items(QStringLiteral("/api/supplier-returns"))) {
      const Json detail = get(QStringLiteral("/api/supplier-returns/") + QString::fromStdString(summary.value("id", "")));
      const std::string status = detail.value("status", "");
      // Money and goods move at different steps: the supplier's balance falls only once the return
      // is credited, while the lot is lower from the moment the return is no longer a draft.
      if (status == "credited") creditBySupplier[detail.value("supplier_id", "")] += detail.value("credit_minor", qint64(0));
      if (status == "draft") continue;
      for (const Json &line : detail["lines"]) backByLot[line.value("batch_id", "")] += line.value("qty", qint64(0));
    }
    // No sale touched these lots: each holds what came in less what went back.
    for (const auto &[lot, in] : inByLot) EXPECT_EQ(stock.at(lot), in - backByLot[lot]) << lot;

    for (const Json &summary : items(QStringLiteral("/api/purchase-orders"))) {
      const Json order = get(QStringLiteral("/api/purchase-orders/") + QString::fromStdString(summary.value("id", "")));
      bool whole = true, some = false;
      for (const Json &line : order["lines"]) {
        // A line that no receipt names gets 0 from the map, which is what its page must then show.
        const qint64 received = receivedByLine[line.value("id", "")];
        EXPECT_EQ(line.value("qty_received", qint64(-1)), received) << order.value("po_no", "") << " " << line.value("id", "");
        // With lines of 100 and 40 ordered, 100 and 0 received give whole false and some true, so
        // partially_received; 100 and 40 give received; nothing at all gives sent.
        whole = whole && received >= line.value("qty_ordered", qint64(0));
        some = some || received > 0;
      }
      const std::string status = order.value("status", "");
      // Only these three states follow from what was received; any other is left to the order
      // itself and compared just between list and page.
      if (status == "sent" || status == "partially_received" || status == "received") {
        // Asking for some as well as whole matters for an order with no lines: whole stays true
        // there, and the order must still read sent.
        EXPECT_EQ(status, whole && some ? "received" : some ? "partially_received" : "sent") << order.value("po_no", "");
      }
      EXPECT_EQ(summary.value("status", ""), status) << "the list and the order's page";
    }

    std::map<std::string, qint64> paidByInvoice, paidBySupplier, invoicedBySupplier;
    for (const Json &payment : items(QStringLiteral("/api/supplier-payments"))) {
      paidBySupplier[payment.value("supplier_id", "")] += payment.value("amount_minor", qint64(0));
      // A payment made on account, with no invoice, lowers the supplier's balance but no invoice's
      // open amount.
      if (payment.contains("invoice_id")) paidByInvoice[payment.value("invoice_id", "")] += payment.value("amount_minor", qint64(0));
    }
    for (const Json &invoice : items(QStringLiteral("/api/supplier-invoices"))) {
      const std::string id = invoice.value("id", "");
      invoicedBySupplier[invoice.value("supplier_id", "")] += invoice.value("amount_minor", qint64(0));
      EXPECT_EQ(invoice.value("paid_minor", qint64(-1)), paidByInvoice[id]) << id;
      const Json detail = get(QStringLiteral("/api/supplier-invoices/") + QString::fromStdString(id));
      qint64 listed = 0;
      for (const Json &payment : detail["payments"]) listed += payment.value("amount_minor", qint64(0));
      EXPECT_EQ(listed, paidByInvoice[id]) << "the invoice's own payments, " << id;
    }
    qint64 due = 0;
    for (const Json &supplier : items(QStringLiteral("/api/suppliers"))) {
      const std::string id = supplier.value("id", "");
      // For example, an opening balance of 1000, invoices of 50000, payments of 20000 and a credit
      // of 500 leave 30500.
      const qint64 balance = supplier.value("opening_balance_minor", qint64(0)) + invoicedBySupplier[id] - paidBySupplier[id] - creditBySupplier[id];
      EXPECT_EQ(supplier.value("balance_minor", qint64(-1)), balance) << id;
      EXPECT_EQ(get(QStringLiteral("/api/suppliers/") + QString::fromStdString(id))["ledger"].value("balance_due_minor", qint64(-1)), balance)
          << "the supplier's page, " << id;
      // A supplier in credit counts as nothing due and doesn't offset another: balances of 300 and
      // -100 make 300, not 200.
      due += std::max<qint64>(0, balance);
    }
    EXPECT_EQ(get(QStringLiteral("/api/suppliers/due-aging")).value("total_due_minor", qint64(-1)), due);
  }

  // The hash is the hex SHA-256 of the user id, a colon and the PIN, so the id passed here must be
  // the manager_user_id sent with it.
  static std::string pinHash(const char *userId, const char *pin) {
    return QCryptographicHash::hash(QByteArray(userId) + ':' + pin, QCryptographicHash::Sha256).toHex().toStdString();
  }

  QTemporaryDir dir;
  QTemporaryDir storeDir;
  std::unique_ptr<ApiStandin> standin;
  std::shared_ptr<ApiClient> api;
};

TEST_F(ApiStandinPurchaseBooksTest, TheDemoPurchasingPagesAreMadeOfTheBooks) {
  expectCoherent("fresh demo");
  // The figures the walk looks for: GRN-000001's five thousand Napa are in their lot, less the fifty sent
  // back; Square's order is received whole; Beximco's is still on its way.
  const std::map<std::string, qint64> stock = stockOfBatches();
  // Coherence alone would also hold for empty books, so fixed figures are checked too.
  ASSERT_TRUE(stock.count("bat_grn_000001_1"));
  EXPECT_EQ(stock.at("bat_grn_000001_1"), 5000 - 50);
  EXPECT_EQ(get(QStringLiteral("/api/purchase-orders/po_000001")).value("status", ""), "received");
  EXPECT_EQ(get(QStringLiteral("/api/purchase-orders/po_000002")).value("status", ""), "sent");
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(QLatin1Char(' ')).toStdString();
}

// The program's own purchasing writes move the same books: Beximco's delivery received in part, its invoice
// recorded and partly paid; a payment without a manager's PIN is refused and books nothing; a repeat of a
// pushed row books it once.
TEST_F(ApiStandinPurchaseBooksTest, AReceiptAnInvoiceAndAPaymentMoveOrdersBalancesAndInvoicesTogether) {
  const char *owner = "usr_demo-pharmacy_1";
  // The receipt's id is chosen here because the finalize and the invoice refer to it within the
  // same push.
  const Json receipt{{"local_id", "grn-create-bx"}, {"kind", "grn.create"},
                     {"payload", {{"id", "grn_bx_1"}, {"supplier_id", "sup_beximco"}, {"branch_id", "brn_dhanmondi"}, {"po_id", "po_000002"},
                                  {"lines", Json::array({Json{{"product_id", "prd_000002"}, {"po_line_id", "pol_000002_2"}, {"batch_no", "SC-2702"},
                                                              {"expiry_date", "2028-01-31"}, {"qty_received", 60}, {"unit_cost_minor", 65}}})}}}};
  const Json finalize{{"local_id", "grn-finalize-bx"}, {"kind", "grn.finalize"},
                      {"payload", {{"id", "grn_bx_1"}, {"manager_user_id", owner}, {"manager_pin_hash", pinHash(owner, "1357")}}}};
  const Json invoice{{"local_id", "inv-bx"}, {"kind", "invoice.create"},
                     {"payload", {{"client_temp_id", "sin_tmp_bx"}, {"supplier_id", "sup_beximco"}, {"invoice_no", "BX-5521"},
                                  {"amount_minor", 50000}, {"grn_id", "grn_bx_1"}}}};
  // The payment names its invoice by the temporary id given in the same push; the paid amount and
  // the partial status checked below depend on that link being resolved.
  const Json payment{{"local_id", "pay-bx"}, {"kind", "payment.create"},
                     {"payload", {{"client_temp_id", "spm_tmp_bx"}, {"supplier_id", "sup_beximco"}, {"amount_minor", 20000},
                                  {"method", "cash"}, {"invoice_id", "sin_tmp_bx"}, {"manager_user_id", owner},
                                  {"manager_pin_hash", pinHash(owner, "1357")}}}};
  // The hash is well formed but made from another PIN, so the PIN is the ground for refusal. The
  // amount differs from the good payment's, so booking it would show in the balance.
  const Json unattested{{"local_id", "pay-bx-nopin"}, {"kind", "payment.create"},
                        {"payload", {{"supplier_id", "sup_beximco"}, {"amount_minor", 90000}, {"method", "cash"},
                                     {"manager_user_id", owner}, {"manager_pin_hash", pinHash(owner, "0000")}}}};
  const auto balanceOf = [&](const char *id) {
    for (const Json &supplier : items(QStringLiteral("/api/suppliers"))) {
      if (supplier.value("id", "") == id) return supplier.value("balance_minor", qint64(0));
    }
    return qint64(-1);
  };
  // Taken before the push, since the demo's own records already count in this balance.
  const qint64 before = balanceOf("sup_beximco");

  const Json answer = push(Json::array({receipt, finalize, invoice, payment, unattested}));
  // ASSERT guards the reads of element 0 that follow.
  ASSERT_EQ(answer["rejected_records"].size(), 1u) << answer.dump();
  EXPECT_EQ(answer["rejected_records"][0].value("local_id", ""), "pay-bx-nopin");
  EXPECT_EQ(answer["rejected_records"][0].value("reason", ""), "manager_pin_invalid");
  push(Json::array({invoice, payment}));  // the answer lost, the same rows again

  expectCoherent("after Beximco's delivery, invoice and payment");
  EXPECT_EQ(get(QStringLiteral("/api/purchase-orders/po_000002")).value("status", ""), "partially_received");
  // This is the check that catches a double booking: a repeated invoice and payment would be in
  // the lists and the balance alike, and so still coherent, but would add 60000 here instead of
  // 30000.
  EXPECT_EQ(balanceOf("sup_beximco"), before + 50000 - 20000);
  for (const Json &row : items(QStringLiteral("/api/supplier-invoices"))) {
    if (row.value("invoice_no", "") == "BX-5521") { EXPECT_EQ(row.value("status", ""), "partial"); }
  }
}

}  // namespace
}  // namespace tavro::test
