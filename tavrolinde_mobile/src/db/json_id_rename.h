// Renaming an id inside stored JSON texts (outbox payloads, drafts, held carts) once the server has given
// the record its own id.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <utility>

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

// Every unsent outbox row of the workspace whose payload names `from`: the payload `rename(payload, from, to)`
// changes is stored again. Inside the caller's transaction.
template <class Rename>
void renameIdInUnsentOutbox(SqliteDatabase &db, const QString &workspaceId, const QString &from, const QString &to,
                            const Rename &rename) {
  const std::string fromText = utf8FromQString(from);
  const std::string toText = utf8FromQString(to);
  QList<std::pair<qint64, QString>> changed;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT id, payload_json FROM outbox WHERE workspace_id = ? "
                                                   "AND status <> 'sent' AND instr(payload_json, ?) > 0"),
                                    workspaceId, from)) {
    std::optional<Json> payload = parseJson(row.at(1).asText());
    if (!payload || !rename(*payload, fromText, toText)) continue;
    changed.append({row.at(0).asInt(), dumpJson(*payload)});
  }
  for (const auto &[id, text] : changed) {
    db.execute(QStringLiteral("UPDATE outbox SET payload_json = ? WHERE id = ?"), text, id);
  }
}

}  // namespace tavro
