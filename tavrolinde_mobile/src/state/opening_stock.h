// The stock already on the shelves when a shop starts: rows staged one per product and batch, kept after
// every change as one device-local draft per workspace (never synced), and imported to the server in
// chunks of 100. Accepted rows leave the list, failed ones stay with their error; the MRPs of accepted rows
// are then confirmed on the local products.
//
// Staged rows belong to the workspace they were staged in: switching workspaces shows that workspace's
// rows, and a draft stored on the device is read before anything is written over it, also when the rows
// were staged before the database had opened.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;
class SqliteDatabase;

struct OpeningStockRow {
  QString clientRowId;
  QString name;
  qint64 qty = 1;
  qint64 mrpPaisa = 0;
  std::optional<QString> catalogBrandId;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  std::optional<QString> generic;
  std::optional<QString> manufacturer;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<qint64> pack;
  std::optional<QString> baseUom;
  std::optional<qint64> unitCostPaisa;
  std::optional<qint64> sellPricePaisa;
  std::optional<QString> batchNo;
  std::optional<qint64> expiresAt;  // whole seconds since 1970 (UTC)
  std::optional<QString> imageUrl;
  std::optional<QString> lastError;

  std::optional<QDateTime> expiryDate() const;
  bool isExpired(const QDateTime &now) const;
  Json toDraftJson() const;
  // None unless "client_row_id" and "name" are texts that are not empty. Throws WireFieldTypeError for a
  // value of the wrong kind.
  static std::optional<OpeningStockRow> fromDraftJson(const Json &object);
  Json toImportJson() const;
  bool operator==(const OpeningStockRow &) const = default;
};

// The changes of an edit; a clear flag wins over a new value of its field.
struct OpeningStockEdit {
  qint64 qty = 1;
  qint64 mrpPaisa = 0;
  std::optional<qint64> unitCostPaisa;
  std::optional<qint64> sellPricePaisa;
  std::optional<QString> batchNo;
  std::optional<qint64> expiresAt;
  bool clearUnitCost = false;
  bool clearSellPrice = false;
  bool clearBatchNo = false;
  bool clearExpiry = false;
};

struct OpeningStockState {
  QList<OpeningStockRow> rows;
  std::optional<QString> branchId;  // none: every branch
  bool importing = false;
  qint64 chunksTotal = 0;
  qint64 chunksDone = 0;
  // Each row's selling price (else its MRP) times its quantity.
  qint64 totalValuePaisa() const;
  bool operator==(const OpeningStockState &) const = default;
};

struct OpeningStockImportSummary {
  qint64 imported = 0;
  qint64 deduped = 0;
  qint64 failed = 0;
  std::optional<QString> abortReason;  // "offline", "already_importing", or a failed chunk's message
  bool operator==(const OpeningStockImportSummary &) const = default;
};

// The one draft (id 1) of one workspace in "opening_stock_drafts".
class OpeningStockDraftRepository {
 public:
  // Throws StateError for an empty workspace id.
  OpeningStockDraftRepository(SqliteDatabase &db, QString workspaceId);

  struct Draft {
    std::optional<QString> branchId;
    QList<OpeningStockRow> rows;
  };
  // A stored draft that cannot be read is deleted and read as none.
  Draft load();
  void save(const QList<OpeningStockRow> &rows, const std::optional<QString> &branchId, const QString &now);
  // The same with "rows_json" already written.
  void saveRowsJson(const QString &rowsJson, const std::optional<QString> &branchId, const QString &now);
  void clear();

 private:
  SqliteDatabase &db_;
  QString workspaceId_;
};

class OpeningStockController : public StateNotifier<OpeningStockState> {
 public:
  explicit OpeningStockController(Ref ref);

  struct NewRow {
    QString name;
    qint64 qty = 1;
    qint64 mrpPaisa = 0;
    std::optional<QString> catalogBrandId, sku, barcode, generic, manufacturer, strength, dosageForm;
    std::optional<qint64> pack;
    std::optional<QString> baseUom;
    std::optional<qint64> unitCostPaisa, sellPricePaisa;
    std::optional<QString> batchNo;
    std::optional<qint64> expiresAt;
    std::optional<QString> imageUrl;
  };

  // A failing draft write is thrown after the state has changed.
  OpeningStockRow addRow(const NewRow &row);
  void updateRow(const QString &clientRowId, const OpeningStockEdit &edit);
  void removeRow(const QString &clientRowId);
  void clear();
  QCoro::Task<OpeningStockImportSummary> import();

 private:
  // The rows of each workspace while another is shown ("" without a workspace), and whether each
  // workspace's stored draft has been read.
  struct Staged {
    OpeningStockState state;
    bool loaded = false;
  };
  QString activeKey();
  std::optional<OpeningStockDraftRepository> repository(const QString &key);
  // Shows the active workspace's rows, reading its stored draft first when that can be done now.
  void follow();
  void persist(const QString &key, const OpeningStockState &state);
  void setFor(const QString &key, OpeningStockState next);
  // "rows_json" of the rows, each row's text reused while the row is unchanged: the whole draft is written
  // after every change, and a long list must not be serialised again for each row added.
  QString draftRowsJson(const QList<OpeningStockRow> &rows);

  Ref ref_;
  QHash<QString, std::pair<OpeningStockRow, QString>> draftTexts_;
  QString shownKey_;
  QHash<QString, Staged> staged_;
  qint64 rowCounter_ = 0;
};

extern const StateNotifierProvider<OpeningStockController> openingStockControllerProvider;

// Opening stock for the products of one variant group, sent at once to the same import, online only:
// nothing is staged, stored or queued on the device.
struct VariantStockImportRow {
  QString clientRowId;
  QString sku;
  QString name;
  qint64 qty = 1;
  qint64 mrpPaisa = 0;
  std::optional<qint64> unitCostPaisa;
  std::optional<QString> batchNo;  // trimmed; none when empty
  Json toImportJson() const;
};

struct VariantStockImportCounts {
  qint64 added = 0;
  qint64 alreadyAdded = 0;
  qint64 failed = 0;
  bool operator==(const VariantStockImportCounts &) const = default;
};

// One POST of the rows in their order, with the branch when there is one. The answer's "results" are
// counted by their "ok" and "deduped" flags (a missing flag is false); an answer without them counts none.
QCoro::Task<Result<VariantStockImportCounts, AuthApiError>> importVariantStock(std::shared_ptr<ApiClient> api,
                                                                              std::optional<QString> branchId,
                                                                              QList<VariantStockImportRow> rows);

}  // namespace tavro
