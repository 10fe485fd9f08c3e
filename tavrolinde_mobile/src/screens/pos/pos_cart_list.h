// The current sale's lines on the sell screen. Each row shows what is sold (name, batch, IMEI or weight),
// the controls that fit the kind of line, the line total, the serial fields of a gadget shop, the edit chips
// and the compliance findings of the line. Dragging a row towards the start edge removes it. Every change
// goes through PosCartNotifier by line index; the list redraws from the cart.
#pragma once

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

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

  explicit PosCartList(ProviderContainer &container, QWidget *parent = nullptr);

  // The rows built for the cart now, in cart order (tests and the bench read them).
  int rowCount() const { return int(rows_.size()); }

 private:
  void scheduleRebuild();
  void rebuild();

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
};

}  // namespace tavro
