// Barcode labels for a few products or serial units in one press, with no label screen in between: the
// button picks one of the shop's stored templates, asks the server for barcodes the products lack, and
// prints each product as many times as its copies through the label PDF.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

struct ProductLabelTarget {
  QString productId;
  QString name;
  std::optional<QString> sku;
  std::optional<QString> batchNo;
  std::optional<QString> expiry;  // display text
  int copies = 1;                 // 0 or less prints one
  bool operator==(const ProductLabelTarget &) const = default;
};

struct UnitLabelTarget {
  QString name;
  std::optional<QString> imei;
  std::optional<QString> serial;
  std::optional<QString> variant;
  bool operator==(const UnitLabelTarget &) const = default;
};

// With units: the first default template showing "imei", else the first showing it; otherwise (or when
// none does) the first default roll template, the first roll template, the first of all.
std::optional<LabelTemplate> pickLabelTemplate(const QList<LabelTemplate> &templates, bool hasUnits);
// The labels the targets ask for: products' copies (at least 1 each) and one per unit.
int labelTargetTotal(const QList<ProductLabelTarget> &products, const QList<UnitLabelTarget> &units);

class PrintLabelsButton final : public QPushButton {
  Q_OBJECT

 public:
  PrintLabelsButton(ProviderContainer &container, QList<ProductLabelTarget> products, QList<UnitLabelTarget> units,
                    std::optional<QString> label = std::nullopt, QWidget *parent = nullptr);

  bool isBusy() const { return *busy_; }
  QCoro::Task<void> print();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void refresh();
  void placeSpinner();

  ProviderContainer &container_;
  QList<ProductLabelTarget> products_;
  QList<UnitLabelTarget> units_;
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
