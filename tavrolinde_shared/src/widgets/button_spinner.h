// The small progress ring shown inside a button while its action runs.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavro {

class ButtonSpinner final : public QWidget {
 public:
  // `side` is the square's side in logical pixels (callers use 16 to 20). Without a colour the ring takes the
  // theme's colour for content on the primary colour (accentFg), so it reads on a filled primary button.
  explicit ButtonSpinner(int side = 18, std::optional<ColorToken> color = std::nullopt, QWidget *parent = nullptr);

  static constexpr qreal kStrokeWidth = 2;

  int side() const { return side_; }
  ColorToken colorToken() const;
  // The colour the ring is painted in now.
  QColor ringColor() const;

  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  int side_;
  std::optional<ColorToken> color_;
  QVariantAnimation *turn_;
};

}  // namespace tavro
