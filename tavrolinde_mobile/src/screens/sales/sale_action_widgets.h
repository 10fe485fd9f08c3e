// The entry fields the refund and void screens are built from: one line of a partial refund, the reason
// with its preset chips, and the manager PIN. None of them reads application state; each is given its data
// and reports through its callback. The reason and the PIN follow a language switched while they show.
#pragma once

#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace tavro {

// What one line's row reports: the typed quantity and amount and the first rule they break (none when the
// line is acceptable). A row with both fields blank reports no entry at all.
struct LineRefundEntry {
  QString lineId;
  double quantity = 0;  // 0 when the text is not a number
  qint64 amountMinor = 0;  // the typed taka read exactly, rounded half away from zero; 0 when not a number
  std::optional<QString> error;
  bool operator==(const LineRefundEntry &) const = default;
};

// Amounts for editing: 15050 → "150.50", 15000 → "150".
QString refundAmountEditText(qint64 minor);

// A box with a rounded border on the surface: the sale's summary card and each refund line.
QWidget *saleRoundedBox(QWidget *parent);

// The look of a choice chip of the refund and void pages (a reason, a refund method), chosen or not.
void styleSaleChoiceChip(QPushButton *chip, bool on);

// A caption above a field, muted and semi-bold.
QLabel *saleActionCaption(const QString &text, QWidget *parent);

}  // namespace tavro
