// One entry of the vehicle catalogue a search finds: a make, a model or a trim, with the names it sits under
// and its picture.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

struct VehicleCatalogHit {
  QString id;
  // "make", "model" or "trim".
  QString level;
  // The entry's own name.
  QString name;
  std::optional<QString> makeName;
  std::optional<QString> modelName;
  std::optional<QString> imageR2Key;
  std::optional<QString> imageUrl;

  // A make's own name; a model after its make ("Toyota Axio"); a trim after its make and model.
  QString label() const;
  // None for an element without a non-empty id, a level or a name (or one of them not a text).
  static std::optional<VehicleCatalogHit> fromJson(const Json &object);
  bool operator==(const VehicleCatalogHit &) const = default;
};

}  // namespace tavro
