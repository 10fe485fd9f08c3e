// The stand-in keeps the server's books: each pushed kind that moves stock moves it per batch and per unit,
// refuses where the server refuses and books nothing then, and a repeat of a record is answered from the
// first time without booking again; direct writes are kept once per "Idempotency-Key"; a shift's expected
// cash is made of every cash movement of its drawer; the books survive a restart.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// The demo users who push here, with their own ids and PINs.
constexpr const char *kPharmacyOwner = "usr_demo-pharmacy_1";
// The cashier signs in for most pharmacy cases and also attests finalizing, sending and receiving
// under this id. The void case shows the limit of that: the same user's attestation is refused
// there as "forbidden".
constexpr const char *kPharmacyCashier = "usr_demo-pharmacy_2";
// A third user with a PIN of their own, needed where the attesting person must differ from both
// the cashier who signed in and the owner.
constexpr const char *kPharmacyManager = "usr_demo-pharmacy_3";
// Attests the unit transfers of the other shop. Ids are per shop, so a pharmacy id would not match
// the shop that the push is signed in to.
constexpr const char *kGadgetsCashier = "usr_demo-gadgets_1";

// The digest is the lower-case hex SHA-256 of "<userId>:<pin>". As the id is part of the text, the
// same PIN gives another hash for another user, which is what lets the approval cases send one
// person's PIN under another person's id and expect a refusal.
std::string pinHash(const char *userId, const char *pin) {
  return QCryptographicHash::hash(QByteArray(userId) + ':' + pin, QCryptographicHash::Sha256).toHex().toStdString();
}

// The local id is the record's identity: answers and refusals are matched by it, and a second push
// with the same one counts as a repeat. Two records meant as separate bookings therefore need two
// ids, as "v1" and "v2" do for one sale.
Json record(const char *localId, const char *kind, Json payload) {
  return Json{{"local_id", localId}, {"kind", kind}, {"payload", std::move(payload)}};
}

// A cash sale of `qty` from one batch as the checkout queues it: the header, its line and its movement.
Json saleRows(const char *saleId, const char *batchId, qint64 qty, qint64 totalMinor, Json extra = Json::object()) {
  // `saleRows` gives its three records in a fixed order that callers use by index: 0 the sale, 1
  // its line, 2 its movement. The sale must come first, because a row pushed ahead of its sale is
  // refused as "sale_in_progress". `qty` must not be zero, and should divide `totalMinor` evenly:
  // 300 for 3 gives a unit price of 100, while a remainder would be dropped.
  Json header{{"branch_id", "brn_dhanmondi"},
              {"total_minor", totalMinor},
              {"items", Json::array({{{"product_id", "prd_000001"}, {"batch_id", batchId}, {"qty", qty}}})},
              {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", totalMinor}}})},
              {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
  // The extra fields go into the header alone, and one that the header already has is replaced.
  // This is how a test adds a shift or a customer without touching the line and the movement.
  for (auto it = extra.begin(); it != extra.end(); ++it) header[it.key()] = it.value();
  // The row ids are built from the sale's id, so "s1" gives "s1-line" and "s1-move", and two sales
  // with different ids can share a push without their rows clashing.
  const std::string line = std::string(saleId) + "-line";
  const std::string movement = std::string(saleId) + "-move";
  return Json::array(
      {record(saleId, "sales", header),
       record(line.c_str(), "sale_lines",
              {{"sale_local_id", saleId}, {"product_id", "prd_000001"}, {"batch_id", batchId}, {"qty", qty},
               {"unit_price_minor", totalMinor / qty}}),
       record(movement.c_str(), "stock_movements",
              {{"sale_local_id", saleId}, {"batch_id", batchId}, {"product_id", "prd_000001"}, {"delta", -qty},
               {"reason", "sale"}})});
}

// The payload is taken by value, so the caller's own object stays unsigned. The two fields are the
// same for a pushed record and for the body of a direct write, hence the use with both `record`
// and `call`.
Json manager(const char *userId, const char *pin, Json payload) {
  payload["manager_user_id"] = userId;
  payload["manager_pin_hash"] = pinHash(userId, pin);
  return payload;
}

// One figure of the books: "batch:<id>" its stock, "unit:<id>" its status, "lot:<product>/<batch no>@<branch>"
// the stock of that lot at that branch (null while the branch has no batch of it).
Json figure(const Json &books, const std::string &key) {
  // The key is cut at its first colon into what is asked for and the id. The books must have the
  // "batches" and "units" arrays, as a const Json may not be indexed by a key it lacks.
  const auto colon = key.find(':');
  const std::string what = key.substr(0, colon), id = key.substr(colon + 1);
  // Batches and units are found by id alone. An id that is not in the books gives null, which the
  // case table uses to say that a refused unit was never created.
  if (what == "batch" || what == "unit") {
    for (const Json &row : books[what == "batch" ? "batches" : "units"]) {
      if (row.value("id", "") == id) return what == "batch" ? row["stock_qty"] : row["status"];
    }
    return Json();
  }
  // Both positions are counted within `id`, so the batch number is the `at - slash - 1` characters
  // between them: "prd_000002/B2-1@brn_mirpur" gives "prd_000002", "B2-1" and "brn_mirpur". The
  // first '/' and the first '@' are taken, so a product id may not contain '/' and a batch number
  // may not contain '@'.
  const auto slash = id.find('/'), at = id.find('@');
  for (const Json &batch : books["batches"]) {
    // All three parts must match, since after a transfer the same product and batch number stand
    // in the books once for the source and once for the destination.
    if (batch.value("product_id", "") == id.substr(0, slash) && batch.value("batch_no", "") == id.substr(slash + 1, at - slash - 1) &&
        batch.value("branch_id", "") == id.substr(at + 1)) {
      return batch["stock_qty"];
    }
  }
  return Json();
}

// Each test drives a real `ApiStandin` through `HttpTransport` and then compares the HTTP answers
// with the books read straight from the object. A test calls `start` first, then signs in, then
// pushes or calls with the token.
class ApiStandinBooksTest : public ::testing::Test {
 protected:
  // Without a folder the fixture's own directory is used, so calling this twice in one test opens
  // the same books again. That is what makes a restart.
  ApiStandin &start() { return start(dir.path()); }
  ApiStandin &start(const QString &folder) {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{folder});
    // A failed check is only recorded here, because the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(standin->isListening());
    return *standin;
  }
  // `body` is nullopt for a GET, and `token` is empty for the login, which is made before there is
  // one. Refusals come back as an error result, so callers choose between `isOk` and `isErr`
  // themselves.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body, const QString &token,
                 const QByteArray &idempotencyKey = {}) {
    HttpRequest request = standinRequest(*standin, method, path, body, token);
    // The header is left out altogether when no key is given, so the other tests do not send an
    // empty key with their writes.
    if (!idempotencyKey.isEmpty()) request.headers.set("Idempotency-Key", idempotencyKey);
    // The request is moved into the transport, so a repeated call is a newly built request with
    // the same content, just as a retry from the app would be.
    return readHttpResult(awaitTask(transport.send(std::move(request))));
  }
  QString signIn(const char *email) {
    // This password is the one the cashiers share. The pharmacy's manager has another, so the test
    // that needs her makes the login call itself.
    const ApiResult answer =
        call("POST", QStringLiteral("/api/auth/login"), Json{{"email", email}, {"password", "cashier-pass-1"}}, QString());
    EXPECT_TRUE(answer.isOk()) << email;
    // A failed sign-in gives an empty token after recording the failure, and the test goes on to
    // fail at its next call.
    return answer.isOk() ? QString::fromStdString(answer.value().value("token", "")) : QString();
  }
  // Pushes the records; the answer's data ("records", "rejected_records").
  Json push(const QString &token, const Json &records) {
    // One device id serves every push, so a repeat comes from the same device as the first time.
    const ApiResult answer =
        call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_books"}, {"records", records}}, token);
    // A push answers with success even when it refuses records; the refusals stand in its data.
    // This check fails only when the push as a whole was turned down.
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  }

  QTemporaryDir dir;
  HttpTransport transport;
  std::unique_ptr<ApiStandin> standin;
};

// Each booking kind against fresh demo books: what it moves, what the server refuses instead (and that a
// refusal moved nothing), and that pushing the same record again answers as the first time and books nothing.
TEST_F(ApiStandinBooksTest, EachBookingKindMovesTheBooksRefusesWhereTheServerDoesAndBooksARepeatOnce) {
  // Cases reuse local ids such as "s1", "x1" and "t1" freely, as each one runs on its own folder.
  // `outcomes` needs exactly one entry for each pushed record. A pushed case tests order as well
  // as content: the transfer case first tries to receive "x1" before it is sent, expects
  // "not_sent", then sends and receives it in the same push.
  const struct Case {
    const char *name;
    const char *email;
    Json setup;   // pushed first, every record taken
    Json pushed;  // the records under test, in one push
    // The reason of each pushed record, in order ("" taken), and whether the refusal is retriable.
    std::vector<std::pair<const char *, bool>> outcomes;
    // Figures of the books after the push: a number is a change of that figure, a text a status, and
    // {"is": n} the figure itself.
    std::vector<std::pair<std::string, Json>> effects;
  } cases[] = {
      {"a sale takes its movement's stock", "cashier@demo-pharmacy.test", Json::array(),
       saleRows("s1", "bat_000001_1", 3, 300), {{"", false}, {"", false}, {"", false}}, {{"batch:bat_000001_1", -3}}},
      {"a sale row before its sale waits for it", "cashier@demo-pharmacy.test", Json::array(),
       Json::array({saleRows("s1", "bat_000001_1", 3, 300)[2]}), {{"sale_in_progress", true}}, {{"batch:bat_000001_1", 0}}},
      {"a refused sale books none of its rows", "cashier@demo-pharmacy.test", Json::array(),
       saleRows("s1", "bat_000001_1", 3, 300, Json{{"customer_id", "cus_nasrin"}, {"loyalty_redeem_points", 999999}}),
       {{"insufficient_points", false}, {"sale_refused", false}, {"sale_refused", false}}, {{"batch:bat_000001_1", 0}}},
      {"a movement of a batch the server lacks", "cashier@demo-pharmacy.test", Json::array(),
       Json::array({record("m1", "stock_movements", {{"batch_id", "bat_nowhere"}, {"delta", -1}})}),
       {{"batch_not_found", false}}, {{"batch:bat_000001_1", 0}}},
      {"a void gives the sale's stock back, once", "cashier@demo-pharmacy.test", saleRows("s1", "bat_000001_1", 3, 300),
       Json::array({record("v1", "sale.void", manager(kPharmacyOwner, "1357", {{"sale_id", "s1"}})),
                    record("v2", "sale.void", manager(kPharmacyOwner, "1357", {{"sale_id", "s1"}}))}),
       {{"", false}, {"already_voided", false}}, {{"batch:bat_000001_1", 3}}},
      {"a void attested by a user whose role lacks the right gives nothing back", "cashier@demo-pharmacy.test",
       saleRows("s1", "bat_000001_1", 3, 300),
       Json::array({record("v1", "sale.void", manager(kPharmacyCashier, "2468", {{"sale_id", "s1"}}))}),
       {{"forbidden", false}}, {{"batch:bat_000001_1", 0}}},
      {"a refunded line goes back to its batch, not over what is left", "cashier@demo-pharmacy.test",
       saleRows("s1", "bat_000001_1", 3, 300),
       Json::array({record("r1", "sale.refund",
                           manager(kPharmacyOwner, "1357",
                                   {{"sale_id", "sal_000001"}, {"refund_amount_paisa", 100}, {"refund_method", "cash"},
                                    {"lines", Json::array({{{"line_id", "srv_000002"}, {"qty", 1}, {"amount_paisa", 100}}})}})),
                    record("r2", "sale.refund",
                           manager(kPharmacyOwner, "1357",
                                   {{"sale_id", "sal_000001"}, {"refund_amount_paisa", 100}, {"refund_method", "cash"},
                                    {"lines", Json::array({{{"line_id", "srv_000002"}, {"qty", 3}, {"amount_paisa", 100}}})}}))}),
       {{"", false}, {"already_refunded", false}}, {{"batch:bat_000001_1", 1}}},
      {"a batch receipt books its lot on finalize, once", "cashier@demo-pharmacy.test",
       Json::array({record("breceipt-create-br1", "batch_receipt.create",
                           {{"local_id", "br1"},
                            {"items", Json::array({{{"product_id", "prd_000003"}, {"batch_no", "NEW-1"}, {"qty_received", 60},
                                                    {"expiry_date", "2028-01-31"}}})}})}),
       Json::array({record("breceipt-finalize-br1", "batch_receipt.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "br1"}})),
                    record("breceipt-finalize-br1b", "batch_receipt.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "br1"}})),
                    record("breceipt-finalize-br9", "batch_receipt.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "br9"}}))}),
       {{"", false}, {"already_finalized", false}, {"batch_receipt_not_found", false}},
       {{"lot:prd_000003/NEW-1@brn_dhanmondi", Json{{"is", 60}}}}},
      {"a goods receipt books at its own branch", "cashier@demo-pharmacy.test",
       Json::array({record("grn-create-g1", "grn.create",
                           {{"id", "grn_g1"}, {"supplier_id", "sup_square"}, {"branch_id", "brn_mirpur"},
                            {"lines", Json::array({{{"product_id", "prd_000001"}, {"batch_no", "B1-1"}, {"qty_received", 25}}})}})}),
       Json::array({record("grn-finalize-g9", "grn.finalize", manager(kPharmacyCashier, "2468", {{"id", "grn_g9"}})),
                    record("grn-finalize-g1", "grn.finalize", manager(kPharmacyCashier, "2468", {{"id", "grn_g1"}}))}),
       {{"grn_not_found", false}, {"", false}},
       {{"lot:prd_000001/B1-1@brn_mirpur", Json{{"is", 25}}}, {"batch:bat_000001_1", 0}}},
      {"a rapid receive adds to the branch's batch of the lot and refuses another expiry", "cashier@demo-pharmacy.test",
       Json::array(),
       Json::array({record("rr1", "rapid_receive.finalize",
                           {{"lines", Json::array({{{"product_id", "prd_000001"}, {"batch_no", "B1-2"}, {"qty", 20}}})}}),
                    record("rr2", "rapid_receive.finalize",
                           {{"lines", Json::array({{{"product_id", "prd_000001"}, {"batch_no", "B1-2"}, {"qty", 5},
                                                    {"expiry_date", "2020-01-01T00:00:00.000Z"}}})}})}),
       {{"", false}, {"lot_expiry_mismatch", false}}, {{"batch:bat_000001_2", 20}}},
      {"a finalized count books its variance", "cashier@demo-pharmacy.test",
       Json::array({record("stake-create-t1", "stock_take.create",
                           {{"local_id", "t1"}, {"branch_id", "brn_dhanmondi"},
                            {"items", Json::array({{{"batch_id", "bat_000002_1"}, {"product_id", "prd_000002"}, {"system_qty", 40}}})}}),
                    record("stake-update-1", "stock_take.update_count",
                           {{"stock_take_id", "t1"}, {"batch_id", "bat_000002_1"}, {"system_qty", 40}, {"counted_qty", 34}})}),
       Json::array({record("stake-finalize-t1", "stock_take.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "t1"}})),
                    record("stake-finalize-t9", "stock_take.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "t9"}}))}),
       {{"", false}, {"stock_take_not_found", false}}, {{"batch:bat_000002_1", -6}}},
      {"a count is booked against the shelf as it stood when counted, the sales before it kept", "cashier@demo-pharmacy.test",
       [] {
         // The rows are put together in a lambda because their order in time is the point: the
         // count is opened at 40, 3 are sold, and only then is the shelf counted.
         Json rows = Json::array({record("stake-create-t2", "stock_take.create",
                                         {{"local_id", "t2"}, {"branch_id", "brn_dhanmondi"},
                                          {"items", Json::array({{{"batch_id", "bat_000001_1"}, {"product_id", "prd_000001"},
                                                                  {"system_qty", 40}}})}})});
         // The sale's rows are added one by one. Pushing the array itself would add a single
         // nested element, not three records.
         for (const Json &sold : saleRows("s1", "bat_000001_1", 3, 300)) rows.push_back(sold);
         // The system figure sent with the count is 40 - 3 = 37, not the 40 the count was opened
         // with. The variance is then 34 - 37 = -3; reckoned from 40 it would be -6, take the 3
         // sold off twice and end at 31.
         rows.push_back(record("stake-update-2", "stock_take.update_count",
                               {{"stock_take_id", "t2"}, {"batch_id", "bat_000001_1"}, {"system_qty", 37}, {"counted_qty", 34}}));
         return rows;
       }(),
       // 37 on the shelf's books after the sale, 34 counted: the lot ends at 34, not at 37 less 40 - 34.
       Json::array({record("stake-finalize-t2", "stock_take.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "t2"}}))}),
       {{"", false}}, {{"batch:bat_000001_1", -3}}},
      {"a transfer leaves on send and arrives in the destination's own batch", "cashier@demo-pharmacy.test",
       Json::array({record("xfer-create-x1", "stock_transfer.create",
                           {{"local_id", "x1"}, {"from_branch_id", "brn_dhanmondi"}, {"to_branch_id", "brn_mirpur"},
                            {"items", Json::array({{{"batch_id", "bat_000002_1"}, {"product_id", "prd_000002"}, {"qty", 15}}})}}),
                    record("xfer-create-x2", "stock_transfer.create",
                           {{"local_id", "x2"}, {"from_branch_id", "brn_dhanmondi"}, {"to_branch_id", "brn_mirpur"},
                            {"items", Json::array({{{"batch_id", "bat_000002_1"}, {"product_id", "prd_000002"}, {"qty", 500}}})}})}),
       Json::array({record("xfer-receive-x1a", "stock_transfer.receive", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-send-x1", "stock_transfer.send", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-receive-x1", "stock_transfer.receive", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-send-x2", "stock_transfer.send", manager(kPharmacyCashier, "2468", {{"local_id", "x2"}}))}),
       {{"not_sent", false}, {"", false}, {"", false}, {"insufficient_stock", false}},
       {{"batch:bat_000002_1", -15}, {"lot:prd_000002/B2-1@brn_mirpur", Json{{"is", 15}}}}},
      {"a drawer opened outside a sale is recorded and books nothing", "cashier@demo-pharmacy.test", Json::array(),
       Json::array({record("drawer-1", "cash_drawer.open", {{"reason", "test_kick"}, {"device_id", "dev_1"}})}), {{"", false}},
       {{"batch:bat_000001_1", 0}}},
      {"a kind the server does not know", "cashier@demo-pharmacy.test", Json::array(),
       Json::array({record("k1", "stock.teleport", {{"batch_id", "bat_000001_1"}, {"delta", 5}})}), {{"kind_unknown", false}},
       {{"batch:bat_000001_1", 0}}},
      {"a sold unit cannot be sold again", "cashier@demo-gadgets.test",
       Json::array({record("g1", "sales", {{"branch_id", "brn_bashundhara"}, {"total_minor", 1750000},
                                           {"items", Json::array({{{"product_id", "prd_000001"}, {"unit_id", "unit_000001_1"}}})}})}),
       Json::array({record("g2", "sales", {{"branch_id", "brn_bashundhara"}, {"total_minor", 1750000},
                                           {"items", Json::array({{{"product_id", "prd_000001"}, {"unit_id", "unit_000001_1"}},
                                                                  {{"product_id", "prd_000001"}, {"unit_id", "unit_000001_2"}}})}}),
                    record("g2-line", "sale_lines", {{"sale_local_id", "g2"}, {"unit_id", "unit_000001_2"}})}),
       {{"unit_already_sold", false}, {"sale_refused", false}},
       {{"unit:unit_000001_1", "sold"}, {"unit:unit_000001_2", "in_stock"}}},
      {"a unit on its way cannot be sold and arrives at its branch", "cashier@demo-gadgets.test",
       Json::array({record("xfer-create-u1", "stock_transfer.create",
                           {{"local_id", "u1"}, {"from_branch_id", "brn_bashundhara"}, {"to_branch_id", "brn_gulshan"},
                            {"items", Json::array({{{"unit_id", "unit_000002_1"}}})}}),
                    record("xfer-send-u1", "stock_transfer.send", manager(kGadgetsCashier, "2468", {{"local_id", "u1"}}))}),
       Json::array({record("g3", "sales", {{"branch_id", "brn_bashundhara"}, {"total_minor", 2000000},
                                           {"items", Json::array({{{"product_id", "prd_000002"}, {"unit_id", "unit_000002_1"}}})}})}),
       {{"unit_in_transit", false}}, {{"unit:unit_000002_1", "in_stock"}}},
      {"a received unit sells at its new branch only", "cashier@demo-gadgets.test",
       Json::array({record("xfer-create-u1", "stock_transfer.create",
                           {{"local_id", "u1"}, {"from_branch_id", "brn_bashundhara"}, {"to_branch_id", "brn_gulshan"},
                            {"items", Json::array({{{"unit_id", "unit_000002_1"}}})}}),
                    record("xfer-send-u1", "stock_transfer.send", manager(kGadgetsCashier, "2468", {{"local_id", "u1"}})),
                    record("xfer-receive-u1", "stock_transfer.receive", manager(kGadgetsCashier, "2468", {{"local_id", "u1"}}))}),
       Json::array({record("g3", "sales", {{"branch_id", "brn_bashundhara"}, {"total_minor", 2000000},
                                           {"items", Json::array({{{"product_id", "prd_000002"}, {"unit_id", "unit_000002_1"}}})}}),
                    record("g3-line", "sale_lines", {{"sale_local_id", "g3"}, {"unit_id", "unit_000002_1"}}),
                    record("g4", "sales", {{"branch_id", "brn_gulshan"}, {"total_minor", 2000000},
                                           {"items", Json::array({{{"product_id", "prd_000002"}, {"unit_id", "unit_000002_1"}}})}})}),
       {{"unit_other_branch", false}, {"sale_refused", false}, {"", false}}, {{"unit:unit_000002_1", "sold"}}},
      {"a transfer cancelled after it was sent goes back to its source, once", "cashier@demo-pharmacy.test",
       Json::array({record("xfer-create-x1", "stock_transfer.create",
                           {{"local_id", "x1"}, {"from_branch_id", "brn_dhanmondi"}, {"to_branch_id", "brn_mirpur"},
                            {"items", Json::array({{{"batch_id", "bat_000002_1"}, {"product_id", "prd_000002"}, {"qty", 15}}})}}),
                    record("xfer-send-x1", "stock_transfer.send", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}}))}),
       Json::array({record("xfer-cancel-x1", "stock_transfer.cancel", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-cancel-x1b", "stock_transfer.cancel", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-receive-x1", "stock_transfer.receive", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                    record("xfer-send-x9", "stock_transfer.send", manager(kPharmacyCashier, "2468", {{"local_id", "x9"}}))}),
       {{"", false}, {"already_cancelled", false}, {"already_cancelled", false}, {"stock_transfer_not_found", false}},
       {{"batch:bat_000002_1", 15}, {"lot:prd_000002/B2-1@brn_mirpur", Json{{"is", Json()}}}}},
      {"a cancelled count or batch receipt books nothing and cannot be finalized", "cashier@demo-pharmacy.test",
       Json::array({record("stake-create-t1", "stock_take.create",
                           {{"local_id", "t1"}, {"branch_id", "brn_dhanmondi"},
                            {"items", Json::array({{{"batch_id", "bat_000002_1"}, {"product_id", "prd_000002"}, {"system_qty", 40}}})}}),
                    record("stake-update-1", "stock_take.update_count",
                           {{"stock_take_id", "t1"}, {"batch_id", "bat_000002_1"}, {"system_qty", 40}, {"counted_qty", 34}}),
                    record("breceipt-create-br1", "batch_receipt.create",
                           {{"local_id", "br1"},
                            {"items", Json::array({{{"product_id", "prd_000003"}, {"batch_no", "NEW-1"}, {"qty_received", 60}}})}})}),
       Json::array({record("stake-cancel-t1", "stock_take.cancel", {{"local_id", "t1"}}),
                    record("stake-finalize-t1", "stock_take.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "t1"}})),
                    record("breceipt-cancel-br1", "batch_receipt.cancel", {{"local_id", "br1"}}),
                    record("breceipt-finalize-br1", "batch_receipt.finalize", manager(kPharmacyCashier, "2468", {{"local_id", "br1"}}))}),
       {{"", false}, {"already_cancelled", false}, {"", false}, {"already_cancelled", false}},
       {{"batch:bat_000002_1", 0}, {"lot:prd_000003/NEW-1@brn_dhanmondi", Json{{"is", Json()}}}}},
      {"a buyback takes back a phone the shop sold, not one still in stock", "cashier@demo-gadgets.test",
       Json::array({record("g1", "sales", {{"branch_id", "brn_bashundhara"}, {"total_minor", 1750000},
                                           {"items", Json::array({{{"product_id", "prd_000001"}, {"unit_id", "unit_000001_1"}}})}})}),
       Json::array({record("bb1", "product_unit.receive",
                           {{"product_unit_id", "pun_bb_1"}, {"fields", {{"model_id", "prd_000001"}, {"imei", "350000000100012"}}}}),
                    record("bb2", "product_unit.receive",
                           {{"product_unit_id", "pun_bb_2"}, {"fields", {{"model_id", "prd_000001"}, {"imei", "350000000100020"}}}})}),
       {{"", false}, {"unit_already_in_stock", false}},
       {{"unit:pun_bb_1", "in_stock"}, {"unit:unit_000001_1", "sold"}, {"unit:pun_bb_2", Json()}}},
      {"a unit stock-in refuses an IMEI already in stock", "cashier@demo-gadgets.test", Json::array(),
       Json::array({record("in1", "product_unit.new_receive",
                           {{"product_unit_id", "pun_new_1"},
                            {"fields", {{"model_id", "prd_000003"}, {"imei", "356000000000001"}, {"branch_id", "brn_bashundhara"}}}}),
                    record("in2", "product_unit.new_receive",
                           {{"product_unit_id", "pun_new_2"},
                            {"fields", {{"model_id", "prd_000003"}, {"imei", "356000000000001"}}}})}),
       {{"", false}, {"unit_already_in_stock", false}}, {{"unit:pun_new_1", "in_stock"}, {"unit:pun_new_2", Json()}}},
  };
  // Every case runs the same steps: setup, a snapshot, the push under test, its outcomes, its
  // effects, and then the same push once more.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QTemporaryDir folder;  // fresh demo books for each case
    ApiStandin &books = start(folder.path());
    const QString token = signIn(c.email);
    // The shop's slug is cut from the address: the part after '@', "demo-pharmacy.test", up to its
    // first dot gives "demo-pharmacy", the name that `books` is asked by.
    const QString slug = QString::fromStdString(std::string(c.email).substr(std::string(c.email).find('@') + 1, std::string::npos))
                             .section(QLatin1Char('.'), 0, 0);
    if (!c.setup.empty()) {
      const Json setup = push(token, c.setup);
      // A refused setup record would leave the case testing something else, so the test stops here
      // and does not go on to a misleading failure further down.
      ASSERT_EQ(setup["rejected_records"].size(), 0u) << setup.dump();
    }
    // The snapshot is taken after the setup, so changes are counted from there. For the void, the
    // sale of 3 is already booked, and the expected change is +3 although the lot only returns to
    // where the demo books had it.
    const Json before = books.books(slug);
    const Json first = push(token, c.pushed);
    // The loop below indexes `outcomes` by the position of the pushed record, so a table row with
    // too few entries must stop here.
    ASSERT_EQ(c.outcomes.size(), c.pushed.size());
    for (size_t i = 0; i < c.pushed.size(); ++i) {
      const std::string localId = c.pushed[i]["local_id"];
      const char *reason = c.outcomes[i].first;
      // Stays null unless the record is found among the refusals. The search is by local id, since
      // the list holds refused records only and its positions do not line up with those pushed.
      Json rejection;
      for (const Json &entry : first["rejected_records"]) {
        if (entry["local_id"] == localId) rejection = entry;
      }
      // An empty reason in the table means that the record must have been taken, so finding a
      // refusal is the failure, and there is nothing more to compare.
      if (*reason == '\0') {
        EXPECT_TRUE(rejection.is_null()) << localId << ": " << rejection.dump();
        continue;
      }
      // Fatal, because `value` throws on a null Json and the checks below would end in an
      // exception instead of a plain failure.
      ASSERT_TRUE(rejection.is_object()) << localId << " was taken";
      EXPECT_EQ(rejection.value("reason", ""), reason) << localId;
      // The wording is left open, but each refusal must carry some text beside its reason code.
      EXPECT_FALSE(rejection.value("message", "").empty()) << localId;
      // A missing flag counts as not retriable. In the table only "sale_in_progress" expects true:
      // the row may succeed later, once its sale has arrived, while the other refusals are final
      // for that record.
      EXPECT_EQ(rejection.value("retriable", false), c.outcomes[i].second) << localId;
    }
    const Json after = books.books(slug);
    for (const auto &[key, expected] : c.effects) {
      // A plain number is a difference, so 0 states that the figure did not move. This form needs
      // a batch that existed before the push.
      if (expected.is_number()) {
        // A mistyped batch id gives null, and reading null as a number would throw, so the key is
        // checked first.
        ASSERT_TRUE(figure(before, key).is_number()) << key;
        EXPECT_EQ(figure(after, key).get<qint64>() - figure(before, key).get<qint64>(), expected.get<qint64>()) << key;
      } else if (expected.is_object()) {
        // The absolute form is for lots that the push itself may create, which have no earlier
        // figure to subtract. {"is": 60} wants exactly that stock, and {"is": null} wants no such
        // lot at the branch.
        EXPECT_EQ(figure(after, key), expected["is"]) << key;
      } else {
        // Texts are unit statuses, and null means that the unit is not in the books at all, as for
        // "pun_bb_2", whose buyback was refused.
        EXPECT_EQ(figure(after, key), expected) << key;
      }
    }
    // The same records again: the taken ones get their first answers, the refused ones are judged again
    // (and refused again, as nothing changed for the better), and the books stay as they were.
    const Json again = push(token, c.pushed);
    // The answers are compared whole, so ids given out the first time must come back unchanged.
    // For the refusals only the number is compared.
    EXPECT_EQ(again["records"], first["records"]);
    EXPECT_EQ(again["rejected_records"].size(), first["rejected_records"].size());
    // Comparing the entire books catches a second booking in places that the case's own effects do
    // not name, such as another lot or a shift.
    EXPECT_EQ(books.books(slug), after);
    standin.reset();
  }
}

// The live sockets hear each batch a booking moved, with the figure the books hold; the pulls the screens
// read show it at its branch; and the books come back the same after a restart.
TEST_F(ApiStandinBooksTest, StockBookedIsToldLiveShownByBranchInThePullsAndKeptAcrossARestart) {
  start();
  const QString token = signIn("cashier@demo-pharmacy.test");
  QWebSocket socket;
  QList<Json> events;
  // The handler runs only while events are being processed, so `events` fills during the waits
  // below and needs no lock.
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &text) {
    const Json frame = Json::parse(text.toStdString(), nullptr, false);
    // One frame can carry several events, and a frame without an "events" list adds none.
    for (const Json &event : frame.value("events", Json::array())) events.append(event);
  });
  QUrl live(standin->origin());
  live.setScheme(QStringLiteral("ws"));
  live.setPath(QStringLiteral("/api/live"));
  QNetworkRequest upgrade(live);
  // The token goes with the upgrade request itself, since the connection has to be counted for the
  // right shop from the start.
  upgrade.setRawHeader("Authorization", "Bearer " + token.toUtf8());
  socket.open(upgrade);
  ASSERT_TRUE(processEventsUntil([&] { return standin->liveConnectionCount(ApiStandin::kPharmacy) == 1; }, 5000));

  // All three steps go in one push and depend on their order: created, sent, then received. The
  // item names only its batch, yet the lot below is found under its product, so the product comes
  // from the batch.
  Json rows = Json::array({record("xfer-create-x1", "stock_transfer.create",
                                  {{"local_id", "x1"}, {"from_branch_id", "brn_dhanmondi"}, {"to_branch_id", "brn_mirpur"},
                                   {"items", Json::array({{{"batch_id", "bat_000004_2"}, {"qty", 30}}})}}),
                           record("xfer-send-x1", "stock_transfer.send", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}})),
                           record("xfer-receive-x1", "stock_transfer.receive", manager(kPharmacyCashier, "2468", {{"local_id", "x1"}}))});
  ASSERT_EQ(push(token, rows)["rejected_records"].size(), 0u);
  const Json books = standin->books(ApiStandin::kPharmacy);
  // The destination batch gets an id the test cannot know beforehand, so it is looked up by
  // product, batch number and branch.
  const Json arrived = figure(books, "lot:prd_000004/B4-2@brn_mirpur");
  ASSERT_EQ(arrived, 30);
  // 30 left the source and 50 stay, so the lot stood at 80 before.
  EXPECT_EQ(figure(books, "batch:bat_000004_2"), 50);
  // An event tells the resulting stock, not the change: 50 and 30, where differences would be -30
  // and +30. Order does not matter, and other events in the list are passed over.
  const auto told = [&](qint64 qty, const char *branch) {
    return std::any_of(events.begin(), events.end(), [&](const Json &event) {
      return event["type"] == "stock.changed" && event["payload"]["new_qty"] == qty && event["branch_id"] == branch &&
             event["payload"]["product_id"] == "prd_000004";
    });
  };
  // The push can be answered before the socket's frames have been read here, so the events are
  // waited for, up to five seconds, and not checked at once.
  ASSERT_TRUE(processEventsUntil([&] { return told(50, "brn_dhanmondi") && told(30, "brn_mirpur"); }, 5000));

  // Each branch's product list and batches read their own stock.
  const auto onHand = [&](const char *branch) {
    const ApiResult page = call("GET", QStringLiteral("/api/products?ids=prd_000004&branch_id=%1").arg(QLatin1String(branch)), std::nullopt, token);
    EXPECT_TRUE(page.isOk());
    // A failed call, an empty list and a missing field all give -1, which no expected stock
    // equals, so none of them can pass for a real figure.
    return page.isOk() && !page.value()["items"].empty() ? page.value()["items"][0].value("stock_on_hand", qint64(-1)) : qint64(-1);
  };
  EXPECT_EQ(onHand("brn_mirpur"), 30);
  // The product has another 40 at this branch beside the 50 left in the sent lot. The 30 now at
  // the other branch must not be counted here.
  EXPECT_EQ(onHand("brn_dhanmondi"), 40 + 50);
  const ApiResult mirpur = call("GET", QStringLiteral("/api/batches?branch_id=brn_mirpur"), std::nullopt, token);
  ASSERT_TRUE(mirpur.isOk());
  // The transferred lot is the only batch at that branch, so a larger list would mean that batches
  // of other branches are let through.
  ASSERT_EQ(mirpur.value()["items"].size(), 1u);
  EXPECT_EQ(mirpur.value()["items"][0]["stock_qty"], 30);

  socket.close();
  standin.reset();
  start();
  // Compared with the books read before the pulls: neither reading them nor the restart may change
  // a batch.
  EXPECT_EQ(standin->books(ApiStandin::kPharmacy)["batches"], books["batches"]);
}

// A lot received straight into stock lands in the product's lot of that number and branch; a repeat of the
// same client request id books nothing; the flags change one by one, each only when the body names it.
TEST_F(ApiStandinBooksTest, ABatchCreatedDirectlyIsBookedOncePerRequestAndItsFlagsChangeAlone) {
  start();
  const QString token = signIn("cashier@demo-pharmacy.test");
  // The repeat is recognised by "client_request_id" within the body. None of the calls in this
  // test sends an "Idempotency-Key".
  const Json body{{"product_id", "prd_000001"}, {"batch_no", "WALK-1"}, {"expiry_date", 1798653600}, {"stock_qty", 200},
                  {"cost_minor", 70}, {"is_sample", false}, {"client_request_id", "req-1"}, {"branch_id", "brn_dhanmondi"}};
  const ApiResult first = call("POST", QStringLiteral("/api/batches"), body, token);
  ASSERT_TRUE(first.isOk());
  const QString id = QString::fromStdString(first.value().value("id", ""));
  EXPECT_EQ(standin->batchStock(ApiStandin::kPharmacy, id), std::optional<qint64>(200));
  EXPECT_EQ(first.value()["stock_qty"], 200);
  const ApiResult repeat = call("POST", QStringLiteral("/api/batches"), body, token);
  ASSERT_TRUE(repeat.isOk());
  // The whole answer must be the same, including the batch's id, so a retry cannot appear as a
  // second batch.
  EXPECT_EQ(repeat.value(), first.value());
  EXPECT_EQ(standin->batchStock(ApiStandin::kPharmacy, id), std::optional<qint64>(200)) << "a retry books nothing";
  Json again = body;
  // A new request id makes this another delivery. Product, number and branch are unchanged, so it
  // joins the same lot: 200 + 50 = 250.
  again["client_request_id"] = "req-2";
  again["stock_qty"] = 50;
  ASSERT_TRUE(call("POST", QStringLiteral("/api/batches"), again, token).isOk());
  EXPECT_EQ(standin->batchStock(ApiStandin::kPharmacy, id), std::optional<qint64>(250)) << "the same lot takes more stock";
  // One field is spoilt at a time: a product that does not exist, a quantity of zero, an empty
  // batch number.
  for (const auto &[key, value] : std::vector<std::pair<const char *, Json>>{{"product_id", "prd_missing"}, {"stock_qty", 0}, {"batch_no", ""}}) {
    Json bad = body;
    // Each bad body needs a request id of its own. Under "req-1" it would be a repeat, answered
    // from the first time, and the spoilt field would never be judged.
    bad["client_request_id"] = std::string("bad-") + key;
    bad[key] = value;
    EXPECT_TRUE(call("POST", QStringLiteral("/api/batches"), bad, token).isErr()) << key;
  }

  // As the batches list tells them.
  const auto flagsOf = [&] {
    // The flags are taken from the list the app pulls and not from the answer to the PATCH, so a
    // change that is confirmed but not kept would show.
    const ApiResult list = call("GET", QStringLiteral("/api/batches?product_id=prd_000001&limit=500"), std::nullopt, token);
    for (const Json &batch : list.isOk() ? list.value()["items"] : Json::array()) {
      if (batch.value("id", std::string()) == id.toStdString()) {
        return std::pair(batch.value("is_recalled", false), batch.value("is_cold_chain_broken", false));
      }
    }
    // A batch that is not in the list looks like one with neither flag set. That cannot hide a
    // failure, as each expectation below has at least one flag true.
    return std::pair(false, false);
  };
  ASSERT_TRUE(call("PATCH", QStringLiteral("/api/batches/") + id, Json{{"is_recalled", true}}, token).isOk());
  EXPECT_EQ(flagsOf(), std::pair(true, false));
  // The body leaves out "is_recalled", which must stay true: a missing field means unchanged, not
  // false.
  ASSERT_TRUE(call("PATCH", QStringLiteral("/api/batches/") + id, Json{{"is_cold_chain_broken", true}}, token).isOk());
  EXPECT_EQ(flagsOf(), std::pair(true, true));
  // Here false is sent, so the recall is lifted, while the cold chain flag that the body does not
  // name stays set.
  ASSERT_TRUE(call("PATCH", QStringLiteral("/api/batches/") + id, Json{{"is_recalled", false}}, token).isOk());
  EXPECT_EQ(flagsOf(), std::pair(false, true));
  EXPECT_TRUE(call("PATCH", QStringLiteral("/api/batches/bat_missing"), Json{{"is_recalled", true}}, token).isErr());
}

// A direct write repeated under its "Idempotency-Key" gets its first answer and books nothing; a write the
// server refused may be tried again under the same key; another key is another write.
TEST_F(ApiStandinBooksTest, ADirectWriteIsBookedOncePerIdempotencyKey) {
  start();
  // Stock is corrected by one who may manage it, under her own PIN: the shop's manager.
  const ApiResult login = call("POST", QStringLiteral("/api/auth/login"),
                               Json{{"email", "manager@demo-pharmacy.test"}, {"password", "manager-pass-1"}}, QString());
  ASSERT_TRUE(login.isOk());
  const QString token = QString::fromStdString(login.value().value("token", ""));
  // The hash is made for the user who is signed in: here she attests her own corrections, unlike a
  // cash drop, where approving one's own request is refused.
  const std::string hash = pinHash(kPharmacyManager, "1470");
  const struct {
    const char *name;
    const char *path;
    Json body;
    Json refusedBody;  // null: none tried
    std::function<qint64()> measure;
    qint64 change;
    bool additive;  // the same write under another key books again
  } cases[] = {
      {"write-off", "/api/write-offs",
       Json{{"manager_pin_hash", hash}, {"lines", Json::array({{{"batch_id", "bat_000005_2"}, {"qty", 4}, {"reason_code", "damaged"}}})}},
       Json{{"lines", Json::array({{{"batch_id", "bat_000005_2"}, {"qty", 4}}})}},
       [&] { return *standin->batchStock(ApiStandin::kPharmacy, QStringLiteral("bat_000005_2")); }, -4, true},
      {"batch adjustment", "/api/batches/bat_000006_2/adjust", Json{{"manager_pin_hash", hash}, {"new_qty", 70}, {"reason", "recount"}},
       Json(), [&] { return *standin->batchStock(ApiStandin::kPharmacy, QStringLiteral("bat_000006_2")); }, -10, false},
      {"due settled", "/api/customers/cus_rahim/settle", Json{{"amount_minor", 5000}, {"method", "cash"}},
       Json{{"amount_minor", 0}, {"method", "cash"}},
       [&] { return standin->customer(ApiStandin::kPharmacy, QStringLiteral("cus_rahim"))->value("on_account_balance_minor", qint64(0)); },
       5000, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QString::fromLatin1(c.path);
    // One key per case, such as "key-write-off", so that no case is answered with what another one
    // stored.
    const QByteArray key = QByteArray("key-") + c.name;
    // Taken before anything is sent, so the checks count changes of -4, -10 and +5000 and do not
    // depend on the demo figures.
    const qint64 start = c.measure();
    // The refused body goes first and under the very key the good one uses next. If the refusal
    // were kept as that key's answer, the good write would get it back and book nothing. The
    // adjustment has no such body and skips this.
    if (!c.refusedBody.is_null()) {
      ASSERT_TRUE(call("POST", path, c.refusedBody, token, key).isErr());
      EXPECT_EQ(c.measure(), start);
    }
    const ApiResult first = call("POST", path, c.body, token, key);
    ASSERT_TRUE(first.isOk());
    EXPECT_EQ(c.measure(), start + c.change);
    // The same path, body and key once more, now after a success: the stored answer comes back and
    // the figure stays at one change.
    const ApiResult repeat = call("POST", path, c.body, token, key);
    ASSERT_TRUE(repeat.isOk());
    EXPECT_EQ(repeat.value(), first.value());
    EXPECT_EQ(c.measure(), start + c.change);
    // The adjustment sets the stock to 70 rather than adding to it. The first write takes 80 to
    // 70, a change of -10, and a second under another key would find 70 already there, so twice
    // the change cannot be expected.
    if (!c.additive) continue;
    ASSERT_TRUE(call("POST", path, c.body, token, key + "-2").isOk());
    // Under another key the same body is a new write: the write-off has now taken 4 + 4 = 8, and
    // the due has moved by 10000.
    EXPECT_EQ(c.measure(), start + 2 * c.change);
  }
}

// The close reckons the drawer from every cash movement of the shift, so a drawer counted right closes with
// variance 0: cash sales less cash refunds, dues and receipts taken in cash, less approved drops and cash
// expenses; a drop not approved, a card sale and another branch's receipt leave it alone.
TEST_F(ApiStandinBooksTest, TheCloseOfARightDrawerShowsNoVariance) {
  start();
  const QString token = signIn("cashier@demo-pharmacy.test");
  // The 100000 float is the first part of the drawer's reckoning, in place before any sale.
  const ApiResult opened = call("POST", QStringLiteral("/api/shifts/open"), Json{{"branch_id", "brn_dhanmondi"}, {"opening_float_minor", 100000}}, token);
  ASSERT_TRUE(opened.isOk());
  const std::string shiftId = opened.value()["id"];
  Json rows = saleRows("s1", "bat_000001_1", 2, 30000, Json{{"shift_id", shiftId}});
  Json card = saleRows("s2", "bat_000001_1", 1, 9000, Json{{"shift_id", shiftId}});
  // Only the header, record 0, carries the tenders. Turning its one tender into a card payment
  // after building keeps the stock side an ordinary sale, but none of its 9000 may count as drawer
  // cash.
  card[0]["payload"]["tenders"][0]["kind"] = "card";
  for (const Json &row : card) rows.push_back(row);
  // The refund names no shift, unlike the sales and the drops, and its 10000 must still come off
  // the drawer.
  rows.push_back(record("r1", "sale.refund",
                        manager(kPharmacyOwner, "1357",
                                {{"sale_id", "sal_000001"}, {"refund_amount_paisa", 10000}, {"refund_method", "cash"},
                                 {"lines", Json::array({{{"line_id", "srv_000002"}, {"qty", 1}, {"amount_paisa", 10000}}})}})));
  // Paid in cash, so its 2500 is taken off the drawer, although the record names neither a shift
  // nor a branch.
  rows.push_back(record("exp-create-e1", "expense.create",
                        {{"id", "exp_e1"}, {"category", "exc_tea"}, {"amount_minor", 2500}, {"paid_from_method", "cash"}}));
  // Paid by another method: the 7000 is an expense but must not touch the drawer.
  rows.push_back(record("exp-create-e2", "expense.create",
                        {{"id", "exp_e2"}, {"category", "exc_tea"}, {"amount_minor", 7000}, {"paid_from_method", "bkash"}}));
  // Pushing a drop only asks for it. It counts once it is approved by the direct call below.
  rows.push_back(record("cdr-create-d1", "cash_drop.create", {{"id", "cdr_d1"}, {"amount_minor", 20000}, {"shift_id", shiftId}}));
  // This one is never approved, so its 5000 has to stay in the reckoning as cash still in the
  // drawer.
  rows.push_back(record("cdr-create-d2", "cash_drop.create", {{"id", "cdr_d2"}, {"amount_minor", 5000}, {"shift_id", shiftId}}));
  ASSERT_EQ(push(token, rows)["rejected_records"].size(), 0u);
  // The approval uses the id of the pushed drop, "cdr_d1", so it settles that one and does not
  // make another: 20000 is taken off once, not 40000.
  ASSERT_TRUE(call("POST", QStringLiteral("/api/cash-drops"),
                   manager(kPharmacyOwner, "1357", {{"id", "cdr_d1"}, {"amount_minor", 20000}, {"shift_id", shiftId}}), token).isOk());
  ASSERT_TRUE(call("POST", QStringLiteral("/api/customers/cus_rahim/settle"), Json{{"amount_minor", 4000}, {"method", "cash"}}, token).isOk());
  const Json receipt{{"purpose", "other"}, {"amount_minor", 6000}, {"method", "cash"}, {"branch_id", "brn_dhanmondi"},
                     {"received_at", QDateTime::currentSecsSinceEpoch()}};
  ASSERT_TRUE(call("POST", QStringLiteral("/api/cash-receipts"), receipt, token).isOk());
  // A copy that differs only in its branch, so the branch is the one reason for its 6000 to be
  // left out.
  Json elsewhere = receipt;
  elsewhere["branch_id"] = "brn_mirpur";
  ASSERT_TRUE(call("POST", QStringLiteral("/api/cash-receipts"), elsewhere, token).isOk());

  // The sum comes to 107500. Left out on purpose are the card sale of 9000, the 7000 paid by other
  // means, the unapproved 5000 and the other branch's 6000. Any of them slipping in would show as
  // a different figure and a variance.
  const qint64 expected = 100000 + 30000 - 10000 + 4000 + 6000 - 20000 - 2500;
  // No approval is sent with this close: the count equals what is expected, so there is no drift
  // to approve.
  const ApiResult closed = call("POST", QStringLiteral("/api/shifts/%1/close").arg(QString::fromStdString(shiftId)),
                                Json{{"closing_counted_minor", expected}}, token);
  ASSERT_TRUE(closed.isOk());
  EXPECT_EQ(closed.value()["expected_cash_minor"], expected);
  EXPECT_EQ(closed.value()["variance_minor"], 0);
  // Cash sales are told before refunds: 30000, not 20000. The refund is a part of its own, as the
  // Z report shows below.
  EXPECT_EQ(closed.value()["cash_sales_minor"], 30000);
  EXPECT_EQ(closed.value()["cash_drop_minor"], 20000);
  EXPECT_EQ(closed.value()["drawer_expense_minor"], 2500);
  // The kept shift must hold the same figures as the answer. It is the only shift opened in this
  // test, so it stands first.
  const Json shift = standin->books(ApiStandin::kPharmacy)["shifts"][0];
  EXPECT_EQ(shift["expected_cash_minor"], expected);
  EXPECT_EQ(shift["counted_cash_minor"], expected);

  // The day's Z report reckons the drawer with the same parts, each of its own.
  const QString today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
  // The report's date is that of UTC+6, six hours ahead of the device's UTC stamps. At 19:00 UTC
  // on the 3rd it is already 01:00 on the 4th, and asking by the UTC date would fetch the wrong
  // day.
  const ApiResult z = call("GET", QStringLiteral("/api/sales/z-report?date=") + today, std::nullopt, token);
  ASSERT_TRUE(z.isOk());
  // The object is compared as a whole, so an extra or missing part fails too. The parentheses are
  // needed because the macro would otherwise split its arguments at the commas between the braces.
  EXPECT_EQ(z.value()["cash_drawer"], (Json{{"opening_float_minor", 100000}, {"cash_sales_minor", 30000}, {"cash_refunds_minor", 10000},
                                            {"cash_dues_minor", 4000}, {"cash_receipts_minor", 6000}, {"cash_drop_minor", 20000},
                                            {"drawer_expense_minor", 2500}, {"expected_cash_minor", expected}}));
  EXPECT_EQ(z.value()["drawer_cash_minor"], expected);
}

// A cash drop and a drawer drift are approved by another person: the cashier who asked is refused with their
// own right PIN, a PIN that is not the approver's is refused, and only the owner's own PIN approves. Nothing
// refused moves the books.
TEST_F(ApiStandinBooksTest, ADropOrADriftIsApprovedOnlyByAnotherManagersOwnPin) {
  start();
  const QString token = signIn("cashier@demo-pharmacy.test");
  const ApiResult opened = call("POST", QStringLiteral("/api/shifts/open"), Json{{"branch_id", "brn_dhanmondi"}, {"opening_float_minor", 100000}}, token);
  ASSERT_TRUE(opened.isOk());
  const std::string shiftId = opened.value()["id"];
  // The approved drops the drawer's reckoning takes off.
  const auto approvedDrops = [&] { return standin->books(ApiStandin::kPharmacy)["shifts"][0].value("cash_drop_minor", qint64(-1)); };
  // One shift serves all the cases. It has to stay open through the refusals, since only the last
  // case may close it.
  const QString closePath = QStringLiteral("/api/shifts/%1/close").arg(QString::fromStdString(shiftId));
  // The refusals come first and the approval last, as an approved close ends the shift the others
  // need. Each refused row has one thing wrong: the asker as approver, the owner's id with the
  // cashier's PIN, no approver at all, and the manager's id with the owner's PIN.
  const struct {
    const char *approver;
    const char *pin;
    const char *refusal;  // nullptr: approved
  } cases[] = {
      {kPharmacyCashier, "2468", "self_approval"},
      {kPharmacyOwner, "2468", "invalid_manager_pin"},
      {"", "2468", "invalid_manager_pin"},
      {kPharmacyManager, "1357", "invalid_manager_pin"},
      // The owner approves the cashier's drops elsewhere; here the shop's manager, a second approver.
      {kPharmacyManager, "1470", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.approver) + " " + c.pin);
    // Each case asks with the same drop id, so the approved one also shows that earlier refusals
    // did not use the id up.
    const ApiResult drop = call("POST", QStringLiteral("/api/cash-drops"),
                                manager(c.approver, c.pin, {{"id", "cdr_x"}, {"amount_minor", 20000}, {"shift_id", shiftId}}), token);
    // Counted 1,000 taka short: a drift that needs an approval.
    const ApiResult close = call("POST", closePath, manager(c.approver, c.pin, {{"closing_counted_minor", 0}}), token);
    // Both requests have been sent by now, the drop first. In the refused cases the close
    // therefore reckons with the full float, and in the last with the drop already taken off.
    if (c.refusal) {
      ASSERT_TRUE(drop.isErr());
      EXPECT_EQ(drop.error().code(), std::optional<QString>(QString::fromLatin1(c.refusal)));
      ASSERT_TRUE(close.isErr());
      EXPECT_EQ(close.error().code(), std::optional<QString>(QString::fromLatin1(c.refusal)));
      // The figure must be present and zero. A missing field would read as -1 and fail.
      EXPECT_EQ(approvedDrops(), 0);
      // A refused close leaves the shift open, and the next case depends on that.
      EXPECT_EQ(standin->books(ApiStandin::kPharmacy)["shifts"][0]["status"], "open");
    } else {
      ASSERT_TRUE(drop.isOk());
      EXPECT_EQ(drop.value()["drop"]["approved_by_user_id"], c.approver);
      EXPECT_EQ(approvedDrops(), 20000);
      ASSERT_TRUE(close.isOk());
      // Counted 0 against 100000 - 20000 expected gives -80000: the variance is counted less
      // expected, and negative means short. The approval lets the drift through but does not
      // change it.
      EXPECT_EQ(close.value()["variance_minor"], -(100000 - 20000));
    }
  }
}

// A weighed line is booked by its weight, in the thousandths of a kilogram its stock is kept in whatever the
// product's base unit: the sale takes it, each refund gives back what it weighs (the last the rest), a refund
// over the weight left is refused and a void gives back what is left. The checkout sends 1.5 kg as "qty" 1
// with "qty_milli" 1500 and a movement of 1,500; the refund sends the weight refunded as "qty" in kilograms.
// (The sale's total leaves room for more money back than the line, so that only the weight holds a refund
// back.)
TEST_F(ApiStandinBooksTest, AWeighedLineIsRestockedByItsWeightInThousandths) {
  // The same 1.5 kg is sold in every case. What varies is the product's base unit, which must make
  // no difference to the figures, and the way the weight comes back.
  const struct Case {
    const char *name;
    const char *base;  // the tomatoes' base unit, as the shop's product says
    qint64 stock;      // in thousandths of a kilogram
    qint64 taken;      // what 1.5 kg takes
    // When the last one is to be refused, those before it add up to the whole 1.5 kg: 0.125 +
    // 0.001 + 1.374, after which even one more gram is too much.
    std::vector<double> refunds;  // kilograms, in order; the last one refused when `overRefund`
    bool overRefund;
    bool voidAfter;
  } cases[] = {
      {"kept in kilograms, refunded in two halves", "kg", 50000, 1500, {0.75, 0.75, 0.1}, true, false},
      {"kept in kilograms, refunded to the gram", "kg", 50000, 1500, {0.125, 0.001, 1.374, 0.001}, true, false},
      {"kept in grams, refunded in two halves", "g", 50000, 1500, {0.5, 1.0, 0.001}, true, false},
      {"kept in grams, voided whole", "g", 50000, 1500, {}, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    start(folder.path());
    standin.reset();
    // The shop's product as its catalogue holds it: the tomatoes in that base unit, with that stock.
    const QString catalogPath = folder.filePath(QStringLiteral("catalog-demo-supermarket.json"));
    QFile file(catalogPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Json catalog = Json::parse(file.readAll().toStdString());
    // Closed after reading, because the same QFile is opened again for writing below.
    file.close();
    for (Json &product : catalog["products"]) {
      if (product["id"] == "prd_000042") product["base_uom"] = c.base;
    }
    for (Json &batch : catalog["batches"]) {
      if (batch["id"] == "bat_000042_1") batch["stock_qty"] = c.stock;
    }
    // Truncating matters: if the new text is shorter than the old, the remaining tail would make
    // the file unreadable as JSON.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(catalog.dump()));
    file.close();
    // The second start finds the edited catalogue in the same folder and works from it. The file
    // has to be closed before this, so that all of it has been written out.
    start(folder.path());
    const QString token = signIn("cashier@demo-supermarket.test");
    const auto stock = [&] { return figure(standin->books(ApiStandin::kSupermarket), "batch:bat_000042_1").get<qint64>(); };

    // At 12000 a kilogram the line is worth 18000, half of the sale's 36000. With the refunds of
    // the first case, 9000 + 9000 + 1200 = 19200 still fits the total, so a refusal can only be
    // due to the weight.
    const Json sold = push(token, Json::array({record("kg-sale", "sales",
                                                      {{"branch_id", "brn_uttara"}, {"total_minor", 36000},
                                                       {"items", Json::array({{{"product_id", "prd_000042"}, {"batch_id", "bat_000042_1"},
                                                                               {"qty", 1}, {"qty_milli", 1500}}})},
                                                       {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", 36000}}})}}),
                                               record("kg-line", "sale_lines",
                                                      {{"sale_local_id", "kg-sale"}, {"product_id", "prd_000042"}, {"batch_id", "bat_000042_1"},
                                                       {"qty", 1}, {"qty_milli", 1500}, {"uom", "kg"}, {"unit_price_minor", 12000}}),
                                               record("kg-move", "stock_movements",
                                                      {{"sale_local_id", "kg-sale"}, {"batch_id", "bat_000042_1"}, {"product_id", "prd_000042"},
                                                       {"delta", -1500}, {"reason", "sale"}})}));
    ASSERT_TRUE(sold["rejected_records"].empty()) << sold.dump();
    // The answers are used by position, the sale first and its line second, which holds because
    // none was refused. The refunds name these server ids and not the local ones.
    const std::string saleId = sold["records"][0].value("server_id", "");
    const std::string lineId = sold["records"][1].value("server_id", "");
    EXPECT_EQ(stock(), c.stock - c.taken) << "the sale takes 1.5 kg in the product's unit";

    // Counted in whole grams, so the expected stock is compared exactly and without adding up
    // fractions.
    qint64 refundedKgMilli = 0;
    for (std::size_t i = 0; i < c.refunds.size(); ++i) {
      const double kg = c.refunds[i];
      // The index makes each id different. Two refunds of 0.75 kg under one id would be a repeat,
      // and the second would be answered without booking.
      const std::string id = "kg-refund-" + std::to_string(i);
      const Json answer = push(token, Json::array({record(id.c_str(), "sale.refund",
                                                          manager("usr_demo-supermarket_2", "1357",
                                                                  {{"sale_id", saleId}, {"refund_amount_paisa", qint64(kg * 12000)},
                                                                   {"refund_method", "cash"}, {"reason", "bruised"},
                                                                   {"lines", Json::array({{{"line_id", lineId}, {"qty", kg},
                                                                                           {"amount_paisa", qint64(kg * 12000)}}})}}))}));
      // Only the last refund may be the refused one; an earlier refusal fails the count just
      // below.
      const bool refused = c.overRefund && i + 1 == c.refunds.size();
      ASSERT_EQ(answer["rejected_records"].size(), refused ? 1u : 0u) << answer.dump();
      if (refused) {
        EXPECT_EQ(answer["rejected_records"][0].value("reason", ""), "already_refunded");
        // Nothing is added for a refused refund. The check after the loop shows that the stock did
        // not move for it either.
        continue;
      }
      // Adding 0.5 rounds to the nearest gram. A weight such as 1.374 has no exact binary form,
      // and its product with 1000 could fall just below 1374 and be cut to 1373.
      refundedKgMilli += qint64(kg * 1000 + 0.5);
      // What went back so far: every gram refunded.
      EXPECT_EQ(stock(), c.stock - c.taken + refundedKgMilli) << kg << " kg";
    }
    if (c.overRefund) { EXPECT_EQ(stock(), c.stock) << "every gram of the line is back, and no more"; }
    if (c.voidAfter) {
      // No refund went before it in this case, so the void returns the whole 1500. It names the
      // sale by its server id, while the voids of the case table use the local one.
      const Json voided = push(token, Json::array({record("kg-void", "sale.void",
                                                          manager("usr_demo-supermarket_2", "1357", {{"sale_id", saleId}, {"reason", "scale fault"}}))}));
      ASSERT_TRUE(voided["rejected_records"].empty()) << voided.dump();
      EXPECT_EQ(stock(), c.stock);
    }
  }
}

}  // namespace
}  // namespace tavro::test
