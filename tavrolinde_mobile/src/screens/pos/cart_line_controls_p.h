// The quantity, weight, loose and unit controls of a cart line, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/cart_line_controls.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

class ProviderContainer;

// Shows the quantity it was built with; a new quantity needs a new stepper.
class CartQtyStepper final : public QWidget {
 public:
  CartQtyStepper(ProviderContainer &container, qsizetype index, qint64 qty, std::optional<QString> unitWord,
                 QWidget *parent = nullptr);
};

// Display only: it has no button and reports nothing.
class CartUnitQtyBadge final : public QWidget {
 public:
  explicit CartUnitQtyBadge(QWidget *parent = nullptr);
};

// Copies the product out of `line`, which need not outlive the constructor.
class CartWeightChip final : public QWidget {
 public:
  CartWeightChip(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent = nullptr);
};

// `looseWord` appears only in the tooltip of a pack whose form has a loose unit.
class CartLooseToggle final : public QWidget {
 public:
  CartLooseToggle(ProviderContainer &container, qsizetype index, const CartLine &line, const QString &looseWord,
                  QWidget *parent = nullptr);
};

// Like the weight chip, keeps the product and not the line.
class CartUomSwitch final : public QWidget {
 public:
  CartUomSwitch(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent = nullptr);
};

}  // namespace tavro
