// The tenant settings that owners and managers change from the settings pages ("/api/tenants/me"), and the
// three strict compliance modes of a pharmacy. Every change is a sensitive write: it carries the approving
// manager's PIN hash and user id, and an optional reason.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct TenantSettings {
  bool dailyDigestEnabled = false;
  std::optional<QString> digestMsisdn;
  bool marketplaceEnabled = false;
  bool publicListingOptIn = false;
  std::optional<QString> licenseGrade;  // "A", "B" or "C"
  bool allowLooseSale = true;
  bool pharmacistOnDuty = false;
  bool financingAvailable = false;
  std::optional<QString> financingBanksText;
  bool gptWritesEnabled = false;
  bool externalAiExtractionEnabled = false;
  std::optional<QString> gptPublicUrl;
  std::optional<QString> chatgptAppUrl;
  std::optional<QString> claudeConnectorUrl;
  bool tradeInKycStrict = false;
  std::optional<QString> contactPhone;
  std::optional<QString> contactWhatsapp;

  // Flags are true only when exactly true (loose sale: unless exactly false); texts are trimmed, and a
  // missing, non-text or blank one is none.
  static TenantSettings fromJson(const Json &object);

  bool operator==(const TenantSettings &) const = default;
};

// Why a settings or compliance write did not happen.
enum class SettingsWriteErrorKind { invalidPin, missingActor, noWorkspace, offline, rejected };

struct TenantSettingsError {
  SettingsWriteErrorKind kind;
  QString message;
  std::optional<QString> code;  // rejected only

  // "TenantSettingsInvalidPin", "TenantSettingsMissingActor", "TenantSettingsNoWorkspace",
  // "TenantSettingsOffline", "TenantSettingsRejected".
  QString typeName() const;
  bool operator==(const TenantSettingsError &) const = default;
};

struct ComplianceModeError {
  SettingsWriteErrorKind kind;
  QString message;
  std::optional<QString> code;

  // "ComplianceModeInvalidPin", ... "ComplianceModeRejected".
  QString typeName() const;
  bool operator==(const ComplianceModeError &) const = default;
};

// The read failed; carries the API client's message.
class TenantSettingsLoadException : public std::runtime_error {
 public:
  explicit TenantSettingsLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// None without an active workspace. Auto-disposed.
extern const FutureProvider<std::optional<TenantSettings>> tenantSettingsProvider;

// The manager attestation every write carries.
struct ManagerAttestation {
  QString pinHash;
  QString userId;
  std::optional<QString> reason{};
};

using TenantSettingsResult = Result<std::monostate, TenantSettingsError>;

class TenantSettingsController {
 public:
  explicit TenantSettingsController(ProviderContainer &container) : container_(&container) {}

  QCoro::Task<TenantSettingsResult> saveDigest(QString msisdn, bool enabled, ManagerAttestation attestation);
  // None clears the grade: "license_grade" goes as JSON null.
  QCoro::Task<TenantSettingsResult> setLicenseGrade(std::optional<QString> grade, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setAllowLooseSale(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setPharmacistOnDuty(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setExternalAiExtractionEnabled(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setPublicListingOptIn(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setMarketplaceEnabled(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setTradeInKycStrict(bool value, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setGptWritesEnabled(bool value, ManagerAttestation attestation);
  // Blank numbers are sent as JSON null.
  QCoro::Task<TenantSettingsResult> setContact(QString phone, QString whatsapp, ManagerAttestation attestation);
  QCoro::Task<TenantSettingsResult> setFinancing(bool available, QString banksText, ManagerAttestation attestation);

 private:
  // The one write path: checks, PATCH, and on success reloads the settings and the site configuration.
  QCoro::Task<TenantSettingsResult> patch(Json fields, ManagerAttestation attestation);

  ProviderContainer *container_;
};

extern const Provider<std::shared_ptr<TenantSettingsController>> tenantSettingsControllerProvider;

// In this order: strict modes for controlled drugs, antibiotics and prescriptions.
enum class ComplianceFlag { ncd, arc, rx };
// "ncd_strict_mode", "arc_strict_mode", "rx_strict_mode".
QString complianceFlagWireKey(ComplianceFlag flag);

class ComplianceModeController {
 public:
  explicit ComplianceModeController(ProviderContainer &container) : container_(&container) {}

  // On success the device's compliance flags change at once (stored only when they changed); the site
  // configuration is not reloaded.
  QCoro::Task<Result<bool, ComplianceModeError>> setFlag(ComplianceFlag flag, bool value,
                                                          ManagerAttestation attestation);

 private:
  ProviderContainer *container_;
};

extern const Provider<std::shared_ptr<ComplianceModeController>> complianceModeControllerProvider;

}  // namespace tavro
