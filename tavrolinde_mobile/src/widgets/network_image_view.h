// A picture from a web address, loaded through the image loader: a placeholder view while it loads, an
// error view when it fails, and the picture scaled to cover or to fit the area once it is there.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tavro {

class ImageLoader;

class NetworkImageView final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(State state READ state)

 public:
  enum class Fit {
    cover,    // fills the area, cropping what overflows
    contain,  // fits inside the area without cropping, centred
  };
  enum class State { loading, loaded, failed };
  Q_ENUM(State)

  // `loadingView` and `errorView` are taken as children and shown in the state they stand for (either may
  // be null). `cornerRadius` clips the picture.
  NetworkImageView(std::shared_ptr<ImageLoader> loader, QString url, Fit fit, QWidget *loadingView, QWidget *errorView,
                   qreal cornerRadius = 0, QWidget *parent = nullptr);

  State state() const { return state_; }
  const QString &url() const { return url_; }
  const QImage &image() const { return image_; }
  // Where the picture is drawn in the widget for its fit (empty until loaded).
  QRectF imageRect() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QCoro::Task<void> fetch();
  void setState(State state);

  std::shared_ptr<ImageLoader> loader_;
  QString url_;
  Fit fit_;
  QPointer<QWidget> loadingView_;
  QPointer<QWidget> errorView_;
  qreal radius_;
  State state_ = State::loading;
  QImage image_;
};

}  // namespace tavro
