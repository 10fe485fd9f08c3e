// Where the store's logo is read from: the active workspace's API origin and its slug.
#pragma once

#include <QString>

namespace tavro {

class ProviderContainer;

struct StoreLogoSource {
  QString origin;  // empty without a workspace
  QString slug;
};

StoreLogoSource storeLogoSource(ProviderContainer &container);

}  // namespace tavro
