/*
 * Turns an edit of a product into two writes that stand or fall together: an UPDATE of the local
 * row and one outbox row that carries the same edit as sparse JSON. The local columns and the
 * payload are built separately from the same fields, so a new field needs its place in both and in
 * the emptiness test. Checks run first and return an error value before anything is written. One
 * time stamp, taken before the transaction, serves the product row and the payload. The read
 * method loads the product with its batches for callers and is also the existence check of both
 * writes.
 */
#include "tavrolinde_mobile/src/db/product_actions_repository.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace product_actions_detail {

QString ncdLetter(NcdClass ncd) {
  switch (ncd) {
    case NcdClass::a: return QStringLiteral("A");
    case NcdClass::b: return QStringLiteral("B");
    case NcdClass::c: return QStringLiteral("C");
  }
  // Reached only by a value outside the enumerators, where the function would otherwise end
  // without returning.
  return QStringLiteral("A");
}

// Brand and shelf location are stored trimmed, a blank one as none.
std::optional<QString> blankAsNone(const QString &text) {
  QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// None becomes an explicit JSON null, so the key stays in the payload, which differs from leaving
// the key out.
Json jsonInt(const std::optional<qint64> &value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace product_actions_detail

QString ProductActionError::typeName() const {
  switch (kind_) {
    case ProductActionErrorKind::noActiveWorkspace: return QStringLiteral("NoActiveWorkspaceError");
    case ProductActionErrorKind::noChanges: return QStringLiteral("NoChangesError");
    case ProductActionErrorKind::missingManagerPin: return QStringLiteral("MissingManagerPinError");
    case ProductActionErrorKind::emptyName: return QStringLiteral("EmptyNameError");
    case ProductActionErrorKind::productNotFound: return QStringLiteral("ProductNotFoundError");
    case ProductActionErrorKind::invalidBarcode: return QStringLiteral("InvalidBarcodeError");
  }
  return QStringLiteral("ProductActionError");
}

// The "Set" flags count by themselves: ncdClassSet without an ncdClass is a request to clear the
// class, so it is a change. A field missing from this list would make an edit of that field alone
// end as noChanges.
bool ProductFields::isEmpty() const {
  return !name && !genericName && !manufacturer && !brand && !strength && !form && !packSize && !sellingPriceMinor &&
         !compareAtPriceMinor && !reorderLevel && !warrantyDays && !warrantyDaysSet && !soldBy && !pricePerUomMinor &&
         !weightUom && !storageLocation && !barcode && !deviceCategory && !ncdClass && !ncdClassSet && !isAntibiotic && !rxRequired &&
         !recallFlag && !status && !listed && !allowLooseSale && !allowLooseSaleSet && !uomHierarchyJson &&
         !uomHierarchySet && !managerPinHash;
}

// A key is written only for what the edit touches: an absent key means untouched, a null means
// cleared. With only a name and uomHierarchySet without a text, the result is the name and a null
// "uom_hierarchy_json".
Json ProductFields::toSparseJson() const {
  using namespace product_actions_detail;
  Json out = Json::object();
  const auto text = [&out](const char *key, const std::optional<QString> &value) {
    if (value) out[key] = jsonText(*value);
  };
  const bool each = soldBy && *soldBy == QLatin1String("each");
  text("name", name);
  text("generic_name", genericName);
  text("manufacturer", manufacturer);
  text("brand", brand);
  text("strength", strength);
  text("form", form);
  // The same lower bound as for the local column, so a pack size of 0 is 1 in both places.
  if (packSize) out["pack_size"] = std::max<qint64>(1, *packSize);
  if (sellingPriceMinor) out["selling_price_minor"] = *sellingPriceMinor;
  if (compareAtPriceMinor) out["compare_at_price_minor"] = *compareAtPriceMinor;
  if (reorderLevel) out["reorder_level"] = *reorderLevel;
  // A cleared warranty goes out as the number 0, unlike the other fields with a "Set" flag, which
  // go out as null.
  if (warrantyDaysSet) out["warranty_days"] = warrantyDays.value_or(0);
  text("sold_by", soldBy);
  // Unit price and weight unit travel only together with the way of selling. For "each" both go
  // out as null even when the edit carries values for them, so nothing of an earlier sale by
  // weight remains.
  if (soldBy) {
    out["price_per_uom_minor"] = each ? Json(nullptr) : jsonInt(pricePerUomMinor);
    out["weight_uom"] = each ? Json(nullptr) : jsonText(weightUom);
  }
  text("storage_location", storageLocation);
  if (barcode) {
    // A valid code goes out as it is stored, so device and server hold the same code; blank clears.
    const std::optional<QString> normalized = normalizeBarcode(*barcode);
    out["barcode"] = jsonText(normalized.value_or(*barcode));
  }
  text("device_category", deviceCategory);
  // A given class wins over the flag; the flag counts only when there is no class, and then clears
  // it.
  if (ncdClass) {
    out["ncd_class"] = jsonText(ncdLetter(*ncdClass));
  } else if (ncdClassSet) {
    out["ncd_class"] = nullptr;
  }
  if (isAntibiotic) out["is_antibiotic"] = *isAntibiotic;
  if (rxRequired) out["rx_required"] = *rxRequired;
  // The payload calls this "recall_flag", while the local column is "is_recalled".
  if (recallFlag) out["recall_flag"] = *recallFlag;
  text("status", status);
  if (listed) out["listed"] = *listed;
  if (allowLooseSaleSet) out["allow_loose_sale"] = allowLooseSale ? Json(*allowLooseSale) : Json(nullptr);
  if (uomHierarchySet) out["uom_hierarchy_json"] = jsonText(uomHierarchyJson);
  text("manager_pin_hash", managerPinHash);
  return out;
}

// The clock is kept by reference and must outlive the repository. The writer has to work over this
// same database, or its outbox row would fall outside the transactions opened here.
ProductActionsRepository::ProductActionsRepository(std::shared_ptr<AppDatabase> database,
                                                   std::shared_ptr<OutboxWriter> writer, const Clock &clock)
    : database_(std::move(database)), writer_(std::move(writer)), clock_(clock) {}

SqliteDatabase &ProductActionsRepository::db() const { return database_->connection(); }

std::optional<ProductWithBatches> ProductActionsRepository::findByIdWithBatches(const QString &workspaceId,
                                                                                const QString &productId) const {
  const std::optional<SqlRow> row =
      db().queryOne(QStringLiteral("SELECT %1, is_recalled AS product_is_recalled FROM products WHERE id = ? LIMIT 1")
                        .arg(product_rows::productColumns()),
                    productId);
  if (!row) return std::nullopt;
  ProductWithBatches found;
  found.product = product_rows::productFromRow(*row);
  found.isRecalled = (*row)["product_is_recalled"].asOptionalInt().value_or(0) != 0;
  // The edit screens read the gallery, warranty and service VAT elsewhere.
  found.product.imageUrls.clear();
  found.product.warrantyDays.reset();
  found.product.serviceVatRateBps.reset();
  for (const SqlRow &batchRow :
       db().query(QStringLiteral("SELECT %1, cost_minor FROM batches WHERE product_id = ? ORDER BY expiry_date ASC")
                      .arg(product_rows::batchColumns()),
                  productId)) {
    Batch batch = product_rows::batchFromRow(batchRow);
    // The cost is selected beside the shared batch columns and filled in here; a NULL cost reads
    // as 0.
    batch.costMinor = batchRow["cost_minor"].asOptionalInt().value_or(0);
    found.batches.append(batch);
  }
  if (found.product.isSerialized()) {
    // The two "?" texts become placeholders inside the SQL fragment, so the product id must be
    // bound first and the workspace id second.
    const std::optional<SqlRow> count = db().queryOne(
        QStringLiteral("SELECT %1").arg(serializedOnHandSql(QStringLiteral("?"), QStringLiteral("?"))), productId,
        workspaceId);
    found.stockOnHand = count ? count->at(0).asOptionalInt().value_or(0) : 0;
  } else {
    // Pooled stock is the plain sum over the batches just read: quantities of 5 and 7 give 12.
    for (const Batch &batch : found.batches) found.stockOnHand += batch.stockQty;
  }
  return found;
}

// The first check that fails decides the answer: a blank name for an unknown product returns
// productNotFound, not emptyName.
ProductActionResult ProductActionsRepository::update(const ProductFields &fields, const QString &productId,
                                                     const QString &actingUserId, const QString &workspaceId) {
  using namespace product_actions_detail;
  if (fields.isEmpty()) return Err(ProductActionError(ProductActionErrorKind::noChanges));
  if (!findByIdWithBatches(workspaceId, productId)) return Err(ProductActionError(ProductActionErrorKind::productNotFound));
  if (fields.name && trimText(*fields.name).isEmpty()) return Err(ProductActionError(ProductActionErrorKind::emptyName));
  // The presence of a field is tested, not its value, so taking a recall back (recallFlag false)
  // needs the PIN hash just as setting it does.
  if ((fields.recallFlag || fields.ncdClass || fields.ncdClassSet || fields.isAntibiotic) &&
      (!fields.managerPinHash || fields.managerPinHash->isEmpty())) {
    return Err(ProductActionError(ProductActionErrorKind::missingManagerPin));
  }
  // Stays empty for a blank code, which later stores NULL and so clears the column. A code with
  // text that cannot be normalized ends the edit here.
  std::optional<QString> barcode;
  if (fields.barcode && !trimText(*fields.barcode).isEmpty()) {
    barcode = normalizeBarcode(*fields.barcode);
    if (!barcode) return Err(ProductActionError(ProductActionErrorKind::invalidBarcode));
  }

  const QString now = isoUtcNow(clock_);
  QStringList assignments;
  QList<SqlValue> values;
  // Adds a column and its value as a pair, because the placeholders are bound by position. Column
  // names go into the SQL text itself, so they must be literals, never input.
  const auto assign = [&](const char *column, SqlValue value) {
    assignments.append(QString::fromUtf8(column) + QStringLiteral(" = ?"));
    values.append(std::move(value));
  };
  const auto flag = [](bool value) { return SqlValue(qint64(value ? 1 : 0)); };
  if (fields.name) assign("name", fields.name);
  if (fields.genericName) assign("generic_name", fields.genericName);
  if (fields.manufacturer) assign("manufacturer", fields.manufacturer);
  if (fields.brand) assign("brand", blankAsNone(*fields.brand));
  if (fields.strength) assign("strength", fields.strength);
  if (fields.form) assign("form", fields.form);
  if (fields.packSize) assign("pack_size", std::max<qint64>(1, *fields.packSize));
  if (fields.sellingPriceMinor) assign("selling_price_minor", *fields.sellingPriceMinor);
  // The column holds NULL or a price of at least 1: 0 is stored as NULL, 1 is kept.
  if (fields.compareAtPriceMinor) {
    assign("compare_at_price_minor",
           *fields.compareAtPriceMinor < 1 ? SqlValue() : SqlValue(*fields.compareAtPriceMinor));
  }
  if (fields.ncdClass) {
    assign("ncd_class", ncdLetter(*fields.ncdClass));
  } else if (fields.ncdClassSet) {
    assign("ncd_class", SqlValue());
  }
  if (fields.isAntibiotic) assign("is_antibiotic", flag(*fields.isAntibiotic));
  if (fields.rxRequired) assign("rx_required", flag(*fields.rxRequired));
  if (fields.recallFlag) assign("is_recalled", flag(*fields.recallFlag));
  if (fields.storageLocation) assign("storage_location", blankAsNone(*fields.storageLocation));
  if (fields.barcode) assign("barcode", barcode);
  // Three cases: without the flag the column is left alone, with the flag and no value it becomes
  // NULL, with both it becomes 1 or 0.
  if (fields.allowLooseSaleSet) {
    assign("allow_loose_sale", fields.allowLooseSale ? flag(*fields.allowLooseSale) : SqlValue());
  }
  if (fields.uomHierarchySet) assign("uom_hierarchy_json", fields.uomHierarchyJson);
  if (fields.soldBy) {
    const bool each = *fields.soldBy == QLatin1String("each");
    assign("sold_by", *fields.soldBy);
    assign("price_per_uom_minor", each ? SqlValue() : SqlValue(fields.pricePerUomMinor));
    assign("weight_uom", each ? SqlValue() : SqlValue(fields.weightUom));
  }
  if (fields.status) assign("status", fields.status);
  // Publishing and unpublishing show on this device at once, not only after the next pull.
  if (fields.listed) assign("listed", flag(*fields.listed));

  // The outbox writer opens no transaction of its own, so its row joins this one. If it throws, as
  // it does for an empty workspace id, the product's UPDATE is rolled back as well.
  db().transaction([&] {
    // Some fields have no local assignment above. An edit of reorderLevel alone comes here: the
    // row gets only a new time stamp, and the value travels in the payload.
    if (assignments.isEmpty()) {
      db().execute(QStringLiteral("UPDATE products SET updated_at = ? WHERE id = ?"), now, productId);
    } else {
      assignments.append(QStringLiteral("updated_at = ?"));
      // The time stamp closes the SET list and the id belongs to WHERE, so this order is fixed. A
      // change of name alone binds three values: name, time, id.
      values.append(SqlValue(now));
      values.append(SqlValue(productId));
      executeWithArgs(db(),
                      QStringLiteral("UPDATE products SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
                      values);
      // Comes after the UPDATE and inside the transaction, so it works on the changed row and is
      // undone with it.
      indexProductsIntoFtsIfDisarmed(db(), {productId});
    }
    Json sparse = fields.toSparseJson();
    const Json *pinHash = findField(sparse, "manager_pin_hash");
    const Json *managerUser = findField(sparse, "manager_user_id");
    // toSparseJson writes no manager id, so an edit with a PIN hash names the acting user as the
    // manager. Without a hash the key stays out.
    if (pinHash && !pinHash->is_null() && (!managerUser || managerUser->is_null())) {
      sparse["manager_user_id"] = jsonText(actingUserId);
    }
    enqueueUpdate(productId, std::move(sparse), now, actingUserId, workspaceId);
  });
  return Ok();
}

// A price below 1 is turned away before the product is even looked up, so it gives noChanges for
// an unknown product too.
ProductActionResult ProductActionsRepository::confirmPackMrp(const QString &actingUserId, qint64 mrpMinor,
                                                             const QString &productId, const QString &workspaceId) {
  if (mrpMinor < 1) return Err(ProductActionError(ProductActionErrorKind::noChanges));
  if (!findByIdWithBatches(workspaceId, productId)) return Err(ProductActionError(ProductActionErrorKind::productNotFound));
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // The source is set to 'tenant' on the local row only; the payload carries just the price.
    db().execute(QStringLiteral("UPDATE products SET mrp_minor = ?, mrp_source = 'tenant', updated_at = ? WHERE id = ?"),
                 mrpMinor, now, productId);
    Json fields = Json::object();
    fields["mrp_minor"] = mrpMinor;
    enqueueUpdate(productId, std::move(fields), now, actingUserId, workspaceId);
  });
  return Ok();
}

// Must be called inside the caller's transaction, with the same `now` that went into the product
// row, so that row and payload agree on the time of the change. The changed columns sit under
// "fields", apart from the product id and the editor.
void ProductActionsRepository::enqueueUpdate(const QString &productId, Json fields, const QString &now,
                                             const QString &actingUserId, const QString &workspaceId) {
  Json payload = Json::object();
  payload["product_id"] = jsonText(productId);
  payload["fields"] = std::move(fields);
  payload["updated_at"] = jsonText(now);
  payload["updated_by"] = jsonText(actingUserId);
  writer_->enqueue(QStringLiteral("product.update"), payload, workspaceId);
}

const Provider<std::shared_ptr<ProductActionsRepository>> productActionsRepositoryProvider{
    QStringLiteral("productActionsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<ProductActionsRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // Thrown before the writer is read, so the error names this repository and not the writer,
      // whose provider throws its own.
      if (!database) throw StateError("ProductActionsRepository read before DB ready");
      // The shared writer: what it queues asks for the drain and is counted as waiting, as every queued row is.
      return std::make_shared<ProductActionsRepository>(std::move(database), ref.watch(outboxWriterProvider), *ref.watch(clockProvider));
    }};

}  // namespace tavro
