// The VAT, the discount and the pack MRP of one goods-receipt line, typed as the supplier's challan prints
// them for the whole line (not per unit, not rates), with quick-fill chips and a hint line that says what
// the figure means or why it looks mistyped. The fields judge nothing: the owner reads the texts, decides
// whether they are refused or over the line's ceiling and passes its verdict back on every change.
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

// A charge field's text read loosely for its chips and hints: a decimal number times 100, rounded; none for
// a blank text or one that is no number.
std::optional<qint64> grnLooseTypedMinor(const QString &text);

class GrnLineVatField final : public QWidget {
 public:
  explicit GrnLineVatField(std::function<void()> onChanged, QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  // The line's goods value in paisa (0 while unknown) and whether the owner refused the typed text.
  void update(qint64 lineGoodsMinor, bool invalid);
  QPushButton *suggestedChip() const { return suggested_; }
  QPushButton *freeChip() const { return free_; }
  QLabel *error() const { return error_; }
  QLabel *hint() const { return hint_; }

 private:
  std::function<void()> onChanged_;
  qint64 goodsMinor_ = 0;
  bool invalid_ = false;
  QLineEdit *input_;
  QLabel *error_;
  QPushButton *suggested_;
  QPushButton *free_;
  QLabel *hint_;
};

class GrnLineDiscountField final : public QWidget {
 public:
  explicit GrnLineDiscountField(std::function<void()> onChanged, QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  // The goods value, the line's VAT as the owner read it, and its two verdicts.
  void update(qint64 lineGoodsMinor, std::optional<qint64> lineVatMinor, bool invalid, bool overCeiling);
  QPushButton *percentChip(int percent) const;
  QLabel *error() const { return error_; }
  QLabel *hint() const { return hint_; }

 private:
  std::function<void()> onChanged_;
  qint64 goodsMinor_ = 0;
  std::optional<qint64> vatMinor_;
  bool invalid_ = false;
  bool overCeiling_ = false;
  QLineEdit *input_;
  QLabel *error_;
  QWidget *percentChips_;
  QPushButton *five_;
  QPushButton *ten_;
  QLabel *hint_;
};

// Only a "Pack MRP differs?" button until the user asks for the field, or while the field holds a text (an
// edited line); once shown it stays, even when the text is cleared again.
class GrnLineMrpField final : public QWidget {
 public:
  explicit GrnLineMrpField(std::function<void()> onChanged, QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  void update(bool invalid);
  bool revealed() const { return revealed_; }

 private:
  std::function<void()> onChanged_;
  bool revealed_ = false;
  bool invalid_ = false;
  QPushButton *reveal_;
  QWidget *fieldBox_;
  QLineEdit *input_;
  QLabel *error_;
};

}  // namespace tavro
