// The reprint banner of the last sale, for this folder's files and the tests; the sell layout places it
// through its slot.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_reprint_banner.h"

#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Timer;

class PosReprintBanner final : public QWidget {
 public:
  explicit PosReprintBanner(ProviderContainer &container, QWidget *parent = nullptr);
  ~PosReprintBanner() override;

 private:
  void rebuild();
  void armSettlingExpiry(const LastCompletedSale &sale, qint64 nowMicros);
  QCoro::Task<void> reprint(LastCompletedSale sale);

  ProviderContainer &container_;
  bool reprintBusy_ = false;
  std::unique_ptr<Timer> settlingTimer_;
  QVBoxLayout *column_;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
