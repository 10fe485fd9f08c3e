// The specifications a product's pages show, read from the server as each page watches them: those of a
// catalogue entry, and those of one of the shop's products (its catalogue entry's when it was adopted from
// one, else its own rows). Nothing is kept once no page watches them.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_specs.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

extern const FutureProviderFamily<std::optional<CatalogSpecs>, CatalogPointer> catalogSpecsForPointerProvider;
extern const FutureProviderFamily<std::optional<CatalogSpecs>, QString> productCatalogSpecsProvider;

}  // namespace tavro
