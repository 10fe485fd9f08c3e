// What the tests of the offline operation repositories share: a real database file in a temporary folder on
// the fake clock, small catalog fixtures, the outbox rows read back, and a trigger that makes the next
// insert into a table fail (what a full disk or a killed write looks like to the transaction).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTimeZone>
#include <memory>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

namespace tavro::operations_test {

// Gives a test a fresh database per fixture: the constructor sets the clock and opens the file,
// and the helpers then go through db(), the one connection. A test seeds products and batches,
// runs an operation, then reads back stock, outbox rows or a text snapshot of the tables. To check
// a rollback it takes tablesSnapshot(), installs a failing trigger, runs the write and compares a
// second snapshot with the first. OutboxRow is a detached copy of one outbox row with its payload
// already parsed.
struct OutboxRow {
  QString workspaceId;
  QString localId;
  QString kind;
  QString status;
  qint64 attemptCount = 0;
  Json payload;
  QString createdAt;

  // The payload's keys in their stored order.
  QStringList keys() const {
    // Iterators are needed here because a range-for over Json gives the values without their keys.
    // The payload must be an object: key() throws on an array's iterator.
    QStringList names;
    for (auto it = payload.begin(); it != payload.end(); ++it) names.append(QString::fromStdString(it.key()));
    return names;
  }
};

class OperationsTest : public ::testing::Test {
 protected:
  OperationsTest() {
    // Set before open() is handed the clock, so nothing done while opening sees another time. The
    // 250 ms let a test notice a timestamp that lost its milliseconds.
    clock_.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 30, 0, 250), QTimeZone::utc()));
    database_ = dir_.open(clock_);
  }

  SqliteDatabase &db() { return database_->connection(); }

  void addProduct(const QString &id, const QString &name, qint64 sellingPrice = 1000,
                  const QString &inventoryMode = QStringLiteral("pooled")) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, inventory_mode,"
                                " updated_at) VALUES (?, ?, ?, 1200, ?, ?, '2025-01-01T00:00:00.000Z')"),
                 id, QStringLiteral("SKU-") + id, name, sellingPrice, inventoryMode);
  }

  // The argument order differs from the column order: branchId comes before expiry here but is
  // bound last. recalled and sample are both plain ints, so swapping them still compiles.
  void addBatch(const QString &id, const QString &productId, const QString &batchNo, qint64 stock,
                const std::optional<QString> &branchId = std::nullopt,
                const QString &expiry = QStringLiteral("2027-01-31"), int recalled = 0, int sample = 0) {
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled,"
                                " is_sample, branch_id, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                                " '2025-01-01T00:00:00.000Z')"),
                 id, productId, batchNo, expiry, stock, recalled, sample, branchId);
  }

  // An id with no batch reads as -1, which keeps "not there" apart from a lot sold down to 0.
  qint64 stockOf(const QString &batchId) {
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
    return row ? row->at(0).asInt() : -1;
  }

  // The query must return at least one row, as COUNT(*) does, because the result is dereferenced
  // as it comes; only the first column is read.
  qint64 count(const QString &sql) { return db().queryOne(sql)->at(0).asInt(); }

  QList<OutboxRow> outbox(const QString &kind = {}) {
    QList<OutboxRow> rows;
    // kind is bound twice: the first turns the filter off when it is the empty text, the second is
    // the filter itself.
    for (const SqlRow &row :
         db().query(QStringLiteral("SELECT workspace_id, local_id, kind, status, attempt_count, payload_json, created_at"
                                   " FROM outbox WHERE ? = '' OR kind = ? ORDER BY id"),
                    kind, kind)) {
      OutboxRow out;
      out.workspaceId = row["workspace_id"].asText();
      out.localId = row["local_id"].asText();
      out.kind = row["kind"].asText();
      out.status = row["status"].asText();
      out.attemptCount = row["attempt_count"].asInt();
      out.payload = *parseJson(row["payload_json"].asText());
      out.createdAt = row["created_at"].asText();
      rows.append(out);
    }
    return rows;
  }

  // Every row of every table the operations write, as text: equal before and after a write that must leave
  // nothing behind.
  QString tablesSnapshot() {
    // A table missing from this list can change without the snapshot noticing, so a new table the
    // operations write belongs here. New columns are picked up by SELECT *.
    static const QStringList tables = {
        QStringLiteral("products"),        QStringLiteral("batches"),          QStringLiteral("product_units"),
        QStringLiteral("stock_movements"), QStringLiteral("batch_receipts"),   QStringLiteral("batch_receipt_items"),
        QStringLiteral("stock_takes"),     QStringLiteral("stock_take_items"), QStringLiteral("stock_transfers"),
        QStringLiteral("stock_transfer_items"), QStringLiteral("stock_transfer_unit_items"),
        QStringLiteral("cash_drops"),      QStringLiteral("expenses"),         QStringLiteral("outbox")};
    QString text;
    for (const QString &table : tables) {
      text += QStringLiteral("[%1]\n").arg(table);
      for (const SqlRow &row : db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
        QStringList values;
        for (const SqlValue &value : row.values()) values.append(value.toDebugString());
        text += values.join(QLatin1Char('|')) + QLatin1Char('\n');
      }
    }
    return text;
  }

  // The next insert into `table` fails (and so does every later one until dropTrigger).
  void failInsertsInto(const QString &table) {
    // A TEMP trigger belongs to this connection and leaves the file's schema alone. ABORT undoes
    // only the failing statement and keeps the transaction open, so undoing earlier writes is left
    // to the code under test. The name is fixed: a second call before dropTriggers() fails.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON main.%1 BEGIN"
                             " SELECT RAISE(ABORT, 'simulated failure'); END;")
                  .arg(table));
  }
  // The condition becomes the WHEN clause as raw SQL and may use OLD and NEW, for example
  // "NEW.status = 'sent'". Both texts are filled in by one arg call, so a %1 inside the condition
  // is not replaced.
  void failUpdatesOf(const QString &table, const QString &condition) {
    db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_update BEFORE UPDATE ON main.%1 WHEN %2 BEGIN"
                             " SELECT RAISE(ABORT, 'simulated failure'); END;")
                  .arg(table, condition));
  }
  void dropTriggers() {
    db().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.fail_insert; DROP TRIGGER IF EXISTS temp.fail_update;"));
  }

  // The prefix is a LIKE pattern: "xfer-" marks "xfer-receive-t1", and an underscore in it matches
  // any one character.
  void markSent(const QString &localIdPrefix) {
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id LIKE ?"), localIdPrefix + '%');
  }

  // Members are destroyed in reverse order, so the fixture lets go of the database before the
  // clock and the folder it was opened with.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

inline QStringList keysOf(const Json &object) {
  QStringList names;
  for (auto it = object.begin(); it != object.end(); ++it) names.append(QString::fromStdString(it.key()));
  return names;
}

}  // namespace tavro::operations_test
