// The add-product page's duplicate-name probe: after a pause in the typing of the name (a pick's write
// counts as typing), the shop's products of that name, or made from the picked catalogue entry, shown in a
// warning above the form. An answer for a name no longer in the field is dropped.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavro {

class DuplicateWarning;
class Timer;

class ProductAddDuplicateProbe final : public QObject {
 public:
  static constexpr int kProbeDebounceMs = 350;

  // `pickedCatalogId` names the catalogue entry picked at the time an answer arrives.
  ProductAddDuplicateProbe(ProductAddPartContext context, std::function<std::optional<QString>()> pickedCatalogId);
  ~ProductAddDuplicateProbe() override;

  void buildView(QVBoxLayout *column, QWidget *content, bool bn);
  void refresh();

  const QList<ExistingProductMatch> &matches() const { return matches_; }
  // The name changed: the probe starts again after the pause (a name under two letters clears the warning).
  void schedule();

 private:
  QCoro::Task<void> run(QString name);

  ProductAddPartContext context_;
  std::function<std::optional<QString>()> pickedCatalogId_;
  std::unique_ptr<Timer> pending_;
  QList<ExistingProductMatch> matches_;
  DuplicateWarning *view_ = nullptr;
};

}  // namespace tavro
