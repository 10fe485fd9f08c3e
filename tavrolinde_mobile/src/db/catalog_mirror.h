// Writing the server's catalog into the local mirror tables `products`, `batches` and `product_units`, the
// products resume cursor that the delta pull starts from, and clearing the whole mirror.
//
// Two rules hold for every write:
// - a product with a local edit still waiting in the outbox ("product.update" or "product.create") is not
//   overwritten by server data while that edit is pending;
// - what the device did to its stock and has not yet sent stays done: a batch's server stock is moved again
//   by its movements whose outbox rows are not yet sent (sales, finalized receipts, transfers), and a
//   serialized unit named by an unsent sale line stays 'sold';
// - a server batch takes the place of the local "brl_" batch a finalized receipt made for the same product,
//   batch number and branch: the local batch's movements, and the unsent rows that name it, go over to it.
//
// An item that is not an object, lacks a required value or holds a value of the wrong JSON type is
// malformed: it is skipped and counted, and the rest of its page is written. (One wrongly typed field on the
// server must not keep every later pull from finishing.) An item with a figure out of range is refused the
// same way and named in the page's result. An SQLite error rolls the chunk or page back and
// reaches the caller.
//
// Besides those local receipt batches the pull never deletes single rows; the mirror empties only as a whole, and each clearing increases the
// process-wide mirror generation, which tells a pull that is still running to stop writing.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class SqliteDatabase;

// --- sync_meta keys of the catalog mirror ---------------------------------------------------------------
inline constexpr const char *kCatalogSyncedAtKey = "tenant_catalog_synced_at_epoch_ms";
inline constexpr const char *kCatalogProductCountKey = "tenant_catalog_product_count";
inline constexpr const char *kCatalogBatchCountKey = "tenant_catalog_batch_count";
inline constexpr const char *kCatalogLastWorkspaceKey = "tenant_catalog_last_workspace";
inline constexpr const char *kCatalogProductsWatermarkKey = "tenant_catalog_products_watermark";
inline constexpr const char *kCatalogProductsCursorIdKey = "tenant_catalog_products_cursor_id";

// The six keys above, cleared with the mirror.
QStringList tenantCatalogMetaKeys();

// Products are written in chunks of this many, one transaction each, with the event loop's turn between two:
// a chunk of 100 stays a few milliseconds (the counter answers between chunks), and each commit rewrites the
// tables' and the full-text index's touched pages whatever the chunk holds, so a first pull of 100,000 spends
// about 0.7 s less than with chunks of 50. Larger chunks saved nothing more.
inline constexpr int kProductsChunkSize = 100;

// --- Coercions of server values (shared with the offline product rows) ---------------------------------

// An integer unchanged; another number truncated; text parsed as a decimal integer; anything else none.
std::optional<qint64> readCatalogInt(const Json *value);
// "YYYY-MM-DD" stays; a date-time text becomes its Dhaka day key; a positive number is epoch seconds and
// becomes its Dhaka day key; anything else none.
std::optional<QString> readCatalogIsoDate(const Json *value);
// A JSON array text of the non-empty texts (or objects' "url" texts) of an array; none otherwise.
std::optional<QString> encodeCatalogImageUrls(const Json *value);

// --- Mirror generation -----------------------------------------------------------------------------------

// Starts at 0 in every process and grows by one each time the mirror has been cleared.
qint64 catalogMirrorGeneration();

// --- sync_meta reads -------------------------------------------------------------------------------------

std::optional<QString> readTenantCatalogMeta(SqliteDatabase &db, const QString &key);
// None when absent or not a decimal integer.
std::optional<qint64> readTenantCatalogMetaInt(SqliteDatabase &db, const QString &key);
// Whether a full pull of this workspace has completed into the mirror as it stands (its bookkeeping names
// the workspace and the time; clearing the mirror drops both). False when it cannot be read.
bool tenantCatalogPulledFor(SqliteDatabase &db, const QString &slug);

// --- Products ---------------------------------------------------------------------------------------------

struct ProductsPageWriteResult {
  bool aborted = false;       // the stop test answered true before a chunk
  qint64 maxWrittenSec = 0;   // greatest (server change second, id) among written products, second first
  QString maxWrittenId;
  qint64 minSkipSec = 0;      // smallest positive change second among held-back products
  bool sawSkip = false;       // any product held back because of a pending local edit
  int skippedMalformed = 0;
  int skippedPendingEdit = 0;
  // "<id> <field>" of each product refused for a figure out of range (a price past the money cap, a number
  // past 64 bits); the rest of the page is written.
  QStringList outOfRange;
  int written = 0;

  // Folds a later chunk's (or page's) result into this one.
  void merge(const ProductsPageWriteResult &other);
};

// The product ids with a pending "product.update" or "product.create" of the workspace.
QSet<QString> pendingProductEditIds(SqliteDatabase &db, const QString &workspaceId);

// Writes one chunk in one transaction (no stop test, no yield). `pendingEdits` holds the products that
// must not be overwritten.
ProductsPageWriteResult writeProductsChunk(SqliteDatabase &db, const Json *const *items, qsizetype count,
                                           const QSet<QString> &pendingEdits);

// Writes a page of product items in chunks of kProductsChunkSize, asking `shouldStop` before each chunk and yielding to the
// event loop after each. The pending-edit set is read again before every chunk. The connection is taken
// anew after every yield: a database closed meanwhile ends the page with StateError.
QCoro::Task<ProductsPageWriteResult> writeProductsPage(std::shared_ptr<AppDatabase> database, Json items,
                                                       std::function<bool()> shouldStop, QString workspaceId);

// --- Batches and serialized units -------------------------------------------------------------------------

// What a batches or units page is written against, taken just before the page is asked for. The server
// may build the page before it takes a push whose answer reaches the device first: the rows that were
// unsent when the page was asked for are still unsent as far as that page knows.
struct CatalogPageBasis {
  QString unsentRowsJson = QStringLiteral("[]");  // JSON array of the unsent outbox rows' local ids
  QString inFlightRowsJson = QStringLiteral("[]");  // those of them a push carried at that moment
  QHash<QString, QString> heldUnits;              // unit id -> the time its unsent sale was queued
  qint64 liveSequence = 0;                        // live figures applied up to then (later ones are newer)
};
CatalogPageBasis takeCatalogPageBasis(SqliteDatabase &db, const QString &workspaceId);

struct CatalogPageWriteResult {
  int written = 0;
  int skippedMalformed = 0;
  int skippedUnknownProduct = 0;  // batches only: their product is not in the mirror (not malformed)
  // "<id> <field>" of each batch refused for a figure out of range (a stock past a trillion base units, a cost
  // past the money cap, a number past 64 bits); the rest of the page is written.
  QStringList outOfRange;
};

// One transaction: batches whose product is in the mirror are written, take the place of local receipt
// batches of their product, number and branch, and are moved by their movements unsent now or when the page
// was asked for. A batch given a live figure after the page was asked for keeps it, and so does one with a
// movement whose push was under way, or answered, between the asking and the writing: the page may or may
// not hold that movement, and the device's figure holds it once. Without a basis, the page counts as asked
// for now.
CatalogPageWriteResult writeBatchesPage(SqliteDatabase &db, const Json &items, const QString &workspaceId,
                                        const CatalogPageBasis &basis);
CatalogPageWriteResult writeBatchesPage(SqliteDatabase &db, const Json &items, const QString &workspaceId);
// One transaction: every unit with an id and a product id, whether or not its product is in the mirror;
// units named by a sale line unsent now or when the page was asked for stay 'sold', units named by a
// transfer step unsent then or now keep the branch and hold the device gave them, and a unit an answered
// online write took out of stock after the page was asked for keeps what the write left. Without a basis,
// the page counts as asked for now.
CatalogPageWriteResult writeProductUnitsPage(SqliteDatabase &db, const Json &items, const QString &workspaceId,
                                             const CatalogPageBasis &basis);
CatalogPageWriteResult writeProductUnitsPage(SqliteDatabase &db, const Json &items, const QString &workspaceId);

// --- Live stock figures -----------------------------------------------------------------------------------

// Writes the server's live figure of a batch less the batch's movements not yet sent (the figure does not
// hold them), never below 0, and counts it newer than every page asked for until now. A figure that comes
// while movements of the batch are being pushed may already hold them: it waits for the push's answer
// (`settleHeldLiveBatchStock`). Returns the figure the device now holds for the batch; none when the mirror
// has no such batch.
std::optional<qint64> applyLiveBatchStock(SqliteDatabase &db, const QString &batchId, qint64 serverQty,
                                          const QString &workspaceId);

// The mark of the latest live figure written for the batch in this process (0 when none was).
qint64 liveBatchStockMark(const QString &batchId);

// An online stock write that the server answered without its new figure: the batch's figure moves by
// `delta` (never below 0) and counts as newer than every page asked for until now, so an older page cannot
// put the goods back. When a live figure of the batch was written since `markBefore` (taken before the
// write was sent), the server's figure after the write is already there and nothing moves.
void applyAnsweredStockWrite(SqliteDatabase &db, const QString &batchId, qint64 delta, qint64 markBefore,
                             const QString &now);

// An online write the server answered that took a unit out of stock (a removal, a return to its supplier):
// the device's unit takes `status` and counts as newer than every units page asked for until now, so an
// older page cannot put it back on the shelf. False when the device holds no such unit.
bool applyAnsweredUnitStatus(SqliteDatabase &db, const QString &unitId, const QString &status,
                             const QString &workspaceId, const QString &now);

// What the server's figure of a batch lacks: the sum of the batch's movements whose outbox rows are not yet
// sent, and whether a push carries one of those rows now (the server may hold it already). Of those, the
// rows of the outbox's failed set (refused by the server, or held for the user) apart: their sum, and their
// kinds, oldest first.
struct UnsentBatchStock {
  qint64 delta = 0;
  bool inFlight = false;
  qint64 refusedDelta = 0;
  QStringList refusedKinds;
};
UnsentBatchStock unsentBatchStock(SqliteDatabase &db, const QString &batchId, const QString &workspaceId);

// After a push's answer is written: the waiting live figures of batches with nothing in flight any more are
// written, when every row they waited for was answered as sent; otherwise dropped (the server may or may not
// hold those rows; the next pull settles it).
void settleHeldLiveBatchStock(SqliteDatabase &db);

// --- Putting back what unsent rows account for ---

// The device's own receipt batches ("brl_") that unsent movements of the workspace still name but the mirror
// no longer holds (it was cleared at sign-out or a switch): each is made again from its receipt line, with
// those movements as its stock, once its product is in the mirror. Returns how many were made.
int restorePendingReceiptBatches(SqliteDatabase &db, const QString &workspaceId);

// --- Products resume cursor ------------------------------------------------------------------------------

struct ProductsResumeCursor {
  qint64 watermark = 0;  // epoch seconds; 0 when absent or unreadable
  QString cursorId;      // empty when absent
};
ProductsResumeCursor readProductsResumeCursor(SqliteDatabase &db);

// A held-back product moves the watermark back to its change second (empty cursor id); otherwise the
// greatest written pair moves it on; otherwise nothing is stored. Returns the watermark now in force.
qint64 persistProductsResumeCursor(SqliteDatabase &db, const QString &cursorId, qint64 maxWrittenSec,
                                   qint64 minSkipSec, bool sawSkip);

// An empty catalog counts as pulled: the watermark becomes 1 when it is below 1.
void ensureEmptyCatalogWatermark(SqliteDatabase &db);

// --- Clearing ---------------------------------------------------------------------------------------------

// Deletes every mirror row and the six keys in one transaction, then increases the generation; a unit bought
// in and not yet sent stays (it is named by its workspace and exists nowhere else). Throws on an error
// (rolled back, generation unchanged).
void clearTenantCatalogRowsOrThrow(SqliteDatabase &db);

// The same for sign-out: an error is recorded under "auth.signout_purge_failed" and not passed on.
void clearTenantCatalogRows(AppDatabase &db);
void clearTenantCatalogRows(SqliteDatabase &db);

// Clears the mirror when it belongs to a workspace other than `slug` and returns true; false for an empty
// slug, a mirror of this workspace or of none, and on any error.
bool clearTenantCatalogRowsIfForeign(AppDatabase &db, const QString &slug);
bool clearTenantCatalogRowsIfForeign(SqliteDatabase &db, const QString &slug);

}  // namespace tavro
