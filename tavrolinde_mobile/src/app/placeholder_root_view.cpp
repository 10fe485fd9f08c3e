/*
 * Builds a plain widget holding one label; the layout is installed by giving it the view as
 * parent, and Qt deletes both with the view.
 */
#include "tavrolinde_mobile/src/app/placeholder_root_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

PlaceholderRootView::PlaceholderRootView(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("root-view"));
  auto *layout = new QVBoxLayout(this);
  auto *name = new QLabel(QStringLiteral("Tavrolinde"), this);
  name->setObjectName(QStringLiteral("root-view-product-name"));
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
}

}  // namespace tavro
