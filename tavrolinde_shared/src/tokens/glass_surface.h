// A translucent panel for content over a decorative background (the sign-in card, the workspace panel).
//
// Frosted: the surface colour at opacity 0.42 in dark brightness and 0.58 in light. The background behind
// is not blurred (a per-frame blur is too costly for widgets); the translucent fill alone carries the
// look. Plain, when the platform asks for high contrast or reduced motion: the opaque surface colour.
// Either way the given border and shadows are drawn around a rounded rectangle of radius 16; the panel
// is 560 wide and keeps room around it for its shadows.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/elevation.h"

#include <QWidget>

#include <optional>

namespace tavro {

class GlassSurface : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560;
  static constexpr qreal kRadius = 16;

  explicit GlassSurface(QWidget *parent = nullptr);

  // The content; the panel takes ownership. A previous child is deleted.
  void setChild(QWidget *child);
  QWidget *child() const { return child_; }

  // A one-token outline of `width` pixels; none by default.
  void setBorder(std::optional<ColorToken> token, qreal width = 1);
  void setShadows(ShadowList shadows);
  const ShadowList &shadows() const { return shadows_; }
  // Takes the width its layout gives instead of the fixed 560 (a card in a page column).
  void setFillsWidth(bool fills);

  bool isFrosted() const;
  // The fill in force now (the surface token, translucent when frosted).
  QColor fillColor() const;
  // The rounded panel within the widget (the widget is larger by the shadows' reach).
  QRectF panelRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void updateMargins();

  QWidget *child_ = nullptr;
  std::optional<ColorToken> borderToken_;
  qreal borderWidth_ = 1;
  ShadowList shadows_;
  bool fillsWidth_ = false;
};

}  // namespace tavro
