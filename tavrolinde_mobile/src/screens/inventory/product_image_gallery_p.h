// The photos of one product: the shop's own, of which the first is the primary image on the website, and,
// while the product has none of its own, the catalogue's images as read-only references. Every change goes
// to the server at once (the gallery does not work offline and keeps no copy); after each one the product's
// local detail and the inventory list are read again and a full catalogue pull is started.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class ProductImageGallery final : public QWidget {
 public:
  static constexpr int kMaxPhotos = 8;
  static constexpr int kThumbSide = 72;

  ProductImageGallery(ProviderContainer &container, QString productId, QWidget *parent = nullptr);

  const QString &productId() const { return productId_; }
  const QList<ProductGalleryImage> &images() const { return images_; }
  bool isLoading() const { return loading_; }
  bool isBusy() const { return busy_; }
  // In the language now in force: a switch while an error shows turns it too.
  std::optional<QString> errorText() const;
  // The catalogue's images when it has any, else the product's one picture, else nothing.
  QStringList catalogRefUrls() const;

  QCoro::Task<void> addPhoto();
  QCoro::Task<void> makePrimary(QString key);
  QCoro::Task<void> removeAt(QString key);

 private:
  QCoro::Task<void> load();
  QCoro::Task<bool> confirmRemovePhoto();
  QCoro::Task<void> patchKeys(QStringList keys);
  void notifyChanged();
  void refresh();

  ProviderContainer &container_;
  QString productId_;
  QList<ProductGalleryImage> images_;
  QStringList catalogImageUrls_;
  std::optional<QString> productImageUrl_;
  bool loading_ = true;
  bool busy_ = false;
  std::optional<std::pair<QString, QString>> error_;  // English, Bengali

  QVBoxLayout *content_;
  QWidget *shown_ = nullptr;
};

}  // namespace tavro
