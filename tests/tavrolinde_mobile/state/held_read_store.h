// The real encrypted store whose reads answer only once the test lets them, so a test can act while the
// first read of a preference is still waiting.
#pragma once

#include "platform/secure_store.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace tavro::test {

class HeldReadStore final : public SecureStore {
 public:
  explicit HeldReadStore(QString folder) : SecureStore(std::move(folder)) {}
  QCoro::Task<std::optional<QString>> read(QString key) override {
    while (holding) {
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(1);
      co_await qCoro(timer).waitForTimeout();
    }
    co_return co_await SecureStore::read(std::move(key));
  }
  bool holding = true;
};

}  // namespace tavro::test
