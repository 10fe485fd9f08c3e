// The sheet that turns a phone or gadget adopted from the catalogue into a group of variants: every catalogue
// variant a row, ticked at the start, each with its selling price, an optional list price, a barcode and the
// website switch; bulk controls price every ticked row at once. Confirming answers one selection per ticked
// variant in the catalogue's order; the sheet itself writes nothing.
#pragma once

#include "tavrolinde_mobile/src/net/gadget_variants.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// None when the sheet was closed without confirming. `defaultPriceMinor` prices the variants the catalogue
// has no price for (none counts as 0).
QCoro::Task<std::optional<QList<GadgetVariantSelection>>> showGadgetAdoptVariantsSheet(
    QWidget *context, std::optional<qint64> defaultPriceMinor, QString productName, QList<GadgetCatalogVariant> variants);

}  // namespace tavro
