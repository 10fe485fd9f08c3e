// The cart list of the sell screen, for this folder's files, the tests and the bench.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_cart_list.h"

#include "tavrolinde_mobile/src/pos/compliance.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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
  // Set while a language switch has every row made again: none is carried over, each old one goes.
  bool remakeAll_ = false;
  bool queued_ = false;
  qsizetype selected_ = 0;
  // The quantity being typed on the selected line, and when its last digit came.
  qint64 typedQty_ = 0;
  qint64 typedAtMs_ = 0;
};

}  // namespace tavro
