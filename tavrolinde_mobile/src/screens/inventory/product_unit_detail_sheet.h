// The dossier of one serialized unit: who bought it or where it is, the device's facts, its warranty and
// where it came from. The device's facts are the local row's; the sale, location, provenance, warranty
// state, hold and purge verdict come from the server each time the sheet opens, and without a connection
// the sheet says so. A manager removes an in-stock unit from stock or deletes a wrong entry for good, both
// under the manager PIN.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// The device family fields of the unit beyond colour, storage and region: (label, value) pairs.
QList<std::pair<QString, QString>> unitDetailFacts(const ProductUnit &unit, bool bn, const QString &productName);
// The warranty line of the dossier (the dossier's "warranty" object, or none).
QString unitWarrantyText(const ProductUnit &unit, const std::optional<Json> &dossier, bool bn);

// Opens the dossier and completes when it closes.
QCoro::Task<void> showProductUnitDetailSheet(QWidget *context, ProviderContainer &container, UnitsChangedCallback onChanged,
                                             Product product, ProductUnit unit);

}  // namespace tavro
