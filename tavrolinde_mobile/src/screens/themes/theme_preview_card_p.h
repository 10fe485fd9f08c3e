// The widget classes of theme_preview_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/themes/theme_preview_card.h"
#include "tavrolinde_mobile/src/state/themes.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>

class QLabel;

namespace tavro {

class TokenPill;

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
