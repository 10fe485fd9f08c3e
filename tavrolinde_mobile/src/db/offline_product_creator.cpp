/*
 * Turns one create input into a local product and a queued request for the server. `create` writes
 * the input to JSON once and uses that JSON for both the `products` row and the payload's
 * `fields`, so the two start from the same values. It does not look for duplicates itself: a
 * caller that wants them refused asks `findLocalDuplicate` first.
 */
#include "tavrolinde_mobile/src/db/offline_product_creator.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/db/offline_product_rows.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

OfflineProductCreator::OfflineProductCreator(std::shared_ptr<AppDatabase> database,
                                             std::shared_ptr<OutboxWriter> writer, const Clock &clock)
    : database_(std::move(database)), writer_(std::move(writer)), clock_(clock) {}

// Each call gives a new id, so running `create` twice with the same input makes two products.
QString OfflineProductCreator::mintProductId() { return QStringLiteral("prd_") + newOperationUuid(); }

CreatedProduct OfflineProductCreator::create(const CreateProductInput &input, const QString &workspaceId) {
  const QString id = mintProductId();
  const Json body = input.toJson();
  const bool serialized = input.inventoryMode == QStringLiteral("serialized");
  SqliteDatabase &db = database_->connection();
  db.transaction([&] {
    // `false` asks for a plain INSERT: an id already in the table fails the transaction instead of
    // being ignored, and nothing is queued for it.
    insertOfflineProductMirrorRow(db, body, id, false, clock_);
    Json payload = Json::object();
    // `pendingProductCreates` reads these two keys back to rebuild a lost mirror row, so renaming
    // either one here means changing it there too.
    payload["product_id"] = jsonText(id);
    payload["fields"] = body;
    writer_->enqueue(QStringLiteral("product.create"), payload, workspaceId);
  });
  return CreatedProduct{id, trimText(input.name), serialized ? QStringLiteral("serialized") : QStringLiteral("pooled")};
}

std::optional<LocalProductDuplicate> OfflineProductCreator::findLocalDuplicate(const CreateProductInput &input) const {
  // Blank text counts as not given, so a catalog id of only spaces falls through to the name
  // check.
  const auto named = [](const std::optional<QString> &text) { return text && !trimText(*text).isEmpty(); };
  if (named(input.variantGroupId) || named(input.catalogVariantId)) return std::nullopt;
  SqliteDatabase &db = database_->connection();
  const QString own = QStringLiteral(
      "SELECT id, name FROM products WHERE is_catalog_ref = 0 AND status <> 'archived' AND %1 ORDER BY rowid LIMIT 1");
  if (named(input.catalogProductId)) {
    const std::optional<SqlRow> row =
        db.queryOne(own.arg(QStringLiteral("catalog_product_id = ?")), trimText(*input.catalogProductId));
    if (!row) return std::nullopt;
    return LocalProductDuplicate{row->at(0).asText(), row->at(1).asText(), QStringLiteral("catalog_product_id")};
  }
  // For the input " Soap " the query reads just the names of 4 code points, and a stored "SOAP"
  // then matches as "soap". With several matches the lowest rowid is reported.
  const QString name = trimText(input.name).toLower();
  if (name.isEmpty()) return std::nullopt;
  // Lower-cased here rather than with SQL lower(), which folds ASCII letters only; SQLite's length() counts
  // code points.
  for (const SqlRow &row : db.query(QStringLiteral("SELECT id, name FROM products WHERE is_catalog_ref = 0"
                                                   " AND status <> 'archived' AND length(name) = ? ORDER BY rowid"),
                                    qint64(trimText(input.name).toUcs4().size()))) {
    if (row.at(1).asText().toLower() == name) {
      return LocalProductDuplicate{row.at(0).asText(), row.at(1).asText(), QStringLiteral("name")};
    }
  }
  return std::nullopt;
}

const Provider<std::shared_ptr<OfflineProductCreator>> offlineProductCreatorProvider{
    QStringLiteral("offlineProductCreatorProvider"), [](Ref &ref) -> std::shared_ptr<OfflineProductCreator> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("OfflineProductCreator read before DB ready");
      // The shared writer: what it queues asks for the drain and is counted as waiting, as every queued row is.
      return std::make_shared<OfflineProductCreator>(std::move(database), ref.watch(outboxWriterProvider), *ref.watch(clockProvider));
    }};

}  // namespace tavro
