// Renaming an id inside stored JSON texts (outbox payloads, drafts, held carts) once the server has given
// the record its own id.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <string>

namespace tavro {

// Every text member of `value`, at any depth, that is exactly `from` and whose key `renames` accepts becomes
// `to`; whether one did.
template <class KeyFilter>
bool renameIdTextsIn(Json &value, const std::string &from, const std::string &to, const KeyFilter &renames) {
  bool changed = false;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.value().is_string()) {
        if (renames(it.key()) && it.value().template get_ref<const std::string &>() == from) {
          it.value() = to;
          changed = true;
        }
      } else {
        changed = renameIdTextsIn(it.value(), from, to, renames) || changed;
      }
    }
  } else if (value.is_array()) {
    for (Json &element : value) changed = renameIdTextsIn(element, from, to, renames) || changed;
  }
  return changed;
}

}  // namespace tavro
