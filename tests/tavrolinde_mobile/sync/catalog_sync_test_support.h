// A device for the catalog pulls: the test world (a real migrated database file in a temporary folder, an
// encrypted store of its own, a fake clock and fake timers) with a catalog served over loopback HTTP and an
// active workspace the test switches. The API client is the real one that apiClientProvider builds.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include "tests/support/await_task.h"
#include "tests/support/catalog_server.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/support/test_world.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace tavro {

inline void PrintTo(const TenantCatalogSyncStatus &status, std::ostream *out) {
  if (std::holds_alternative<TenantCatalogSyncIdle>(status)) *out << "Idle";
  if (const auto *running = std::get_if<TenantCatalogSyncRunning>(&status)) {
    *out << "Running(" << running->products << ", " << running->batches << ")";
  }
  if (const auto *done = std::get_if<TenantCatalogSyncDone>(&status)) *out << "Done(fromCache=" << done->fromCache << ")";
  if (const auto *failed = std::get_if<TenantCatalogSyncFailed>(&status)) {
    *out << "Failed(" << failed->message.toStdString() << ", " << failed->kind.toStdString() << ")";
  }
}

}  // namespace tavro

namespace tavro::test {

// The workspace the test makes active; activeWorkspaceProvider follows it.
inline const StateProvider<std::optional<Workspace>> catalogTestWorkspaceProvider{
    QStringLiteral("catalogTestWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// The active workspace stays a state of the fixture's own, switched in one step as the tests move between
// shops; the catalog's server (`server`) stands in place of the world's plain one.
class CatalogSyncFixture : public ::testing::Test, public TestWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.http().isListening());
    ASSERT_TRUE(folder.isValid());
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.push_back(report); });
    makeContainer({overrideWith(activeWorkspaceProvider,
                                [](Ref &ref) -> std::optional<Workspace> { return ref.watch(catalogTestWorkspaceProvider); })},
                  apiOrigin());
    activate(QStringLiteral("city-pharma"));
  }

  void TearDown() override {
    container.reset();
    setErrorReportSink(previousSink);
    if (database) database->close();
  }

  void activate(const QString &slug) {
    container->set(catalogTestWorkspaceProvider, Workspace{slug, server.origin()});
  }
  void deactivate() { container->set(catalogTestWorkspaceProvider, std::nullopt); }

  SqliteDatabase &db() { return database->connection(); }

  TenantCatalogSyncStatus pull(bool force = false) { return awaitTask(triggerTenantCatalogSync(*container, force)); }

  TenantCatalogSyncStatus status() { return container->read(tenantCatalogSyncStatusProvider); }

  qint64 rowCount(const char *table) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->at(0).asInt();
  }

  std::optional<QString> meta(const char *key) { return readTenantCatalogMeta(db(), QString::fromUtf8(key)); }

  // The value of one column of one row, or NULL when the row is missing.
  SqlValue cell(const char *table, const char *column, const QString &id) {
    const auto row = db().queryOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(QLatin1String(column), QLatin1String(table)), id);
    return row ? row->at(0) : SqlValue();
  }

  // A pending outbox row written the way features write them; returns its local id.
  QString enqueue(const QString &kind, const Json &payload, const QString &workspace = QStringLiteral("city-pharma")) {
    OutboxWriter writer(database, {}, clock);
    return writer.enqueue(kind, payload, workspace);
  }

  void markSent(const QString &localId) {
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id = ?"), localId);
  }

  // A local sale decrement of `batchId` with its "stock_movements" outbox row.
  QString queueDecrement(const QString &batchId, const QString &productId, qint64 quantity,
                         const QString &workspace = QStringLiteral("city-pharma")) {
    Json payload = Json::object();
    payload["batch_id"] = batchId.toStdString();
    payload["product_id"] = productId.toStdString();
    payload["delta"] = -quantity;
    payload["reason"] = "sale";
    const QString localId = enqueue(QStringLiteral("stock_movements"), payload, workspace);
    db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, "
                                "reason, sale_local_id, created_at) VALUES (?, ?, ?, ?, ?, 'sale', 'sale-1', ?)"),
                 workspace, localId, batchId, productId, -quantity, isoUtcNow(clock));
    return localId;
  }

  // A "sale_lines" row naming a serialized unit, as the checkout queues it.
  QString queueUnitSale(const QString &unitId, const QString &productId) {
    Json payload = Json::object();
    payload["local_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    payload["sale_local_id"] = "sale-1";
    payload["product_id"] = productId.toStdString();
    payload["unit_id"] = unitId.toStdString();
    payload["qty"] = 1;
    return enqueue(QStringLiteral("sale_lines"), payload);
  }

  // Texts of the reports recorded under `context`.
  QStringList reportsUnder(const QString &context) const {
    QStringList texts;
    for (const ErrorReport &report : reports) {
      if (report.text.endsWith(QStringLiteral("[context: ") + context + QLatin1Char(']'))) texts.append(report.text);
    }
    return texts;
  }

  CatalogServer server;
  // The world's database file and store, under the names the tests reach them by.
  TempAppDatabase &folder = databaseFile;
  std::shared_ptr<SecureStore> &store = secrets.store;
  std::vector<ErrorReport> reports;
  ErrorReportSink previousSink;
};

}  // namespace tavro::test
