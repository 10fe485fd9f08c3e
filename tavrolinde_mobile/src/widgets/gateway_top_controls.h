// The language and theme switches in the top corner of the launcher and sign-in screens and in the home
// shell's top bar. They read and change the stored UI preferences; the appearance binding applies a
// change at once. Both forms shrink as a whole (never grow) to fit their space, aligned to the right.
#pragma once

#include "tavrolinde_mobile/src/state/preferences.h"

#include <QWidget>

namespace tavro {

class ProviderContainer;
class SegmentedPill;

struct GatewayTopControlsOptions {
  bool dense = false;   // smaller pills (the sign-in screen's compact layout)
  bool merged = false;  // one pill with the language and a theme cycle (the shell's compact top bar)
};

class GatewayTopControls final : public QWidget {
 public:
  GatewayTopControls(ProviderContainer &container, GatewayTopControlsOptions options = {}, QWidget *parent = nullptr);

  // The next mode of the merged form's theme segment: system → light → dark → system.
  static ThemeMode nextThemeMode(ThemeMode mode);

  // The factor the pills are drawn at now (at most 1).
  qreal scale() const { return scale_; }
  SegmentedPill *languagePill() const { return language_; }
  SegmentedPill *themePill() const { return theme_; }  // null in the merged form

  QSize sizeHint() const override { return naturalSize(1); }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QSize naturalSize(qreal scale) const;
  int gap() const { return options_.dense ? 6 : 8; }
  void apply(const Preferences &preferences);
  void select(const QString &value);
  void place();

  ProviderContainer &container_;
  GatewayTopControlsOptions options_;
  SegmentedPill *language_ = nullptr;
  SegmentedPill *theme_ = nullptr;
  ThemeMode mode_ = ThemeMode::system;
  qreal scale_ = 1;
};

}  // namespace tavro
