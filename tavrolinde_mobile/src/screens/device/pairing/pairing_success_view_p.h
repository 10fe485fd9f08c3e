// The widget class of pairing_success_view.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view.h"
#include "tavrolinde_mobile/src/state/device_pairing.h"
#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace tavro {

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
  void retell(bool bengali);

  PairSuccess success_;
  std::optional<QString> workspace_;
  QVariantAnimation *check_;
  PageWords words_;
  QLabel *line_;
  QLabel *kind_;
};

}  // namespace tavro
