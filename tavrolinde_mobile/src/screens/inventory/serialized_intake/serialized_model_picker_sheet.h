// The stock-in's model picker: a search over the local catalog (30 matches, of which only the serialized
// products are offered) that closes with the product tapped.
#pragma once

#include "tavrolinde_mobile/src/db/product_repository.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The products of one search for the picker: `search(query, 30)` kept to inventory mode "serialized".
QList<Product> serializedModelMatches(const ProductRepository &repository, const QString &query);

QCoro::Task<std::optional<Product>> showSerializedModelPickerSheet(QWidget *context, std::shared_ptr<ProductRepository> repository);

}  // namespace tavro
