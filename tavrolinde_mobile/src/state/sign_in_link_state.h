// The state behind the two password-free ways of signing in. A sign-in link is requested elsewhere (this
// program offers no control for it): what stays here is the workspace a pending link was asked for, read
// when the link is opened and cleared after it signed in. Passkeys are not available on this program: the
// platform's passkey service supports nothing and the passkey list never leaves its initial state.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class SecureStore;

inline constexpr const char *kMagicPendingSlugKey = "magic_pending_slug";

class MagicLinkController {
 public:
  explicit MagicLinkController(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}
  // The workspace a pending link was requested for; none also when the store fails.
  QCoro::Task<std::optional<QString>> readPendingSlug() const;
  // A failure of the store is ignored.
  QCoro::Task<void> clearPendingSlug() const;

 private:
  std::shared_ptr<SecureStore> store_;
};

extern const Provider<std::shared_ptr<MagicLinkController>> magicLinkControllerProvider;

// The platform's passkey operations: none on this program.
class PasskeyService {
 public:
  virtual ~PasskeyService() = default;
  virtual bool isSupported() const = 0;
};

class PasskeyServiceUnsupported final : public PasskeyService {
 public:
  bool isSupported() const override { return false; }
};

extern const Provider<std::shared_ptr<PasskeyService>> passkeyServiceProvider;

struct PasskeyLimits {
  int maxPasskeys = 5;
  int maxNameLength = 10;
  int maxListed = 10;
  bool operator==(const PasskeyLimits &) const = default;
};

struct PasskeyListState {
  bool loading = false;
  bool loaded = false;
  QList<QString> passkeys;  // names; never filled here
  PasskeyLimits limits;
  std::optional<QString> error;
  bool registering = false;
  bool operator==(const PasskeyListState &) const = default;
};

// Nothing changes its state: there is no passkey list to load on this program.
class PasskeyListController final : public StateNotifier<PasskeyListState> {
 public:
  PasskeyListController() : StateNotifier(PasskeyListState{}) {}
};

// Never disposed; creating it loads nothing.
extern const StateNotifierProvider<PasskeyListController> passkeyListControllerProvider;

}  // namespace tavro
