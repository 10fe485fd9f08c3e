// The entry fields the refund and void screens are built from: one line of a partial refund, the reason
// with its preset chips, and the manager PIN. None of them reads application state; each is given its data
// and reports through its callback. The reason and the PIN follow a language switched while they show.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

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

class LineRefundRow final : public QWidget {
 public:
  struct Setup {
    QString lineId;
    QString name;
    double soldQuantity = 0;  // as the sale gave it
    qint64 lineTotalMinor = 0;  // as the sale gave it, not clamped
    QString numberLocale;  // "bn_BD" or "en_BD"
    QString identityText;
    std::optional<QString> ordinalLabel;
    qint64 listMinor = 0;
    qint64 discountMinor = 0;
    // The refund money of a typed quantity (a whole count or a weight, as the line decides).
    std::function<qint64(double quantity)> money;
    std::function<void(const std::optional<LineRefundEntry> &)> onChanged;
  };
  explicit LineRefundRow(Setup setup, QWidget *parent = nullptr);

  const QString &lineId() const { return setup_.lineId; }
  QLineEdit *quantityField() const { return quantity_; }
  QLineEdit *amountField() const { return amount_; }

 private:
  void quantityChanged();
  void report();

  Setup setup_;
  QLineEdit *quantity_;
  QLineEdit *amount_;
  QString lastFilled_;
};

// The reason: four preset chips (keyed "sale-reason-chip-" and the text with "-" for blanks) over a field
// of one's own ("sale-reason-field", at most 500 characters).
class ReasonPicker final : public QWidget {
 public:
  ReasonPicker(QLineEdit *field, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  static QStringList presets();

 private:
  void restyle();
  void retranslate();
  QLabel *caption_ = nullptr;
  QLineEdit *field_;
  QList<QPushButton *> chips_;
};

// The manager PIN ("sale-pin-field"): digits only, at most 32, obscured.
class PinEntryField final : public QWidget {
 public:
  static constexpr int kMaxDigits = 32;
  PinEntryField(QLineEdit *field, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

 private:
  void retranslate();
  QLabel *caption_ = nullptr;
  QLineEdit *field_ = nullptr;
};

// A caption above a field, muted and semi-bold.
QLabel *saleActionCaption(const QString &text, QWidget *parent);

}  // namespace tavro
