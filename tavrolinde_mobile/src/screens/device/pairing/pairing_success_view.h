// The end of a pairing: a check mark that scales in once, what was paired where, the device's rows, and
// the ways on (to the sign-in, or pairing another device).
#pragma once

#include "tavrolinde_mobile/src/state/device_pairing.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVariantAnimation;

namespace tavro {

// The pairing screen's entrance and the success view's check mark run the same 420 ms course; started
// forward by their owner once and released with it.
QVariantAnimation *makePairingAnimation(QObject *owner);

class PairingSuccessView final : public QWidget {
 public:
  // `workspace` names the workspace (its name or slug); none reads "your workspace".
  PairingSuccessView(const PairSuccess &success, const std::optional<QString> &workspace, const QString &platform,
                     bool bengali, std::function<void()> onContinue, std::function<void()> onPairAnother,
                     QWidget *parent = nullptr);

  // The check mark's scale now (1 when in place).
  qreal checkScale() const;
  QVariantAnimation *checkAnimation() const { return check_; }

 private:
  QVariantAnimation *check_;
};

}  // namespace tavro
