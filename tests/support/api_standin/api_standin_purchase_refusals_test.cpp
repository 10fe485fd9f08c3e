// What the stand-in books and refuses of the purchasing steps, as the server does, row by row: a supplier is
// never paid above what is left on an invoice (one made offline included), a payment is reversed only under
// an owner's or a manager's own PIN, every order and supplier step is booked with the maker-checker rule
// held, and a goods receipt over its order line is refused unless its variance is accepted. Each row pushes
// as the program does, as the user who would, and then reads the figures from the pages the screens read.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"
#include "tavrolinde_mobile/src/state/goods_receipt_draft.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tavro::test {
// Named: the unity build puts this file beside others whose helpers have the same names.
namespace api_standin_purchase_refusals {

using Json = ApiStandin::Json;

// These ids are also the first half of each PIN hash, so an id and its PIN have to be used as a
// pair. The tests rely on the difference in rights: the same step is booked for one user and
// refused for another.
constexpr const char *kOwner = "usr_demo-pharmacy_1";    // PIN 1357, holds every right
constexpr const char *kCashier = "usr_demo-pharmacy_2";  // PIN 2468
constexpr const char *kManager = "usr_demo-pharmacy_3";  // PIN 1470, manages purchasing and approves others' orders

// Hashes "<user id>:<pin>" with SHA-256 and gives it as lowercase hex, for example over
// "usr_demo-pharmacy_1:1357". Two users with the same PIN would still have different hashes, so an
// attestation cannot be moved from one user to another.
std::string pinHash(const char *userId, const char *pin) {
  return QCryptographicHash::hash(QByteArray(userId) + ':' + pin, QCryptographicHash::Sha256).toHex().toStdString();
}

// Adds who attests and the PIN hash to a copy of the payload, replacing those keys if they are
// there. Any pair can be passed, a wrong PIN included, which is how the refusal rows are made. The
// supplier archive rows don't use it, because they name the user under "archived_by".
Json attested(Json payload, const char *userId, const char *pin) {
  payload["manager_user_id"] = userId;
  payload["manager_pin_hash"] = pinHash(userId, pin);
  return payload;
}

// Wraps a payload in the envelope that the push endpoint takes. The local id is copied into the
// JSON, so callers may pass the characters of a temporary string.
Json record(const char *localId, const char *kind, Json payload) {
  return Json{{"local_id", localId}, {"kind", kind}, {"payload", std::move(payload)}};
}

// A reversal is sent online, not pushed: the step names the payment and who attests it.
Json reversal(const char *paymentId, const char *userId, const char *pin) {
  // The "reverse" key is what run() looks for to send this step another way. The PIN stays in
  // plain digits here and is hashed there.
  return Json{{"reverse", paymentId}, {"manager", userId}, {"pin", pin}};
}

// The owner's PIN attests the payment whichever session sends it. The temporary id is built from
// the local id, so two payments of the same amount remain two payments and not one sent twice. The
// invoice may be named by its real id or by the temporary id of one made earlier in the same row.
// Amounts are in minor units: 172500 is Tk 1,725.00.
Json payment(const char *localId, const char *supplier, const char *invoice, qint64 amount) {
  return record(localId, "payment.create",
                attested({{"client_temp_id", std::string("spm_tmp_") + localId}, {"supplier_id", supplier}, {"amount_minor", amount},
                          {"method", "cash"}, {"invoice_id", invoice}},
                         kOwner, "1357"));
}

// Tied to Beximco's order PO-000002, with the order line left to the caller. The batch number
// comes from the receipt's id, so two receipts of the same product bring in different batches.
// Creating a receipt is accepted even when it exceeds the order; the quantity is judged when it is
// finalized.
Json receipt(const char *id, const char *orderLine, qint64 qty) {
  return record((std::string("grn-create-") + id).c_str(), "grn.create",
                {{"id", id}, {"supplier_id", "sup_beximco"}, {"branch_id", "brn_dhanmondi"}, {"po_id", "po_000002"},
                 {"lines", Json::array({Json{{"product_id", "prd_000001"}, {"po_line_id", orderLine}, {"batch_no", std::string("NP-") + id},
                                             {"expiry_date", "2028-01-31"}, {"qty_received", qty}, {"unit_cost_minor", 180}}})}});
}

// The accepted attempt gets a local id of its own, "grn-finalize-grn_d-accepted", so it does not
// repeat the id of the refused attempt before it. The acceptance key is left out altogether when
// it is not wanted.
Json finalize(const char *id, bool accept) {
  Json payload = attested({{"id", id}}, kOwner, "1357");
  if (accept) payload["accept_po_variance"] = true;
  return record((std::string("grn-finalize-") + id + (accept ? "-accepted" : "")).c_str(), "grn.finalize", payload);
}

Json order(const char *id) {
  return record((std::string("po-create-") + id).c_str(), "po.create",
                {{"id", id}, {"client_temp_id", std::string("po_tmp_") + id}, {"supplier_id", "sup_incepta"}, {"branch_id", "brn_dhanmondi"},
                 {"lines", Json::array({Json{{"product_id", "prd_000003"}, {"qty_ordered", 100}, {"unit_cost_minor", 1800}, {"vat_rate_bps", 1740}}})}});
}

// The extra fields, such as an attestation or a reason, form the base of the payload and the order
// id is written over them. The default is an empty object, so a plain send or submit carries just
// the id.
Json orderStep(const char *localId, const char *kind, const char *id, Json extra = Json::object()) {
  extra["po_id"] = id;
  return record(localId, kind, std::move(extra));
}

// The record is either a push record or a reversal, and run() tells them apart by its keys. The
// session that sends a step and the user who attests it are separate, so a row can mix them.
struct Step {
  const char *who;  // "owner", "manager" or "cashier": whose session sends it
  Json record;
  const char *refused = "";  // the refusal's reason, or "" when it is booked
};

// Steps run in the order listed and build on one another, and the figures are read after the last
// of them. An expected null stands for an empty field or for a record that does not exist.
struct Row {
  const char *name;
  std::vector<Step> steps;
  // Figures read back, "<what>:<id>:<field>" (an invoice by its number, a line as "<order>/<line>").
  std::vector<std::pair<std::string, Json>> figures;
};

class ApiStandinPurchaseRefusalsTest : public ::testing::Test {
 protected:
  // A stand-in of its own, in a folder of its own: the demo books as they are seeded.
  void SetUp() override {
    apis.clear();
    standin.reset();
    dir = std::make_unique<QTemporaryDir>();
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir->path()});
    ASSERT_TRUE(standin->isListening());
    const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
    // The owner's login carries a one-time code as well as the password; the other two sign in
    // without one.
    const std::pair<const char *, Json> logins[] = {
        {"owner", Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}},
        {"manager", Json{{"email", "manager@demo-pharmacy.test"}, {"password", "manager-pass-1"}}},
        {"cashier", Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}}};
    for (const auto &[who, credentials] : logins) {
      // The three users share one pharmacy slug, so each gets a store of its own and one session
      // cannot take the place of another.
      stores.push_back(std::make_unique<QTemporaryDir>());
      auto store = std::make_shared<SecureStore>(stores.back()->path());
      ASSERT_TRUE(signInAtStandin(*standin, store, slug, credentials).isOk()) << who;
      apis[who] = makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
    }
  }

  // The step's refusal reason, "" when it was booked.
  std::string run(const Step &step) {
    const std::shared_ptr<ApiClient> &api = apis.at(step.who);
    if (step.record.contains("reverse")) {
      SupplierPaymentReversalClient client(api);
      const std::string manager = step.record.value("manager", "");
      // Without a manager the hash is left empty. Hashing an empty id and PIN would still give 64
      // hex digits, and the row would no longer test a missing attestation.
      const QString hash = manager.empty() ? QString() : QString::fromStdString(pinHash(manager.c_str(), step.record.value("pin", "").c_str()));
      // The counter gives each reversal a new key. SetUp() does not reset it, so keys do not
      // repeat across rows either.
      const auto answer = awaitTask(client.reverse(QString::fromStdString(step.record.value("reverse", "")), QStringLiteral("Paid twice by mistake"),
                                                   hash, QString::fromStdString(manager), QStringLiteral("key-") + QString::number(++keys)));
      // An error without a code becomes "?", because an empty string would read as booked.
      return answer.isOk() ? std::string() : answer.error().code().value_or(QStringLiteral("?")).toStdString();
    }
    // One record goes in each push, so a rejection in the answer can belong to no other step.
    const ApiResult answer = awaitTask(api->postJson(QStringLiteral("/api/sync/push"),
                                                     Json{{"device_id", "dev_purchasing"}, {"records", Json::array({step.record})}}));
    // A request that fails as a whole gets a text of its own, which matches no reason in the
    // tables.
    if (!answer.isOk()) return "push failed";
    // The first rejection settles the result. A rejection with no reason gives "?" for the same
    // cause as above.
    for (const Json &rejected : answer.value().value("rejected_records", Json::array())) return rejected.value("reason", "?");
    return {};
  }

  // Reads as the owner whoever sent the steps, so a cashier's lack of rights cannot hide a figure.
  // It takes the first page of up to 200 rows. A failed read gives an empty array, which figure()
  // then turns into null.
  Json items(const char *path) {
    const ApiResult answer = awaitTask(apis.at("owner")->getJson(QString::fromLatin1(path) + QStringLiteral("?limit=200&page=1")));
    return answer.isOk() ? answer.value().value("items", Json::array()) : Json::array();
  }

  // A figure as the purchasing pages show it; null when the record is not there.
  Json figure(const std::string &key) {
    // Splits at the first and the last colon, so what lies between may hold spaces or slashes.
    // "supplier_named:Karim Traders:phone" gives the kind "supplier_named", the id "Karim Traders"
    // and the field "phone".
    const auto first = key.find(':'), last = key.rfind(':');
    const std::string what = key.substr(0, first), id = key.substr(first + 1, last - first - 1), field = key.substr(last + 1);
    // Finds the first row whose key matches and returns the field with its JSON type kept, so
    // numbers compare as numbers. A missing row, a missing field and a null field give the same
    // null.
    const auto pick = [&](const Json &rows, const char *idKey) -> Json {
      for (const Json &row : rows) {
        if (row.value(idKey, "") == id) return row.value(field, Json());
      }
      return Json();
    };
    if (what == "invoice") return pick(items("/api/supplier-invoices"), "invoice_no");
    if (what == "supplier") return pick(items("/api/suppliers"), "id");
    // A supplier made in a row is known to the test by its temporary id, so it is looked up by
    // name.
    if (what == "supplier_named") return pick(items("/api/suppliers"), "name");
    if (what == "order") return pick(items("/api/purchase-orders"), "id");
    // What is left is a line: "po_m1/pol_po_m1_1" splits at the slash into the order to fetch and
    // the line to find in it.
    const std::string orderId = id.substr(0, id.find('/')), lineId = id.substr(id.find('/') + 1);
    const ApiResult detail = awaitTask(apis.at("owner")->getJson(QStringLiteral("/api/purchase-orders/") + QString::fromStdString(orderId)));
    if (!detail.isOk()) return Json();
    for (const Json &line : detail.value().value("lines", Json::array())) {
      if (line.value("id", "") == lineId) return line.value(field, Json());
    }
    return Json();
  }

  std::unique_ptr<QTemporaryDir> dir;
  // Grows by three folders at each SetUp(), and they are kept until the fixture ends.
  std::vector<std::unique_ptr<QTemporaryDir>> stores;
  std::unique_ptr<ApiStandin> standin;
  std::map<std::string, std::shared_ptr<ApiClient>> apis;
  int keys = 0;
};

// Each row is a short story with its own books. Square's balance falls from 169500 to -3000 after
// paying 172500, as the credit note still counts. The second 50000 on BX-77 is refused because
// 30000 is left of its 80000. Reversing Beximco's 300000 lifts 150000 to 450000. The receipts of
// 150 and 80 reach 230 against 200 ordered, so the second needs acceptance.
TEST_F(ApiStandinPurchaseRefusalsTest, EachStepIsBookedOrRefusedAsTheServerDoes) {
  // The demo books: Square's SQ-2291 is Tk 3,725.00 with Tk 2,000.00 paid (Tk 1,725.00 left), and Square has
  // given a Tk 30.00 credit note for a return, so the shop owes it Tk 1,695.00; Beximco owes its Tk 4,500.00 opening balance less the Tk 3,000.00 paid on account; Beximco's
  // order PO-000002 has 200 Napa on pol_000002_1, none received.
  const Row rows[] = {
      {"a second payment of what is left on an invoice is refused",
       {{"owner", payment("pay-1", "sup_square", "sinv_000001", 172500), ""},
        {"owner", payment("pay-2", "sup_square", "sinv_000001", 172500), "overpayment"}},
       {{"invoice:SQ-2291:paid_minor", 372500}, {"invoice:SQ-2291:status", "paid"}, {"supplier:sup_square:balance_minor", -3000}}},
      {"a payment against an invoice made offline counts against it by its temporary id",
       {{"owner", record("inv-bx", "invoice.create", {{"client_temp_id", "sin_tmp_bx"}, {"supplier_id", "sup_beximco"}, {"invoice_no", "BX-77"},
                                                    {"amount_minor", 80000}}), ""},
        {"owner", payment("pay-bx-1", "sup_beximco", "sin_tmp_bx", 50000), ""},
        {"owner", payment("pay-bx-2", "sup_beximco", "sin_tmp_bx", 50000), "overpayment"}},
       {{"invoice:BX-77:paid_minor", 50000}, {"invoice:BX-77:status", "partial"}, {"supplier:sup_beximco:balance_minor", 150000 + 80000 - 50000}}},
      {"a reversal under a wrong PIN is refused",
       {{"owner", reversal("spay_000001", kOwner, "0000"), "manager_pin_invalid"}},
       {{"supplier:sup_beximco:balance_minor", 150000}}},
      {"a reversal without a manager is refused",
       {{"owner", reversal("spay_000001", "", ""), "manager_pin_invalid"}},
       {{"supplier:sup_beximco:balance_minor", 150000}}},
      {"a reversal under a cashier's own PIN is refused",
       {{"cashier", reversal("spay_000001", kCashier, "2468"), "role_insufficient"}},
       {{"supplier:sup_beximco:balance_minor", 150000}}},
      {"a reversal under the manager's PIN is booked",
       {{"owner", reversal("spay_000001", kManager, "1470"), ""}},
       {{"supplier:sup_beximco:balance_minor", 450000}}},
      {"an order made by the manager waits for another's approval, which sends it",
       {{"manager", order("po_m1"), ""},
        {"manager", orderStep("po-send-m1", "po.send", "po_m1"), "approval_required"},
        {"manager", orderStep("po-submit-m1", "po.submit", "po_m1"), ""},
        {"manager", orderStep("po-approve-m1-self", "po.approve", "po_m1", attested(Json::object(), kManager, "1470")), "self_approval"},
        {"cashier", orderStep("po-approve-m1-cashier", "po.approve", "po_m1", attested(Json::object(), kCashier, "2468")), "forbidden"},
        {"owner", orderStep("po-approve-m1-bad", "po.approve", "po_m1", attested(Json::object(), kOwner, "0000")), "manager_pin_invalid"},
        {"owner", orderStep("po-approve-m1", "po.approve", "po_m1", attested(Json::object(), kOwner, "1357")), ""}},
       {{"order:po_m1:status", "sent"}, {"order:po_m1:approved_by_user_id", kOwner}, {"order:po_m1:created_by_user_id", kManager},
        {"order:po_m1:total_minor", 180000 + 31320}, {"line:po_m1/pol_po_m1_1:qty_ordered", 100}}},
      {"the maker of an order cannot approve it, even holding the right",
       {{"manager", order("po_m2"), ""},
        {"manager", orderStep("po-submit-m2", "po.submit", "po_m2"), ""},
        {"owner", orderStep("po-reject-m2", "po.reject", "po_m2", attested(Json{{"reason", "Ask Incepta for the old rate"}}, kOwner, "1357")), ""},
        {"manager", orderStep("po-reopen-m2", "po.reopen", "po_m2"), ""},
        {"owner", orderStep("po-submit-m2-owner", "po.submit", "po_m2"), ""},
        {"owner", orderStep("po-approve-m2-self", "po.approve", "po_m2", attested(Json::object(), kOwner, "1357")), "self_approval"},
        {"owner", orderStep("po-cancel-m2", "po.cancel", "po_m2"), ""}},
       {{"order:po_m2:status", "cancelled"}}},
      {"an order made by the owner goes straight out, and a cashier makes none",
       {{"owner", order("po_o1"), ""}, {"owner", orderStep("po-send-o1", "po.send", "po_o1"), ""}, {"cashier", order("po_c1"), "forbidden"}},
       {{"order:po_o1:status", "sent"}, {"order:po_c1:status", nullptr}}},
      {"a supplier is made, edited (its opening balance under a PIN) and archived under a PIN",
       {{"manager", record("sup-new", "supplier.create", {{"client_temp_id", "sup_tmp_k"}, {"name", "Karim Traders"}, {"phone", "01712345678"},
                                                        {"payment_terms_days", 15}, {"credit_limit_minor", 0}, {"opening_balance_minor", 0}}), ""},
        {"manager", record("sup-edit", "supplier.update", {{"supplier_id", "sup_tmp_k"}, {"fields", {{"phone", nullptr}, {"notes", "Cash only"}}}}), ""},
        {"manager", record("sup-balance-nopin", "supplier.update", {{"supplier_id", "sup_tmp_k"}, {"fields", {{"opening_balance_minor", 90000}}}}),
         "manager_pin_invalid"},
        {"manager", record("sup-balance", "supplier.update",
                           attested({{"supplier_id", "sup_tmp_k"}, {"fields", {{"opening_balance_minor", 90000}}}}, kManager, "1470")), ""},
        {"manager", record("sup-archive-bad", "supplier.archive", {{"supplier_id", "sup_tmp_k"}, {"manager_pin_hash", pinHash(kManager, "1111")},
                                                                  {"archived_by", kManager}}), "manager_pin_invalid"},
        {"manager", record("sup-archive", "supplier.archive", {{"supplier_id", "sup_tmp_k"}, {"manager_pin_hash", pinHash(kManager, "1470")},
                                                              {"archived_by", kManager}}), ""}},
       {{"supplier_named:Karim Traders:phone", nullptr}, {"supplier_named:Karim Traders:notes", "Cash only"},
        {"supplier_named:Karim Traders:balance_minor", 90000}, {"supplier_named:Karim Traders:status", "archived"}}},
      {"a second receipt of a whole order line is refused until its variance is accepted",
       {{"owner", receipt("grn_a", "pol_000002_1", 200), ""}, {"owner", finalize("grn_a", false), ""},
        {"owner", receipt("grn_b", "pol_000002_1", 200), ""}, {"owner", finalize("grn_b", false), "po_receipt_variance"}},
       {{"line:po_000002/pol_000002_1:qty_received", 200}, {"order:po_000002:status", "partially_received"}}},
      {"an accepted variance is booked and kept with the receipt",
       {{"owner", receipt("grn_c", "pol_000002_1", 150), ""}, {"owner", finalize("grn_c", false), ""},
        {"owner", receipt("grn_d", "pol_000002_1", 80), ""}, {"owner", finalize("grn_d", false), "po_receipt_variance"},
        {"owner", finalize("grn_d", true), ""}},
       {{"line:po_000002/pol_000002_1:qty_received", 230}}},
  };
  for (const Row &row : rows) {
    // Adds the row's name to a failure, since the rows share the same two checking lines.
    SCOPED_TRACE(row.name);
    SetUp();  // fresh demo books for each row
    // A mismatch is recorded without stopping, so the rest of the row and its figures are still
    // reported. The record is printed to show which step it was.
    for (const Step &step : row.steps) EXPECT_EQ(run(step), step.refused) << step.record.dump();
    // Reading after the last step also shows that refused steps left nothing behind: BX-77 stays
    // at 50000 paid, and the cashier's order "po_c1" reads as null.
    for (const auto &[key, expected] : row.figures) EXPECT_EQ(figure(key), expected) << key;
  }
}

// What a finalize refused for its variance tells the device, and what an accepted one keeps: the over line
// with the order's figures, and the line the order does not list.
TEST_F(ApiStandinPurchaseRefusalsTest, TheVarianceIsToldWithTheRefusalAndKeptWhenAccepted) {
  // Returns the rejected records. A failed request gives an empty array too, which would look like
  // acceptance, so the success of the request is checked here as well.
  const auto push = [&](const Json &records) {
    const ApiResult answer = awaitTask(apis.at("owner")->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_p"}, {"records", records}}));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value().value("rejected_records", Json::array()) : Json::array();
  };
  // The demo draft GRN-000002: 110 Seclo against 100 ordered, and 24 Ace Plus the order does not list.
  const Json refused = push(Json::array({finalize("grn_000002", false)}));
  // The size is asserted first because the next lines index into the array.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].value("reason", ""), "po_receipt_variance");
  const Json told = refused[0].value("details", Json::object()).value("po_variance", Json::array());
  // The comparison covers order and keys: the unlisted line comes first, and it has no ordered or
  // earlier quantity because no order line stands behind it. For the other, 0 received before plus
  // 110 now, less 100 ordered, is 10 over.
  const Json expected = Json::array(
      {Json{{"kind", "off_po"}, {"grn_line_id", "grl_000002_3"}, {"product_id", "prd_000003"}, {"product_name", "Ace Plus"},
            {"qty_received", 24}},
       Json{{"kind", "over_receipt"}, {"grn_line_id", "grl_000002_2"}, {"product_id", "prd_000002"},
            {"product_name", "Seclo 500 mg #2"}, {"qty_received", 110}, {"qty_ordered", 100}, {"qty_previously_received", 0},
            {"over_by", 10}}});
  EXPECT_EQ(told, expected);
  // The refusal left the receipt a draft, so the same one can be finalized once the variance is
  // accepted.
  EXPECT_TRUE(push(Json::array({finalize("grn_000002", true)})).empty());
  const ApiResult detail = awaitTask(apis.at("owner")->getJson(QStringLiteral("/api/goods-receipts/grn_000002")));
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value().value("status", ""), "finalized");
  // The receipt keeps the same list that the refusal told, so a later reader sees exactly what was
  // accepted.
  EXPECT_EQ(detail.value().value("po_variance", Json()), expected);
}

// Ten strips of ten ordered by pack are 100 tablets on the order, named as tablets; the receipt made from the
// order (or typed as ten strips again) takes 100 tablets, so it finalizes without a variance, and the
// receipt read back names its supplier, its products and its total.
TEST_F(ApiStandinPurchaseRefusalsTest, AnOrderLineEnteredByPackIsReceivedInTheSamePieces) {
  // Ten strips of ten at 18000 a strip come to 100 pieces at 1800 each. The result is optional, so
  // it is asserted before it is used.
  const std::optional<GrnPackComputation> strips = computeGrnPackEntry(18000, 10, 10);
  ASSERT_TRUE(strips);
  PurchaseOrderLineInput line;
  line.productId = QStringLiteral("prd_000003");
  // The order takes pieces, with the cost and the unit below on the same footing. Mixing strips
  // with a price per piece would put the total out by a factor of ten.
  line.qtyOrdered = strips->pieces;
  line.unitCostMinor = strips->costPerPieceMinor;
  line.uom = QStringLiteral("tablet");
  PurchaseOrderFormInput form;
  form.supplierId = QStringLiteral("sup_incepta");
  form.branchId = QStringLiteral("brn_dhanmondi");
  form.lines = {line};
  Json payload = form.toJson();
  // The ids are set by hand, so the order and its line can be addressed by known names further
  // down.
  payload["id"] = "po_unit";
  payload["client_temp_id"] = "po_tmp_unit";
  ASSERT_EQ(run({"owner", record("po-create-unit", "po.create", payload)}), "");

  const ApiResult read = awaitTask(apis.at("owner")->getJson(QStringLiteral("/api/purchase-orders/po_unit")));
  ASSERT_TRUE(read.isOk());
  // The receipt is built from the order as read back, not from the form, so a unit or quantity
  // lost on the way would show.
  PurchaseOrderDetailDto order = PurchaseOrderDetailDto::fromJson(read.value());
  ASSERT_EQ(order.lines.size(), 1);
  EXPECT_EQ(order.lines[0].qtyOrdered, 100);
  EXPECT_EQ(order.lines[0].uom, std::optional<QString>(QStringLiteral("tablet")));

  // The lines come prefilled from the order, with the whole 100 as received.
  QList<GoodsReceiptLineInput> lines = buildGrnLinesFromPo(order, true);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].qtyReceived, strips->pieces) << "the receipt counts what the order counts";
  lines[0].batchNo = QStringLiteral("AP-2801");
  // Midnight is taken in UTC, so the machine's time zone cannot move the expiry to the day before.
  lines[0].expiryDate = QDateTime(QDate(2028, 1, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  Json receiptLines = Json::array();
  for (const GoodsReceiptLineInput &taken : lines) receiptLines.push_back(taken.toJson());
  // Naming the order here is what lets the finalize compare the receipt with it.
  const Json grn{{"id", "grn_unit"}, {"supplier_id", "sup_incepta"}, {"branch_id", "brn_dhanmondi"}, {"po_id", "po_unit"},
                 {"lines", receiptLines}};
  ASSERT_EQ(run({"owner", record("grn-create-unit", "grn.create", grn)}), "");
  // Sent without acceptance, so it passes only if both sides count alike. Had the order kept 10
  // strips, 100 tablets would be 90 over and refused.
  EXPECT_EQ(run({"owner", finalize("grn_unit", false)}), "");

  const ApiResult kept = awaitTask(apis.at("owner")->getJson(QStringLiteral("/api/goods-receipts/grn_unit")));
  ASSERT_TRUE(kept.isOk());
  const GoodsReceiptDetailDto receipt = GoodsReceiptDetailDto::fromJson(kept.value());
  EXPECT_EQ(receipt.summary.supplierName, QStringLiteral("Incepta Depot Dhanmondi"));
  EXPECT_EQ(receipt.summary.status, QStringLiteral("finalized"));
  // The total is 180000, the same whether reckoned as 10 strips at 18000 or as 100 tablets at
  // 1800.
  EXPECT_EQ(receipt.summary.totalMinor, 18000 * 10);
  ASSERT_EQ(receipt.lines.size(), 1);
  // Checked before the comparison below, because two empty names would also be equal.
  EXPECT_FALSE(receipt.lines[0].productName.isEmpty());
  EXPECT_EQ(receipt.lines[0].productName, order.lines[0].productName) << "the product by its name, as the order names it";
  EXPECT_EQ(receipt.lines[0].qtyReceived, 100);
  // Finalizing also counts on the order's side: its line now shows 100 received, in the same
  // pieces.
  EXPECT_EQ(figure("line:po_unit/pol_po_unit_1:qty_received"), Json(100));
}

}  // namespace api_standin_purchase_refusals
}  // namespace tavro::test
