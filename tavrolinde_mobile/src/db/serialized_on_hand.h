// A serialized product's on-hand, the one definition every screen and count reads: its units in stock and
// not held back. A unit held back as a draft (received but not released, or travelling on a sent transfer)
// cannot be sold and so is not on hand; a sold, returned, out-for-repair or written-off unit is not either.
// Units are counted whatever the product's lots say: a serialized product's lots are no measure of its
// devices.
#pragma once

#include <QString>

// The count as a scalar SQL subquery for the product whose id is the SQL expression `product`. Written as a
// macro so trigger texts, which must be constant, can hold it too.
#define TAVRO_SERIALIZED_ON_HAND_SQL(product)                                                                  \
  "(SELECT COUNT(*) FROM product_units su WHERE su.product_id = " product " AND su.status = 'in_stock' AND "   \
  "su.is_draft = 0)"

namespace tavro {

// The same subquery for a product id expression known only at run time ("p.id", "?"); with a workspace
// expression, only that workspace's units count (its placeholder comes after the product's).
QString serializedOnHandSql(const QString &productIdExpression, const QString &workspaceIdExpression = QString());

}  // namespace tavro
