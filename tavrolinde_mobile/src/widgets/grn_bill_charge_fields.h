// The bill VAT and the bill discount of a goods receipt, side by side: each an amount typed in taka, or a
// read-only sum when the receipt's lines carry that charge themselves. Under the discount it says an
// amount is wanted, not a percentage, with a worked example of the challan's 2 % and a button that enters
// it; a last line says how the charges reach each batch's cost. The group judges nothing: the host reads
// the two fields, decides whether the discount is too large and passes its verdict back.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

// 2 % of an amount in minor units, rounded half away from zero; 0 for an amount of 0 or less.
qint64 grnPercentAmountMinor(qint64 amountMinor);

struct GrnBillChargeInputs {
  qint64 goodsTotalMinor = 0;
  std::optional<qint64> vatFromLinesMinor;       // present when the lines carry the VAT: their sum
  std::optional<qint64> discountFromLinesMinor;  // likewise for the discount
  bool discountExceedsTotal = false;
  bool enabled = true;  // cleared while the host submits
  bool operator==(const GrnBillChargeInputs &) const = default;
};

// The line under the charges, by where each one comes from.
QString grnBillShareText(bool vatFromLines, bool discountFromLines, bool bengali);

class GrnBillChargeFields final : public QWidget {
  Q_OBJECT

 public:
  explicit GrnBillChargeFields(const GrnBillChargeInputs &inputs, QWidget *parent = nullptr);

  // The two typed amounts ("grn-new-vat", "grn-new-discount"); the host listens to their changes and reads
  // them. Their texts stay while a field shows the lines' sum instead.
  QLineEdit *vatInput() const { return vat_; }
  QLineEdit *discountInput() const { return discount_; }

  // The host's new totals and verdicts.
  void setInputs(const GrnBillChargeInputs &inputs);

 private:
  void refresh();

  GrnBillChargeInputs inputs_;
  QLineEdit *vat_;
  QLineEdit *discount_;
  QWidget *vatEditable_;
  QWidget *discountEditable_;
  QWidget *vatFromLines_;
  QWidget *discountFromLines_;
  QLabel *vatSum_;
  QLabel *discountSum_;
  QLabel *discountHint_;
  QLabel *discountError_;
  QLabel *example_;
  QPushButton *apply_;
  QLabel *share_;
};

}  // namespace tavro
