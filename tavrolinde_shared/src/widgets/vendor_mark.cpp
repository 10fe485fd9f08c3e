/*
 * Turns a mark's path text into a parsed painter path and paints it as a small square icon. The
 * constructor fetches the path through a process-wide cache, so icons of the same mark share one
 * path object. The colour is looked up from its token at paint time, and paintEvent records the
 * path and colour it drew. Colour changes, whether from setColor or from the watched colours, go
 * through requestRepaint, which compares against that record before asking for an update.
 */
#include "tavrolinde_shared/src/widgets/vendor_mark.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/svg_path_data.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

namespace tavro {
namespace vendor_mark_detail {

// A rounded square with the letters "AI" cut out (even-odd fill turns inner contours into holes, and the
// counter of the "A" back into ink).
constexpr const char *kAssistantBadge =
    "M4 1H20A3 3 0 0 1 23 4V20A3 3 0 0 1 20 23H4A3 3 0 0 1 1 20V4A3 3 0 0 1 4 1Z"
    "M5.5 18L9.2 6H11.4L15.1 18H12.9L12.1 15.3H8.5L7.7 18Z"
    "M9.1 13.3H11.5L10.3 9.1Z"
    "M16.3 6H18.5V18H16.3Z";

// A disc with a "C" cut out of it.
constexpr const char *kLetterDisc =
    "M1 12A11 11 0 1 0 23 12A11 11 0 1 0 1 12Z"
    "M16.6 7.4A6.5 6.5 0 1 0 16.6 16.6L14.83 14.83A4 4 0 1 1 14.83 9.17Z";

// Keyed by the whole path text, not by mark. There is no lock, so calls belong on one thread.
struct PathCache {
  QHash<QString, std::shared_ptr<const QPainterPath>> paths;
  int parses = 0;
};

PathCache &pathCache() {
  static PathCache cache;
  return cache;
}

}  // namespace vendor_mark_detail

QString vendorMarkPathData(VendorMark mark) {
  switch (mark) {
    case VendorMark::openAi:
      return QString::fromLatin1(vendor_mark_detail::kAssistantBadge);
    case VendorMark::claude:
      return QString::fromLatin1(vendor_mark_detail::kLetterDisc);
  }
  return {};
}

std::shared_ptr<const QPainterPath> vendorMarkPath(const QString &pathData) {
  auto &cache = vendor_mark_detail::pathCache();
  if (auto found = cache.paths.constFind(pathData); found != cache.paths.constEnd()) return *found;
  QPainterPath path;
  parseSvgPathData(pathData, path);
  // A point in the counter of the "A" lies inside three contours (square, letter, counter), an odd
  // number, so it is inked; the letter's stroke lies inside two and stays open.
  path.setFillRule(Qt::OddEvenFill);
  ++cache.parses;
  auto shared = std::make_shared<const QPainterPath>(std::move(path));
  cache.paths.insert(pathData, shared);
  return shared;
}

int vendorMarkPathParseCount() { return vendor_mark_detail::pathCache().parses; }

VendorMarkIcon::VendorMarkIcon(VendorMark mark, ColorToken color, int side, QWidget *parent)
    : QWidget(parent), mark_(mark), color_(color), side_(side), path_(vendorMarkPath(vendorMarkPathData(mark))) {
  setFixedSize(side_, side_);
  // Decoration only: the card beside the mark names the vendor and takes the clicks.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  ViraroziColors::watch(this, [this](const ViraroziColors &) { requestRepaint(); });
}

void VendorMarkIcon::setColor(ColorToken color) {
  color_ = color;
  requestRepaint();
}

QTransform VendorMarkIcon::markTransform(qreal width, qreal height) {
  // For a 72×48 canvas s is 2 and the offset is (12, 0), so the unit corner (24, 24) lands on (60,
  // 48). Translating before scaling keeps the offset in canvas units.
  const qreal s = std::min(width, height) / 24.0;
  QTransform transform;
  transform.translate((width - 24 * s) / 2, (height - 24 * s) / 2);
  transform.scale(s, s);
  return transform;
}

void VendorMarkIcon::paintMark(QPainter &painter, const QPainterPath &path, const QColor &color, qreal width,
                               qreal height) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Passing true combines with the painter's current transform, so a caller's own offset still
  // holds.
  painter.setTransform(markTransform(width, height), true);
  painter.fillPath(path, color);
  painter.restore();
}

bool VendorMarkIcon::needsRepaint() const {
  const ViraroziColors *colors = ViraroziColors::find(this);
  const QRgb now = colors ? colors->rgba(color_) : 0;
  // painted_ is tested separately because 0, the initial paintedColor_, is also a possible colour
  // value.
  return !painted_ || paintedPath_ != path_.get() || paintedColor_ != now;
}

void VendorMarkIcon::requestRepaint() {
  if (needsRepaint()) update();
}

void VendorMarkIcon::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QColor color = ViraroziColors::of(this).get(color_);
  paintMark(painter, *path_, color, width(), height());
  paintedPath_ = path_.get();
  paintedColor_ = color.rgba();
  painted_ = true;
}

}  // namespace tavro
