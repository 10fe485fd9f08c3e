// The buyback form ("/home/trade-in/new"), on which a gadget shop buys a used phone or laptop from a walk-in
// seller: the device identified (a catalogue match, an existing model or a new name; serial number or IMEI),
// graded and described, its sell price and buyback cost, the payout and its method, the branch, the seller
// and the manager PIN. Everything typed is kept as a draft of the workspace (trade_in_intake_draft.h), written
// half a second after the last change and at once when the program is paused or the form is left.
//
// The form holds every field of the buyback, the seller's identity ones included; the identity sections and
// the photos edit them in full-KYC mode. "Record buyback" follows canSubmit(); what it does is the hook
// setRecordHandler() installs.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_draft.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_media.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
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

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class CatalogResultsList;
class GadgetRegionDropdown;
class GadgetSuggestField;
class IntakePhoneHandoffPanel;
class IntakeSellerPicker;
class Router;
struct BuybackVoucherData;
struct BuybackVoucherEvidenceImage;
class Timer;
class TimerFactory;
struct TextStyle;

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
  static constexpr int kModelSearchDelayMs = 300;
  static constexpr int kAutosaveDelayMs = 500;
  static constexpr int kMaxCatalogMatches = 8;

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
  const std::optional<QString> &region() const { return region_; }
  const std::optional<trade_in::FederatedCatalogDevice> &linkedCatalogDevice() const { return linkedCatalogDevice_; }
  const std::optional<Product> &reusedModel() const { return reusedModel_; }
  const QList<trade_in::FederatedCatalogDevice> &catalogResults() const { return catalogResults_; }
  const DeviceAxisOptions &axisOptions() const { return axisOptions_; }
  // The suggestions the Color, Storage and RAM fields offer now.
  QStringList colorSuggestions() const;
  QStringList storageSuggestions() const;
  QStringList ramSuggestions() const;
  std::optional<QString> branchSelection() const;
  IntakeSellerPicker *sellerPicker() const { return sellerPicker_; }
  bool showsResumeBanner() const { return showResumeBanner_ && pendingDraft_.has_value(); }
  const QString &handoffDraftId() const { return handoffDraftId_; }

  // The full identity check.
  const std::optional<QDate> &sellerDob() const { return sellerDob_; }
  bool sellerIs18Plus() const;
  bool sellerEmailLooksValid() const;
  bool sellerPhoneVerified() const;
  bool nomineePhoneVerified() const;
  const QString &idType() const { return idType_; }
  const QString &nomineeIdType() const { return nomineeIdType_; }
  const QString &nomineeRelation() const { return nomineeRelation_; }
  IntakePhoneHandoffPanel *handoffPanel() const { return handoffPanel_; }

  // The media.
  const QList<CapturedPhoto> &photos() const { return photos_; }
  const KycPhotos &kycPhotos() const { return kycPhotos_; }
  const std::optional<CapturedVideo> &consentVideo() const { return consentVideo_; }
  const std::optional<QString> &intakeId() const { return intakeId_; }
  // Made on first need, then the same for the form's life.
  QString ensureIntakeId();
  // One capture from the phone: true when handled (taken, or refused for good: a ninth device photo, an
  // unknown kind); false asks the hand-off panel to offer it again.
  QCoro::Task<bool> onHandoffCapture(HandoffCapture capture);
  // Queues the identity media of this intake for upload with the new unit's id; Err when any item could not
  // be queued.
  QCoro::Task<Result<int, KycMediaQueueFailure>> enqueueKycMedia(QString intakeId, QString unitId);

  // Records the buyback: the checks, the identity media queued, the purchase's outbox row and its stock unit
  // in one transaction, the device photos queued and uploaded, the draft cleared, the payout voucher, then
  // back (else to the inventory). One submission runs at a time; a second press meanwhile does nothing.
  QCoro::Task<void> submit();
  bool isSubmitting() const { return submitting_; }
  // The purchase's outbox payload for these ids (the unit's, the kept intake's in full KYC, or none).
  nlohmann::ordered_json purchasePayload(const QString &unitId, const std::optional<QString> &intakeId, bool fullKyc) const;
  // The labelled pictures of the A4 voucher: identity photos in kind order (full KYC only), then the device
  // photos as "Device photo 1" and on.
  QList<BuybackVoucherEvidenceImage> voucherEvidenceImages(bool bengali, bool fullKyc) const;

  // Replaces what "Record buyback" does (tests).
  void setRecordHandler(std::function<void(TradeInIntakeScreen &)> handler) { recordHandler_ = std::move(handler); }
  // Saves at once (unless submitted, without a workspace, or for an empty form).
  void persistDraftNow();
  // After a successful buyback: nothing is saved any more.
  void markSubmitted() { submitted_ = true; autosave_.cancel(); }

 protected:
  void hideEvent(QHideEvent *event) override;

 private:
  // What a fixed text says in a language.
  using Words = std::function<QString(bool bengali)>;
  static Words words(const char *en, const char *bn);
  // Puts a text in the form's language now and again after a language switch.
  void told(std::function<void(bool bengali)> put);
  QLabel *toldText(Words say, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent);
  QWidget *toldCaptioned(Words say, QWidget *field, QWidget *parent);
  // The caption `owner` shows above its field, told in the form's language.
  void tellCaptionOf(QWidget *owner, Words say);
  // A language switched while the form is open.
  void retell();
  QLineEdit *makeField(Field which, const QString &key, bool denyWhitespace = false);
  void buildForm(QVBoxLayout *column, QWidget *parent);
  QWidget *pickerRow(Words caption, const QStringList &options, const QString &keyPrefix,
                     std::function<QString(const QString &)> keyOf, std::function<QString(const QString &, bool)> label,
                     std::function<QString()> current, std::function<void(const QString &)> onPick, QWidget *parent);
  void rebuild();
  void rebuildBranchPicker();
  void scheduleAutosave();
  QCoro::Task<void> loadDraft();
  void resumeDraft(TradeInIntakeDraft draft);
  void discardDraft();
  QCoro::Task<void> confirmDiscardDraft();
  void onBuybackChanged(const QString &text);
  void onModelNameChanged(const QString &text);
  QCoro::Task<void> runModelSearch(QString query);
  void pickCatalogDevice(const trade_in::FederatedCatalogDevice &device);
  QCoro::Task<void> loadAxisOptions(trade_in::FederatedCatalogDevice device);
  void unlinkCatalogDevice();
  QCoro::Task<void> pickExistingModel();
  void placeRamField();
  void toast(const QString &text);
  QString draftSlug() const;
  qint64 nowSeconds() const;
  // The purchase (trade_in_intake_submit.cpp).
  std::optional<nlohmann::ordered_json> payoutDetails() const;
  std::optional<QString> attrsJson() const;
  qint64 effectivePayoutMinor() const;
  std::optional<nlohmann::ordered_json> sellerKyc(const std::optional<QString> &intakeId, bool fullKyc) const;
  BuybackVoucherData voucherData(const QString &unitId, bool fullKyc, const QString &sellerIdNumber, const QString &nomineeIdNumber) const;
  void finishSubmission();
  QDate today() const;

  // The identity section (trade_in_intake_kyc.cpp).
  QWidget *buildKycSection(QWidget *parent);
  void refreshKycSection();
  QWidget *phoneVerifySuffix(bool nominee, QWidget *parent);
  QCoro::Task<void> pickDob();
  QCoro::Task<void> openPhoneOtpDialog(bool nominee);
  // The media (trade_in_intake_media.cpp).
  QWidget *buildPhotosSection(QWidget *parent);
  void refreshPhotos();
  QWidget *buildKycPhotoSlots(QWidget *parent);
  QWidget *buildConsentVideoSlot(QWidget *parent);
  void refreshKycMedia();
  QCoro::Task<void> addPhoto();
  void removePhoto(int index);
  QCoro::Task<void> addKycPhoto(QString kind);
  void removeKycPhoto(const QString &kind);
  QCoro::Task<void> captureConsentVideo();
  void removeConsentVideo();
  QCoro::Task<bool> storeHandoffConsentVideo(HandoffCapture capture);
  QCoro::Task<void> showPhotoPreview(QByteArray bytes);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  TimerFactory &timers_;
  std::array<QLineEdit *, fieldCount> fields_{};

  // Form state.
  bool fullKycMode_ = false;
  trade_in::FormFactor formFactor_ = trade_in::FormFactor::phone;
  std::optional<QString> region_;
  QString conditionGrade_ = QStringLiteral("grade_a");
  QString payoutMethod_ = QStringLiteral("cash");
  bool payoutTouched_ = false;
  QString idType_ = QStringLiteral("nid");
  QString nomineeIdType_ = QStringLiteral("nid");
  QString nomineeRelation_ = QStringLiteral("spouse");
  std::optional<QDate> sellerDob_;
  std::optional<QString> sellerPhoneVerifiedMsisdn_;
  std::optional<qint64> sellerPhoneVerifiedAt_;
  std::optional<QString> nomineePhoneVerifiedMsisdn_;
  std::optional<qint64> nomineePhoneVerifiedAt_;
  bool nomineeConsentAcknowledged_ = false;
  bool consentGiven_ = false;
  KycPhotos kycPhotos_;
  std::optional<CapturedVideo> consentVideo_;
  std::optional<QString> intakeId_;
  QStringList accessories_;
  QList<CapturedPhoto> photos_;
  std::optional<QString> branchOverrideId_;
  std::optional<Product> reusedModel_;
  std::optional<trade_in::FederatedCatalogDevice> linkedCatalogDevice_;
  QList<trade_in::FederatedCatalogDevice> catalogResults_;
  bool searching_ = false;
  bool resultsShown_ = false;
  DeviceAxisOptions axisOptions_;
  std::unique_ptr<Timer> modelSearchTimer_;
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
  QWidget *banner_ = nullptr;
  QLabel *bannerAge_ = nullptr;
  QWidget *kycModeRow_ = nullptr;
  QList<std::function<void()>> chipRefreshers_;
  QList<std::function<void(bool)>> tellers_;
  QLabel *modelSupport_ = nullptr;
  CatalogResultsList *catalogList_ = nullptr;
  QVBoxLayout *linkedHolder_ = nullptr;
  QWidget *linkedCard_ = nullptr;
  QLabel *reuseLine_ = nullptr;
  QLabel *deviceError_ = nullptr;
  QLabel *imei2Error_ = nullptr;
  QWidget *laptopRows_ = nullptr;
  QWidget *phoneRows_ = nullptr;
  QVBoxLayout *laptopRamSlot_ = nullptr;
  QVBoxLayout *phoneRamSlot_ = nullptr;
  GadgetSuggestField *colorField_ = nullptr;
  GadgetSuggestField *storageField_ = nullptr;
  GadgetSuggestField *ramField_ = nullptr;
  GadgetRegionDropdown *regionField_ = nullptr;
  QWidget *mobileRows_ = nullptr;
  QLabel *mobileCaption_ = nullptr;
  QWidget *bankRows_ = nullptr;
  QVBoxLayout *branchHolder_ = nullptr;
  QWidget *branchView_ = nullptr;
  QComboBox *branchCombo_ = nullptr;
  QWidget *sellerSlot_ = nullptr;
  IntakeSellerPicker *sellerPicker_ = nullptr;
  QWidget *identityHolder_ = nullptr;
  QWidget *kycSection_ = nullptr;
  QList<std::pair<QVBoxLayout *, QLineEdit *>> kycFieldSlots_;
  QWidget *sellerPhoneBadge_ = nullptr;
  QWidget *sellerPhoneVerify_ = nullptr;
  QWidget *nomineePhoneBadge_ = nullptr;
  QWidget *nomineePhoneVerify_ = nullptr;
  QLabel *emailError_ = nullptr;
  QLabel *dobValue_ = nullptr;
  QLabel *dobError_ = nullptr;
  QCheckBox *nomineeConsentCheck_ = nullptr;
  QCheckBox *consentCheck_ = nullptr;
  IntakePhoneHandoffPanel *handoffPanel_ = nullptr;
  QPushButton *photoGallery_ = nullptr;
  QLabel *photoCounter_ = nullptr;
  QWidget *photoThumbs_ = nullptr;
  QList<std::function<void()>> kycMediaRefreshers_;
  QWidget *discardAction_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QLabel *saveReason_ = nullptr;
  bool rebuilding_ = false;
};

}  // namespace tavro
