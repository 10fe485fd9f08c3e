/*
 * Converts a saved workspace to its stored JSON entry and back, and makes changed copies of it.
 * toJson writes the fields as they are, while fromJson checks what it reads and gives no workspace
 * when an essential part is missing or invalid. The business type is normalised on the way in, and
 * the API origin is derived from it and the slug. Refused arguments are carried by an exception
 * that keeps both the readable text and the structured argument.
 */
#include "tavrolinde_mobile/src/state/workspace.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QUrl>

namespace tavro {

Workspace Workspace::copyWith(const WorkspaceChanges &changes) const {
  Workspace next = *this;
  if (changes.name) next.name = *changes.name;
  if (changes.workerUrl) next.workerUrl = *changes.workerUrl;
  // Absent means "keep", so a change can set or replace this time and the e-mail but cannot clear
  // them.
  if (changes.lastUsedAt) next.lastUsedAt = changes.lastUsedAt;
  if (changes.email) next.email = changes.email;
  if (changes.businessType) next.businessType = *changes.businessType;
  return next;
}

Json Workspace::toJson() const {
  Json object = Json::object();
  object["slug"] = utf8FromQString(slug);
  object["name"] = utf8FromQString(name);
  object["worker_url"] = utf8FromQString(workerUrl);
  object["preset_slug"] = utf8FromQString(presetSlug);
  object["locale"] = utf8FromQString(locale);
  // An invalid time is stored as null, just like an absent one.
  if (lastUsedAt && lastUsedAt->isValid()) {
    object["last_used_at"] = utf8FromQString(isoUtcTimestamp(*lastUsedAt));
  } else {
    object["last_used_at"] = nullptr;
  }
  if (email) object["email"] = utf8FromQString(*email);
  object["business_type"] = utf8FromQString(businessType);
  return object;
}

std::optional<Workspace> Workspace::fromJson(const Json &object) {
  const std::optional<QString> slug = readString(object, "slug");
  const std::optional<QString> name = readString(object, "name");
  const Json *storedUrl = findField(object, "worker_url");
  // The stored URL may be of any type but null, since its value is not used. An empty name passes,
  // as only its presence counts.
  if (!slug || !name || !storedUrl || storedUrl->is_null()) return std::nullopt;
  // The slug is the identity of the entry and the workspace id of its local rows: exactly as the rule
  // says, not merely after trimming.
  if (!isValidWorkspaceSlug(*slug)) return std::nullopt;

  Workspace workspace;
  workspace.slug = *slug;
  workspace.name = *name;
  workspace.businessType = normalizeBusinessTypeWire(readString(object, "business_type"));
  // Needs the normalised type, so this has to follow the line above.
  const auto url = workerUrlForSlug(workspace.slug, workspace.businessType);
  if (url.isErr()) return std::nullopt;
  workspace.workerUrl = url.value();
  if (const auto preset = readString(object, "preset_slug")) workspace.presetSlug = *preset;
  if (const auto locale = readString(object, "locale")) workspace.locale = *locale;
  if (const auto lastUsed = readString(object, "last_used_at")) {
    workspace.lastUsedAt = parseDateTimeText(trimText(*lastUsed));
  }
  // An empty e-mail counts as absent, so one that toJson wrote as "" does not come back.
  if (const auto email = readString(object, "email"); email && !email->isEmpty()) workspace.email = email;
  return workspace;
}

std::size_t qHash(const Workspace &workspace, std::size_t seed) noexcept {
  // Hashes the same two fields that operator== compares, so equal workspaces get equal hashes. A
  // change to one must be made in the other.
  return qHashMulti(seed, workspace.slug, workspace.workerUrl);
}

QString normalizeBusinessTypeWire(const std::optional<QString> &businessType) {
  // An empty optional equals none of these names, so the dereference below is reached only with a
  // value.
  if (businessType == QLatin1String("supermarket") || businessType == QLatin1String("gadget") ||
      businessType == QLatin1String("motors")) {
    return *businessType;
  }
  return QStringLiteral("virarozi");
}

// The base class is initialised before the member, so the text is built before argument is moved
// from. It reads like "slug: invalid RFC-1035 subdomain".
InvalidArgumentError::InvalidArgumentError(InvalidArgument argument)
    : std::invalid_argument((argument.name + QStringLiteral(": ") + argument.message).toStdString()),
      argument_(std::move(argument)) {}

}  // namespace tavro
