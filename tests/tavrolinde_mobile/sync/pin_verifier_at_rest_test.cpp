// A manager's PIN hash stays on the disk no longer than the push that carries it: a shift close replayed or
// refused for good, and an outbox row held for the user, leave no trace of it in the database file or its
// write-ahead log; the held row takes the PIN again at its retry.
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QFile>

#include <functional>

namespace tavro::outbox_test {
namespace {

using Json = nlohmann::ordered_json;

const QString kManagerId = QStringLiteral("usr_mgr_7");
QString managerPinHashOf(const QString &pin) { return sha256Hex(kManagerId + QLatin1Char(':') + pin); }

class PinVerifierAtRest : public OutboxSyncFixture {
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
  bool onDisk(const QString &hash) { return fileBytes().contains(hash.toLatin1()); }

  qint64 queueClose(LocalShiftStore &shifts, const QString &hash) {
    const LocalShift shift = shifts.openLocal(QStringLiteral("brn_1"), kManagerId, 50000, kShop);
    shifts.closeLocal(QStringLiteral("brn_1"), 72000, shift.localId, hash, kManagerId, std::nullopt, kShop);
    const QList<ShiftOp> ops = shifts.pending(kShop);
    return ops.last().id;
  }
};

TEST_F(PinVerifierAtRest, AShiftCloseLeavesNoHashOnDiskOnceReplayedOrRefusedForGood) {
  LocalShiftStore shifts(database_, clock_);
  struct Path {
    const char *name;
    QString pin;
    std::function<void(qint64)> end;
  };
  const QList<Path> paths{
      {"replayed", QStringLiteral("4817"), [&](qint64 row) { shifts.removeOp(row); }},
      {"refused for good", QStringLiteral("9034"),
       [&](qint64 row) { ASSERT_TRUE(shifts.markRefused(row, QStringLiteral("shift_not_found"), true)); }},
      {"refused until it fails", QStringLiteral("5521"),
       [&](qint64 row) {
         for (int i = 0; i < LocalShiftStore::kRefusalLimit; ++i) shifts.markRefused(row, QStringLiteral("busy"));
       }},
  };
  for (const Path &path : paths) {
    SCOPED_TRACE(path.name);
    const QString hash = managerPinHashOf(path.pin);
    const qint64 row = queueClose(shifts, hash);
    ASSERT_TRUE(onDisk(hash)) << "the close waits with its attestation";
    path.end(row);
    EXPECT_FALSE(onDisk(hash));
  }
  EXPECT_EQ(shifts.failedCount(kShop), 2) << "the refused closes stay for the user to see";
}

TEST_F(PinVerifierAtRest, ARowHeldForTheUserLosesItsHashAndTakesThePinAgainAtItsRetry) {
  const QString firstHash = managerPinHashOf(QStringLiteral("2468"));
  const QString id = enqueue(QStringLiteral("po.approve"), {{"po_id", "po_1"},
                                                            {"manager_pin_hash", utf8FromQString(firstHash)},
                                                            {"manager_user_id", utf8FromQString(kManagerId)}});
  server_.reject(id, {{"reason", "forbidden"}}, 1);
  ASSERT_TRUE(onDisk(firstHash));
  EXPECT_EQ(drain(), 0);
  ASSERT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
  EXPECT_FALSE(onDisk(firstHash)) << "held with no end: the hash has no push left to serve";

  const qint64 rowId = db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), id)->at(0).asInt();
  const QList<OutboxRecord> failed = writer_->failedRows(kShop);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed.first().asksForPin);
  EXPECT_FALSE(writer_->requeueFailed(rowId, kShop)) << "never sent again without its attestation";

  // The manager who fixed the right types the PIN again: the row goes with the hash of that PIN.
  const QString secondHash = sha256Hex(QStringLiteral("usr_owner_2:1357"));
  ASSERT_TRUE(writer_->requeueWithManagerPin(rowId, kShop, QStringLiteral("usr_owner_2"), QStringLiteral("1357")));
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(row(id).status, QStringLiteral("sent"));
  const Json applied = server_.appliedPayload(id);
  EXPECT_EQ(applied.value("manager_pin_hash", ""), secondHash.toStdString());
  EXPECT_EQ(applied.value("manager_user_id", ""), "usr_owner_2");
  EXPECT_EQ(applied.value("po_id", ""), "po_1");
  EXPECT_FALSE(onDisk(secondHash));
}

TEST_F(PinVerifierAtRest, ARowWhoseOtherSecretsWentIsNotOfferedAPin) {
  // A trade-in intake held for the user loses its seller's identity number as well: a PIN cannot restore it.
  const QString id = enqueue(QStringLiteral("product_unit.receive"),
                             {{"product_unit_id", "pun_1"},
                              {"manager_pin_hash", utf8FromQString(managerPinHashOf(QStringLiteral("1111")))},
                              {"fields", {{"seller_kyc", {{"id_number", "19907712345"}}}}}});
  server_.reject(id, {{"reason", "forbidden"}}, 1);
  drain();
  const QList<OutboxRecord> failed = writer_->failedRows(kShop);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed.first().secretsRemoved);
  EXPECT_FALSE(failed.first().asksForPin);
  EXPECT_FALSE(writer_->requeueWithManagerPin(failed.first().id, kShop, kManagerId, QStringLiteral("1111")));
  EXPECT_FALSE(fileBytes().contains("19907712345"));
}

}  // namespace
}  // namespace tavro::outbox_test
