// The payment sheet's money summary, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary.h"

#include <QWidget>

namespace tavro {

class PosPaySummary final : public QWidget {
 public:
  PosPaySummary(const PosPaySummaryFigures &figures, bool bengali, QWidget *parent = nullptr);
};

}  // namespace tavro
