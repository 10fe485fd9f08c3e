// Marks of the outside AI assistants beside their integration cards, drawn from path data in a 24-unit
// square. The marks are our own neutral lettered badges, not the vendors' logos.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <memory>

namespace tavro {

enum class VendorMark { openAi, claude };

// The mark's SVG path data in a 24×24 unit square.
QString vendorMarkPathData(VendorMark mark);

// The parsed path (even-odd fill) of a path-data text. The first call for a text parses it and keeps the
// result for the life of the process; later calls return that same path object without parsing again.
std::shared_ptr<const QPainterPath> vendorMarkPath(const QString &pathData);

// How many path-data texts have been parsed so far (the cache's misses).
int vendorMarkPathParseCount();

class VendorMarkIcon final : public QWidget {
 public:
  explicit VendorMarkIcon(VendorMark mark, ColorToken color, int side = 22, QWidget *parent = nullptr);

  VendorMark mark() const { return mark_; }
  void setColor(ColorToken color);

  // The transform that places the 24-unit square centred in a w×h canvas at the largest size that fits.
  static QTransform markTransform(qreal width, qreal height);
  // Paints `path` through markTransform into the rectangle (0, 0, width, height) of `painter`.
  static void paintMark(QPainter &painter, const QPainterPath &path, const QColor &color, qreal width, qreal height);

  // Whether the next paint would draw something other than the last one (another path object or another
  // colour); paintings that would not are skipped by the icon's own update requests.
  bool needsRepaint() const;

  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void requestRepaint();

  VendorMark mark_;
  ColorToken color_;
  int side_;
  std::shared_ptr<const QPainterPath> path_;
  const QPainterPath *paintedPath_ = nullptr;
  QRgb paintedColor_ = 0;
  bool painted_ = false;
};

}  // namespace tavro
