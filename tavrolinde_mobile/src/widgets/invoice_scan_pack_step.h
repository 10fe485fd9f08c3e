// Two views on a scanned invoice line's card. The candidate picker lists the catalogue products the server
// proposed, says whether the best one was adopted or the choice is too close to call, and reports the one
// picked. The pack step settles whether the line's quantity and rate count packs or single pieces: it shows
// the conversion taken, or asks when the invoice and the product record leave it open, with the one-tap
// answers. Neither keeps state: the host passes the line's values again after every change.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_rows.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

// The lead or a confidence as a whole percentage (halves away from zero), "13%" or "১৩%".
QString scanPercentText(double fraction, bool bengali);

struct InvoiceScanCandidatePickerInputs {
  QString rowKey;
  QList<InvoiceMatchCandidateDto> candidates;
  std::optional<QString> selectedProductId;
  bool autoMatched = false;
  std::optional<double> lead;
  bool enabled = true;
  bool operator==(const InvoiceScanCandidatePickerInputs &) const = default;
};

class InvoiceScanCandidatePicker final : public QWidget {
  Q_OBJECT

 public:
  using OnPick = std::function<void(const InvoiceMatchCandidateDto &)>;
  InvoiceScanCandidatePicker(InvoiceScanCandidatePickerInputs inputs, OnPick onPick, QWidget *parent = nullptr);
  void setInputs(InvoiceScanCandidatePickerInputs inputs);

 private:
  void rebuild();

  InvoiceScanCandidatePickerInputs inputs_;
  OnPick onPick_;
  QVBoxLayout *column_;
};

struct InvoiceScanPackStepInputs {
  QString rowKey;
  ScanPackBasis basis;
  std::optional<AppliedPackConversion> applied;
  qint64 quantity = 0;
  qint64 unitCostMinor = 0;
  std::optional<QString> dosageForm;
  bool acknowledged = false;
  bool enabled = true;
  bool operator==(const InvoiceScanPackStepInputs &) const = default;
};

class InvoiceScanPackStep final : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> onUndo;
    std::function<void(bool)> onAcknowledge;
    std::function<void(qint64 factor)> onApply;
  };
  InvoiceScanPackStep(InvoiceScanPackStepInputs inputs, Callbacks callbacks, QWidget *parent = nullptr);
  void setInputs(InvoiceScanPackStepInputs inputs);

 private:
  void rebuild();
  void buildApplied(bool bn);
  void buildUnstated(bool bn);
  void buildConflict(bool bn);

  InvoiceScanPackStepInputs inputs_;
  Callbacks callbacks_;
  QVBoxLayout *column_;
};

}  // namespace tavro
