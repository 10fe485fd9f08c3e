// The full identity check of a buyback ("tradein-kyc-section"): who sells (name, phone, date of birth,
// parents, address, e-mail, identity document), the phone hand-off, the identity photos, the nominee, the
// consent video and the two consents. It shows in full-KYC mode only. The seller's four fields are shared
// with the quick buyback's seller picker, so they move into the section whenever it shows; all the fields
// stay the form's, the section holds the identity choices and media.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class IntakeConsentVideoSlot;
class IntakeFormTexts;
class IntakeKycPhotoSlots;
class IntakePhoneHandoffPanel;
class ProviderContainer;
struct TradeInIntakeDraft;

// The form's fields the identity check edits.
struct IntakeKycFields {
  QLineEdit *sellerName = nullptr;
  QLineEdit *sellerPhone = nullptr;
  QLineEdit *sellerEmail = nullptr;
  QLineEdit *sellerAddress = nullptr;
  QLineEdit *fatherName = nullptr;
  QLineEdit *motherName = nullptr;
  QLineEdit *nomineeName = nullptr;
  QLineEdit *nomineePhone = nullptr;
  QLineEdit *idNumber = nullptr;
  QLineEdit *nomineeIdNumber = nullptr;
};

class IntakeKycSection final : public QWidget {
  Q_OBJECT

 public:
  // What the phone hand-off delivers: true when handled, false asks the panel to offer it again.
  using OnCapture = std::function<QCoro::Task<bool>(HandoffCapture)>;
  // `onChanged(keep)` follows every change the section makes; `keep` asks for the draft to be saved too.
  IntakeKycSection(ProviderContainer &container, IntakeFormTexts &texts, IntakeKycFields fields, const QString &handoffDraftId,
                   OnCapture onCapture, std::function<void(bool keep)> onChanged, QWidget *parent);

  // Shown in full KYC; the shared seller fields come in with it.
  void refresh(bool full);
  // The identity choices as the draft keeps them, and back; clear() is a fresh form's.
  void writeTo(TradeInIntakeDraft &draft) const;
  void restore(const TradeInIntakeDraft &draft);
  void clear();

  const std::optional<QDate> &sellerDob() const { return sellerDob_; }
  bool sellerIs18Plus() const;
  bool sellerEmailLooksValid() const;
  bool sellerPhoneVerified() const;
  bool nomineePhoneVerified() const;
  const QString &idType() const { return idType_; }
  const QString &nomineeIdType() const { return nomineeIdType_; }
  const QString &nomineeRelation() const { return nomineeRelation_; }
  IntakePhoneHandoffPanel *handoffPanel() const { return handoffPanel_; }
  IntakeKycPhotoSlots *photoSlots() const { return photoSlots_; }
  IntakeConsentVideoSlot *videoSlot() const { return videoSlot_; }
  const KycPhotos &kycPhotos() const;
  const std::optional<CapturedVideo> &consentVideo() const;
  const std::optional<QString> &intakeId() const { return intakeId_; }
  // Made on first need, then the same for the form's life.
  QString ensureIntakeId();
  // Queues the identity media of this intake for upload with the new unit's id; Err when any item could not
  // be queued.
  QCoro::Task<Result<int, KycMediaQueueFailure>> enqueueMedia(QString intakeId, QString unitId);

 private:
  QWidget *phoneVerifySuffix(bool nominee, QWidget *parent);
  QWidget *idTypeRow(const char *en, const char *bn, const QString &key, QString *value);
  QCoro::Task<void> pickDob();
  QCoro::Task<void> openPhoneOtpDialog(bool nominee);
  QDate today() const;
  qint64 nowSeconds() const;

  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  IntakeKycFields fields_;
  std::function<void(bool)> onChanged_;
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
  std::optional<QString> intakeId_;
  bool refreshing_ = false;

  QList<std::pair<QVBoxLayout *, QLineEdit *>> fieldSlots_;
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
  IntakeKycPhotoSlots *photoSlots_ = nullptr;
  IntakeConsentVideoSlot *videoSlot_ = nullptr;
};

}  // namespace tavro
