// The second pass of an invoice-scan review: with the cartons in hand the receiver types, for every line
// matched to a product, the batch (lot, serial) number and the expiry read off the pack. A header counts the
// lines still open; each matched line has a card with its batch field, its expiry button, the notes on
// where its expiry came from and the shortcuts that save typing (the stock's own expiry for a batch the
// server pointed at, "Same as previous line"). The pass keeps nothing: it hands every change to the host,
// which passes the rows again; cards are updated in place so typing keeps its place.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_rows.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class InvoiceScanCartonRow;

// The batch field's caption in both languages, so that a pass switched to the other language while it shows
// says it in that one.
struct InvoiceScanBatchLabel {
  QString en;
  QString bn;
  bool operator==(const InvoiceScanBatchLabel &) const = default;
};

struct InvoiceScanCartonPassInputs {
  QList<InvoiceScanGridRow> rows;  // every line of the review, in order
  bool expiryRequired = false;
  bool expiryShown = true;
  InvoiceScanBatchLabel batchLabel;
  std::optional<InvoiceScanLotHint> lotHint;
  bool busy = false;
};

class InvoiceScanCartonPass final : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    // A row's batch text, expiry or unverified mark changed: the changed row.
    std::function<void(const InvoiceScanGridRow &)> onChanged;
    std::function<void(const InvoiceScanGridRow &)> onExpiry;
    std::function<void()> onBack;
  };
  InvoiceScanCartonPass(InvoiceScanCartonPassInputs inputs, Callbacks callbacks, QWidget *parent = nullptr);
  ~InvoiceScanCartonPass() override;

  void setInputs(InvoiceScanCartonPassInputs inputs);
  int openCount() const { return openCount_; }

 private:
  void refresh();

  InvoiceScanCartonPassInputs inputs_;
  Callbacks callbacks_;
  int openCount_ = 0;
  QLabel *subtitle_;
  QPushButton *back_;
  QVBoxLayout *cards_;
  std::vector<InvoiceScanCartonRow *> rowCards_;
};

}  // namespace tavro
