// What the vehicle repository tests share: the test world (its real database in a temporary folder on the
// fake clock, its store and loopback server), an outbox writer over the database, and readers of the rows a
// write left behind.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/support/test_world.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tavro::test::vehicle_support {

using Json = nlohmann::ordered_json;

// One outbox row as the sync engine will read it.
struct QueuedRow {
  QString kind;
  Json payload;
  QString workspaceId;
  QString createdAt;
};

// The keys of a JSON object, in their order.
inline QStringList keysOf(const Json &object) {
  QStringList keys;
  for (const auto &item : object.items()) keys.append(QString::fromStdString(item.key()));
  return keys;
}

class VehicleDatabaseTest : public ::testing::Test, public TestWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(databaseFile.isValid());
    // 2025-03-04T05:06:07.089123Z: a clock reading with microseconds, which stored times never show.
    clock.setNowMicros(1741064767089123LL);
    database = databaseFile.open(clock);
    outbox = std::make_unique<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock);
  }
  void TearDown() override { database->close(); }

  SqliteDatabase &db() { return database->connection(); }
  QString workspace() const { return QStringLiteral("motors-a"); }

  QList<QueuedRow> queued() {
    QList<QueuedRow> rows;
    for (const SqlRow &row : db().query(
             QStringLiteral("SELECT kind, payload_json, workspace_id, created_at FROM outbox ORDER BY id"))) {
      rows.append(QueuedRow{row["kind"].asText(), *parseJson(row["payload_json"].asText()), row["workspace_id"].asText(),
                            row["created_at"].asText()});
    }
    return rows;
  }
  qint64 count(const QString &table) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM ") + table)->at(0).asInt();
  }
  // One column of one row of the workspace.
  SqlValue column(const QString &table, const QString &id, const QString &name) {
    const auto row = db().queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE workspace_id = ? AND id = ?").arg(name, table),
                                   workspace(), id);
    return row ? row->at(0) : SqlValue();
  }
  // A mirrored unit of the workspace, written the way a fetch leaves it.
  void storeUnit(const QString &id, const QString &status = QStringLiteral("available"),
                 std::optional<qint64> floorPaisa = std::nullopt, const QString &createdAt = QStringLiteral("2025-01-01T00:00:00.000Z")) {
    db().execute(QStringLiteral("INSERT INTO vehicle_units (workspace_id, id, status, floor_price_paisa, created_at, "
                                "updated_at) VALUES (?, ?, ?, ?, ?, ?)"),
                 workspace(), id, status, floorPaisa, createdAt, createdAt);
  }

  std::unique_ptr<OutboxWriter> outbox;
};

}  // namespace tavro::test::vehicle_support
