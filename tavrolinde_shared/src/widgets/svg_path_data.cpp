/*
 * Reads SVG path text and appends the matching segments to a QPainterPath. PathDataReader moves
 * once through the text and hands out letters, numbers and arc flags, and parseSvgPathData() turns
 * them into absolute coordinates while it tracks the current point, the subpath's start and the
 * last control points. Arcs go through appendArc(), which adds cubic curves. A token that does not
 * fit ends the parse with false.
 */
#include "tavrolinde_shared/src/widgets/svg_path_data.h"

#include <QPointF>
#include <QtMath>

#include <cmath>
#include <optional>

namespace tavro {
namespace svg_path_detail {

// A cursor over text it does not own, so the text must outlive the reader. Reads that find nothing
// suitable return an empty optional.
class PathDataReader {
 public:
  explicit PathDataReader(QStringView data) : data_(data) {}

  void skipSeparators() {
    while (pos_ < data_.size() && (data_[pos_].isSpace() || data_[pos_] == QLatin1Char(','))) ++pos_;
  }
  void skipSpaces() {
    while (pos_ < data_.size() && data_[pos_].isSpace()) ++pos_;
  }
  bool atEnd() {
    // Commas are not skipped here, so one before the first command is left for command() to
    // reject.
    skipSpaces();
    return pos_ >= data_.size();
  }
  // The next command letter, if the next thing is one.
  std::optional<QChar> command() {
    skipSpaces();
    if (pos_ < data_.size() && QStringLiteral("MmLlHhVvCcSsQqTtAaZz").contains(data_[pos_])) return data_[pos_++];
    return std::nullopt;
  }
  // Whether a number (the start of an implicit repeat) comes next.
  bool numberAhead() {
    // Consumes the separators but not the number, which the next number() call reads.
    skipSeparators();
    if (pos_ >= data_.size()) return false;
    const QChar c = data_[pos_];
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
  }
  // Stops at the first character that cannot continue the number, so no separator is needed:
  // "10-5" reads as 10 and -5, and ".5.5" as 0.5 twice.
  std::optional<double> number() {
    skipSeparators();
    const qsizetype start = pos_;
    auto digitAt = [this](qsizetype i) { return i < data_.size() && data_[i] >= u'0' && data_[i] <= u'9'; };
    if (pos_ < data_.size() && (data_[pos_] == u'-' || data_[pos_] == u'+')) ++pos_;
    bool any = false;
    while (digitAt(pos_)) ++pos_, any = true;
    if (pos_ < data_.size() && data_[pos_] == u'.') {
      ++pos_;
      while (digitAt(pos_)) ++pos_, any = true;
    }
    // A lone sign or point is not a number; the cursor goes back to where it stood.
    if (!any) {
      pos_ = start;
      return std::nullopt;
    }
    if (pos_ < data_.size() && (data_[pos_] == u'e' || data_[pos_] == u'E')) {
      // Looks ahead with a second index, so an "e" without digits after it stays unread. "2e-3" is
      // taken whole as 0.002.
      qsizetype e = pos_ + 1;
      if (e < data_.size() && (data_[e] == u'-' || data_[e] == u'+')) ++e;
      if (digitAt(e)) {
        while (digitAt(e)) ++e;
        pos_ = e;
      }
    }
    bool ok = false;
    const double value = data_.sliced(start, pos_ - start).toDouble(&ok);
    // Rejects a number too large for a double, such as "1e999", so no infinity gets into the path.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
  }
  // An arc flag: a single "0" or "1", which may touch the next number ("a1 1 0 11 2 2").
  std::optional<bool> flag() {
    skipSeparators();
    if (pos_ < data_.size() && (data_[pos_] == u'0' || data_[pos_] == u'1')) return data_[pos_++] == u'1';
    return std::nullopt;
  }

 private:
  QStringView data_;
  qsizetype pos_ = 0;
};

// Appends an elliptical arc from `from` to `to` as cubic curves (the endpoint-to-centre conversion of the
// SVG implementation notes, split into pieces of at most a quarter turn).
void appendArc(QPainterPath &path, QPointF from, double rx, double ry, double xAxisRotationDeg, bool largeArc,
               bool sweep, QPointF to) {
  if (from == to) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  // An ellipse without a width or height has no curve, and the divisions below need radii other
  // than zero.
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const double phi = qDegreesToRadians(xAxisRotationDeg);
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
  // Half the chord, turned into the ellipse's own axes with the chord's midpoint as origin. The
  // start is then (x1, y1) and the end (-x1, -y1).
  const double x1 = cosPhi * dx + sinPhi * dy;
  const double y1 = -sinPhi * dx + cosPhi * dy;
  // Above 1 the radii are too small to span both points and grow by the square root. From (0,0) to
  // (10,0) with radii 2, lambda is 25 / 4 = 6.25, so both radii become 2 * 2.5 = 5 and the arc is
  // a half circle.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After that scaling the numerator should be zero but can round to just below it, which would
  // make the square root NaN.
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two centres fit the same points and radii; the sign picks the one that matches the two flags.
  if (largeArc == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry;
  const double cyp = -coef * ry * x1 / rx;
  const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
  const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;
  const double theta1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
  double delta = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx) - theta1;
  // The difference of two angles can have the wrong direction, and a full turn corrects it. With
  // sweep set, a quarter turn backwards becomes three quarters forwards.
  if (sweep && delta < 0) delta += 2 * M_PI;
  if (!sweep && delta > 0) delta -= 2 * M_PI;

  // The small subtraction stops rounding from adding a piece: a half turn that comes out a hair
  // above 2 quarters still gives 2. The minimum of 1 avoids a division by zero.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
  const double step = delta / pieces;
  // Length of the control handles on a unit circle, about 0.5523 for a quarter turn. It is
  // negative for a negative step, which turns the handles the other way.
  const double t = 4.0 / 3.0 * std::tan(step / 4);
  // Takes a point of the unit circle to the real ellipse: scale by the radii, rotate, then move to
  // the centre.
  auto map = [&](double ux, double uy) {
    return QPointF(cx + rx * cosPhi * ux - ry * sinPhi * uy, cy + rx * sinPhi * ux + ry * cosPhi * uy);
  };
  double a = theta1;
  for (int i = 0; i < pieces; ++i) {
    const double b = a + step;
    const QPointF c1 = map(std::cos(a) - t * std::sin(a), std::sin(a) + t * std::cos(a));
    const QPointF c2 = map(std::cos(b) + t * std::sin(b), std::sin(b) - t * std::cos(b));
    // The last piece ends exactly on the given end point, whatever the rounding of the angles.
    const QPointF end = i + 1 == pieces ? to : map(std::cos(b), std::sin(b));
    path.cubicTo(c1, c2, end);
    a = b;
  }
}

}  // namespace svg_path_detail

// Appends as it reads, so after false the path may already hold the segments before the bad token.
// Empty or blank text returns true and adds nothing.
bool parseSvgPathData(QStringView data, QPainterPath &path) {
  using svg_path_detail::PathDataReader;
  PathDataReader in(data);
  QPointF current, subpathStart, lastCubicControl, lastQuadControl;
  QChar previous;
  bool started = false;
  bool reopen = false;  // a drawing command after Z starts a new subpath at the closed one's start

  while (!in.atEnd()) {
    const std::optional<QChar> letter = in.command();
    if (!letter) return false;
    const QChar cmd = *letter;
    const char upper = cmd.toUpper().toLatin1();
    const bool relative = cmd.isLower();
    // Nothing can be drawn before a first moveto has set the current point.
    if (!started && upper != 'M') return false;

    if (upper == 'Z') {
      path.closeSubpath();
      current = subpathStart;
      reopen = true;
      previous = cmd;
      continue;
    }

    bool first = true;
    do {
      auto num = [&in]() { return in.number(); };
      // Taken anew for each group of arguments and before `current` moves. In a relative curve the
      // control points and the end are therefore offsets from the same starting point.
      const QPointF origin = relative ? current : QPointF();
      if (reopen && upper != 'M') {
        path.moveTo(current);
        reopen = false;
      }
      QChar effective = cmd;
      switch (upper) {
        case 'M': {
          // Initialisers in one declaration run from left to right, so x is read before y. Calls
          // placed as arguments of one function would have no such fixed order.
          const auto x = num(), y = num();
          if (!x || !y) return false;
          const QPointF p = origin + QPointF(*x, *y);
          if (first) {
            path.moveTo(p);
            subpathStart = p;
            started = true;
            reopen = false;
          } else {
            path.lineTo(p);  // pairs after the first of a moveto are implicit linetos
            effective = relative ? QLatin1Char('l') : QLatin1Char('L');
          }
          current = p;
          break;
        }
        case 'L': {
          const auto x = num(), y = num();
          if (!x || !y) return false;
          current = origin + QPointF(*x, *y);
          path.lineTo(current);
          break;
        }
        case 'H': {
          const auto x = num();
          if (!x) return false;
          current.setX((relative ? current.x() : 0) + *x);
          path.lineTo(current);
          break;
        }
        case 'V': {
          const auto y = num();
          if (!y) return false;
          current.setY((relative ? current.y() : 0) + *y);
          path.lineTo(current);
          break;
        }
        case 'C': {
          const auto x1 = num(), y1 = num(), x2 = num(), y2 = num(), x = num(), y = num();
          if (!x1 || !y1 || !x2 || !y2 || !x || !y) return false;
          const QPointF c2 = origin + QPointF(*x2, *y2);
          current = origin + QPointF(*x, *y);
          path.cubicTo(origin + QPointF(*x1, *y1), c2, current);
          lastCubicControl = c2;
          break;
        }
        case 'S': {
          const auto x2 = num(), y2 = num(), x = num(), y = num();
          if (!x2 || !y2 || !x || !y) return false;
          const char prev = previous.toUpper().toLatin1();
          // Mirrors the last cubic control point through the current point: with the point at
          // (10,10) and the control at (8,6) it gives (12,14). After other commands the stored
          // control is stale, so the current point is used.
          const QPointF c1 = (prev == 'C' || prev == 'S') ? 2 * current - lastCubicControl : current;
          const QPointF c2 = origin + QPointF(*x2, *y2);
          current = origin + QPointF(*x, *y);
          path.cubicTo(c1, c2, current);
          lastCubicControl = c2;
          break;
        }
        case 'Q': {
          const auto x1 = num(), y1 = num(), x = num(), y = num();
          if (!x1 || !y1 || !x || !y) return false;
          const QPointF c = origin + QPointF(*x1, *y1);
          current = origin + QPointF(*x, *y);
          path.quadTo(c, current);
          lastQuadControl = c;
          break;
        }
        case 'T': {
          const auto x = num(), y = num();
          if (!x || !y) return false;
          const char prev = previous.toUpper().toLatin1();
          const QPointF c = (prev == 'Q' || prev == 'T') ? 2 * current - lastQuadControl : current;
          current = origin + QPointF(*x, *y);
          path.quadTo(c, current);
          // Storing the mirrored control lets a run of T commands continue smoothly, each one
          // mirroring the one before.
          lastQuadControl = c;
          break;
        }
        case 'A': {
          const auto rx = num(), ry = num(), rotation = num();
          // Flags need their own reader, because number() would take "11" as eleven instead of two
          // flags.
          const auto large = in.flag(), sweep = in.flag();
          const auto x = num(), y = num();
          if (!rx || !ry || !rotation || !large || !sweep || !x || !y) return false;
          const QPointF end = origin + QPointF(*x, *y);
          svg_path_detail::appendArc(path, current, *rx, *ry, *rotation, *large, *sweep, end);
          current = end;
          break;
        }
        default:
          return false;
      }
      // Updated after each group, so the second group of a repeated S or T mirrors the control of
      // the first.
      previous = effective;
      first = false;
    } while (in.numberAhead());
  }
  return true;
}

}  // namespace tavro
