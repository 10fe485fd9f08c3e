// What a user typed while reviewing one invoice scan, kept on the device in the encrypted store so that a
// restart or a crash does not lose the pass. One entry per scan ("invoice_scan_draft:" + the scan id), the
// JSON text of "version" 4, "savedAt" (milliseconds, the device clock) and "rows", valid for 24 hours. When
// the scan is opened again its reading comes from the server as usual and the typed values are laid back
// over the rows that still read the same; product matches are never kept, they come fresh each time.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class Clock;
class SecureStore;

inline constexpr qint64 kInvoiceScanDraftVersion = 4;
inline constexpr qint64 kInvoiceScanDraftMaxAgeMs = 86'400'000;

QString invoiceScanDraftKey(const QString &scanId);

struct InvoiceScanDraftRow {
  qint64 index = -1;
  QString extractedName;
  QString batchNo;
  std::optional<qint64> expiryEpochMs;
  bool expiryUnverified = false;
  qint64 qty = 0;
  qint64 unitCostMinor = 0;
  QString bonusText;
  QString vatTaka;
  QString discountTaka;
  QString mrpTaka;
  std::optional<qint64> packFactor;
  std::optional<qint64> packFromQty;
  std::optional<qint64> packFromUnitCostMinor;
  std::optional<qint64> packFromBonusQty;
  std::optional<QString> packPrinted;
  std::optional<QString> packQuestion;
  bool bonusTyped = false;
  bool packAck = false;

  // Nothing typed that a reading could not give again: quantity, cost, the conversion and the two other
  // flags do not count.
  bool isEmpty() const;
  nlohmann::ordered_json toJson() const;
  // Throws InvoiceScanDraftFormatError for a text field holding another type.
  static InvoiceScanDraftRow fromJson(const nlohmann::ordered_json &object);
  bool operator==(const InvoiceScanDraftRow &) const = default;
};
size_t qHash(const InvoiceScanDraftRow &row, size_t seed = 0);

struct InvoiceScanDraftFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct InvoiceScanDraft {
  QList<InvoiceScanDraftRow> rows;
};

enum class InvoiceScanDraftSaveStatus { saved, cleared, failed };

class InvoiceScanDraftStore {
 public:
  InvoiceScanDraftStore(std::shared_ptr<SecureStore> store, Clock *clock);

  // Rows that are empty, all empty (without a baseline) or equal to the baseline delete the entry.
  QCoro::Task<InvoiceScanDraftSaveStatus> save(QString scanId, QList<InvoiceScanDraftRow> rows,
                                               std::optional<QList<InvoiceScanDraftRow>> baseline);
  // None for an absent, invalid (deleted) or undecodable (kept) entry.
  QCoro::Task<std::optional<InvoiceScanDraft>> load(QString scanId);
  QCoro::Task<InvoiceScanDraftSaveStatus> clear(QString scanId);

  // The text `save` writes, with "savedAt" now.
  QString encode(const QList<InvoiceScanDraftRow> &rows) const;

 private:
  std::shared_ptr<SecureStore> store_;
  Clock *clock_;
};

// One draft row per review row, in order.
QList<InvoiceScanDraftRow> invoiceScanDraftRowsFrom(const QList<InvoiceScanReviewRow> &rows);
// Lays the draft over the rows that still read the same (same position, same extracted name); true when any
// row was matched.
bool applyInvoiceScanDraft(QList<InvoiceScanReviewRow> &rows, const InvoiceScanDraft &draft);

}  // namespace tavro
