// The built-in printer of counter terminals that have one. The desktop has none: the service never binds
// and every job answers false.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"

#include <functional>

namespace tavro {

// The job without any ESC t n (select character code table): the built-in printer keeps its own table.
// An ESC t at the very end, without its parameter byte, is copied as it is. The scan reads no other
// command, so the three bytes also go where they occur inside other data.
QByteArray stripEscPosCodepage(const QByteArray &job);

// Whether a built-in printer is present; false on the desktop.
QCoro::Task<bool> probeSunmiAvailable();

class SunmiBuiltInPrinter final : public Printer {
 public:
  explicit SunmiBuiltInPrinter(std::function<bool()> isAndroid);

  bool bound() const { return bound_; }
  // False when the printer service cannot be bound (always on the desktop).
  QCoro::Task<bool> printBytes(QByteArray job) override;

 private:
  QCoro::Task<bool> ensureBound();

  std::function<bool()> isAndroid_;
  bool bound_ = false;
};

}  // namespace tavro
