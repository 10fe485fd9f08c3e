// The state behind the two password-free ways of signing in. A sign-in link is asked for by e-mail and the
// workspace it was asked for is kept, so that opening the link later lands there (read when the link is
// opened, cleared after it signed in). Passkeys are not available on this program: the platform's passkey
// service supports nothing, a passkey sign-in answers "unsupported", its code step "error", and the passkey
// list never leaves its initial state.
#pragma once

#include "tavrolinde_mobile/src/net/magic_link_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

class SecureStore;

inline constexpr const char *kMagicPendingSlugKey = "magic_pending_slug";

struct MagicLinkIdle {
  bool operator==(const MagicLinkIdle &) const = default;
};
struct MagicLinkSending {
  bool operator==(const MagicLinkSending &) const = default;
};
struct MagicLinkSent {
  qint64 resendAfterMs = 0;  // no resend offered before this, in milliseconds since the epoch
  bool operator==(const MagicLinkSent &) const = default;
};
struct MagicLinkFailed {
  QString reason;  // "no_workspace" or "network"
  bool operator==(const MagicLinkFailed &) const = default;
};
// Idle at first, and again after the server asked for a human check.
using MagicLinkState = std::variant<MagicLinkIdle, MagicLinkSending, MagicLinkSent, MagicLinkFailed>;

enum class MagicLinkRequestResult { accepted, turnstileRequired, failed };

class MagicLinkController final : public StateNotifier<MagicLinkState> {
 public:
  MagicLinkController(Ref ref, std::shared_ptr<SecureStore> store)
      : StateNotifier(MagicLinkIdle{}), ref_(std::move(ref)), store_(std::move(store)) {}

  // Asks for a link for `email` (the client names its own workspace). Once accepted, `slug` (when given and
  // not empty) is kept as the pending workspace, else the pending one is forgotten, and no resend is offered
  // for a minute.
  QCoro::Task<MagicLinkRequestResult> requestLink(QString email, std::optional<QString> slug = std::nullopt,
                                                  std::optional<QString> turnstileToken = std::nullopt);
  // Signs in with an opened link's token, and with the authenticator's code when the first answer asked for
  // it. The outcome is the server's; adopting the session it carries is the caller's.
  QCoro::Task<MagicConsumeOutcome> consumeLink(QString token, std::optional<QString> totp = std::nullopt);
  // The workspace a pending link was requested for; none also when the store fails.
  QCoro::Task<std::optional<QString>> readPendingSlug() const;
  // A failure of the store is ignored.
  QCoro::Task<void> clearPendingSlug() const;

  static constexpr qint64 kResendAfterMs = 60'000;

 private:
  Ref ref_;
  std::shared_ptr<SecureStore> store_;
};

// Kept alive.
extern const StateNotifierProvider<MagicLinkController> magicLinkControllerProvider;

// The answers a passkey sign-in can give, in this order; this program gives only unsupported and error.
enum class PasskeySignInStatus { authenticated, totpRequired, noMatch, savedBeforeUpdate, cancelled, unsupported, error };

struct PasskeySignInResult {
  PasskeySignInStatus status = PasskeySignInStatus::error;
  std::optional<QString> detail;  // always empty here
  bool operator==(const PasskeySignInResult &) const = default;
};

class PasskeyLoginController {
 public:
  explicit PasskeyLoginController(Ref ref) : ref_(std::move(ref)) {}
  // "unsupported": no ceremony starts, whatever the e-mail.
  QCoro::Task<PasskeySignInResult> signIn(std::optional<QString> email = std::nullopt);
  // "error": nothing is sent.
  QCoro::Task<PasskeySignInResult> submitTotp();

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<PasskeyLoginController>> passkeyLoginControllerProvider;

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
