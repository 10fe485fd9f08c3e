// The buyback form ("/home/trade-in/new"), on which a gadget shop buys a used phone or laptop from a walk-in
// seller: the device identified (a catalogue match, an existing model or a new name; serial number or IMEI),
// graded and described, its sell price and buyback cost, the payout and its method, the branch, the seller
// and the manager PIN. Everything typed is kept as a draft of the workspace (trade_in_intake_draft.h), written
// half a second after the last change and at once when the program is paused or the form is left.
//
// The screen puts the form together from its sections, each a widget of its own that owns its choices and
// refreshes its views: the resume banner, the model (intake_model_section_p.h), the device as it is
// (intake_device_details_p.h), the money (intake_payout_section_p.h), the branch, the device photos and the
// full identity check (intake_kyc_section_p.h). The screen keeps the intake and device type, the seller
// picker, the accessories, the PIN, the draft and the submission. Every text field stays reachable through
// field(); the sections edit the ones they show. What "Record buyback" checks, sends and prints is read from a
// snapshot of the form (currentEntry()) by the rules of trade_in_intake_purchase.h. "Record buyback" follows
// canSubmit(); what it does is the hook setRecordHandler() installs.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_section_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_purchase.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/state/trade_in_intake_draft.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <array>
#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class IntakeBranchPicker;
class IntakeDevicePhotos;
class IntakeDeviceDetails;
class IntakeKycSection;
class IntakePayoutSection;
class IntakePhoneHandoffPanel;
class IntakeResumeBanner;
class IntakeSellerPicker;
class Router;
class TimerFactory;

class TradeInIntakeScreen final : public QWidget {
  Q_OBJECT

 public:
  // The 30 draft fields in the draft's order, then the three never stored.
  enum Field {
    modelName, device, imei2, battery, color, storage, cpu, ram, ssd, gpu, screenGrade, sellPrice, buybackCost, payout,
    payoutMobile, payoutTxn, bankAccountNo, bankAccountName, bankName, bankBranch, warranty, cosmetic, sellerName,
    sellerPhone, fatherName, motherName, sellerAddress, sellerEmail, nomineeName, nomineePhone,
    pin, idNumber, nomineeIdNumber, fieldCount
  };
  static constexpr int kDraftFieldCount = 30;
  static constexpr int kModelSearchDelayMs = IntakeModelSection::kSearchDelayMs;
  static constexpr int kAutosaveDelayMs = 500;
  static constexpr int kMaxCatalogMatches = IntakeModelSection::kMaxMatches;

  TradeInIntakeScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~TradeInIntakeScreen() override;

  QLineEdit *field(Field which) const { return fields_[which]; }
  // The form as a draft now.
  TradeInIntakeDraft currentDraft() const;
  // Full KYC: the workspace's strict flag, else the Intake type choice.
  bool effectiveFullKyc() const;
  bool canSubmit() const;
  // What keeps "Record buyback" disabled, in the screen's language; none when it can be pressed.
  std::optional<QString> submitBlocker() const;
  bool kycComplete() const;
  bool payoutDetailsComplete() const;
  bool deviceImeiInvalid() const;
  bool imei2Invalid() const;
  std::optional<QString> imei() const;
  std::optional<QString> serial() const;

  trade_in::FormFactor formFactor() const { return formFactor_; }
  const std::optional<QString> &region() const;
  const std::optional<trade_in::FederatedCatalogDevice> &linkedCatalogDevice() const { return modelSection_->linkedCatalogDevice(); }
  const std::optional<Product> &reusedModel() const { return modelSection_->reusedModel(); }
  const QList<trade_in::FederatedCatalogDevice> &catalogResults() const { return modelSection_->catalogResults(); }
  const DeviceAxisOptions &axisOptions() const { return modelSection_->axisOptions(); }
  // The suggestions the Color, Storage and RAM fields offer now.
  QStringList colorSuggestions() const;
  QStringList storageSuggestions() const;
  QStringList ramSuggestions() const;
  std::optional<QString> branchSelection() const;
  IntakeSellerPicker *sellerPicker() const { return sellerPicker_; }
  bool showsResumeBanner() const { return showResumeBanner_ && pendingDraft_.has_value(); }
  const QString &handoffDraftId() const { return handoffDraftId_; }

  // The full identity check.
  const std::optional<QDate> &sellerDob() const;
  bool sellerIs18Plus() const;
  bool sellerEmailLooksValid() const;
  bool sellerPhoneVerified() const;
  bool nomineePhoneVerified() const;
  const QString &idType() const;
  const QString &nomineeIdType() const;
  const QString &nomineeRelation() const;
  IntakePhoneHandoffPanel *handoffPanel() const;

  // The media.
  const QList<CapturedPhoto> &photos() const;
  const KycPhotos &kycPhotos() const;
  const std::optional<CapturedVideo> &consentVideo() const;
  const std::optional<QString> &intakeId() const;
  // Made on first need, then the same for the form's life.
  QString ensureIntakeId();
  // One capture from the phone: true when handled (taken, or refused for good: a ninth device photo, an
  // unknown kind); false asks the hand-off panel to offer it again.
  QCoro::Task<bool> onHandoffCapture(HandoffCapture capture);
  // Queues the identity media of this intake for upload with the new unit's id; Err when any item could not
  // be queued.
  QCoro::Task<Result<int, KycMediaQueueFailure>> enqueueKycMedia(QString intakeId, QString unitId);
  // The form as values now (trade_in_intake_purchase.h reads them).
  TradeInIntakeEntry currentEntry() const;

  // Records the buyback: the checks, the identity media queued, the purchase's outbox row and its stock unit
  // in one transaction, the device photos queued and uploaded, the draft cleared, the payout voucher, then
  // back (else to the inventory). One submission runs at a time; a second press meanwhile does nothing.
  QCoro::Task<void> submit();
  bool isSubmitting() const { return submitting_; }

  // Replaces what "Record buyback" does (tests).
  void setRecordHandler(std::function<void(TradeInIntakeScreen &)> handler) { recordHandler_ = std::move(handler); }
  // Saves at once (unless submitted, without a workspace, or for an empty form).
  void persistDraftNow();
  // After a successful buyback: nothing is saved any more.
  void markSubmitted() { submitted_ = true; autosave_.cancel(); }

 protected:
  void hideEvent(QHideEvent *event) override;

 private:
  using Words = IntakeFormTexts::Words;
  // A language switched while the form is open.
  void retell();
  QLineEdit *makeField(Field which, const QString &key, bool denyWhitespace = false);
  void buildForm(QVBoxLayout *column, QWidget *parent);
  void rebuild();
  void scheduleAutosave();
  QCoro::Task<void> loadDraft();
  void resumeDraft(TradeInIntakeDraft draft);
  void discardDraft();
  QCoro::Task<void> confirmDiscardDraft();
  void toast(const QString &text);
  QString draftSlug() const;
  void finishSubmission();

  ProviderContainer &container_;
  QPointer<Router> router_;
  IntakeFormTexts texts_;
  TimerFactory &timers_;
  std::array<QLineEdit *, fieldCount> fields_{};

  // Form state.
  bool fullKycMode_ = false;
  trade_in::FormFactor formFactor_ = trade_in::FormFactor::phone;
  QStringList accessories_;
  bool saving_ = false;
  bool submitting_ = false;
  bool submitted_ = false;
  Debouncer autosave_;
  bool showResumeBanner_ = false;
  std::optional<TradeInIntakeDraft> pendingDraft_;
  std::optional<qint64> pendingDraftSavedAt_;
  QString handoffDraftId_;
  std::function<void(TradeInIntakeScreen &)> recordHandler_;

  // Views.
  QScrollArea *scroll_ = nullptr;
  IntakeResumeBanner *banner_ = nullptr;
  QWidget *kycModeRow_ = nullptr;
  IntakeModelSection *modelSection_ = nullptr;
  IntakeDeviceDetails *deviceDetails_ = nullptr;
  IntakePayoutSection *payoutSection_ = nullptr;
  IntakeBranchPicker *branchPicker_ = nullptr;
  QWidget *sellerSlot_ = nullptr;
  IntakeSellerPicker *sellerPicker_ = nullptr;
  QWidget *identityHolder_ = nullptr;
  IntakeDevicePhotos *photosSection_ = nullptr;
  IntakeKycSection *kycSection_ = nullptr;
  QWidget *discardAction_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QLabel *saveReason_ = nullptr;
  bool rebuilding_ = false;
};

}  // namespace tavro
