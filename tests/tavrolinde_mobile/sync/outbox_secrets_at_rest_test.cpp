// Secrets a row carries to the server (a manager's PIN or its hash, a seller's identity number) are gone
// from the device's file once the row is sent, parked or failed, and a failed row that lost them is not sent
// again without them.
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QFile>

#include <functional>
#include <tuple>
#include <vector>

namespace tavro::outbox_test {
namespace {

using Json = nlohmann::ordered_json;

const QString kPin = QStringLiteral("4817");
const QString kIdNumber = QStringLiteral("19907712345");

QString pinHash(const QString &userId) { return sha256Hex(userId + QLatin1Char(':') + kPin); }

class OutboxSecretsAtRest : public OutboxSyncFixture {
 protected:
  // The database file and its write-ahead log as they lie on the disk.
  QByteArray fileBytes() {
    QByteArray bytes;
    for (const QString &name : {QStringLiteral("pos.sqlite3"), QStringLiteral("pos.sqlite3-wal")}) {
      QFile file(dir_.filePath(name));
      if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
  }
  // Until nothing can go: a sale's rows behind its failed header wait with it.
  void drainUntilNothingWaits() {
    const auto canGo = [this] { return !writer_->sendable(5, kShop, QStringLiteral("rejected:forbidden")).isEmpty(); };
    for (int i = 0; i < 200 && canGo(); ++i) drain();
    ASSERT_FALSE(canGo());
  }
};

TEST_F(OutboxSecretsAtRest, NoPinHashOrIdentityNumberIsLeftOnceRowsAreSentParkedOrFailed) {
  const QString managerHash = pinHash(QStringLiteral("usr_m1"));
  const QString discountHash = pinHash(QStringLiteral("usr_m2"));
  const QString auditHash = pinHash(QStringLiteral("usr_m3"));
  for (const char *product : {"p1", "p2", "p3"}) {
    insertStockedBatch(db(), QString::fromUtf8(product), QStringLiteral("b") + QString::fromUtf8(product).mid(1), 100);
  }
  auto saleWithOverride = [&] {
    SaleInput sale = threeLineSale();
    sale.managerOverride = SaleOverride{kPin, QStringLiteral("usr_m1"), QStringLiteral("regular customer")};
    sale.audit = Json{{"discount", {{"manager_pin_hash", utf8FromQString(discountHash)}, {"reason", "loyal"}}}};
    return writer_->enqueueSale(sale);
  };
  auto auditEntry = [&] {
    const Json diff{{"sale_local_id", "s1"}, {"manager_pin_hash", utf8FromQString(auditHash)}, {"reason", "r"}};
    return enqueue(QStringLiteral("audit_log"), {{"action", "discount_override"}, {"diff_json", diff.dump()}});
  };
  auto tradeIn = [&] {
    return enqueue(QStringLiteral("product_unit.receive"),
                   {{"product_unit_id", "pun_1"},
                    {"fields", {{"imei", "356789012345678"},
                                {"seller_kyc", {{"intake_id", "tin_1"}, {"id_number", utf8FromQString(kIdNumber)}}}}}});
  };
  // Each row a record of its own: three approvals of one order would rightly wait behind the first that fails.
  int records = 0;
  auto withManagerHash = [&](const char *kind) {
    return [this, kind, managerHash, &records] {
      return enqueue(QString::fromUtf8(kind), {{"id", "x" + std::to_string(++records)},
                                               {"manager_pin_hash", utf8FromQString(managerHash)}});
    };
  };
  auto cashDrop = [&] {
    return enqueue(QStringLiteral("cash_drop.create"),
                   {{"fields", {{"amount_minor", 500}, {"manager_pin_hash", utf8FromQString(managerHash)},
                                {"approval", {{"by", "usr_m1"}}}}}});
  };
  const std::vector<std::pair<const char *, std::function<QString()>>> kinds{
      {"sales", saleWithOverride},
      {"audit_log", auditEntry},
      {"product_unit.receive", tradeIn},
      {"cash_drop.create", cashDrop},
      {"sale.void", withManagerHash("sale.void")},
      {"sale.refund", withManagerHash("sale.refund")},
      {"po.approve", withManagerHash("po.approve")},
      {"stock_transfer.send", withManagerHash("stock_transfer.send")},
  };
  struct Walked {
    const char *kind;
    QString sent, parked, failed;
  };
  std::vector<Walked> walked;
  for (const auto &[kind, make] : kinds) {
    Walked w{kind, make(), make(), make()};
    server_.reject(w.parked, {{"reason", "already_voided"}});
    server_.reject(w.failed, {{"reason", "bad_total"}});
    walked.push_back(w);
  }
  drainUntilNothingWaits();

  // The pushes carried the secrets: the server needs them once.
  EXPECT_EQ(server_.appliedPayload(walked[0].sent)["override_pin"], utf8FromQString(kPin));
  EXPECT_EQ(server_.appliedPayload(walked[2].sent)["fields"]["seller_kyc"]["id_number"], utf8FromQString(kIdNumber));

  const QStringList secrets{QLatin1Char('"') + kPin + QLatin1Char('"'), kIdNumber, managerHash, discountHash, auditHash};
  for (const Walked &w : walked) {
    for (const auto &[ending, id, status] : {std::tuple{"sent", w.sent, "sent"}, std::tuple{"parked", w.parked, "failed"},
                                             std::tuple{"failed", w.failed, "failed"}}) {
      const RowState state = row(id);
      EXPECT_EQ(state.status, QString::fromUtf8(status)) << w.kind << " " << ending;
      for (const QString &secret : secrets) {
        EXPECT_FALSE(state.payload.contains(secret)) << w.kind << " " << ending << " keeps " << secret.toStdString();
      }
    }
  }
  // What was taken away is what was secret: the rest of each record stays for the diagnostics.
  const Json sale = parseJson(row(walked[0].failed).payload).value();
  EXPECT_EQ(sale["override_user_id"], "usr_m1");
  EXPECT_EQ(sale["audit"]["discount"], Json({{"reason", "loyal"}}));
  const Json audit = parseJson(row(walked[1].parked).payload).value();
  EXPECT_EQ(parseJson(qStringFromUtf8(audit["diff_json"].get<std::string>())).value(),
            Json({{"sale_local_id", "s1"}, {"reason", "r"}}));

  const QByteArray bytes = fileBytes();
  ASSERT_FALSE(bytes.isEmpty());
  for (const QString &secret : secrets) {
    EXPECT_FALSE(bytes.contains(secret.toUtf8())) << "the file still holds " << secret.toStdString();
  }
}

TEST_F(OutboxSecretsAtRest, AFailedRowThatLostItsApprovalIsNotRetriedWithoutIt) {
  const QString approved = enqueue(QStringLiteral("sale.void"), {{"sale_id", "sal_1"}, {"manager_pin_hash", "h"}});
  const QString plain = enqueue(QStringLiteral("customer.create"), {{"name", "Rahim"}});
  server_.reject(approved, {{"reason", "already_voided"}});
  server_.reject(plain, {{"reason", "already_cancelled"}});
  drain();
  ASSERT_EQ(row(approved).status, QStringLiteral("failed"));
  ASSERT_EQ(row(plain).status, QStringLiteral("failed"));

  std::optional<OutboxRecord> approvedRecord;
  for (const OutboxRecord &record : writer_->failedRows(kShop)) {
    if (record.localId == approved) approvedRecord = record;
    if (record.localId == plain) {
      EXPECT_FALSE(record.secretsRemoved);
    }
  }
  ASSERT_TRUE(approvedRecord);
  EXPECT_TRUE(approvedRecord->secretsRemoved) << "the diagnostics can tell why it cannot be retried";
  EXPECT_FALSE(writer_->requeueFailed(approvedRecord->id, kShop));
  EXPECT_EQ(row(approved).status, QStringLiteral("failed"));

  // A row that never carried one is retried as before.
  const auto plainId = db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), plain)->at(0).asInt();
  EXPECT_TRUE(writer_->requeueFailed(plainId, kShop));
  EXPECT_EQ(row(plain).status, QStringLiteral("pending"));
}

}  // namespace
}  // namespace tavro::outbox_test
