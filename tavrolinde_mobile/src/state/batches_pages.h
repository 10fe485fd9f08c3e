// The inventory's Batches tab read a page at a time: the lots by expiry, soonest first, the next page as the
// list is scrolled, and a search asked of the server (or, offline, of the device's indexed table) rather than
// looked for among lots held on the device. A shop of 300,000 lots holds only the pages it has scrolled
// through, so a lot past the first page is found by its number or its product's name without reading the
// rest.
//
// A new search or a refresh supersedes any page still on its way: its answer is dropped, so one search's
// lots never land under another's.
#pragma once

#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class SqliteDatabase;

// Where the device's next page starts: after this lot in the (stored expiry text, row) order.
struct BatchesDeviceCursor {
  QString expiryText;
  qint64 row = 0;
  bool operator==(const BatchesDeviceCursor &) const = default;
};

// One page read from the device's own lots.
struct BatchesDevicePage {
  QList<inventory::Batch> batches;
  std::optional<BatchesDeviceCursor> next;  // none when this page was the last
};

// The device's own lots of products that are not archived, by the stored expiry text (then the row), at most
// `limit` after `after`. A non-blank `search` keeps the lots whose product's name, generic name or maker has
// words beginning with its words (the products' full-text index), or whose batch number begins with it (the
// lots' batch-number index), either way without reading every lot.
BatchesDevicePage deviceBatchesPage(SqliteDatabase &db, const QString &search, const std::optional<BatchesDeviceCursor> &after,
                                    int limit);

// The lots the tab names in its header: expired, and expiring within 30 days (today's Dhaka day included).
struct BatchExpiryCounts {
  qint64 expired = 0;
  qint64 expiringSoon = 0;
  bool operator==(const BatchExpiryCounts &) const = default;
};

// Both counts of the device's own lots of products that are not archived, read from the expiry index (only
// the lots that expire before the end of the window are visited), less the archived products' lots.
BatchExpiryCounts deviceBatchExpiryCounts(SqliteDatabase &db, const QDateTime &now);
// The same counts over lots held in memory (the demo lots).
BatchExpiryCounts batchExpiryCountsOf(const QList<inventory::Batch> &batches, const QDateTime &now);

struct BatchesPagesState {
  QList<inventory::Batch> batches;  // the pages read so far, in their order
  QString search;                   // what the pages answer (trimmed)
  bool hasLoaded = false;           // the first page of this search has arrived
  bool hasMore = false;
  bool isLoading = false;
  bool isLoadingMore = false;
  bool fromDevice = false;  // the server could not be reached: the device's own lots
  bool isDemo = false;      // no workspace: the demo lots
  std::optional<QString> error;  // the first page failed (a refusal, or no database offline)
  std::optional<QString> moreError;  // the last further page failed; the next scroll asks again
  std::optional<BatchExpiryCounts> counts;
  bool operator==(const BatchesPagesState &) const = default;
};

class BatchesPagesController : public StateNotifier<BatchesPagesState> {
 public:
  static constexpr int kPageSize = 50;

  explicit BatchesPagesController(Ref ref) : StateNotifier(BatchesPagesState{}), ref_(std::move(ref)) {}

  // Page one of `search` (trimmed); nothing when that search is already loaded or loading. The counts are
  // read with the first search only.
  QCoro::Task<void> search(QString search);
  // Page one of the current search again, and the counts.
  QCoro::Task<void> refresh();
  // The next page; only once page one has arrived, while nothing loads and more exist.
  QCoro::Task<void> loadMore();

 private:
  struct Fetched;
  QCoro::Task<void> readPageOne(bool withCounts);
  QCoro::Task<Fetched> fetch(QString search, int page, std::optional<BatchesDeviceCursor> after, bool device);
  void readCounts();

  Ref ref_;
  quint64 generation_ = 0;
  int page_ = 0;  // the server's last page read
  std::optional<BatchesDeviceCursor> after_;
};

// The device's own lots of one product (of any status), by expiry: the product index, at most `limit`.
QList<inventory::Batch> deviceProductBatches(SqliteDatabase &db, const QString &productId, int limit);

// The lots of one product, by expiry, for its batches sheet: the server's list of that product ("product_id"),
// offline the device's own; the demo lots of the product without a workspace. A refusal is its error. At
// most 200 (a product's lots are few; the Batches tab reaches any number).
extern const FutureProviderFamily<BatchesSnapshot, QString> productBatchesProvider;

// One controller while the tab is shown; a change of workspace makes a new one.
extern const StateNotifierProvider<BatchesPagesController> batchesPagesControllerProvider;

}  // namespace tavro
