/*
 * Answers who is signed in and which workspace is active by reading the providers afresh on each
 * call, through a container or a Ref. Nothing is cached, so an answer holds only for the moment it
 * was asked.
 */
#include "tavrolinde_mobile/src/state/signed_in_actor.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"

namespace tavro {

namespace {

std::optional<QString> signedInActorIdOf(const std::optional<AuthUser> &user) {
  if (!user || user->id.isEmpty()) return std::nullopt;
  return user->id;
}

}  // namespace

std::optional<QString> currentActorId(ProviderContainer &container) {
  return signedInActorIdOf(container.read(currentUserProvider));
}

std::optional<QString> currentActorId(Ref &ref) { return signedInActorIdOf(ref.read(currentUserProvider)); }

// The Ref is captured by value so the callback owns what it reads through, and the user is looked
// up when the callback runs, not here. After a change of user, the next call names the new one.
SqliteDatabase::WriterOf signedInOutboxMaker(Ref later) {
  return [later]() mutable -> std::optional<QString> {
    try {
      return currentActorId(later);
    } catch (const std::exception &) {
      // The container is going away: the row names nobody rather than failing the write.
      return std::nullopt;
    }
  };
}

std::optional<QString> currentWorkspaceSlug(ProviderContainer &container) {
  return activeWorkspaceSlug(container.read(activeWorkspaceProvider));
}

std::optional<QString> currentWorkspaceSlug(Ref &ref) { return activeWorkspaceSlug(ref.read(activeWorkspaceProvider)); }

}  // namespace tavro
