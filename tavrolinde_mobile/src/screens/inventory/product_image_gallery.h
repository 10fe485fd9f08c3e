// The photo gallery of one product. This version has no gallery yet: the panel holds the stand-in of a page
// not available here, titled "Photos", so the sheets that embed it keep their place for it.
#pragma once

#include <QString>
#include <QWidget>

namespace tavro {

class ProductImageGallery final : public QWidget {
 public:
  ProductImageGallery(QString productId, QString productName, QWidget *parent = nullptr);

  const QString &productId() const { return productId_; }

 private:
  QString productId_;
};

}  // namespace tavro
