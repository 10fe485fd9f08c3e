// The pharmacy's licences and recalls tell one story on every page: the branch list, the licence vault and
// the compliance summary name the same documents with the same numbers and dates; the compliance recalls,
// the catalogue's recall notices and the counter's lots name the same recalled lot; and the pages move when
// the person renews a licence or takes the recalled lot off the shelf.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinComplianceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult login = call("POST", QStringLiteral("/api/auth/login"),
                                 Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}});
    ASSERT_TRUE(login.isOk());
    token = QString::fromStdString(login.value().value("token", ""));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  Json get(const QString &path) {
    const ApiResult answer = call("GET", path);
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }
  // The shop's manager's own PIN: stock is written off by one who may manage it.
  static std::string managerPin() {
    return QCryptographicHash::hash("usr_demo-pharmacy_3:1470", QCryptographicHash::Sha256).toHex().toStdString();
  }

  QTemporaryDir dir;
  HttpTransport transport;
  std::unique_ptr<ApiStandin> standin;
  QString token;
};

// Each branch's licence fields against the vault's documents of that branch, and the summary's alerts
// against the vault's expiring feed.
void expectOneStoryOfLicences(const std::function<Json(const QString &)> &get) {
  const Json docs = get(QStringLiteral("/api/license-docs"))["items"];
  const Json branches = get(QStringLiteral("/api/branches"))["items"];
  const struct {
    const char *type, *number, *expiry;
  } fields[] = {{"drug_license", "dgda_drug_license_no", "dgda_license_expiry"},
                {"trade_license", "trade_license_no", "trade_license_expiry"},
                {"ncd_permit", "ncd_permit_no", "ncd_permit_expiry"}};
  int compared = 0;
  for (const Json &branch : branches) {
    const Json one = get(QStringLiteral("/api/branches/") + QString::fromStdString(branch.value("id", "")))["branch"];
    for (const auto &field : fields) {
      for (const Json &doc : docs) {
        if (doc.value("branch_id", "") != branch.value("id", "") || doc.value("doc_type", "") != field.type) continue;
        SCOPED_TRACE(doc.value("id", ""));
        EXPECT_EQ(branch[field.number], doc["doc_number"]);
        EXPECT_EQ(branch[field.expiry], doc["expires_at"]);
        EXPECT_EQ(one[field.number], doc["doc_number"]);
        EXPECT_EQ(one[field.expiry], doc["expires_at"]);
        ++compared;
      }
    }
  }
  EXPECT_GE(compared, 5);  // both branches' drug and trade licences and the Mirpur NCD permit
  const Json expiring = get(QStringLiteral("/api/license-docs/expiring?within_days=60"))["items"];
  const Json alerts = get(QStringLiteral("/api/compliance/summary"))["license_alerts"];
  ASSERT_EQ(alerts.size(), expiring.size());
  for (size_t i = 0; i < alerts.size(); ++i) {
    EXPECT_EQ(alerts[i]["id"], expiring[i]["id"]);
    EXPECT_EQ(alerts[i]["doc_no"], expiring[i]["doc_number"]);
    EXPECT_EQ(alerts[i]["expires_on"], expiring[i]["expires_at"].get<qint64>() * 1000);
  }
}

TEST_F(ApiStandinComplianceTest, TheBranchesTheVaultAndTheSummaryTellTheSameLicencesAndARenewalMovesThemAll) {
  const auto read = [this](const QString &path) { return get(path); };
  expectOneStoryOfLicences(read);
  const Json alerts = get(QStringLiteral("/api/compliance/summary"))["license_alerts"];
  ASSERT_FALSE(alerts.empty());
  // The NCD permit of Mirpur is renewed for a year in the vault.
  const qint64 renewed = QDateTime::currentSecsSinceEpoch() + 365 * 86'400;
  ASSERT_TRUE(call("PATCH", QStringLiteral("/api/license-docs/lic_ncd"), Json{{"expires_at", renewed}}).isOk());
  expectOneStoryOfLicences(read);
  EXPECT_EQ(get(QStringLiteral("/api/branches/brn_mirpur"))["branch"]["ncd_permit_expiry"], renewed);
  for (const Json &alert : get(QStringLiteral("/api/compliance/summary"))["license_alerts"]) EXPECT_NE(alert["id"], "lic_ncd");
}

TEST_F(ApiStandinComplianceTest, TheRecallsAreTheRecalledLotsOnTheBooksAndLeaveWithTheirStock) {
  const Json recalls = get(QStringLiteral("/api/compliance"))["recalls"];
  const Json notices = get(QStringLiteral("/api/catalog-alerts?page=1&limit=30&kinds=recall"))["items"];
  ASSERT_EQ(recalls.size(), 1u);
  EXPECT_EQ(get(QStringLiteral("/api/compliance/summary"))["recall_batch_count"], recalls.size());
  ASSERT_EQ(notices.size(), recalls.size());
  const Json &recall = recalls[0];
  EXPECT_EQ(notices[0]["product_id"], recall["product_id"]);
  EXPECT_EQ(notices[0]["batch_no"], recall["batch_no"]);
  EXPECT_EQ(notices[0]["reason"], recall["reason"]);
  // The lot the recall names is that product's recalled lot, holding what the recall says is affected.
  const std::string product = recall.value("product_id", "");
  const Json lots = get(QStringLiteral("/api/batches?page=1&limit=50&product_id=") + QString::fromStdString(product))["items"];
  std::string batchId;
  for (const Json &lot : lots) {
    if (lot.value("batch_no", "") != recall.value("batch_no", "")) continue;
    batchId = lot.value("id", "");
    EXPECT_TRUE(lot.value("is_recalled", false));
    EXPECT_EQ(lot["stock_qty"], recall["affected_qty"]);
  }
  ASSERT_FALSE(batchId.empty());

  // Half the lot written off: the recall holds the rest; all of it: the shop holds no recalled lot. The
  // manager writes it off, as only one who may manage the stock may.
  const ApiResult manager = call("POST", QStringLiteral("/api/auth/login"),
                                 Json{{"email", "manager@demo-pharmacy.test"}, {"password", "manager-pass-1"}});
  ASSERT_TRUE(manager.isOk());
  token = QString::fromStdString(manager.value().value("token", ""));
  const qint64 held = recall["affected_qty"];
  const auto writeOff = [&](qint64 qty) {
    return call("POST", QStringLiteral("/api/write-offs"),
                Json{{"manager_pin_hash", managerPin()},
                     {"lines", Json::array({Json{{"batch_id", batchId}, {"qty", qty}, {"reason_code", "recalled"}}})}});
  };
  ASSERT_TRUE(writeOff(held / 2).isOk());
  EXPECT_EQ(get(QStringLiteral("/api/compliance"))["recalls"][0]["affected_qty"], held - held / 2);
  ASSERT_TRUE(writeOff(held - held / 2).isOk());
  EXPECT_TRUE(get(QStringLiteral("/api/compliance"))["recalls"].empty());
  EXPECT_EQ(get(QStringLiteral("/api/compliance/summary"))["recall_batch_count"], 0);
  // The catalogue's notice of the recall stays: it is a notice the shop received, not stock it holds.
  EXPECT_EQ(get(QStringLiteral("/api/catalog-alerts?page=1&limit=30&kinds=recall"))["items"].size(), 1u);
}

// The MRP audit lists the lines of the books sold above their printed price, a strip's or a loose tablet's
// share of it, and nothing sold at or under it.
TEST_F(ApiStandinComplianceTest, TheMrpAuditListsTheLinesOfTheBooksSoldAboveTheirPrintedPrice) {
  const auto audit = [this] { return get(QStringLiteral("/api/compliance/mrp-audit?from=0&to=99999999999"))["items"]; };
  EXPECT_TRUE(audit().empty());
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  // Napa's strip is printed at 10.01 taka, its tablet's share 1.01.
  const struct {
    const char *sale;
    qint64 price;
    bool loose;
  } lines[] = {{"s-strip-over", 1100, false}, {"s-strip-at", 1001, false}, {"s-loose-over", 110, true}, {"s-loose-under", 95, true}};
  Json records = Json::array();
  for (const auto &line : lines) {
    records.push_back(Json{{"local_id", line.sale}, {"kind", "sales"},
                           {"payload", Json{{"branch_id", "brn_dhanmondi"}, {"total_minor", 2 * line.price}, {"created_at_device", now}}}});
    records.push_back(Json{{"local_id", std::string(line.sale) + "-line"}, {"kind", "sale_lines"},
                           {"payload", Json{{"sale_local_id", line.sale}, {"product_id", "prd_000001"}, {"batch_id", "bat_000001_2"},
                                            {"qty", 2}, {"unit_price_minor", line.price}, {"is_loose", line.loose}}}});
  }
  const ApiResult pushed = call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_audit"}, {"records", records}});
  ASSERT_TRUE(pushed.isOk());
  ASSERT_TRUE(pushed.value()["rejected_records"].empty()) << pushed.value().dump();
  const Json listed = audit();
  ASSERT_EQ(listed.size(), 2u) << listed.dump();
  EXPECT_EQ(listed[0]["mrp_minor"], 1001);
  EXPECT_EQ(listed[0]["overage_minor"], 2 * 99);
  EXPECT_EQ(listed[1]["mrp_minor"], 101);
  EXPECT_EQ(listed[1]["overage_minor"], 2 * 9);
}

// A sale that took a recalled lot is what the expired-lot audit lists, and nothing else.
TEST_F(ApiStandinComplianceTest, TheExpiredLotAuditListsTheSalesOfRecalledLotsOnTheBooks) {
  const auto audit = [this] { return get(QStringLiteral("/api/compliance/expired-audit?from=0&to=99999999999"))["items"]; };
  EXPECT_TRUE(audit().empty());
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  Json records = Json::array();
  for (const char *batch : {"bat_000002_1", "bat_000003_1"}) {
    const std::string sale = std::string("s-") + batch;
    records.push_back(Json{{"local_id", sale}, {"kind", "sales"},
                           {"payload", Json{{"branch_id", "brn_dhanmondi"}, {"total_minor", 1000}, {"created_at_device", now},
                                            {"tenders", Json::array({Json{{"kind", "cash"}, {"amount_minor", 1000}}})}}}});
    records.push_back(Json{{"local_id", sale + "-line"}, {"kind", "sale_lines"},
                           {"payload", Json{{"sale_local_id", sale}, {"batch_id", batch}, {"qty", 1}, {"unit_price_minor", 1000},
                                            {"product_id", std::string("prd_00000") + batch[9]}}}});
  }
  const ApiResult pushed = call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_audit"}, {"records", records}});
  ASSERT_TRUE(pushed.isOk());
  ASSERT_TRUE(pushed.value()["rejected_records"].empty()) << pushed.value().dump();
  const Json listed = audit();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["batch_no"], "B2-1");
  EXPECT_EQ(listed[0]["is_recalled"], true);
}

}  // namespace
}  // namespace tavro::test
