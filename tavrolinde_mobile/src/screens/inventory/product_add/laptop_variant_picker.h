// The picker of the configurations of a laptop adopted from the catalogue: every configuration a row, ticked
// at the start, each with its selling price, an optional list price (behind a switch that starts off), a
// barcode and the website switch. Confirming answers one selection per ticked configuration in order; the
// picker itself writes nothing.
#pragma once

#include "tavrolinde_mobile/src/net/laptop_variants.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// None when the picker was closed without confirming.
QCoro::Task<std::optional<QList<LaptopVariantSelection>>> showLaptopVariantPicker(QWidget *context, QString productName,
                                                                                  QList<LaptopCatalogVariant> configurations);

}  // namespace tavro
