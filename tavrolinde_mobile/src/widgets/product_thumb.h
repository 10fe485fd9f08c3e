// Product pictures in lists and sheets: the square thumbnail (a placeholder glyph that fits the shop's
// business type when there is no picture) and the swipeable carousel of a product's pictures.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tavro {

class NetworkImageView;

// Medicine, shopping basket, mobile phone, car.
QString productPlaceholderGlyph(BusinessVertical vertical);

class ProductThumb final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    std::optional<QString> imageUrl;
    int side = 48;                 // callers use 34 to 132
    std::optional<QString> glyph{};  // none: by the workspace's business type
  };

  static constexpr int kRadius = 8;

  // The container gives the image loader and, without a glyph, the business type (followed live).
  ProductThumb(ProviderContainer &container, Setup setup, QWidget *parent = nullptr);

  // The glyph the placeholder shows now.
  QString placeholderGlyph() const;
  // Null when there is no address (the placeholder box alone is shown).
  NetworkImageView *imageView() const { return image_; }
  int side() const { return setup_.side; }

 private:
  Setup setup_;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  NetworkImageView *image_ = nullptr;
};

// A product's pictures as 132-pixel pages with one dot per picture under them. Empty addresses are left out;
// with fewer than two pictures it shows one thumbnail and no dots.
class ProductImageCarousel final : public QWidget {
 public:
  static constexpr int kSide = 132;

  ProductImageCarousel(ProviderContainer &container, const QStringList &imageUrls, QWidget *parent = nullptr);

  const QStringList &pictures() const { return urls_; }
  int currentPage() const { return current_; }
  void setCurrentPage(int page);
  bool showsDots() const { return urls_.size() >= 2; }
  // "Image gallery, 3 photos, photo 1" / "3টি ছবির গ্যালারি, ছবি 1" (ASCII digits in both).
  QString spokenLabel() const;

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  void refresh();

  QStringList urls_;
  int current_ = 0;
  QWidget *pages_ = nullptr;
  QList<QWidget *> thumbs_;
  QWidget *dots_ = nullptr;
  std::optional<QPointF> pressAt_;
};

}  // namespace tavro
