#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery.h"

#include "tavrolinde_mobile/src/router/route_views.h"

#include <QVBoxLayout>

namespace tavro {

ProductImageGallery::ProductImageGallery(QString productId, QString productName, QWidget *parent)
    : QWidget(parent), productId_(std::move(productId)) {
  Q_UNUSED(productName);
  setObjectName(QStringLiteral("product-image-gallery"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *stub = new ParityStub(QStringLiteral("Photos"), QStringLiteral("ছবি"), this);
  stub->setMinimumHeight(120);
  column->addWidget(stub);
}

}  // namespace tavro
