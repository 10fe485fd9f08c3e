// Pairing this installation with a workspace as one of its devices. An administrator mints a short-lived
// pairing token on a device that is already signed in and shows it as a QR code; here the token (scanned
// or typed) is exchanged with the server for a device token, which is then kept per workspace slug.
//
// The registration goes out without a bearer token: the pairing token is the only credential.
#pragma once

#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavro {

class SecureStore;

// "^PAIR-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}$", upper case only.
extern const QString kPairTokenPattern;
// The trimmed text is a pairing token.
bool isValidPairToken(const QString &text);

// The six device kinds in their fixed order.
const QStringList &pairDeviceKinds();

struct PairPayload {
  QString token;
  QString kind;
  std::optional<QString> url;
  std::optional<QString> slug;
  std::optional<QString> branchId;
  int v = 1;

  // Never shows the whole token.
  QString toString() const;
  bool operator==(const PairPayload &) const = default;
};

enum class PairPayloadError { notJson, missingFields, unsupportedVersion, unknownKind, tokenMalformed };

struct PairParseOk {
  PairPayload payload;
  bool operator==(const PairParseOk &) const = default;
};
struct PairParseFailure {
  PairPayloadError error = PairPayloadError::notJson;
  bool operator==(const PairParseFailure &) const = default;
};
using PairParseResult = std::variant<PairParseOk, PairParseFailure>;

PairParseResult parsePairPayload(const QString &raw);

enum class PairRegisterErrorKind {
  tokenInvalid,
  tokenUsed,
  tokenExpired,
  kindMismatch,
  branchInvalid,
  tenantSuspended,
  serverUnavailable,
  network,
  unknown,
};

struct PairFailure {
  PairRegisterErrorKind kind = PairRegisterErrorKind::unknown;
  QString message;
  bool operator==(const PairFailure &) const = default;
};

struct PairSuccess {
  QString deviceToken;
  QString deviceId;
  QString deviceName;
  QString kind;
  std::optional<QString> branchId;
  std::optional<QString> workspaceSlug;
  bool operator==(const PairSuccess &) const = default;
};

// Exactly one of the two is present.
struct PairRegisterOutcome {
  std::optional<PairFailure> failure;
  std::optional<PairSuccess> success;
};

struct PairRegisterRequest {
  QString token;
  QString fingerprint;
  QString deviceName;
  QString kind;
  QString osFamily;                   // left out when empty or "unknown"
  std::optional<QString> branchId;
  std::optional<QString> appVersion;  // left out when empty
  QString baseUrl;                    // the workspace's API origin
};

class DevicePairingService {
 public:
  // Makes the HTTP client of one registration on `baseUrl`.
  using ClientFactory = std::function<std::shared_ptr<HttpTransport>(const QString &baseUrl)>;

  explicit DevicePairingService(ClientFactory factory) : factory_(std::move(factory)) {}

  // One request, no retry; never throws for the network or for a refusal.
  QCoro::Task<PairRegisterOutcome> registerDevice(PairRegisterRequest request);

  static PairRegisterErrorKind mapCode(const QString &code);

 private:
  ClientFactory factory_;
};

extern const Provider<std::shared_ptr<DevicePairingService>> devicePairingServiceProvider;

// Keeps the device token and id for `slug` and forgets the binding status it had. Store errors pass on.
QCoro::Task<void> persistDeviceCredentials(std::shared_ptr<SecureStore> store, QString slug, PairSuccess success);

// After the credentials are kept: the device's binding to `slug` reads active.
void markDevicePaired(ProviderContainer &container, const QString &slug);

}  // namespace tavro
