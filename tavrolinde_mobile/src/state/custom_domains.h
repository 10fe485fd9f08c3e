// The shop's custom hostnames for its public web shop ("/api/tenants/me/hostnames"), at most two besides its
// own address, and the controller that adds, verifies and removes one. The server does the DNS and
// certificate work; this side relays the requests and turns every refusal into an error that carries what
// the page needs to explain the next step (a record to publish, seconds to wait, the domain that blocks).
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// In this order.
enum class DomainSslStatus { active, pendingValidation, failed, displaced };

// "active", "failed" and "displaced" exactly; anything else (or nothing) is pendingValidation.
DomainSslStatus domainSslStatusFromJson(const Json &object);

struct DomainTxtRecord {
  std::optional<QString> name;
  std::optional<QString> value;
  bool operator==(const DomainTxtRecord &) const = default;
};

struct CustomHostname {
  QString hostname;
  DomainSslStatus sslStatus = DomainSslStatus::pendingValidation;
  std::optional<QString> cfHostnameId;
  std::optional<QString> cnameTarget;
  // When the server drops a hostname whose DNS set-up was never finished, in whole seconds since the epoch.
  std::optional<qint64> expiresAt;
  std::optional<DomainTxtRecord> ownershipTxt;
  std::optional<DomainTxtRecord> claimTxt;

  // Texts trimmed. A value of another kind than text where a text belongs throws WireFieldTypeError.
  static CustomHostname fromJson(const Json &object);

  bool operator==(const CustomHostname &) const = default;
};

// The maximum of custom hostnames a shop may have.
inline constexpr int kCustomDomainsMaximum = 2;

// Whether a listed hostname takes one of the places: all but the displaced ones and the failed ones the
// upstream service never registered.
bool countsTowardDomainLimit(const CustomHostname &hostname);

struct DomainOwnershipVerification {
  QString recordName;
  QString recordValue;
  bool operator==(const DomainOwnershipVerification &) const = default;
};

struct DomainValidationRecord {
  std::optional<QString> txtName;
  std::optional<QString> txtValue;
  std::optional<QString> httpUrl;
  std::optional<QString> httpBody;
  bool operator==(const DomainValidationRecord &) const = default;
};

// What the user must publish.
struct DomainValidation {
  std::optional<DomainOwnershipVerification> ownershipVerification;
  // Only records with both TXT fields or both HTTP fields.
  QList<DomainValidationRecord> sslValidationRecords;
  // Custom hostnames are not fully activated on the platform yet.
  bool stubMode = false;

  static DomainValidation fromJson(const Json &value);
  bool operator==(const DomainValidation &) const = default;
};

struct CustomDomainVerifyResult {
  DomainSslStatus sslStatus = DomainSslStatus::pendingValidation;
  bool proofPending = false;
  // Pending claims of other accounts on this domain that the verification released.
  qint64 displacedClaims = 0;
  DomainValidation validation;

  // Reads the body's "data" when that is an object, else the body; defaults for anything that is no object.
  static CustomDomainVerifyResult fromJson(const Json &body);
  bool operator==(const CustomDomainVerifyResult &) const = default;
};

enum class CustomDomainsErrorKind {
  limitReached,
  taken,
  invalid,
  saasNotEnabled,
  cfTransient,
  registeredElsewhere,
  verifiedElsewhere,
  dnsProofRequired,
  wildcardDns,
  dnsUnreachable,
  rateLimited,
  removeUnconfirmed,
  notFound,
  rejected,
  offline,
  noWorkspace,
};

struct CustomDomainsError {
  CustomDomainsErrorKind kind = CustomDomainsErrorKind::rejected;
  QString message;
  std::optional<QString> code = std::nullopt;              // cfTransient and rejected
  std::optional<qint64> retryAfterSeconds = std::nullopt;  // rateLimited
  std::optional<QString> blockedBy = std::nullopt;         // verifiedElsewhere, when the server named it
  std::optional<DomainTxtRecord> claimTxt = std::nullopt;  // dnsProofRequired, with both fields
  bool sslActive = false;                                  // dnsProofRequired
  int maximum = 0;                                         // limitReached: kCustomDomainsMaximum

  // "CustomDomainsLimitReached", "CustomDomainsTaken", ..., "CustomDomainsOffline", "CustomDomainsNoWorkspace".
  QString typeName() const;
  bool operator==(const CustomDomainsError &) const = default;
};

// The error a refusal body stands for, by its code (compared exactly) and the details inside "error".
CustomDomainsError customDomainsErrorFromBody(const Json &body);

// The list could not be loaded; carries the API client's message.
class CustomDomainsLoadException : public std::runtime_error {
 public:
  explicit CustomDomainsLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Empty without an active workspace (nothing is sent). Non-objects and blank hostnames are skipped, the
// server's order kept. Auto-disposed; reloaded when the workspace changes and after each successful change.
extern const FutureProvider<QList<CustomHostname>> customDomainsProvider;

template <class T>
using CustomDomainsResult = Result<T, CustomDomainsError>;

// Each change is sent once (no automatic retry) and a failure leaves the list as it was.
class CustomDomainsController {
 public:
  explicit CustomDomainsController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // The hostname is sent unchanged: the page normalises and checks it first.
  QCoro::Task<CustomDomainsResult<void>> add(QString hostname);
  QCoro::Task<CustomDomainsResult<CustomDomainVerifyResult>> verify(QString hostname);
  QCoro::Task<CustomDomainsResult<void>> remove(QString hostname);

 private:
  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<CustomDomainsController>> customDomainsControllerProvider;

}  // namespace tavro
