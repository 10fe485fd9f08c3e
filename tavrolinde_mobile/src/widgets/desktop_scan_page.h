// The full-window page of one desktop scan (the hardware's scanOnce): a top bar with a close cross and the
// title, and the instruction in the middle, all inside a keyboard capture (4 characters at least, 100 ms
// between keys at most). The composition root hands scanOnDesktopPage to the hardware (setDesktopScanSurface).
#pragma once

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

// Shows the page over `context`'s window and answers the first code typed on it or added to `stream`, or
// none when the close cross is pressed, the window goes, the stream ends or `context` has no window.
QCoro::Task<std::optional<QString>> scanOnDesktopPage(QWidget *context, const Clock &clock, ScanCodeStream &stream);

class DesktopScanPage final : public QWidget {
 public:
  DesktopScanPage(const Clock &clock, std::function<void(std::optional<QString>)> onDone, QWidget *window);
  ~DesktopScanPage() override;

  // Ends the page with `code` (none: closed without one). Later calls do nothing.
  void finish(std::optional<QString> code);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::function<void(std::optional<QString>)> onDone_;
};

}  // namespace tavro
