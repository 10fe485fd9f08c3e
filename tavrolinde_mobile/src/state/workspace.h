// A saved tenant workspace: one shop (or chain) on the cloud API that this device knows how to reach,
// addressed by its slug. The saved list lives in the encrypted store (workspaces.h); this is one entry of it.
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>

namespace tavro {

// The fields copyWith may replace; an absent field keeps the old value.
struct WorkspaceChanges {
  std::optional<QString> name{};
  std::optional<QString> workerUrl{};
  std::optional<QDateTime> lastUsedAt{};
  std::optional<QString> email{};
  std::optional<QString> businessType{};
};

struct Workspace {
  // The workspace's address label; also the `workspace_id` bound into local rows. Empty counts as no
  // workspace.
  QString slug;
  // The workspace's API origin, the base of every request made for it.
  QString workerUrl{};
  // Display name of the shop.
  QString name{};
  // Theme preset and language of the workspace; fixed when it is first saved.
  QString presetSlug = QStringLiteral("emerald-trust");
  QString locale = QStringLiteral("en");
  // When the workspace was last made active on this device.
  std::optional<QDateTime> lastUsedAt{};
  // The e-mail of the last sign-in here, offered again on the sign-in form.
  std::optional<QString> email{};
  // The vertical's wire name, always normalised ("virarozi", "supermarket", "gadget" or "motors").
  QString businessType = QStringLiteral("virarozi");

  // Identity is the address: the slug and the API origin. Renaming a shop does not make it another one.
  bool operator==(const Workspace &other) const { return slug == other.slug && workerUrl == other.workerUrl; }

  // slug, presetSlug and locale never change.
  Workspace copyWith(const WorkspaceChanges &changes) const;

  // {"slug", "name", "worker_url", "preset_slug", "locale", "last_used_at" (UTC ISO-8601 or null),
  //  "email" (only when present), "business_type"} in this order.
  Json toJson() const;
  // None when "slug", "worker_url" or "name" is missing, or the slug is no valid workspace slug. The API
  // origin is always recomputed from the slug; the stored one is only checked for presence.
  static std::optional<Workspace> fromJson(const Json &object);
};

std::size_t qHash(const Workspace &workspace, std::size_t seed = 0) noexcept;

// "supermarket", "gadget" and "motors" as they are; anything else (none, "virarozi", "Gadget") gives
// "virarozi".
QString normalizeBusinessTypeWire(const std::optional<QString> &businessType);

// A refused argument of a workspace operation (an invalid slug, an untrusted origin, an unknown workspace).
class InvalidArgumentError : public std::invalid_argument {
 public:
  explicit InvalidArgumentError(InvalidArgument argument);
  const InvalidArgument &argument() const { return argument_; }
  QString message() const { return argument_.message; }

 private:
  InvalidArgument argument_;
};

}  // namespace tavro
