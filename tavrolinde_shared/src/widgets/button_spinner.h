// The small progress ring shown inside a button while its action runs.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>

#include <optional>

class QIcon;
class QPushButton;
class QVariantAnimation;

namespace tavro {

// Looked up by its class (a button's ring, every ring of a render): without its own meta-object a typed look-up
// would match any widget.
class ButtonSpinner final : public QWidget {
  Q_OBJECT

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

  // Busy or not, `button`'s ring (a ButtonSpinner child of it) stands where its icon does: while busy a blank
  // icon of the icon's size keeps the caption where it stood, so the ring never lands on the text, and the ring
  // follows the button's size; after, `idleIcon` comes back and the ring hides.
  static void showInIconPlace(QPushButton *button, ButtonSpinner *spinner, bool busy, const QIcon &idleIcon);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  // Moves the ring onto the icon's place of the button it stands in (the style centres icon and caption
  // together, the icon first with a 4 px gap).
  void placeAtIcon();

  int side_;
  std::optional<ColorToken> color_;
  bool inIconPlace_ = false;
  QVariantAnimation *turn_;
};

}  // namespace tavro
