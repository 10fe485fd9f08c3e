// The panel shown where a list or a section has nothing to show, or failed to load: a tinted disc with a
// glyph, a title, an optional message and an optional action.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace tavro {

// Callers use neutral for "nothing yet", danger for a failed load, info for hints, success when all is done.
enum class EmptyTone { neutral, danger, success, info };

struct EmptyToneColors {
  ColorToken foreground;  // the glyph
  ColorToken background;  // the disc
};

EmptyToneColors emptyToneColors(EmptyTone tone);

class EmptyState final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    QString icon;  // bundled icon name
    QString title{};
    std::optional<QString> message{};
    std::optional<QString> actionLabel{};
    std::function<void()> action{};
    EmptyTone tone = EmptyTone::neutral;
  };

  static constexpr int kDiscSize = 72;
  static constexpr int kIconSize = 32;

  explicit EmptyState(Setup setup, QWidget *parent = nullptr);

  const Setup &setup() const { return setup_; }
  // The action button; null unless both a label and an action were given.
  QPushButton *actionButton() const { return button_; }

 private:
  Setup setup_;
  QPushButton *button_ = nullptr;
};

}  // namespace tavro
