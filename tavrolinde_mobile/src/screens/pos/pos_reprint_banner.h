// The strip for the sale just completed: its number and a reminder to reprint when the receipt did not
// print, the WhatsApp and e-mail receipt buttons and "Reprint". While checkout still waits for the
// server's number (at most 6 seconds from completion) it says so and holds back the reprint.
#pragma once

#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Timer;

inline constexpr qint64 kReceiptSettlingWindowMicros = 6'000'000;

// True while the sale is flagged settling and less than 6 seconds have passed since its completion.
bool posReceiptIsSettling(const LastCompletedSale &sale, qint64 nowMicros);
QString posReprintBannerHeadline(const LastCompletedSale &sale, bool bengali, bool settling);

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
