// The widget classes of grn_line_landed_cost.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_line_landed_cost.h"

#include <QLabel>

namespace tavro {

// The echo of one line ("grn-line-landed-cost-<line id>"), muted at 12 points.
class GrnLineLandedCost final : public QLabel {
 public:
  GrnLineLandedCost(const GoodsReceiptLineDto &line, bool finalized, QWidget *parent = nullptr);
};

// The paragraph under the lines ("grn-detail-landed-cost-note").
class GrnLandedCostNote final : public QLabel {
 public:
  explicit GrnLandedCostNote(QWidget *parent = nullptr);

 private:
  void tell(bool bengali);
};

}  // namespace tavro
