/*
 * Sends a counter sale's writes to the outbox writer and reads back what its receipt needs. The
 * constructor takes the writer from the container once and keeps it, while the container itself is
 * kept so that each sale can ask for the till's prescription at the moment it is queued. Storing
 * the sale comes first: the local id it returns is what the lot lookup and the discount audit row
 * are keyed by. A failed sale write reaches the caller, but a standard exception in the two
 * follow-up steps is only reported.
 */
#include "tavrolinde_mobile/src/state/counter_sale_outbox.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <exception>
#include <string>
#include <variant>

namespace tavro {

CounterSaleOutbox::CounterSaleOutbox(ProviderContainer &container)
    : container_(&container), writer_(container.read(outboxWriterProvider)) {}

qint64 CounterSaleOutbox::pendingCount(const QString &workspaceSlug) const { return writer_->pendingCount(workspaceSlug); }

QString CounterSaleOutbox::enqueueSale(const SaleInput &input) {
  // The input is copied because its prescription is always replaced by the till's answer, even by
  // none, so an id set by the caller has no effect.
  SaleInput named = input;
  named.prescriptionLocalId = counterSalePrescriptionLocalId(*container_);
  return writer_->enqueueSale(named);
}

Cart CounterSaleOutbox::withDrawnLots(const Cart &cart, const QString &saleLocalId, const QString &workspaceSlug) const {
  Cart named = cart;
  try {
    const QList<QList<Batch>> lots = drawnLotsOfSale(writer_->database().connection(), saleLocalId, workspaceSlug);
    // Lots are matched to cart lines by position, so the cart must still have the line order it
    // was stored with. The shorter list ends the loop, and lines beyond it keep the lots they had.
    for (qsizetype i = 0; i < named.lines.size() && i < lots.size(); ++i) named.lines[i].drawnLots = lots[i];
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.drawn_lots_failed"));
    return cart;
  }
  return named;
}

void CounterSaleOutbox::enqueueDiscountOverrideAudit(const CartDiscount &discount, const QString &saleLocalId,
                                                     const QString &workspaceSlug) {
  if (!discount.overrideLogged) return;
  try {
    Json diff = Json::object();
    diff["sale_local_id"] = saleLocalId.toStdString();
    // The key that does not match the discount's kind is written as null, not left out: a percent
    // discount of value 15 gives "percent": 15 and "fixed_paisa": null.
    diff["percent"] = discount.kind == CartDiscountKind::percent ? Json(discount.value) : Json();
    diff["fixed_paisa"] = discount.kind == CartDiscountKind::fixed ? Json(discount.value) : Json();
    if (std::holds_alternative<CartScope>(discount.scope)) {
      diff["scope"] = "cart";
    } else if (const auto *line = std::get_if<LineScope>(&discount.scope)) {
      // A discount on the line with index 2 is written as "line:2", the index being used as it
      // stands.
      diff["scope"] = "line:" + std::to_string(line->index);
    } else {
      diff["scope"] = Json();
    }
    diff["applied_by"] = discount.appliedBy.toStdString();
    diff["manager_pin_hash"] = discount.managerPinHash ? Json(discount.managerPinHash->toStdString()) : Json();
    diff["reason"] = discount.reason ? discount.reason->toStdString() : std::string("over_cashier_cap");
    Json payload = Json::object();
    payload["action"] = "discount_override";
    payload["target_table"] = "sales";
    payload["target_id"] = saleLocalId.toStdString();
    // The diff goes in as serialized text, so the payload holds a string here and a reader has to
    // parse it a second time.
    payload["diff_json"] = diff.dump();
    writer_->enqueue(QStringLiteral("audit_log"), payload, workspaceSlug);
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.audit_enqueue_failed"));
  } catch (...) {
    reportError(QStringLiteral("unknown failure"), QString(), QStringLiteral("pos.audit_enqueue_failed"));
  }
}

}  // namespace tavro
