// The widgets behind compliance_business_cards.h (ComplianceCardBase, LicenseGradeSection, TenantSwitchCard,
// SellingRulesSection, PharmacistOnDutySection, PublicDirectoryListingSection, ExternalAiExtractionSection,
// ComplianceModeSection), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/compliance_business_cards.h"

#include "tavrolinde_mobile/src/state/tenant_settings.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// What the cards share: the role and vertical gates, the title over a bordered card, the body that waits
// for the tenant settings (or says they failed, with Retry), and the PIN step of every change.
class ComplianceCardBase : public QWidget {
  Q_OBJECT
 public:
  bool saving() const { return saving_; }

 protected:
  ComplianceCardBase(ProviderContainer &container, QString prefix, bool pharmacyOnly, bool fromTenantSettings, QWidget *parent);

  // The card's title and its controls for the settings (none for the compliance mode card, which reads
  // the device's flags).
  virtual QString title(bool bn) const = 0;
  virtual QWidget *body(const TenantSettings *settings, bool bn) = 0;

  // Watches what the card shows and builds it; the derived card calls it last in its constructor.
  void start();
  void rebuild();
  // The signed-in user's attestation from the PIN dialog; none (with the sign-in notice when nobody is
  // signed in) when the change must stop.
  QCoro::Task<std::optional<ManagerAttestation>> attest(QString signInMessage);

  ProviderContainer &container_;
  QString prefix_;
  bool saving_ = false;

 private:
  bool pharmacyOnly_;
  bool fromTenantSettings_;
  // The settings last shown, kept while they reload.
  std::optional<std::optional<TenantSettings>> shown_;
  QVBoxLayout *column_;
};

class LicenseGradeSection final : public ComplianceCardBase {
  Q_OBJECT
 public:
  LicenseGradeSection(ProviderContainer &container, QWidget *parent = nullptr);
  // Sends `grade` (none: no grade) after the PIN, the selected grade included.
  QCoro::Task<void> pick(std::optional<QString> grade);

 protected:
  QString title(bool bn) const override;
  QWidget *body(const TenantSettings *settings, bool bn) override;
};

class TenantSwitchCard : public ComplianceCardBase {
  Q_OBJECT
 public:
  // From the shown value to the wanted one: a confirmation first when a listing or the AI reading is
  // switched on, then the PIN and the write.
  QCoro::Task<void> toggle(bool wanted);

 protected:
  TenantSwitchCard(ProviderContainer &container, TenantSwitch which, QWidget *parent);
  QString title(bool bn) const override;
  QWidget *body(const TenantSettings *settings, bool bn) override;

 private:
  TenantSwitch which_;
};

class SellingRulesSection final : public TenantSwitchCard {
  Q_OBJECT
 public:
  SellingRulesSection(ProviderContainer &container, QWidget *parent = nullptr)
      : TenantSwitchCard(container, TenantSwitch::allowLooseSale, parent) {}
};

class PharmacistOnDutySection final : public TenantSwitchCard {
  Q_OBJECT
 public:
  PharmacistOnDutySection(ProviderContainer &container, QWidget *parent = nullptr)
      : TenantSwitchCard(container, TenantSwitch::pharmacistOnDuty, parent) {}
};

class PublicDirectoryListingSection final : public TenantSwitchCard {
  Q_OBJECT
 public:
  PublicDirectoryListingSection(ProviderContainer &container, QWidget *parent = nullptr)
      : TenantSwitchCard(container, TenantSwitch::publicListing, parent) {}
};

class ExternalAiExtractionSection final : public TenantSwitchCard {
  Q_OBJECT
 public:
  ExternalAiExtractionSection(ProviderContainer &container, QWidget *parent = nullptr)
      : TenantSwitchCard(container, TenantSwitch::externalAi, parent) {}
};

// The three strict modes, shown from this device's compliance flags and written to the server.
class ComplianceModeSection final : public ComplianceCardBase {
  Q_OBJECT
 public:
  ComplianceModeSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> toggle(ComplianceFlag flag, bool wanted);

 protected:
  QString title(bool bn) const override;
  QWidget *body(const TenantSettings *settings, bool bn) override;

 private:
  std::optional<ComplianceFlag> savingFlag_;
};

}  // namespace tavro
