// The widget class of pairing_method_selector.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/pairing_method_selector.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

namespace tavro {

class PairingMethodSelector final : public QWidget {
 public:
  // A tap calls `onChanged` with the segment's method, also when it is the chosen one already.
  PairingMethodSelector(PairMethod selected, std::function<void(PairMethod)> onChanged, bool bengali,
                        QWidget *parent = nullptr);

  PairMethod selected() const { return selected_; }
  void setSelected(PairMethod method);
  QPushButton *segment(PairMethod method) const { return method == PairMethod::qr ? qr_ : manual_; }
  // 0 under the QR segment, 1 under the manual one, in between while sliding.
  qreal highlightPosition() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void retell(bool bengali);
  void restyle();

  PairMethod selected_;
  std::function<void(PairMethod)> onChanged_;
  QPushButton *qr_;
  QPushButton *manual_;
  QVariantAnimation *slide_;
};

}  // namespace tavro
