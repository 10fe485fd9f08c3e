// The sheets of one supplier invoice waiting to be read, and the views around the line review: the upload
// step with its tray of sheets, the full-size view of a sheet, the extracting step, the step between two
// sheets and the error banner. A tray holds at most 8 sheets of at most 10 MiB each, in memory only. The
// views keep nothing: they are built from what the screen passes and call back into it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

inline constexpr int kInvoiceSheetLimit = 8;
inline constexpr qint64 kInvoiceSheetMaxBytes = 10'485'760;

struct StagedInvoiceSheet {
  QString key;  // "sheet_<n>"
  QByteArray bytes;
  QString filename;
  std::optional<QString> mimeType;
  bool operator==(const StagedInvoiceSheet &) const = default;
};

struct SheetStageDrops {
  int overLimit = 0;
  int oversize = 0;
  bool operator==(const SheetStageDrops &) const = default;
};

class InvoiceSheetQueue {
 public:
  // Oversize sheets are skipped first, so they never count against the limit.
  SheetStageDrops stage(const QList<StagedInvoiceSheet> &sheets);
  // Never reused, also for a sheet that stage refuses.
  QString nextKey() { return QStringLiteral("sheet_") + QString::number(++keySeq_); }
  const QList<StagedInvoiceSheet> &sheets() const { return sheets_; }
  bool isEmpty() const { return sheets_.isEmpty(); }
  int size() const { return int(sheets_.size()); }
  bool isFull() const { return sheets_.size() >= kInvoiceSheetLimit; }
  std::optional<StagedInvoiceSheet> takeHead();
  void returnHead(const StagedInvoiceSheet &sheet);
  void reorder(const QString &key, int delta);
  void discard(const QString &key);
  void markConfirmed();

  const std::optional<StagedInvoiceSheet> &head() const { return head_; }
  int confirmedCount() const { return confirmedCount_; }
  const std::optional<QString> &note() const { return note_; }
  void setNote(std::optional<QString> note) { note_ = std::move(note); }

 private:
  QList<StagedInvoiceSheet> sheets_;
  int keySeq_ = 0;
  std::optional<StagedInvoiceSheet> head_;
  int confirmedCount_ = 0;
  std::optional<QString> note_;
};

// "1 dropped (limit 8 sheets); 2 over 10 MB"; none when nothing was dropped.
std::optional<QString> sheetStageNote(const SheetStageDrops &drops, bool bengali);

struct InvoiceScanUploadInputs {
  bool bengali = false;
  QList<StagedInvoiceSheet> sheets;
  std::optional<QString> note;
  bool busy = false;
  std::optional<QString> error;
  std::function<void(const QString &key)> onDiscard;
  std::function<void(const QString &key, int delta)> onReorder;
  std::function<void()> onScan;
  std::function<void()> onCapture;
};

// The upload step; `supplierField` and `handoffPanel` (may be null) are placed into it.
QWidget *invoiceScanUploadStep(const InvoiceScanUploadInputs &inputs, QWidget *supplierField, QWidget *handoffPanel,
                               QWidget *parent);
QWidget *invoiceScanExtractingStep(bool bengali, QWidget *parent);
QWidget *invoiceScanErrorBanner(const QString &message, QWidget *parent);

struct InvoiceScanNextSheetInputs {
  bool bengali = false;
  int confirmed = 0;
  int total = 0;
  int staged = 0;
  bool busy = false;
  std::function<void()> onScanNext;
  std::function<void()> onOpenReceipt;
};
QWidget *invoiceScanNextSheetStep(const InvoiceScanNextSheetInputs &inputs, QWidget *parent);

// The full-size dialog ("invoice-scan-sheet-full"), modal; returns when it closes.
void showSheetFullSize(QWidget *context, const StagedInvoiceSheet &sheet, bool bengali);
// The dialog itself, not shown (the gallery renders it).
QWidget *invoiceScanSheetFullView(const StagedInvoiceSheet &sheet, bool bengali, std::function<void()> onClose,
                                  QWidget *parent);

}  // namespace tavro
