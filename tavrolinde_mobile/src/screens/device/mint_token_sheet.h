// Adding a device: the admin picks a branch and a device kind and mints a short-lived pairing token, shown
// as text (with a copy button), its lifetime and the QR code the new device scans. The token lives only
// in this sheet; nothing is stored on this device.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Whole minutes of a lifetime in seconds, halves away from zero (630 s → 11).
qint64 pairTokenLifetimeMinutes(qint64 seconds);

// A QR code drawn dark on a white rounded tile.
class PairQrView final : public QWidget {
  Q_OBJECT

 public:
  explicit PairQrView(QString text, int side = 180, QWidget *parent = nullptr);
  const QString &text() const { return text_; }
  QSize sizeHint() const override { return {side_ + 2 * kPadding, side_ + 2 * kPadding}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  static constexpr int kPadding = 12;
  QString text_;
  int side_;
};

QCoro::Task<void> showMintTokenSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
