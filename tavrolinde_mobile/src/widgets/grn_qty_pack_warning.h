// The note under a receipt line's quantity when the product comes in boxes and the number typed is not a
// whole number of boxes' worth of pieces: it says the number reads as pieces and offers the one-tap
// correction that its host carries out (the quantity read as boxes). It keeps nothing: the host passes its
// values again on every change.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

struct GrnQtyPackWarningInputs {
  qint64 enteredQuantity = 0;  // as typed, read as pieces; 0 when the text is not a number
  qint64 packSize = 1;         // pieces in one box; 1 when unknown
  std::optional<QString> dosageForm;
  bool fixEnabled = false;
  bool operator==(const GrnQtyPackWarningInputs &) const = default;
};

// Whether the warning shows: a box of 2 or more and a positive quantity that is below a box or not a
// whole number of boxes.
bool grnQtyPackWarningShows(qint64 enteredQuantity, qint64 packSize);

class GrnQtyPackWarning final : public QWidget {
  Q_OBJECT

 public:
  GrnQtyPackWarning(const GrnQtyPackWarningInputs &inputs, std::function<void()> onFix, QWidget *parent = nullptr);

  // The host's new values; the texts follow the language in force at the widget.
  void setInputs(const GrnQtyPackWarningInputs &inputs);

 private:
  void refresh();

  GrnQtyPackWarningInputs inputs_;
  std::function<void()> onFix_;
  QLabel *text_;
  QPushButton *fix_;
};

}  // namespace tavro
