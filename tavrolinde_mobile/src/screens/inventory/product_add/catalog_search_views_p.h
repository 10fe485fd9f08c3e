// The widgets behind catalog_search_views.h (CatalogSearchView, CatalogPickedCard), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ImageLoader;
class LineCappedLabel;

class CatalogSearchView final : public QWidget {
 public:
  // `edit` null: the view makes its own search field.
  explicit CatalogSearchView(CatalogSearchProps props, QLineEdit *edit = nullptr, QWidget *parent = nullptr);

  void setProps(CatalogSearchProps props);
  const CatalogSearchProps &props() const { return props_; }
  QLineEdit *edit() const { return edit_; }
  // The result area, hidden while the trimmed search text is empty.
  QWidget *resultArea() const { return area_; }

 private:
  void rebuildResults();
  QWidget *buildRows();
  QWidget *buildError(const CatalogError &error);

  CatalogSearchProps props_;
  QLineEdit *edit_;
  QWidget *area_;
  QVBoxLayout *areaLayout_;
};

class CatalogPickedCard final : public QWidget {
  Q_OBJECT

 public:
  explicit CatalogPickedCard(CatalogPickedCardProps props, QWidget *parent = nullptr);

  void setProps(CatalogPickedCardProps props);
  QString firstLine() const;
  QString subtitle() const;
  QPushButton *clearButton() const { return clear_; }
  QString variantLineText() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void apply();

  CatalogPickedCardProps props_;
  QHBoxLayout *row_;
  QWidget *leading_ = nullptr;
  LineCappedLabel *first_;
  LineCappedLabel *second_;
  QPushButton *clear_;
  QWidget *variantLine_;
  QLabel *variantText_;
  QPushButton *variantButton_;
};

}  // namespace tavro
