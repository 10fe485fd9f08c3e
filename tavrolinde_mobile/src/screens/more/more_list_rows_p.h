// The rows of the generic server lists: the standard two-line row and the supplier row with its status
// chip.
#pragma once

#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"

#include <QWidget>

namespace tavro {

class TwoLineRow final : public QWidget {
 public:
  TwoLineRow(TwoLineRowTexts texts, QWidget *parent = nullptr);
  const TwoLineRowTexts &texts() const { return texts_; }

 private:
  TwoLineRowTexts texts_;
};

class SupplierRow final : public QWidget {
 public:
  SupplierRow(SupplierRowTexts texts, bool bengali, QWidget *parent = nullptr);
  const SupplierRowTexts &texts() const { return texts_; }

 private:
  SupplierRowTexts texts_;
};

}  // namespace tavro
