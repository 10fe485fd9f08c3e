// The current sale's lines on the sell screen. Each row shows what is sold (name, batch, IMEI or weight),
// the controls that fit the kind of line, the line total, the serial fields of a gadget shop, the edit chips
// and the compliance findings of the line. Dragging a row towards the start edge removes it. Every change
// goes through PosCartNotifier by line index; the list redraws from the cart.
//
// By keyboard the list is one stop of the Tab order with a selected line, marked while the focus is in the
// list: Up and Down move the selection; + and − press the line's own plus and minus; digits type the line's
// quantity; Enter opens its quantity (or weight) entry; Delete removes it. Tab goes on to the selected line's
// own buttons (its unit, quantity and price controls, "Custom price", the line total's discount), so nothing a
// pointer can do to a line is out of reach. Lines whose kind has no stepper (a serialized unit, a weighed
// line) take no quantity keys, as they show no stepper.
#pragma once

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// True when the line carries a serial number or an IMEI that is not empty.
bool cartLineHasSerial(const CartLine &line);
// The key of a line's swipe wrapper: "unit:<unit id>", or product, batch, loose, sold unit and weighed
// joined by ":".
QString cartLineIdentity(const CartLine &line);

class PosCartList final : public QWidget {
 public:
  // Opens the discount of one line (the discount dialog); none: the line total is not tappable.
  using LineDiscountOpener = std::function<void(ProviderContainer &container, QWidget *context, qsizetype index)>;
  static LineDiscountOpener &lineDiscountOpener();

  // Digits typed further apart than this start a new quantity.
  static constexpr qint64 kTypedQtyPauseMs = 1000;

  explicit PosCartList(ProviderContainer &container, QWidget *parent = nullptr);

  // The rows built for the cart now, in cart order (tests and the bench read them).
  int rowCount() const { return int(rows_.size()); }
  // The line the keys act on.
  qsizetype selectedLine() const { return selected_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void scheduleRebuild();
  void rebuild();
  void select(qsizetype index);
  // Marks the selected row while the focus is in the list, and lets Tab reach that row's buttons only.
  void showSelection();
  // Presses the selected row's control of that name prefix ("pos-line-plus-"), when the row has it.
  bool pressLineControl(const QString &prefix);
  void typeQtyDigit(int digit);

  ProviderContainer &container_;
  QScrollArea *scroll_;
  QWidget *body_;
  QVBoxLayout *column_;
  QWidget *empty_;
  struct Row {
    QWidget *widget;
    CartLine line;
    QList<ComplianceBlock> findings;
  };
  QList<Row> rows_;
  bool queued_ = false;
  qsizetype selected_ = 0;
  // The quantity being typed on the selected line, and when its last digit came.
  qint64 typedQty_ = 0;
  qint64 typedAtMs_ = 0;
};

}  // namespace tavro
