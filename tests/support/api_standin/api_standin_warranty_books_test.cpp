// The gadget shop's warranty desk reads its books: a lookup finds a device exactly when the shop sold that
// unit, by a sale on the books or (the demo's phones) before the books began (a voided sale's unit is not
// found), every demo claim is on such a device, and the claims' counts and the warranty report add up the
// claims the desk holds, moving when a claim moves.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinWarrantyBooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    auto store = std::make_shared<SecureStore>(storeDir.path());
    const QString slug = QString::fromLatin1(ApiStandin::kGadgets);
    ASSERT_TRUE(signInAtStandin(*standin, store, slug, Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}}).isOk());
    api = makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }
  // Awaits the answer and unwraps it. A failure is recorded with its path and an empty object
  // comes back, so a loop over its "items" runs zero times and the test goes on to its next check.
  Json get(const QString &path) {
    const ApiResult answer = awaitTask(api->getJson(path));
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }
  // Takes a unit or a claim, since both are read by the same field names. A string "imei" wins;
  // with that missing or null the "serial_no" field is sent, under the query name "serial".
  Json lookup(const Json &unit) {
    const bool byImei = unit.contains("imei") && unit["imei"].is_string();
    return get(QStringLiteral("/api/warranty/lookup?%1=%2")
                   .arg(byImei ? QStringLiteral("imei") : QStringLiteral("serial"),
                        QString::fromStdString(unit.value(byImei ? "imei" : "serial_no", ""))));
  }
  // Success here means only that the batch was answered. Single records can still be turned down
  // inside it, so callers look at "rejected_records" themselves.
  Json push(const Json &records) {
    const ApiResult answer = awaitTask(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_warranty"}, {"records", records}}));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  }
  // The units the shop sold, by unit id, with their sale's number: by a sale on the books, or, sold before the
  // books began, by the sale the unit keeps.
  std::map<std::string, std::string> soldUnits() {
    const QString gadgets = QString::fromLatin1(ApiStandin::kGadgets);
    std::map<std::string, std::string> sold;
    // The rows of the books supply the ids, and the unit itself is then fetched for "sold_before",
    // which holds the sale number of a device sold before the books began.
    for (const Json &row : Json(standin->books(gadgets)["units"])) {
      const std::optional<Json> unit = standin->unit(gadgets, QString::fromStdString(row.value("id", "")));
      if (unit && unit->value("status", "") == "sold" && unit->contains("sold_before")) {
        sold[row.value("id", "")] = (*unit)["sold_before"].value("sale_no", "");
      }
    }
    // Runs second, so a sale on the books replaces an older number for the same unit. A voided
    // sale is skipped whole, which is how its unit drops out of the map, and lines without a
    // "unit_id" are goods not tracked by unit.
    for (const Json &sale : standin->sales(gadgets)) {
      if (sale.contains("voided_at")) continue;
      for (const Json &line : sale["lines"]) {
        if (line.contains("unit_id")) sold[line.value("unit_id", "")] = sale.value("sale_no", "");
      }
    }
    return sold;
  }

  QTemporaryDir dir;
  QTemporaryDir storeDir;
  std::unique_ptr<ApiStandin> standin;
  std::shared_ptr<ApiClient> api;
};

TEST_F(ApiStandinWarrantyBooksTest, ALookupFindsTheUnitsTheBooksSoldAndNoOther) {
  const Json books = standin->books(QString::fromLatin1(ApiStandin::kGadgets));
  std::map<std::string, std::string> sold = soldUnits();
  ASSERT_FALSE(sold.empty()) << "the demo shop sold devices before";
  // With no sales on the books yet, the units found sold at this point can come only from
  // "sold_before", so the first round of lookups covers that path alone.
  EXPECT_TRUE(standin->sales(QString::fromLatin1(ApiStandin::kGadgets)).isEmpty()) << "a fresh shop's sales history is empty";
  // Captures `sold` by reference: reassigning the map before a call changes what is expected. The
  // rows are read anew on each call, so they show the state after the latest push.
  const auto expectFound = [&](const char *when) {
    SCOPED_TRACE(when);
    for (const Json &row : Json(standin->books(QString::fromLatin1(ApiStandin::kGadgets))["units"])) {
      const std::optional<Json> unit = standin->unit(QString::fromLatin1(ApiStandin::kGadgets), QString::fromStdString(row.value("id", "")));
      ASSERT_TRUE(unit.has_value());
      // A unit with neither number gives the lookup nothing to search by.
      if (!unit->contains("imei") && !unit->contains("serial_no")) continue;
      const Json found = lookup(*unit);
      const auto sale = sold.find(row.value("id", ""));
      // Checked in both directions: a sold unit must be found and an unsold one must not. The
      // details below are compared only for sold units, as the others have no sale to compare.
      EXPECT_EQ(found.value("found", false), sale != sold.end()) << row.dump();
      if (sale == sold.end()) continue;
      EXPECT_EQ(found["sale"].value("sale_no", ""), sale->second);
      EXPECT_EQ(found["product_unit"].value("id", ""), row.value("id", ""));
      EXPECT_EQ(found["product"].value("id", ""), row.value("product_id", ""));
    }
  };
  expectFound("the demo books");
  // Every demo claim is on a device the shop sold.
  for (const Json &claim : Json(get(QStringLiteral("/api/warranty"))["items"])) {
    EXPECT_TRUE(lookup(claim).value("found", false)) << claim.dump();
  }

  // A phone sold now is found; once its sale is voided it is not.
  std::string unitId;
  // Keeps the first unit in stock; once the id is filled, later rows are passed over.
  for (const Json &row : books["units"]) {
    if (unitId.empty() && row.value("status", "") == "in_stock") unitId = row.value("id", "");
  }
  ASSERT_FALSE(unitId.empty());
  const Json unit = *standin->unit(QString::fromLatin1(ApiStandin::kGadgets), QString::fromStdString(unitId));
  // Two records make up the sale, the line pointing at its sale by "w-sale". The amounts agree:
  // one unit at 100 gives a total of 100, paid by 100 in cash.
  const Json answer = push(Json::array(
      {Json{{"local_id", "w-sale"}, {"kind", "sales"},
            {"payload", {{"branch_id", "brn_bashundhara"}, {"total_minor", 100}, {"items", Json::array({{{"product_id", unit["product_id"]}, {"unit_id", unitId}, {"qty", 1}}})},
                         {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", 100}}})}}}},
       Json{{"local_id", "w-line"}, {"kind", "sale_lines"},
            {"payload", {{"sale_local_id", "w-sale"}, {"product_id", unit["product_id"]}, {"unit_id", unitId}, {"qty", 1}, {"unit_price_minor", 100}}}}}));
  ASSERT_TRUE(answer["rejected_records"].empty()) << answer.dump();
  sold = soldUnits();
  ASSERT_TRUE(sold.count(unitId));
  expectFound("a phone sold");
  const char *owner = "usr_demo-gadgets_2";
  // The void names the sale by the server id from the first answer, at index 0 because the sale
  // was the first record pushed. The manager's approval is the SHA-256 hex of "<user id>:<pin>",
  // so the id hashed must be the one in "manager_user_id".
  const Json voided = push(Json::array({Json{{"local_id", "w-void"}, {"kind", "sale.void"},
                                             {"payload", {{"sale_id", answer["records"][0]["server_id"]}, {"reason", "wrong phone"},
                                                          {"manager_user_id", owner},
                                                          {"manager_pin_hash", QCryptographicHash::hash(QByteArray(owner) + ":1357", QCryptographicHash::Sha256)
                                                                                   .toHex()
                                                                                   .toStdString()}}}}}));
  ASSERT_TRUE(voided["rejected_records"].empty()) << voided.dump();
  sold = soldUnits();
  EXPECT_FALSE(sold.count(unitId));
  expectFound("its sale voided");
}

TEST_F(ApiStandinWarrantyBooksTest, TheCountsAndTheReportAddUpTheClaimsHeld) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The window runs from 90 days back, 7,776,000 seconds, to one second past now, so a claim
  // stamped in the current second lies below its upper end.
  const QString report = QStringLiteral("/api/reports/warranty/summary?from=%1&to=%2").arg(now - 90 * 86'400).arg(now + 1);
  // Returns the number of open claims for the caller to compare. Only EXPECT can be used inside,
  // since a gtest ASSERT needs a function returning void.
  const auto check = [&](const char *when) {
    SCOPED_TRACE(when);
    std::map<std::string, qint64> byStatus;
    // Delivered, rejected and refunded count as closed; a claim in any other status is open.
    qint64 open = 0, closed = 0;
    // The outer Json copies the list out of the temporary answer. Looping over the bare "items"
    // reference would outlive the object it points into.
    for (const Json &claim : Json(get(QStringLiteral("/api/warranty"))["items"])) {
      const std::string status = claim.value("status", "");
      ++byStatus[status];
      (status == "delivered" || status == "rejected" || status == "refunded" ? closed : open) += 1;
    }
    const Json counts = get(QStringLiteral("/api/warranty/summary"));
    // The fallback of -1 can never equal a count, so a missing key fails the check even where the
    // expected number is 0.
    EXPECT_EQ(counts.value("total", qint64(-1)), open + closed);
    for (const auto &[status, count] : byStatus) EXPECT_EQ(counts["counts"].value(status, qint64(-1)), count) << status;
    const Json summary = get(report);
    EXPECT_EQ(summary["totals"].value("open", qint64(-1)), open);
    EXPECT_EQ(summary["totals"].value("closed", qint64(-1)), closed);
    EXPECT_EQ(summary["totals"].value("total", qint64(-1)), open + closed);
    for (const auto &[status, count] : byStatus) EXPECT_EQ(summary["by_status"].value(status, qint64(-1)), count) << status;
    // Buckets are summed without naming them. A claim left out or put in two buckets would shift
    // the sum away from the open count.
    qint64 aged = 0;
    for (const auto &[bucket, count] : summary["aging"].items()) aged += count.get<qint64>();
    EXPECT_EQ(aged, open) << "each open claim in one age bucket";
    return open;
  };
  const qint64 open = check("the demo claims");
  ASSERT_GT(open, 0);
  std::string moving;
  // Does not stop at the first match, so with several ready claims the last one listed is moved.
  for (const Json &claim : Json(get(QStringLiteral("/api/warranty"))["items"])) {
    if (claim.value("status", "") == "ready") moving = claim.value("id", "");
  }
  ASSERT_FALSE(moving.empty());
  ASSERT_TRUE(awaitTask(api->patchJson(QStringLiteral("/api/warranty/%1/transition").arg(QString::fromStdString(moving)),
                                       Json{{"to_status", "delivered"}}))
                  .isOk());
  // "ready" counts as open and "delivered" as closed, so one move lowers open by one, while the
  // check inside still demands that all totals agree.
  EXPECT_EQ(check("a claim handed back"), open - 1);
  EXPECT_EQ(get(report)["resolution_mix"].value("repair", qint64(0)), 1) << "the claim handed back was repaired";
}

// A claim is numbered in the year it was opened in Dhaka, the demo claims and a new one alike.
TEST_F(ApiStandinWarrantyBooksTest, ClaimNumbersCarryTheYearTheyWereOpened) {
  // Shifts the time to UTC+6 before taking the year. A claim opened at 2024-12-31T19:00Z is 01:00
  // on 1 January in Dhaka, so its number must begin with "WC-2025-".
  const auto yearOf = [](const std::string &openedAt) {
    const QDateTime at = QDateTime::fromString(QString::fromStdString(openedAt), Qt::ISODateWithMs);
    return QStringLiteral("WC-%1-").arg(at.toUTC().addSecs(6 * 3600).date().year()).toStdString();
  };
  for (const Json &claim : Json(get(QStringLiteral("/api/warranty"))["items"])) {
    // rfind with position 0 tries only the start of the text, so a result of 0 means the number
    // begins with the prefix.
    EXPECT_EQ(claim.value("claim_no", "").rfind(yearOf(claim.value("opened_at", "")), 0), 0u) << claim.value("claim_no", "");
  }
  const ApiResult made = awaitTask(api->postJson(QStringLiteral("/api/warranty"), Json{{"imei", "490154203237518"}, {"problem_description", "No sound"}}));
  ASSERT_TRUE(made.isOk());
  const std::string thisYear = QStringLiteral("WC-%1-").arg(QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().year()).toStdString();
  EXPECT_EQ(made.value().value("claim_no", "").rfind(thisYear, 0), 0u) << made.value().value("claim_no", "");
}

}  // namespace
}  // namespace tavro::test
