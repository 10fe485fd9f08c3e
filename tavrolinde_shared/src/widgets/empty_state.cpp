/*
 * Lays out a centred column that stands in for missing content: a painted disc, a title and, when
 * given, a message and a button. The constructor builds it once from the Setup it takes over,
 * leaving out the parts whose optional is empty. The tone is turned into a pair of colour tokens,
 * not colours, and the disc looks these up in the theme each time it paints. The text labels and
 * the button are bound to tokens through the shared binding helpers instead.
 */
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {
namespace empty_state_detail {

// The tinted disc with the glyph in its middle.
class ToneDisc final : public QWidget {
 public:
  ToneDisc(QString icon, EmptyToneColors colors, QWidget *parent) : QWidget(parent), icon_(std::move(icon)), colors_(colors) {
    setObjectName(QStringLiteral("empty-state-disc"));
    setFixedSize(EmptyState::kDiscSize, EmptyState::kDiscSize);
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(colors_.background));
    painter.drawEllipse(rect());
    const int side = EmptyState::kIconSize;
    const QPixmap glyph = themedPixmap(icon_, colors_.foreground, side, this);
    // Centres the glyph: (72 - 32) / 2 leaves 20 pixels on each side.
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), glyph);
  }

 private:
  QString icon_;
  EmptyToneColors colors_;
};

// Plain text format shows markup in a caller's string as typed, and word wrap lets a long message
// take more lines instead of widening the panel.
QLabel *centredLabel(const QString &text, const QFont &font, ColorToken color, const char *name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  bindTextColor(label, color);
  return label;
}

}  // namespace empty_state_detail

EmptyToneColors emptyToneColors(EmptyTone tone) {
  switch (tone) {
    case EmptyTone::neutral:
      return {ColorToken::fgMuted, ColorToken::surfaceSunken};
    case EmptyTone::danger:
      return {ColorToken::danger, ColorToken::dangerSubtle};
    case EmptyTone::success:
      return {ColorToken::success, ColorToken::successSubtle};
    case EmptyTone::info:
      return {ColorToken::info, ColorToken::infoSubtle};
  }
  // The switch covers all four tones; this return serves a value outside the enum, such as one
  // made by a cast, with the neutral colours.
  return {ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// The argument is moved into setup_ here, so the body reads setup_ and not setup.
EmptyState::EmptyState(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  using namespace empty_state_detail;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 32, 24, 32);
  outer->setSpacing(0);
  // Centred both ways in the space given; the column itself is only as tall as its content.
  outer->addStretch(1);
  outer->addWidget(new ToneDisc(setup_.icon, emptyToneColors(setup_.tone), this), 0, Qt::AlignHCenter);
  outer->addSpacing(16);
  outer->addWidget(centredLabel(setup_.title, kitFont(kitTextTheme().titleMedium, 600), ColorToken::fg,
                                "empty-state-title", this));
  if (setup_.message) {
    outer->addSpacing(8);
    outer->addWidget(centredLabel(*setup_.message, kitFont(kitTextTheme().bodyMedium), ColorToken::fgMuted,
                                  "empty-state-message", this));
  }
  // A label without an action, or an action without a label, gives no button; an empty
  // std::function counts as no action.
  if (setup_.actionLabel && setup_.action) {
    outer->addSpacing(16);
    button_ = new QPushButton(*setup_.actionLabel, this);
    button_->setObjectName(QStringLiteral("empty-state-action"));
    button_->setAutoDefault(false);
    // A tonal button: the accent on its subtle tint.
    bindStyleSheet(button_, [](const ViraroziColors &c) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; min-height: 48px; }")
          .arg(cssColor(c, ColorToken::accentSubtle), cssColor(c, ColorToken::accent));
    });
    connect(button_, &QPushButton::clicked, this, [this] { setup_.action(); });
    outer->addWidget(button_, 0, Qt::AlignHCenter);
  }
  outer->addStretch(1);
}

}  // namespace tavro
