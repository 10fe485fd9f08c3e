// The widget classes of rotating_globe.h: only its feature's own files and the tests include this header.
//
// The turning globe of the website analytics: an orthographic sphere of the country outlines that turns
// 5° a second by itself, shades the countries it is given by value, marks each with a dot and outlines the
// selected one. Dragging turns it, pinching zooms it, a tap on a country with data selects it (through the
// caller), the round button restores the starting view. Touch holds the turning until 3.5 s after the last
// one; it stops while the application is not active and never turns by itself under reduced motion.
//
// A frame repaints this widget alone: λ, φ and zoom are read at paint time, nothing is rebuilt.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/globe_geometry.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QToolButton;

namespace tavro {

class RotatingGlobe final : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    std::shared_ptr<const GlobeGeometry> geometry;
    QList<GlobeDatum> data;  // drawing and hit-testing order
    double maxValue = 0;     // 0 or less: every country at the base shade
    std::optional<QString> selectedCode;
    std::function<void(const QString &code)> onSelect;
    std::function<void()> onReset;
    QString semanticsLabel;
    QString resetTooltip;
  };

  static constexpr double kStartLambda = -90;
  static constexpr double kStartPhi = -15;
  static constexpr int kResumeAfterMs = 3500;
  static constexpr int kFrameMs = 16;

  RotatingGlobe(Inputs inputs, const Clock &clock, TimerFactory &timers, QWidget *parent = nullptr);
  ~RotatingGlobe() override;

  // A rebuild with new data, maximum or selection: a new selection turns the globe to it.
  void setInputs(QList<GlobeDatum> data, double maxValue, std::optional<QString> selectedCode);
  // The spoken label and the reset button's tip, in another language.
  void setTexts(const QString &semanticsLabel, const QString &resetTooltip);

  double lambda() const { return lambda_; }
  double phi() const { return phi_; }
  double zoom() const { return zoom_; }
  bool isTicking() const;
  bool isFrozen() const { return frozen_; }
  bool isPaused() const { return paused_; }
  std::optional<QPointF> target() const { return target_; }
  QToolButton *resetButton() const { return reset_; }

  // The frame step at `elapsedSeconds` since the ticker started (the ticker calls it).
  void onTick(double elapsedSeconds);
  // The application went to the background or came back (connected to the application's signal).
  void setApplicationState(Qt::ApplicationState state);
  // Restores zoom 1 and (−90, −15), turns again, then tells the caller.
  void resetView();

  // The shade and the dot radius of a value against the maximum.
  static double shadeOpacity(double value, double maxValue);
  static double dotRadius(double value, double maxValue);
  // The id of the data country under a point of this widget, if any.
  std::optional<QString> hitTest(QPointF point) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }
  QSize sizeHint() const override { return {280, 280}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void ensureTicking();
  void stopTicker();
  void freezeForTouch();
  void scheduleResume();
  void gestureStart(QPointF point);
  void gestureUpdate(QPointF point, int pointers, double scale);
  void gestureEnd();
  void rotateToSelected();
  std::optional<QString> numericIdForSelected() const;
  Orthographic projection() const;
  // Projects every outline vertex for this frame into shown_, after making their places on the sphere once
  // for the geometry.
  void projectVertices(const GlobeGeometry &geometry, const Orthographic &view);

  Inputs inputs_;
  const Clock &clock_;
  std::unique_ptr<Timer> ticker_;
  std::unique_ptr<Timer> resume_;
  qint64 tickerStartMicros_ = 0;
  double lastElapsed_ = 0;
  bool hadFrame_ = false;

  double lambda_ = kStartLambda;
  double phi_ = kStartPhi;
  double zoom_ = 1;
  std::optional<QPointF> target_;  // (λ, φ)
  bool frozen_ = false;
  bool paused_ = false;
  bool autoRotate_ = true;

  bool gestureOn_ = false;
  QPointF gestureStart_;
  double startLambda_ = 0, startPhi_ = 0, startZoom_ = 1;
  double travel_ = 0;
  int pointers_ = 0;

  QToolButton *reset_ = nullptr;

  // The outline vertices of verticesOf_ as places on the sphere, feature after feature and ring after ring
  // (featureStart_ says where each feature's vertices begin), and where the last frame put them: NaN on the far side.
  const GlobeGeometry *verticesOf_ = nullptr;
  std::vector<GlobeUnit> vertices_;
  std::vector<std::size_t> featureStart_;
  std::vector<QPointF> shown_;
};

}  // namespace tavro
