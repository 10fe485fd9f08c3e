// The left-hand panel of the sign-in screen on wide windows: the mesh background, the brand row, the
// headline and body, three feature rows and, when the panel is at least 700 high, the operations picture
// (two rings around the floating brand card, with four floating capability chips).
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"

#include <QWidget>

class QVariantAnimation;

namespace tavro {

class MeshBackgroundView;

class LoginHeroPanel final : public QWidget {
 public:
  static constexpr int kVisualMinHeight = 700;

  LoginHeroPanel(QVariantAnimation *entrance, BusinessVertical vertical, bool capabilityChips, QWidget *parent = nullptr);

  // The four capability chips around the picture (the sign-in screen shows them from 1180 wide).
  void setCapabilityChips(bool on);
  // The operations picture, or null while the panel is too short for it.
  QWidget *operationsVisual() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void retranslate();
  MeshBackgroundView *mesh_;
  QWidget *visual_;
  QList<QPair<QWidget *, std::pair<QString, QString>>> texts_;
};

}  // namespace tavro
