// The refund line, the reason picker and the PIN field of the refund and void pages, for this folder's files
// and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavro {

class LineRefundRow final : public QWidget {
 public:
  struct Setup {
    QString lineId;
    QString name;
    double soldQuantity = 0;  // as the sale gave it
    QString soldUnit;         // "kg", "L", … for a weighed or measured line; empty for one counted in units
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
  // The batch and compliance reasons only in a pharmacy.
  ReasonPicker(QLineEdit *field, std::function<void(const QString &)> onChanged, bool pharmacy, QWidget *parent = nullptr);
  static QStringList presets(bool pharmacy);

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

}  // namespace tavro
