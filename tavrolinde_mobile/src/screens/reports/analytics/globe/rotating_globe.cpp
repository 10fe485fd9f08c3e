/*
 * Draws a sphere of country outlines and turns user input and timer ticks into three numbers, the
 * angles lambda_ and phi_ and zoom_. Painting and hit testing both build their projection from
 * these numbers, so a tap is resolved against the same view that is drawn. The repeating ticker
 * moves the angles towards target_ or turns the globe idly, and stops itself when neither applies.
 * Input first freezes the idle turning and later schedules its return through the single-shot
 * resume_ timer. Whatever sets something in motion must call ensureTicking afterwards, because a
 * stopped ticker does not notice changed flags.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe_p.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QTouchEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavro {

namespace rotating_globe_detail {

constexpr double kDegreesPerSecond = 5;
constexpr double kDegreesPerPixel = 0.4;
// A late frame counts as 64 ms at most, four ticks of 16 ms, so after a stall the idle turn moves
// on by no more than 0.32° instead of jumping.
constexpr double kMaxStep = 0.064;
// In pixels from the press point; a gesture that reached exactly 10 is already a drag.
constexpr double kTapTravel = 10;
// The zoom limits are shared by touch, pinch and wheel. The tilt limit, in degrees, holds for
// dragging and for the turn to a selected country alike.
constexpr double kMinZoom = 0.8, kMaxZoom = 2.2, kMaxTilt = 80;
// One notch of the wheel with Ctrl zooms a tenth in or out.
constexpr double kZoomPerWheelNotch = 1.1;

// A thin line drawn by the painter's line rasteriser rather than outlined and filled: a frame strokes
// thousands of segments.
QPen hairline(const QColor &color, double width) {
  QPen pen(color, width);
  pen.setCosmetic(true);
  return pen;
}

// The graticule's samples as places on the sphere, made once: a meridian every 15° from 80° S to 80° N, a
// parallel every 15° from 75° S to 75° N, a sample every 5°.
const std::vector<std::vector<GlobeUnit>> &graticuleLines() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. It holds 25 meridians of 33 samples and 11 parallels of 73; the meridians at −180 and
  // 180 lie on the same places.
  static const std::vector<std::vector<GlobeUnit>> lines = [] {
    std::vector<std::vector<GlobeUnit>> made;
    for (int lon = -180; lon <= 180; lon += 15) {
      std::vector<GlobeUnit> line;
      for (int lat = -80; lat <= 80; lat += 5) line.push_back(globeUnit(lon, lat));
      made.push_back(std::move(line));
    }
    for (int lat = -75; lat <= 75; lat += 15) {
      std::vector<GlobeUnit> line;
      for (int lon = -180; lon <= 180; lon += 5) line.push_back(globeUnit(lon, lat));
      made.push_back(std::move(line));
    }
    return made;
  }();
  return lines;
}

// A visible point joins the open piece, or starts one.
void joinOrStart(QPainterPath &path, const QPointF &at, bool &open) {
  if (open) {
    path.lineTo(at);
  } else {
    path.moveTo(at);
    open = true;
  }
}

// Visible points join, the far side breaks the line; pieces stay open.
void drawGraticule(QPainter &painter, const Orthographic &view, const QColor &color) {
  QPainterPath path;
  for (const std::vector<GlobeUnit> &line : graticuleLines()) {
    bool open = false;
    for (const GlobeUnit &sample : line) {
      if (const std::optional<QPointF> at = view.project(sample)) {
        joinOrStart(path, *at, open);
      } else {
        open = false;
      }
    }
  }
  QColor half = color;
  // This replaces the alpha of the colour rather than halving it.
  half.setAlphaF(0.5);
  painter.strokePath(path, hairline(half, 0.5));
}

// A far-side point closes the open piece with a chord back to its start; the clip to the disc bounds it.
// `shown` holds the feature's vertices as this frame projects them, ring after ring, a far-side one as NaN.
void appendFeaturePath(QPainterPath &path, const GlobeFeature &feature, const QPointF *shown) {
  for (const GlobePolygon &polygon : feature.polygons) {
    for (const GlobeRing &ring : polygon) {
      bool open = false;
      // An odd trailing number is ignored here and in projectVertices alike. The two must count
      // the same points, or every later ring would read its neighbour's vertices.
      const std::size_t points = ring.size() / 2;
      // The pointer moves on for far-side points too, so it stays in step with the ring.
      for (std::size_t i = 0; i < points; ++i, ++shown) {
        // projectVertices sets both coordinates to NaN together, so testing x is enough.
        if (!std::isnan(shown->x())) {
          joinOrStart(path, *shown, open);
        } else if (open) {
          path.closeSubpath();
          open = false;
        }
      }
      // Closes the piece still open at the ring's end. With points 0 and 1 visible, 2 hidden and 3
      // to 5 visible, the ring gives two closed pieces, 0–1 and 3–4–5; the second is not joined
      // back to the first.
      if (open) path.closeSubpath();
    }
  }
}

// Replaces the colour's own alpha; the colour is a copy, so the caller's stays as it was.
QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
  return color;
}

}  // namespace rotating_globe_detail

// The round reset button: a surface disc with a border line and the refresh icon, painted at each paint so
// it follows the theme.
class GlobeResetButton final : public QToolButton {
 public:
  explicit GlobeResetButton(QWidget *parent) : QToolButton(parent) { repaintOnThemeChange(this); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    // Half a pixel in on each side keeps the one-pixel border, which is centred on the edge,
    // wholly inside the widget.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.setBrush(colors.get(isDown() ? ColorToken::surfaceSunken : ColorToken::surface));
    painter.drawEllipse(disc);
    const QRect glyph(QPoint(0, 0), QSize(18, 18));
    // Both centres are whole-pixel ones: in the 48-pixel button they are 23 and 8, so the icon
    // moves by 15 and has 15 pixels free on each side.
    themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::fgMuted, this).paint(&painter, glyph.translated(rect().center() - glyph.center()));
  }
};

namespace rgd = rotating_globe_detail;

// The clock is kept by reference and read at every tick, so it must outlive the widget.
RotatingGlobe::RotatingGlobe(Inputs inputs, const Clock &clock, TimerFactory &timers, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), clock_(clock) {
  setObjectName(QStringLiteral("sa-globe"));
  // Read from the member, since the parameter has been moved from by now.
  setAccessibleName(inputs_.semanticsLabel);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  grabGesture(Qt::PinchGesture);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Together with heightForWidth this lets a layout give the globe a square.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The ticker passes the time since its start in seconds, not the time since the last tick;
  // onTick takes the difference itself.
  ticker_ = timers.createTimer(TimerKind::Repeating, [this] { onTick(double(clock_.nowMicros() - tickerStartMicros_) / 1e6); });
  // When this fires while the application is paused, only the freeze is lifted; ensureTicking
  // returns at once and the turning starts with the return to the active state.
  resume_ = timers.createTimer(TimerKind::SingleShot, [this] {
    frozen_ = false;
    ensureTicking();
  });
  reset_ = new GlobeResetButton(this);
  reset_->setObjectName(QStringLiteral("sa-globe-reset"));
  reset_->setToolTip(inputs_.resetTooltip);
  reset_->setAccessibleName(inputs_.resetTooltip);
  reset_->setFixedSize(48, 48);
  reset_->setCursor(Qt::PointingHandCursor);
  connect(reset_, &QToolButton::clicked, this, [this] { resetView(); });
  // The cast gives null without a GUI application; the globe then simply gets no state changes.
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) { setApplicationState(state); });
  }
  repaintOnThemeChange(this);
  // Must be known before ensureTicking, which starts nothing when there is neither a target nor
  // idle turning.
  autoRotate_ = !AccessibilityFlags::instance().reducedMotion();
  ensureTicking();
}

void RotatingGlobe::setTexts(const QString &semanticsLabel, const QString &resetTooltip) {
  inputs_.semanticsLabel = semanticsLabel;
  inputs_.resetTooltip = resetTooltip;
  setAccessibleName(semanticsLabel);
  reset_->setToolTip(resetTooltip);
  reset_->setAccessibleName(resetTooltip);
}

RotatingGlobe::~RotatingGlobe() {
  // The timers' callbacks touch this: stop them before the members go.
  if (resume_) resume_->stop();
  if (ticker_) ticker_->stop();
}

void RotatingGlobe::setInputs(QList<GlobeDatum> data, double maxValue, std::optional<QString> selectedCode) {
  // Compared before the member is overwritten. New values for the same selection must not turn a
  // globe the user has since dragged elsewhere.
  const bool selectionChanged = selectedCode != inputs_.selectedCode;
  inputs_.data = std::move(data);
  inputs_.maxValue = maxValue;
  inputs_.selectedCode = std::move(selectedCode);
  // Comes after the new data is stored, because the selected code is looked up in that data.
  if (selectionChanged) rotateToSelected();
  update();
}

bool RotatingGlobe::isTicking() const { return ticker_ && ticker_->isActive(); }

// A target comes before idle turning and is followed even while frozen, so a country picked by a
// tap is turned to during the hold that the tap began.
void RotatingGlobe::onTick(double elapsedSeconds) {
  // The first tick after a start has no earlier one to measure from and moves nothing.
  const double dt = !hadFrame_ ? 0.0 : std::clamp(elapsedSeconds - lastElapsed_, 0.0, rgd::kMaxStep);
  hadFrame_ = true;
  lastElapsed_ = elapsedSeconds;
  if (target_) {
    // The share of the distance that is left after dt: 0.25 % after 0.6 s. A 16 ms tick leaves
    // about 0.85 and so covers about 15 %. The powers multiply, so the pace does not depend on how
    // the time is split into ticks.
    const double f = std::pow(0.0025, dt / 0.6);
    // Takes the short way round: from 270 to −10 it goes 80 degrees forward, not 280 back.
    lambda_ += shortestAngle(lambda_, target_->x()) * (1 - f);
    phi_ += (target_->y() - phi_) * (1 - f);
    // The approach never quite arrives by itself, so within 0.4° on both axes it snaps to the goal
    // and ends.
    if (std::abs(shortestAngle(lambda_, target_->x())) < 0.4 && std::abs(target_->y() - phi_) < 0.4) {
      lambda_ = target_->x();
      phi_ = target_->y();
      target_.reset();
    }
    update();
  } else if (autoRotate_ && !frozen_ && !paused_) {
    lambda_ = std::fmod(lambda_ + rgd::kDegreesPerSecond * dt, 360.0);
    // fmod keeps the sign, so the starting −90 becomes about 270 here, which is the same view.
    if (lambda_ < 0) lambda_ += 360;
    update();
  }
  // A freeze takes effect here as well: freezeForTouch leaves the ticker running, and the next
  // tick finds nothing to move and stops it.
  if ((!target_ && !autoRotate_) || (!target_ && frozen_) || paused_) stopTicker();
}

void RotatingGlobe::ensureTicking() {
  if (paused_) return;
  if (!target_ && !(autoRotate_ && !frozen_)) return;
  // A running ticker is left alone; resetting its time base would cost it a frame of movement.
  if (isTicking()) return;
  // Time starts afresh with each start, so the time spent stopped is not made up as movement.
  hadFrame_ = false;
  lastElapsed_ = 0;
  tickerStartMicros_ = clock_.nowMicros();
  ticker_->start(std::chrono::milliseconds(kFrameMs));
}

void RotatingGlobe::stopTicker() {
  if (ticker_) ticker_->stop();
}

void RotatingGlobe::setApplicationState(Qt::ApplicationState state) {
  // Any state but active pauses, an inactive but visible window included. target_ is kept, so a
  // turn that was cut short goes on afterwards.
  paused_ = state != Qt::ApplicationActive;
  if (paused_) {
    stopTicker();
  } else {
    ensureTicking();
  }
}

void RotatingGlobe::freezeForTouch() {
  frozen_ = true;
  // Without this, a resume left over from an earlier touch would start the turning under the
  // finger.
  resume_->stop();
  target_.reset();
}

void RotatingGlobe::scheduleResume() {
  // Each call starts the full wait again, so it counts from the latest input.
  resume_->stop();
  resume_->start(std::chrono::milliseconds(kResumeAfterMs));
}

void RotatingGlobe::gestureStart(QPointF point) {
  freezeForTouch();
  gestureOn_ = true;
  gestureStart_ = point;
  startLambda_ = lambda_;
  startPhi_ = phi_;
  startZoom_ = zoom_;
  travel_ = 0;
}

void RotatingGlobe::gestureUpdate(QPointF point, int pointers, double scale) {
  if (!gestureOn_) return;
  const QPointF d = point - gestureStart_;
  // The farthest distance reached, not the present one: a drag that comes back to its start is
  // still no tap.
  travel_ = std::max(travel_, std::hypot(d.x(), d.y()));
  if (pointers < 2) {
    // Reckoned from the gesture's start, so rounding does not add up. A drag of 100 pixels to the
    // right adds 40°.
    lambda_ = startLambda_ + rgd::kDegreesPerPixel * d.x();
    // Past the limit the finger must first come back. From −15, 200 pixels down would give −95 and
    // is held at −80, and the tilt moves again only after 37.5 pixels of the way back.
    phi_ = std::clamp(startPhi_ - rgd::kDegreesPerPixel * d.y(), -rgd::kMaxTilt, rgd::kMaxTilt);
  } else {
    zoom_ = std::clamp(startZoom_ * scale, rgd::kMinZoom, rgd::kMaxZoom);
  }
  update();
}

void RotatingGlobe::gestureEnd() {
  if (gestureOn_ && travel_ < rgd::kTapTravel) {
    if (const std::optional<QString> id = hitTest(gestureStart_)) {
      // hitTest gives an outline id, while the caller knows its countries by code; the first datum
      // with that id supplies it.
      for (const GlobeDatum &datum : inputs_.data) {
        if (datum.numericId == *id) {
          if (inputs_.onSelect) inputs_.onSelect(datum.code);
          break;
        }
      }
    }
  }
  gestureOn_ = false;
  scheduleResume();
}

Orthographic RotatingGlobe::projection() const {
  const double side = std::min(width(), height());
  const QPointF centre(width() / 2.0, height() / 2.0);
  // Leaves a margin of 4 pixels at zoom 1, so a widget of 280 gives a radius of 136. The lower
  // bound keeps the radius positive in a tiny widget; above zoom 1 the sphere may reach past the
  // edges.
  return Orthographic(centre, lambda_, phi_, std::max(side / 2.0 - 4, 1.0) * zoom_);
}

std::optional<QString> RotatingGlobe::hitTest(QPointF point) const {
  if (!inputs_.geometry) return std::nullopt;
  const std::optional<GlobeLatLon> place = projection().unproject(point);
  if (!place) return std::nullopt;
  // Only countries with data can be hit, and where outlines overlap the first in data order wins.
  for (const GlobeDatum &datum : inputs_.data) {
    const GlobeFeature *feature = inputs_.geometry->find(datum.numericId);
    if (!feature) continue;
    for (const GlobePolygon &polygon : feature->polygons) {
      if (pointInPolygonRings(polygon, place->lon, place->lat)) return feature->id;
    }
  }
  return std::nullopt;
}

std::optional<QString> RotatingGlobe::numericIdForSelected() const {
  if (!inputs_.selectedCode) return std::nullopt;
  for (const GlobeDatum &datum : inputs_.data) {
    if (datum.code == *inputs_.selectedCode) return datum.numericId;
  }
  return std::nullopt;
}

void RotatingGlobe::rotateToSelected() {
  const std::optional<QString> id = numericIdForSelected();
  // A cleared selection, or one without data or outline, leaves the view as it is.
  if (!id || !inputs_.geometry) return;
  const GlobeFeature *feature = inputs_.geometry->find(*id);
  if (!feature) return;
  // The view is centred on a place when the angles are its negated degrees: 10° E, 50° N gives
  // (−10, −50). A place at 85° S is held at a tilt of 80 and ends up a little off centre.
  const QPointF goal(-feature->lon, std::clamp(-feature->lat, -rgd::kMaxTilt, rgd::kMaxTilt));
  if (autoRotate_) {
    target_ = goal;
    // Needed because the ticker may be stopped, as it is during a freeze.
    ensureTicking();
  } else {
    // Under reduced motion the view jumps to the country without an animation.
    lambda_ = goal.x();
    phi_ = goal.y();
    target_.reset();
    update();
  }
}

void RotatingGlobe::resetView() {
  zoom_ = 1;
  target_.reset();
  lambda_ = kStartLambda;
  phi_ = kStartPhi;
  // Must come before ensureTicking, which would otherwise see the freeze and not start.
  frozen_ = false;
  update();
  ensureTicking();
  if (inputs_.onReset) inputs_.onReset();
}

double RotatingGlobe::shadeOpacity(double value, double maxValue) {
  // From 0.25 to 0.9: a value of 50 with a maximum of 200 gives 0.4125. A value of zero or less
  // gets the base shade, and more than the maximum counts as the maximum.
  if (maxValue > 0 && value > 0) return 0.25 + 0.65 * std::clamp(value / maxValue, 0.0, 1.0);
  return 0.25;
}

double RotatingGlobe::dotRadius(double value, double maxValue) {
  const double v = maxValue > 0 ? std::clamp(value / maxValue, 0.0, 1.0) : 0.0;
  // From 1.5 to 5 pixels. The root keeps small values apart: a quarter of the maximum already
  // gives 3.25, half of the range.
  return 1.5 + 3.5 * std::sqrt(v);
}

void RotatingGlobe::showEvent(QShowEvent *event) {
  // Read again at each show, so a setting changed while the globe was hidden is taken up.
  autoRotate_ = !AccessibilityFlags::instance().reducedMotion();
  ensureTicking();
  QWidget::showEvent(event);
}

void RotatingGlobe::resizeEvent(QResizeEvent *event) {
  reset_->move(width() - reset_->width() - 8, 8);
  QWidget::resizeEvent(event);
}

void RotatingGlobe::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  pointers_ = 1;
  gestureStart(event->position());
}

void RotatingGlobe::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) gestureUpdate(event->position(), 1, 1);
}

void RotatingGlobe::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  pointers_ = 0;
  gestureEnd();
}

bool RotatingGlobe::event(QEvent *event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto *touch = static_cast<QTouchEvent *>(event);
      QPointF focal;
      int down = 0;
      for (const QEventPoint &point : touch->points()) {
        if (point.state() == QEventPoint::Released) continue;
        focal += point.position();
        ++down;
      }
      // Returning here when no finger is down also keeps the division below from dividing by zero.
      if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || down == 0) {
        pointers_ = 0;
        gestureEnd();
        return true;
      }
      focal /= down;
      if (event->type() == QEvent::TouchBegin || !gestureOn_) {
        pointers_ = down;
        gestureStart(focal);
        // Accepting the begin event is what makes Qt deliver the updates and the end of this
        // touch.
        return true;
      }
      if (down != pointers_) {
        // A finger added or lifted: the gesture goes on from here, keeping where it started and how far it went.
        const QPointF origin = gestureStart_;
        const double travel = travel_;
        pointers_ = down;
        startLambda_ = lambda_;
        startPhi_ = phi_;
        startZoom_ = zoom_;
        gestureStart_ = focal;
        gestureUpdate(focal, down, 1);
        gestureStart_ = origin;
        travel_ = travel;
        return true;
      }
      double scale = 1;
      if (down >= 2) {
        const QList<QEventPoint> &points = touch->points();
        const QPointF a = points.at(0).position() - points.at(1).position();
        const QPointF b = points.at(0).pressPosition() - points.at(1).pressPosition();
        const double was = std::hypot(b.x(), b.y());
        // The distance of the first two points now against that at their press: 150 after 100
        // gives 1.5. Two presses on the same spot leave the scale at 1.
        if (was > 0) scale = std::hypot(a.x(), a.y()) / was;
      }
      gestureUpdate(focal, down, scale);
      return true;
    }
    case QEvent::NativeGesture: {
      auto *gesture = static_cast<QNativeGestureEvent *>(event);
      if (gesture->gestureType() == Qt::BeginNativeGesture) {
        freezeForTouch();
      } else if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        freezeForTouch();
        // The value is the change since the last event, so it applies to the current zoom and not
        // to startZoom_: 0.05 enlarges by 5 %.
        zoom_ = std::clamp(zoom_ * (1 + gesture->value()), rgd::kMinZoom, rgd::kMaxZoom);
        update();
      } else if (gesture->gestureType() == Qt::EndNativeGesture) {
        scheduleResume();
      }
      return true;
    }
    case QEvent::Gesture: {
      auto *gestures = static_cast<QGestureEvent *>(event);
      if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
        if (pinch->state() == Qt::GestureStarted) {
          freezeForTouch();
          startZoom_ = zoom_;
        }
        // Here the factor counts from the start of the pinch, so it applies to the zoom saved
        // then; multiplying the current zoom would compound it.
        zoom_ = std::clamp(startZoom_ * pinch->totalScaleFactor(), rgd::kMinZoom, rgd::kMaxZoom);
        update();
        if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled) scheduleResume();
        gestures->accept(pinch);
      }
      return true;
    }
    default: return QWidget::event(event);
  }
}

// Ctrl and the wheel zoom, as a pinch does: a mouse has no pinch, and a Windows touchpad delivers its pinch
// this way. A plain wheel is left to the page, which scrolls on.
void RotatingGlobe::wheelEvent(QWheelEvent *event) {
  // In eighths of a degree, 120 for one usual notch, despite the name. Finer devices send less: 30
  // zooms by the fourth root of 1.1.
  const int notches = event->angleDelta().y();
  if (!(event->modifiers() & Qt::ControlModifier) || notches == 0) {
    event->ignore();
    return;
  }
  freezeForTouch();
  zoom_ = std::clamp(zoom_ * std::pow(rgd::kZoomPerWheelNotch, notches / 120.0), rgd::kMinZoom, rgd::kMaxZoom);
  update();
  scheduleResume();
  event->accept();
}

void RotatingGlobe::projectVertices(const GlobeGeometry &geometry, const Orthographic &view) {
  // The address identifies the geometry. inputs_ shares its ownership and it is const, so the
  // places made from it stay right while it is the same object.
  if (verticesOf_ != &geometry) {
    verticesOf_ = &geometry;
    vertices_.clear();
    featureStart_.clear();
    for (const GlobeFeature &feature : geometry.features) {
      // Noted before the feature's vertices are added, so it is the index of its first one; a
      // feature without vertices still gets its entry.
      featureStart_.push_back(vertices_.size());
      for (const GlobePolygon &polygon : feature.polygons) {
        for (const GlobeRing &ring : polygon) {
          for (std::size_t i = 0; i + 1 < ring.size(); i += 2) vertices_.push_back(globeUnit(ring[i], ring[i + 1]));
        }
      }
    }
    shown_.assign(vertices_.size(), QPointF());
  }
  const double farSide = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const std::optional<QPointF> at = view.project(vertices_[i]);
    shown_[i] = at ? *at : QPointF(farSide, farSide);
  }
}

void RotatingGlobe::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QColor sphere = colors.get(ColorToken::globeSphere), land = colors.get(ColorToken::globeLand);
  const QColor graticule = colors.get(ColorToken::globeGraticule), marker = colors.get(ColorToken::globeMarker);
  const QColor selection = colors.get(ColorToken::globeSelected);
  const Orthographic view = projection();
  const double r = view.radius();
  QPainterPath disc;
  disc.addEllipse(view.centre(), r, r);
  // No clip to the disc: every point drawn is a projected one, so inside it, and a straight piece between
  // two of them stays inside a round disc; clipping would cost a tenth of a frame to change nothing.
  painter.save();
  painter.fillPath(disc, sphere);
  rgd::drawGraticule(painter, view, graticule);
  if (const GlobeGeometry *geometry = inputs_.geometry.get()) {
    projectVertices(*geometry, view);
    QPainterPath all;
    // With odd-even filling, an area covered by two outlines would come out empty.
    all.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < geometry->features.size(); ++i) {
      rgd::appendFeaturePath(all, geometry->features.at(i), shown_.data() + featureStart_[std::size_t(i)]);
    }
    // The land without antialiasing: smoothing the edges of every country costs most of a frame, and the
    // borders stroked over them smooth what shows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(all, land);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(all, rgd::hairline(graticule, 0.5));
    const std::optional<QString> selectedId = numericIdForSelected();
    for (const GlobeDatum &datum : inputs_.data) {
      const GlobeFeature *feature = geometry->find(datum.numericId);
      if (!feature) continue;
      QPainterPath shape;
      shape.setFillRule(Qt::WindingFill);
      // The pointer's distance from the list's first element is the feature's index, which
      // requires that find gives an element of this very list.
      rgd::appendFeaturePath(shape, *feature, shown_.data() + featureStart_[std::size_t(feature - geometry->features.constData())]);
      painter.fillPath(shape, rgd::withOpacity(marker, shadeOpacity(datum.value, inputs_.maxValue)));
      if (selectedId && *selectedId == feature->id) painter.strokePath(shape, QPen(selection, 1.5));
    }
    painter.setPen(Qt::NoPen);
    // A second pass, so that no country's shade covers the dot of one drawn before it.
    for (const GlobeDatum &datum : inputs_.data) {
      const GlobeFeature *feature = geometry->find(datum.numericId);
      if (!feature) continue;
      const std::optional<QPointF> at = view.project(feature->lon, feature->lat);
      if (!at) continue;
      const bool selected = selectedId && *selectedId == feature->id;
      painter.setBrush(rgd::withOpacity(selected ? selection : marker, 0.85));
      const double dot = dotRadius(datum.value, inputs_.maxValue);
      painter.drawEllipse(*at, dot, dot);
    }
  }
  painter.restore();
}

}  // namespace tavro
