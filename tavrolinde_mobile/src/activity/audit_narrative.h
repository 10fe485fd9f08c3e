// An audit entry told in plain words for a shop owner, in English or Bengali: a short title ("Voided a
// sale"), a sentence naming the actor, a note for the actions that need one, the row it touched, and the
// fields it changed with their before and after values. Money, dates, statuses, long ids and secrets are
// rendered by fixed rules; a value under a secret-looking key is never shown, at any depth.
//
// Pure functions over constant tables: no state, no input or output, and no failure of their own. Every
// input, however malformed, yields some text.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace tavro {

// The diff as the server sent it (text), already decoded, or none.
using AuditDiff = std::variant<std::monostate, QString, Json>;

// The least of an entry the narrative needs.
struct AuditRowLike {
  QString action;
  std::optional<QString> actorUserId;
  std::optional<QString> targetTable;
  std::optional<QString> targetId;
  AuditDiff diff;
};

struct AuditTarget {
  QString label;
  std::optional<QString> shortId;
  std::optional<QString> fullId;
  bool self = false;  // the target is the actor themself

  bool operator==(const AuditTarget &) const = default;
};

// A transition (before and after, either may be none) or a single value (value set, before and after none).
struct AuditChange {
  QString label;
  std::optional<QString> before;
  std::optional<QString> after;
  std::optional<QString> value;
  std::optional<QString> hint;

  // Told as one value (its value, or "not set") rather than before → after.
  bool isSingle() const { return value.has_value() || (!before && !after); }
  bool operator==(const AuditChange &) const = default;
};

struct AuditNarrative {
  QString title;
  QString sentence;
  std::optional<QString> note;
  std::optional<AuditTarget> target;
  QList<AuditChange> changes;
};

// `actorLabel` names the actor (auditActorLabel); `brand` is the active business type's brand, or none.
AuditNarrative describeAuditEntry(const AuditRowLike &row, bool bengali, const QString &actorLabel,
                                  const std::optional<QString> &brand);
QList<AuditChange> describeAuditChanges(const AuditDiff &diff, bool bengali);
QString auditActionTitle(const QString &action, bool bengali, const std::optional<QString> &brand);
QString auditFieldLabel(const QString &key, bool bengali);
std::optional<QString> auditFieldHint(const QString &key, bool bengali);
// None when the value is missing (null or the empty text): callers show auditNotSet.
std::optional<QString> formatAuditValue(const QString &key, const Json &value, bool bengali);
// "sal_0b3c5d7e-91aa-4f3e" → "sal_0b3c5d7e"; anything that does not look like a prefixed id unchanged.
QString shortenAuditId(const QString &id);
// "Tavrolinde (automatic)", with the brand in place of the product's name.
QString auditSystemActor(bool bengali, const std::optional<QString> &brand);
QString auditNotSet(bool bengali);
// "hidden for security".
QString auditHiddenText(bool bengali);
// A copy with every non-empty value under a secret-looking key, at any depth, replaced by the hidden text;
// member order kept.
Json maskSecretValues(const Json &value, bool bengali);
// Whether a key looks like a secret: hash, password, secret, token, otp, signature, api_key anywhere (any
// case), or "pin"/"pins" standing between underscores or the key's ends.
bool isAuditSecretKey(const QString &key);

}  // namespace tavro
