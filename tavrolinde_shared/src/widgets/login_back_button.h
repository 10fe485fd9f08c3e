// The back button of the sign-in pages: a back arrow on a bordered square whose outline turns into the
// focus ring while the button holds keyboard focus.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>

#include <functional>

namespace tavro {

class LoginBackButton final : public QAbstractButton {
 public:
  // Callers pass "Back" / "ফিরে যান" or "Back to workspaces" with its Bengali text as the tooltip.
  LoginBackButton(std::function<void()> action, const QString &tooltip, QWidget *parent = nullptr);

  static constexpr int kSide = 48;
  static constexpr int kRadius = 12;
  static constexpr int kGlyph = 20;

  ColorToken outlineToken() const { return hasFocus() ? ColorToken::focusRing : ColorToken::border; }
  int outlineWidth() const { return hasFocus() ? 2 : 1; }

  QSize sizeHint() const override { return {kSide, kSide}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace tavro
