// A variant group as the device holds it, for the product page: the stock of each member, and the members
// summed up as the server would list them when it cannot be asked.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace tavro {

class ProviderContainer;

// The stock of each product of the group in the active workspace (see variantGroupStockByProduct); empty
// while no database is open or no workspace is active.
QHash<QString, qint64> variantGroupStockOnDevice(ProviderContainer &container, const QString &groupId);

// The group's members the device holds, each with its stock, price, listing and picture; all count as
// active. Empty while no database is open, no workspace is active or the catalogue cannot be read.
QList<VariantSiblingSummary> localVariantSiblings(ProviderContainer &container, const QString &groupId);

}  // namespace tavro
