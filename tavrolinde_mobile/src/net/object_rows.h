// The rows of a list in an answer: each element of `key` that is a JSON object, read by Row::fromJson, in
// the server's order; other elements are skipped, and a key that holds no list gives no rows.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>

#include <string_view>

namespace tavro {

template <class Row>
QList<Row> objectRowsOf(const Json &object, std::string_view key) {
  QList<Row> rows;
  const Json *list = asArray(object, key);
  if (!list) return rows;
  for (const Json &element : *list) {
    if (element.is_object()) rows.append(Row::fromJson(element));
  }
  return rows;
}

}  // namespace tavro
