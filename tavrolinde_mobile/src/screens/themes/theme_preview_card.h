// One website theme as a card of the theme gallery: a drawn miniature of a storefront in the theme's four
// colours, its title with the "Current" badge and its two-line description. The colours are the website's,
// not this program's, so they are fixed here rather than taken from the design tokens.
#pragma once

#include "tavrolinde_mobile/src/state/themes.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

class QLabel;

namespace tavro {

class TokenPill;

// The preview colours of a website theme, each "#RRGGBB".
struct ThemePalette {
  QString background;
  QString ink;
  QString accent;
  QString border;
  bool operator==(const ThemePalette &) const = default;
};

// The palette of the theme with that id; a neutral fallback for any other id.
ThemePalette themePaletteFor(const QString &themeId);
// The colour of "#RRGGBB" (the first "#" optional): opaque; opaque black for any other text.
QColor themeHexToColor(const QString &text);

class ThemePreviewCard final : public QAbstractButton {
  Q_OBJECT
 public:
  // Named "theme-card-" + the theme's id; `onTap` runs on a click.
  ThemePreviewCard(const ThemeId &theme, std::function<void()> onTap, QWidget *parent = nullptr);

  const ThemeId &theme() const { return theme_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setCurrent(bool current);
  bool isCurrent() const { return current_; }

  QSize sizeHint() const override { return {240, 220}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void updateAccessibleName();

  ThemeId theme_;
  bool selected_ = false;
  bool current_ = false;
  TokenPill *badge_ = nullptr;
};

}  // namespace tavro
