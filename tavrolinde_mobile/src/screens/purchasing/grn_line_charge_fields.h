// The VAT and the discount of one goods-receipt line, typed as the supplier's challan prints them for the
// whole line (not per unit, not rates), with quick-fill chips and a note when an amount looks mistyped.
// The fields hold no amount of their own: the owner reads the text and tells them the line's goods total.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

// Whole taka and two decimals, as a field takes it back ("12.05").
QString takaTextOfPaisa(qint64 paisa);

class GrnLineVatField final : public QWidget {
 public:
  GrnLineVatField(std::function<void()> onChanged, QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  // The line's goods total in paisa and whether the typed text was refused.
  void update(qint64 goodsMinor, bool invalid);
  QPushButton *suggestedChip() const { return suggested_; }
  QPushButton *freeChip() const { return free_; }
  QLabel *note() const { return note_; }

 private:
  std::function<void()> onChanged_;
  qint64 goodsMinor_ = 0;
  QLineEdit *input_;
  QPushButton *suggested_;
  QPushButton *free_;
  QLabel *note_;
};

class GrnLineDiscountField final : public QWidget {
 public:
  GrnLineDiscountField(std::function<void()> onChanged, QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  void update(qint64 goodsMinor, std::optional<qint64> vatMinor, bool invalid, bool exceedsCap);
  QLabel *capError() const { return capError_; }
  QLabel *note() const { return note_; }

 private:
  std::function<void()> onChanged_;
  qint64 goodsMinor_ = 0;
  QLineEdit *input_;
  QWidget *percentChips_;
  QLabel *capError_;
  QLabel *note_;
};

}  // namespace tavro
