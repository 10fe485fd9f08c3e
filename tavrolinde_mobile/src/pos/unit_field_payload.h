// The per-unit attributes typed on a stock-in form, turned into the fields of the unit's outbox payload:
// column-stored values under their column names (numbers as integers held to their limits), the
// attribute-stored ones as one sorted JSON text.
#pragma once

#include "tavrolinde_shared/src/utils/serialized_unit_fields.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct UnitFieldIntake {
  nlohmann::ordered_json columns = nlohmann::ordered_json::object();
  std::optional<QString> attrsJson;
};

// Only `fields` contribute: a value typed into a field that is no longer shown is not sent. A value is
// trimmed and cut to the field's length in code points; attributes over the JSON cap are dropped together.
UnitFieldIntake buildUnitFieldIntake(const QList<SerializedUnitField> &fields, const QHash<QString, QString> &values);

// The fields laid out in rows: a short field (a number, or shorter than 500) joins a row holding exactly one
// short field; every other field starts a row, so short fields pair up and a long one stands alone.
QList<QList<SerializedUnitField>> unitFieldRows(const QList<SerializedUnitField> &fields);

}  // namespace tavro
