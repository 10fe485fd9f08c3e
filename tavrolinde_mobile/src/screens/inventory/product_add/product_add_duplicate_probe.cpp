/*
 * Waits for a pause in the typing of the name, asks for the shop's existing products and shows the
 * matches in the warning view. `schedule` restarts the timer on each change, the timer starts
 * `run`, and `run` stores the matches and calls `changed`. `buildView` must come before the first
 * `refresh`, which uses the view unchecked.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_duplicate_probe_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_rules.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

ProductAddDuplicateProbe::ProductAddDuplicateProbe(ProductAddPartContext context,
                                                   std::function<std::optional<QString>()> pickedCatalogId)
    : context_(std::move(context)), pickedCatalogId_(std::move(pickedCatalogId)) {}

ProductAddDuplicateProbe::~ProductAddDuplicateProbe() { pending_.reset(); }

void ProductAddDuplicateProbe::buildView(QVBoxLayout *column, QWidget *content, bool bn) {
  view_ = new DuplicateWarning(bn, content);
  column->addWidget(view_);
}

void ProductAddDuplicateProbe::refresh() {
  view_->setVisible(!matches_.isEmpty());
  view_->setMatches(matches_);
}

void ProductAddDuplicateProbe::schedule() {
  pending_.reset();
  const QString name = trimText(context_.fields.name->text());
  if (name.size() < 2) {
    // The form is refreshed only when there was a warning to clear.
    if (!matches_.isEmpty()) {
      matches_.clear();
      context_.changed();
    }
    return;
  }
  // The name is captured trimmed, the form in which `run` compares it with the field.
  pending_ = context_.container.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, name] {
    fireAndForget(run(name), QStringLiteral("product-add.duplicate-probe"));
  });
  pending_->start(std::chrono::milliseconds(kProbeDebounceMs));
}

QCoro::Task<void> ProductAddDuplicateProbe::run(QString name) {
  const QPointer<ProductAddDuplicateProbe> self(this);
  const std::optional<QList<ExistingProductMatch>> found = co_await findExistingProducts(context_.container, name);
  // `self` is tested before any member is used, since the probe may be gone after the wait. A
  // failed lookup leaves the previous matches standing.
  if (!found || !self || trimText(context_.fields.name->text()) != name) co_return;
  // The pick is asked for only now, so one made during the wait counts.
  matches_ = productAddDuplicateMatches(*found, name, pickedCatalogId_());
  context_.changed();
}

}  // namespace tavro
