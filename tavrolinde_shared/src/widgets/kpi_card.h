// The key-figure card: one business figure with its icon, label, optional caption and trend chip. The
// caller passes the formatted value and the trend; the card computes nothing. A card with an action is a
// button that lifts under the pointer.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

class QLabel;

namespace tavro {

enum class KpiTrend { up, down, flat };

// The trend chip's glyph and colours.
TokenPill::Look kpiTrendLook(KpiTrend trend);

// The tinted tile behind the icon for a tone: accent, danger, warning, success and info get their subtle
// tints, any other token the sunken surface.
ColorToken kpiToneTileColor(ColorToken tone);

class KpiCard final : public QWidget {
 public:
  struct Setup {
    QString label;
    QString value;
    std::optional<QString> caption;
    QString icon;  // bundled icon name
    std::optional<KpiTrend> trend;
    std::optional<QString> trendLabel;
    std::optional<ColorToken> tone;  // none: accent
    std::function<void()> action;    // makes the card a button
    std::optional<QString> semanticLabel;
  };

  static constexpr int kRadius = 12;
  static constexpr int kPadding = 16;
  static constexpr int kMinHeight = 124;
  static constexpr int kLift = 2;
  static constexpr int kLiftDurationMs = 120;

  explicit KpiCard(Setup setup, QWidget *parent = nullptr);

  const Setup &setup() const { return setup_; }
  ColorToken toneToken() const { return setup_.tone.value_or(ColorToken::accent); }
  bool hasAction() const { return static_cast<bool>(setup_.action); }

  // Lifted = hovered with an action. The look follows over 120 ms (at once under reduced motion).
  bool isHovered() const { return hovered_; }
  bool isLifted() const { return hovered_ && hasAction(); }
  // 0 at rest, 1 fully lifted.
  qreal liftProgress() const { return progress_; }
  // The card's surface within the widget (the rest is room for its shadow), moved up while lifted.
  QRect surfaceRect() const;
  // What assistive technology reads: the semantic label, or label, value and caption joined by ", ".
  QString spokenDescription() const;
  // The trend chip, when both a trend and its label are set.
  TokenPill *trendChip() const { return chip_; }

  // The room the card keeps around its surface for its largest shadow and its lift, in full.
  static QMargins shadowRoom();
  // Keeps `room` around the surface instead: a holder that ends closer to the card than its full room (a grid
  // whose cards sit nearer its edge) would cut the card's widget, and nothing of a shadow shows past it anyway.
  void setShadowRoom(const QMargins &room);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void setHovered(bool hovered);
  void placeSurface();
  void fitValue();

  Setup setup_;
  QWidget *surface_;
  QLabel *value_ = nullptr;
  TokenPill *chip_ = nullptr;
  QVariantAnimation *lift_;
  qreal progress_ = 0;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace tavro
