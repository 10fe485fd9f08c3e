/*
 * Stages stock rows in memory for each workspace, mirrors them to a SQLite draft and posts them to
 * the server, with a separate direct path for variant rows. Row edits first run follow(), which
 * swaps in the active workspace's rows and reads its draft once, then change the state, then call
 * persist(), which writes nothing until that read has happened. import() works on a copy of the
 * rows, posts it chunk by chunk and merges the answers into whatever state the workspace has by
 * then. Both import paths tie the request's intent key to its content, so the same body sent again
 * can be recognised.
 */
#include "tavrolinde_mobile/src/state/opening_stock.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include "tavrolinde_mobile/src/net/pending_intents.h"

#include <QCryptographicHash>
#include <QSet>

#include <limits>

namespace tavro {

namespace opening_stock_detail {

// Decides which rows share a request, and so the keys chunkIntent() makes: with another size, rows
// resent after a lost answer would go out in different bodies under different keys.
constexpr int kChunkSize = 100;

// An absent value writes no key at all. An empty text is written unless `skipEmpty` is set, so a
// draft can tell an empty text from none.
void putText(Json &json, const char *key, const std::optional<QString> &value, bool skipEmpty) {
  if (value && !(skipEmpty && value->isEmpty())) json[key] = utf8FromQString(*value);
}

void putNumber(Json &json, const char *key, const std::optional<qint64> &value) {
  if (value) json[key] = *value;
}

// The fields a stored draft row and an imported row share, in the wire's order; `skipEmpty` leaves empty texts
// out (the import does, the brand id always goes as it is).
Json rowFieldsJson(const OpeningStockRow &row, bool skipEmpty) {
  Json json = Json::object();
  json["client_row_id"] = utf8FromQString(row.clientRowId);
  json["name"] = utf8FromQString(row.name);
  json["qty"] = row.qty;
  json["mrp_paisa"] = row.mrpPaisa;
  putText(json, "catalog_brand_id", row.catalogBrandId, false);
  putText(json, "sku", row.sku, skipEmpty);
  putText(json, "barcode", row.barcode, skipEmpty);
  putText(json, "generic", row.generic, skipEmpty);
  putText(json, "manufacturer", row.manufacturer, skipEmpty);
  putText(json, "strength", row.strength, skipEmpty);
  putText(json, "dosage_form", row.dosageForm, skipEmpty);
  putNumber(json, "pack", row.pack);
  putText(json, "base_uom", row.baseUom, skipEmpty);
  putNumber(json, "unit_cost_paisa", row.unitCostPaisa);
  putNumber(json, "sell_price_paisa", row.sellPricePaisa);
  putText(json, "batch_no", row.batchNo, skipEmpty);
  putNumber(json, "expires_at", row.expiresAt);
  return json;
}

// One row's outcome, matched to its staged row by `clientRowId`. import() also builds these itself
// for rows the server gave no outcome for, so each row it sent ends up with one.
struct RowResult {
  QString clientRowId;
  bool ok = false;
  bool deduped = false;
  std::optional<QString> productId;
  std::optional<QString> error;
  std::optional<QString> message;
};

// Lenient about the flags' kinds: only a JSON true counts.
std::optional<RowResult> rowResultOf(const Json &object) {
  const Json *id = findField(object, "client_row_id");
  // An outcome without a text id cannot be matched to a row, so it is dropped here; import() then
  // reports that row as "no_result".
  if (!id || !id->is_string()) return std::nullopt;
  const auto flag = [&](const char *key) {
    const Json *value = findField(object, key);
    return value && value->is_boolean() && value->get<bool>();
  };
  return RowResult{*readString(*id), flag("ok"), flag("deduped"), wireText(object, "product_id"),
                   wireText(object, "error"), wireText(object, "message")};
}

// A chunk's key is its content: the same rows sent again (the import pressed again after an answer that
// never came) are the same intent, answered by the server from what it booked; changed or other rows are
// another.
IntentKey chunkIntent(const Json &body) {
  const QByteArray digest = QCryptographicHash::hash(dumpJsonBytes(body), QCryptographicHash::Sha256).toHex();
  return IntentKey::of(QStringLiteral("opening-stock-") + QString::fromLatin1(digest));
}

// The variant stock imports whose answer never came, for the API client they went through (one sign-in of
// one workspace); another client starts afresh.
PendingIntents &variantStockPendingIntents(const std::shared_ptr<ApiClient> &api) {
  static std::weak_ptr<ApiClient> owner;
  static PendingIntents intents;
  if (owner.lock() != api) {
    owner = api;
    intents = PendingIntents();
  }
  return intents;
}

}  // namespace opening_stock_detail

namespace osd = opening_stock_detail;

// Seconds become milliseconds for Qt: 86400 gives 86400000, which is 1970-01-02 00:00 UTC.
std::optional<QDateTime> OpeningStockRow::expiryDate() const {
  if (!expiresAt) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*expiresAt * 1000, Qt::UTC);
}

// A row without an expiry is never expired.
bool OpeningStockRow::isExpired(const QDateTime &now) const {
  const std::optional<QDateTime> expiry = expiryDate();
  return expiry && isExpiredExpiryDate(*expiry, now);
}

// Keeps empty texts and adds the image and last error, which stay on the device: toImportJson()
// sends neither. A field added here must also be read in fromDraftJson(), or it is lost on the
// next load.
Json OpeningStockRow::toDraftJson() const {
  Json json = osd::rowFieldsJson(*this, false);
  osd::putText(json, "image_url", imageUrl, false);
  osd::putText(json, "last_error", lastError, false);
  return json;
}

std::optional<OpeningStockRow> OpeningStockRow::fromDraftJson(const Json &o) {
  OpeningStockRow row;
  row.clientRowId = wireText(o, "client_row_id").value_or(QString());
  row.name = wireText(o, "name").value_or(QString());
  if (row.clientRowId.isEmpty() || row.name.isEmpty()) return std::nullopt;
  // Missing numbers fall back to the struct's own defaults, while a missing id or name rejects the
  // row, since edits and import answers find rows by id.
  row.qty = wireWholeNumber(o, "qty").value_or(1);
  row.mrpPaisa = wireWholeNumber(o, "mrp_paisa").value_or(0);
  row.catalogBrandId = wireText(o, "catalog_brand_id");
  row.sku = wireText(o, "sku");
  row.barcode = wireText(o, "barcode");
  row.generic = wireText(o, "generic");
  row.manufacturer = wireText(o, "manufacturer");
  row.strength = wireText(o, "strength");
  row.dosageForm = wireText(o, "dosage_form");
  row.pack = wireWholeNumber(o, "pack");
  row.baseUom = wireText(o, "base_uom");
  row.unitCostPaisa = wireWholeNumber(o, "unit_cost_paisa");
  row.sellPricePaisa = wireWholeNumber(o, "sell_price_paisa");
  row.batchNo = wireText(o, "batch_no");
  row.expiresAt = wireWholeNumber(o, "expires_at");
  row.imageUrl = wireText(o, "image_url");
  row.lastError = wireText(o, "last_error");
  return row;
}

// Empty texts are left out, apart from the brand id, so a blank field reaches the server as
// absent.
Json OpeningStockRow::toImportJson() const { return osd::rowFieldsJson(*this, true); }

qint64 OpeningStockState::totalValuePaisa() const {
  // Summed in 128 bits: many large rows are shown as the largest amount, never as a wrapped one.
  __int128 total = 0;
  // Only an absent selling price falls back to the MRP; a price of 0 counts as 0. Three units at
  // 500 plus two units without a price at MRP 200 give 1900.
  for (const OpeningStockRow &row : rows) total += static_cast<__int128>(row.sellPricePaisa.value_or(row.mrpPaisa)) * row.qty;
  if (total > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
  if (total < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(total);
}

// Keeps a reference to the database, which must outlive the repository. The controller therefore
// builds one for each use instead of storing it.
OpeningStockDraftRepository::OpeningStockDraftRepository(SqliteDatabase &db, QString workspaceId)
    : db_(db), workspaceId_(std::move(workspaceId)) {
  if (workspaceId_.isEmpty()) throw StateError(QStringLiteral("OpeningStockDraftRepository: workspaceId is required."));
}

// The query runs outside the try block, so a failing query is thrown and deletes nothing; only a
// stored text that cannot be decoded leads to clear().
OpeningStockDraftRepository::Draft OpeningStockDraftRepository::load() {
  const std::optional<SqlRow> stored = db_.queryOne(
      QStringLiteral("SELECT rows_json, branch_id FROM opening_stock_drafts WHERE workspace_id = ? AND id = 1"),
      workspaceId_);
  if (!stored) return {};
  try {
    const std::optional<Json> parsed = parseJson(stored->at(0).asText());
    if (!parsed || !parsed->is_array()) throw WireFieldTypeError("rows_json is not a list");
    Draft draft;
    draft.branchId = stored->at(1).asOptionalText();
    for (const Json &element : *parsed) {
      // Elements that are not objects, or lack an id or name, are skipped one by one. A field of
      // the wrong kind throws instead and discards the whole draft.
      if (!element.is_object()) continue;
      if (std::optional<OpeningStockRow> row = OpeningStockRow::fromDraftJson(element)) draft.rows.append(*row);
    }
    return draft;
  } catch (const std::exception &) {
    clear();
    return {};
  }
}

void OpeningStockDraftRepository::save(const QList<OpeningStockRow> &rows, const std::optional<QString> &branchId,
                                       const QString &now) {
  Json list = Json::array();
  for (const OpeningStockRow &row : rows) list.push_back(row.toDraftJson());
  saveRowsJson(dumpJson(list), branchId, now);
}

void OpeningStockDraftRepository::saveRowsJson(const QString &rowsJson, const std::optional<QString> &branchId,
                                               const QString &now) {
  // `now` is bound twice for a first insert. On a conflict the update leaves created_at out, so it
  // keeps the time the draft was first stored.
  db_.execute(QStringLiteral("INSERT INTO opening_stock_drafts (workspace_id, id, rows_json, branch_id, created_at,"
                             " updated_at) VALUES (?, 1, ?, ?, ?, ?) ON CONFLICT (workspace_id, id) DO UPDATE SET"
                             " rows_json = excluded.rows_json, branch_id = excluded.branch_id,"
                             " updated_at = excluded.updated_at"),
              workspaceId_, rowsJson, branchId, now, now);
}

void OpeningStockDraftRepository::clear() {
  db_.execute(QStringLiteral("DELETE FROM opening_stock_drafts WHERE workspace_id = ? AND id = 1"), workspaceId_);
}

// Either the workspace or the database may become available first, so both are watched, and the
// last call covers what is already there. follow() can run repeatedly because it loads each
// workspace's draft only once.
OpeningStockController::OpeningStockController(Ref ref) : StateNotifier(OpeningStockState{}), ref_(std::move(ref)) {
  ref_.listen(activeWorkspaceProvider, [this](const auto &, const auto &) { follow(); });
  ref_.listen(appDatabaseProvider, [this](const auto &, const auto &) { follow(); });
  follow();
}

QString OpeningStockController::activeKey() {
  const std::optional<Workspace> workspace = ref_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

// Checks the empty key first, because the repository's constructor throws on it. None means there
// is no workspace or the database is not open yet, and callers then go on in memory only.
std::optional<OpeningStockDraftRepository> OpeningStockController::repository(const QString &key) {
  if (key.isEmpty()) return std::nullopt;
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref_.read(appDatabaseProvider));
  if (!database) return std::nullopt;
  return OpeningStockDraftRepository(database->connection(), key);
}

void OpeningStockController::follow() {
  if (!mounted()) return;
  const QString key = activeKey();
  // The shown workspace's live rows are in state(); its entry in `staged_` is only brought up to
  // date here, on leaving. Anything that reads or writes a workspace by key must make that
  // distinction, as setFor() does.
  if (key != shownKey_) {
    staged_[shownKey_].state = state();
    shownKey_ = key;
    setState(staged_.value(key).state);
  }
  // Taken after the switch above, since inserting into the hash can move its entries and leave an
  // earlier reference dangling.
  Staged &staged = staged_[key];
  if (staged.loaded) return;
  std::optional<OpeningStockDraftRepository> repo = repository(key);
  if (!repo) return;
  // Must be set before the persist() below, which refuses to write for a workspace that is not
  // loaded.
  staged.loaded = true;
  // The stored draft first, then what was staged before it could be read; nothing stored is overwritten.
  const OpeningStockDraftRepository::Draft draft = repo->load();
  if (draft.rows.isEmpty() && !draft.branchId && state().rows.isEmpty()) return;
  OpeningStockState next = state();
  const QList<OpeningStockRow> stagedMeanwhile = next.rows;
  // With A and B stored and C staged before the database opened, the list becomes A, B, C. A
  // branch already in the state wins over the stored one.
  next.rows = draft.rows + stagedMeanwhile;
  if (!next.branchId) next.branchId = draft.branchId;
  setState(next);
  // Written back only when staged rows were merged in; otherwise the stored draft already holds
  // these rows.
  if (!stagedMeanwhile.isEmpty()) persist(key, next);
}

// Does nothing while the workspace's draft is unread, so early rows cannot replace it; follow()
// writes them once it has merged the two.
void OpeningStockController::persist(const QString &key, const OpeningStockState &state) {
  std::optional<OpeningStockDraftRepository> repo = repository(key);
  if (!repo || !staged_.value(key).loaded) return;
  repo->saveRowsJson(draftRowsJson(state.rows), state.branchId, isoUtcNow(*ref_.read(clockProvider)));
}

// Builds the array text by hand from each row's own text. The cache is keyed by row id but used
// only if the whole row is equal, so an edited row is serialised again: adding one row to 500
// cached ones serialises one.
QString OpeningStockController::draftRowsJson(const QList<OpeningStockRow> &rows) {
  QHash<QString, std::pair<OpeningStockRow, QString>> texts;
  texts.reserve(rows.size());
  QString json = QStringLiteral("[");
  for (const OpeningStockRow &row : rows) {
    const auto cached = draftTexts_.constFind(row.clientRowId);
    QString text = cached != draftTexts_.constEnd() && cached->first == row ? cached->second : dumpJson(row.toDraftJson());
    // The text starts as "[", so a length above 1 means a row has already been written and a comma
    // is due.
    if (json.size() > 1) json += QLatin1Char(',');
    json += text;
    texts.insert(row.clientRowId, {row, std::move(text)});
  }
  json += QLatin1Char(']');
  // Replaces the cache with just the rows of this call, so texts of removed rows do not pile up.
  draftTexts_ = std::move(texts);
  return json;
}

// Lets a running import update its own workspace after the user has switched to another, without
// changing what is shown.
void OpeningStockController::setFor(const QString &key, OpeningStockState next) {
  if (key == shownKey_) {
    setState(std::move(next));
  } else {
    staged_[key].state = std::move(next);
  }
}

// Runs follow() first so that the row lands in the active workspace. The returned row carries the
// generated id that updateRow() and removeRow() need.
OpeningStockRow OpeningStockController::addRow(const NewRow &input) {
  follow();
  OpeningStockRow row;
  // The counter keeps ids apart when two rows are added in the same microsecond; the time keeps
  // them apart when a new controller starts counting from 0 again.
  row.clientRowId = QStringLiteral("os_%1_%2").arg(ref_.read(clockProvider)->nowMicros()).arg(rowCounter_++);
  row.name = input.name;
  // A quantity of 0 or -3 becomes 1, and a negative MRP becomes 0.
  row.qty = std::max<qint64>(input.qty, 1);
  row.mrpPaisa = std::max<qint64>(input.mrpPaisa, 0);
  row.catalogBrandId = input.catalogBrandId;
  row.sku = input.sku;
  row.barcode = input.barcode;
  row.generic = input.generic;
  row.manufacturer = input.manufacturer;
  row.strength = input.strength;
  row.dosageForm = input.dosageForm;
  row.pack = input.pack;
  row.baseUom = input.baseUom;
  row.unitCostPaisa = input.unitCostPaisa;
  if (input.sellPricePaisa) row.sellPricePaisa = std::max<qint64>(*input.sellPricePaisa, 0);
  row.batchNo = input.batchNo;
  row.expiresAt = input.expiresAt;
  row.imageUrl = input.imageUrl;
  OpeningStockState next = state();
  next.rows.append(row);
  setState(next);
  persist(shownKey_, next);
  return row;
}

void OpeningStockController::updateRow(const QString &clientRowId, const OpeningStockEdit &edit) {
  follow();
  OpeningStockState next = state();
  for (OpeningStockRow &row : next.rows) {
    if (row.clientRowId != clientRowId) continue;
    // Without the clear flag, a missing new price keeps the old one, and either is raised to at
    // least 0.
    if (edit.clearSellPrice) {
      row.sellPricePaisa.reset();
    } else if (const std::optional<qint64> price = edit.sellPricePaisa ? edit.sellPricePaisa : row.sellPricePaisa) {
      row.sellPricePaisa = std::max<qint64>(*price, 0);
    }
    // Quantity and MRP have no "unchanged" value: an edit left at its defaults sets them to 1 and
    // 0, so callers must fill in both. The optional fields below keep their old value when the
    // edit has none.
    row.qty = std::max<qint64>(edit.qty, 1);
    row.mrpPaisa = std::max<qint64>(edit.mrpPaisa, 0);
    if (edit.clearUnitCost) row.unitCostPaisa.reset(); else if (edit.unitCostPaisa) row.unitCostPaisa = edit.unitCostPaisa;
    if (edit.clearBatchNo) row.batchNo.reset(); else if (edit.batchNo) row.batchNo = edit.batchNo;
    if (edit.clearExpiry) row.expiresAt.reset(); else if (edit.expiresAt) row.expiresAt = edit.expiresAt;
    // The error described the row as it was last sent, so an edit removes it.
    row.lastError.reset();
  }
  setState(next);
  persist(shownKey_, next);
}

void OpeningStockController::removeRow(const QString &clientRowId) {
  follow();
  OpeningStockState next = state();
  next.rows.removeIf([&](const OpeningStockRow &row) { return row.clientRowId == clientRowId; });
  setState(next);
  persist(shownKey_, next);
}

// Resets the whole state, branch included, and deletes the stored draft directly instead of
// storing an empty list.
void OpeningStockController::clear() {
  follow();
  setState(OpeningStockState{});
  if (std::optional<OpeningStockDraftRepository> repo = repository(shownKey_)) repo->clear();
}

// Sends the rows in order and stops at the first chunk that fails as a whole. With 250 rows and a
// failing second chunk, 100 rows are settled, 100 carry the error, and the last 50 stay in the
// list unsent and uncounted.
QCoro::Task<OpeningStockImportSummary> OpeningStockController::import() {
  // The controller outlives the requests: a provider dropped meanwhile leaves it unmounted, never freed.
  const auto alive = keepAlive();
  follow();
  // This check and the setting of `importing` below have no suspension between them, so a second
  // press cannot slip in before the flag is up.
  if (state().importing) co_return OpeningStockImportSummary{0, 0, 0, QStringLiteral("already_importing")};
  if (state().rows.isEmpty()) co_return OpeningStockImportSummary{};
  const std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
  if (!api) co_return OpeningStockImportSummary{0, 0, 0, QStringLiteral("offline")};

  // The run belongs to the workspace it started in, whatever is shown when it ends.
  const QString key = shownKey_;
  // A copy, so rows added or edited during the requests do not shift the chunk boundaries.
  const QList<OpeningStockRow> rows = state().rows;
  // Rounds up: 250 rows give (250 + 99) / 100 = 3 chunks, the last with 50 rows.
  const qint64 chunkCount = (rows.size() + osd::kChunkSize - 1) / osd::kChunkSize;
  // Evaluated afresh at each call, because the shown workspace can change during every co_await.
  const auto stateFor = [this, key] { return key == shownKey_ ? state() : staged_.value(key).state; };
  OpeningStockState running = state();
  running.importing = true;
  running.chunksTotal = chunkCount;
  running.chunksDone = 0;
  setState(running);

  QList<osd::RowResult> results;
  QSet<QString> accepted;
  QHash<QString, QString> errors;
  QList<std::pair<QString, qint64>> lineMrps;
  std::optional<QString> abortReason;
  for (qint64 chunk = 0; chunk < chunkCount && !abortReason; ++chunk) {
    const QList<OpeningStockRow> part = rows.mid(chunk * osd::kChunkSize, osd::kChunkSize);
    Json body = Json::object();
    if (stateFor().branchId) body["branch_id"] = utf8FromQString(*stateFor().branchId);
    Json list = Json::array();
    for (const OpeningStockRow &row : part) list.push_back(row.toImportJson());
    body["rows"] = std::move(list);
    const ApiResult answer = co_await api->postBooking(QStringLiteral("/api/opening-stock/import"), body,
                                                       osd::chunkIntent(body));
    // The controller was dropped during the request, so neither the state nor the stored draft is
    // touched. The zero counts returned say nothing about what the server booked.
    if (!mounted()) co_return OpeningStockImportSummary{};
    if (answer.isOk()) {
      // Answers are matched by id, not by position; if an id comes twice, the later one counts.
      // Without a "results" list the map stays empty and each row of the chunk becomes
      // "no_result".
      QHash<QString, osd::RowResult> byId;
      if (const Json *list = asArray(answer.value(), "results")) {
        for (const Json &element : *list) {
          if (!element.is_object()) continue;
          if (std::optional<osd::RowResult> result = osd::rowResultOf(element)) byId.insert(result->clientRowId, *result);
        }
      }
      for (const OpeningStockRow &row : part) {
        const auto found = byId.constFind(row.clientRowId);
        if (found == byId.constEnd()) {
          errors.insert(row.clientRowId, QStringLiteral("no_result"));
          results.append(osd::RowResult{row.clientRowId, false, false, std::nullopt, QStringLiteral("no_result"), std::nullopt});
        } else if (found->ok) {
          results.append(*found);
          accepted.insert(row.clientRowId);
          // Rows the server already had are included too, as long as it names a product; an MRP of
          // 0 means there is no price to confirm.
          if (found->productId && !found->productId->isEmpty() && row.mrpPaisa > 0) {
            lineMrps.append({*found->productId, row.mrpPaisa});
          }
        } else {
          results.append(*found);
          // The most readable text wins: the server's message, else its error code, else a fixed
          // code.
          errors.insert(row.clientRowId, found->message.value_or(found->error.value_or(QStringLiteral("row_persistence_failed"))));
        }
      }
    } else {
      abortReason = answer.error().message();
      for (const OpeningStockRow &row : part) {
        errors.insert(row.clientRowId, *abortReason);
        results.append(osd::RowResult{row.clientRowId, false, false, std::nullopt, QStringLiteral("chunk_failed"), abortReason});
      }
    }
    // Starts from the current state and changes only the counter, so edits made during the request
    // survive.
    OpeningStockState progress = stateFor();
    progress.chunksDone = chunk + 1;
    setFor(key, progress);
  }

  // Rows added while the run went on stay; accepted rows go; failed ones carry their error.
  OpeningStockState done = stateFor();
  QList<OpeningStockRow> remaining;
  for (OpeningStockRow row : done.rows) {
    // Decided by id alone, so an accepted row leaves the list even if it was edited while its
    // chunk was under way. Rows not sent keep the error they had before.
    if (accepted.contains(row.clientRowId)) continue;
    if (errors.contains(row.clientRowId)) row.lastError = errors.value(row.clientRowId);
    remaining.append(row);
  }
  done.rows = remaining;
  done.importing = false;
  done.chunksTotal = 0;
  done.chunksDone = 0;
  setFor(key, done);
  // Uses the run's own key, so the right draft is updated even when another workspace is shown by
  // now.
  if (std::optional<OpeningStockDraftRepository> repo = repository(key)) {
    if (remaining.isEmpty()) {
      repo->clear();
    } else {
      persist(key, done);
    }
  }
  confirmReceivedMrps(ref_, lineMrps, QStringLiteral("opening_stock.confirm_mrp"));

  OpeningStockImportSummary summary;
  for (const osd::RowResult &result : results) {
    // An accepted row the server already had counts only as deduped: 90 accepted with 10 of them
    // deduped give 80 imported and 10 deduped.
    if (result.ok && !result.deduped) ++summary.imported;
    if (result.deduped) ++summary.deduped;
    if (!result.ok) ++summary.failed;
  }
  summary.abortReason = abortReason;
  co_return summary;
}

const StateNotifierProvider<OpeningStockController> openingStockControllerProvider{
    QStringLiteral("openingStockControllerProvider"),
    [](Ref &ref) { return std::make_shared<OpeningStockController>(ref); }};

// Unlike a staged row, the SKU is always sent, even when empty.
Json VariantStockImportRow::toImportJson() const {
  Json json = Json::object();
  json["client_row_id"] = utf8FromQString(clientRowId);
  json["sku"] = utf8FromQString(sku);
  json["name"] = utf8FromQString(name);
  json["qty"] = qty;
  json["mrp_paisa"] = mrpPaisa;
  osd::putNumber(json, "unit_cost_paisa", unitCostPaisa);
  osd::putText(json, "batch_no", batchNo, true);
  return json;
}

// The arguments are taken by value because the coroutine suspends and may outlive the caller's own
// copies. `api` must not be null.
QCoro::Task<Result<VariantStockImportCounts, AuthApiError>> importVariantStock(std::shared_ptr<ApiClient> api,
                                                                              std::optional<QString> branchId,
                                                                              QList<VariantStockImportRow> rows) {
  Json body = Json::object();
  if (branchId && !branchId->isEmpty()) body["branch_id"] = utf8FromQString(*branchId);
  Json list = Json::array();
  for (const VariantStockImportRow &row : rows) list.push_back(row.toImportJson());
  body["rows"] = std::move(list);
  // The same rows pressed again after every attempt was lost (the screen keeps a row's id while the row is
  // unchanged) go under the first key and are booked once; changed rows, or rows sent after an answer, are
  // another import.
  const QByteArray content = dumpJsonBytes(body);
  // The reference is used only before the request; the list is looked up again afterwards, since
  // another client may have taken it over meanwhile.
  PendingIntents &intents = osd::variantStockPendingIntents(api);
  const IntentKey key = intents.keyFor(content);
  const ApiResult answer = co_await api->postBooking(QStringLiteral("/api/opening-stock/import"), body, key);
  // Settled before the error return, so that both outcomes are recorded and the next press with
  // the same rows gets the right key.
  osd::variantStockPendingIntents(api).settle(content, PendingIntents::answered(answer));
  if (!answer.isOk()) co_return Err(answer.error());
  VariantStockImportCounts counts;
  if (const Json *results = asArray(answer.value(), "results")) {
    for (const Json &item : *results) {
      if (!item.is_object()) continue;
      const bool ok = item.contains("ok") && item["ok"].is_boolean() && item["ok"].get<bool>();
      const bool deduped = item.contains("deduped") && item["deduped"].is_boolean() && item["deduped"].get<bool>();
      // Failure is checked first, so each result lands in exactly one count: a result marked
      // deduped but not ok is a failure.
      if (!ok) {
        ++counts.failed;
      } else if (deduped) {
        ++counts.alreadyAdded;
      } else {
        ++counts.added;
      }
    }
  }
  co_return Ok(counts);
}

}  // namespace tavro
