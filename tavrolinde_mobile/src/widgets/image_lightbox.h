// The full-window viewer over a product's pictures: black, one picture per page, swiping between pages,
// pinch (or Ctrl + wheel) and double-click zoom, a position counter and a close button. Each page keeps its
// own zoom; while the current page is zoomed a drag pans the picture instead of turning the page.
//
// The viewer is a media stage and keeps its black backdrop and white marks in every theme.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTransform>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace tavro {

class ImageLoader;
class ImageLightbox;

// Zoomed means the transform scales one axis by more than 1.01.
inline constexpr qreal kLightboxZoomThreshold = 1.01;
qreal maxAxisScale(const QTransform &transform);

// One picture, centred and fitted into the page, shown through the page's view transform.
class LightboxPage final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(State state READ state)

 public:
  static constexpr qreal kMinScale = 1.0;
  static constexpr qreal kMaxScale = 4.0;
  static constexpr qreal kDoubleTapScale = 2.5;

  LightboxPage(ImageLightbox *owner, int index, std::shared_ptr<ImageLoader> loader, QString url, QString label);

  int index() const { return index_; }
  const QTransform &viewTransform() const { return transform_; }
  // An update of the transform (the viewer's own gestures end here); runs the lightbox's zoom check.
  void setViewTransform(const QTransform &transform);
  // Zooms by `factor` around `focal` (page coordinates), kept between 1 and the viewer's largest scale (4
  // unless set) and inside the picture.
  void zoomAt(qreal factor, QPointF focal);
  // Pans by `delta`, kept inside the picture's bounds.
  void panBy(QPointF delta);
  // A double tap at `position`: back to the identity when zoomed, else 2.5 times keeping that point in place.
  void doubleTapAt(QPointF position);

  enum class State { loading, loaded, failed };
  Q_ENUM(State)
  State state() const { return state_; }
  // Where the fitted picture lies before the transform.
  QRectF fittedImageRect() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool event(QEvent *event) override;

 private:
  QCoro::Task<void> fetch(std::shared_ptr<ImageLoader> loader, QString url);
  QTransform clamped(const QTransform &transform) const;

  ImageLightbox *owner_;
  int index_;
  QTransform transform_;
  State state_ = State::loading;
  QImage image_;
  QWidget *ring_;
};

class ImageLightbox final : public QWidget {
 public:
  // Covers the window of `context`; call through showImageLightbox.
  ImageLightbox(QWidget *context, std::shared_ptr<ImageLoader> loader, const QStringList &urls, int firstIndex,
                const QString &label);
  ~ImageLightbox() override;

  int count() const { return static_cast<int>(pages_.size()); }
  int currentIndex() const { return current_; }
  bool isZoomed() const { return zoomed_; }
  // Page turning works only while the current picture is not zoomed.
  bool isSwipeEnabled() const { return !zoomed_; }
  LightboxPage *page(int index) const { return pages_.value(index); }
  // Null with a single picture.
  QLabel *counter() const { return counter_; }
  QToolButton *closeButton() const { return close_; }

  // Turns to `index` (ignored while zoomed or out of range).
  void goToPage(int index);
  // The zoom check after an update of page `index`'s transform.
  void transformChanged(int index);
  // Closes the viewer (the close button and Escape do this); it deletes itself later.
  void closeViewer();

  // Called once when the viewer goes away.
  void setOnClosed(std::function<void()> callback) { onClosed_ = std::move(callback); }

  // How far a page zooms in at most.
  qreal maxScale() const { return maxScale_; }
  void setMaxScale(qreal scale) { maxScale_ = std::max(LightboxPage::kMinScale, scale); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void refresh();
  void placeChrome();
  void finish();

  QPointer<QWidget> window_;
  QList<LightboxPage *> pages_;
  int current_ = 0;
  bool zoomed_ = false;
  QLabel *counter_ = nullptr;
  QToolButton *close_ = nullptr;
  std::optional<QPointF> dragFrom_;
  QPointF dragStart_;
  std::function<void()> onClosed_;
  bool closed_ = false;
  qreal maxScale_ = LightboxPage::kMaxScale;
};

// Opens the viewer over the non-blank addresses (kept as given, not trimmed) at the first of them, and
// completes when it is closed. Without a non-blank address it completes at once and shows nothing.
QCoro::Task<void> showImageLightbox(QWidget *context, ProviderContainer &container, QStringList imageUrls,
                                    QString label);
// The same through a loader of the caller's (one that sends no session header, say), zooming to `maxScale`.
QCoro::Task<void> showImageLightboxWith(QWidget *context, std::shared_ptr<ImageLoader> loader, QStringList imageUrls,
                                        QString label, qreal maxScale = LightboxPage::kMaxScale);

}  // namespace tavro
