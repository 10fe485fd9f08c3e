// The buyback form as values at one moment, and the rules that read only those values: which device code it
// names, what still keeps "Record buyback" disabled, the purchase's outbox payload and stock unit, and what
// the payout voucher prints. No widget is involved: the form hands a snapshot over and sends or shows what
// comes back.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/state/trade_in_intake_draft.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavro {

class Clock;

// Everything the form holds: the draft's fields and choices, the three texts never kept, the model it names
// and its media.
struct TradeInIntakeEntry {
  TradeInIntakeDraft draft;
  QString pin;
  QString idNumber;
  QString nomineeIdNumber;
  std::optional<Product> reusedModel;
  std::optional<trade_in::FederatedCatalogDevice> linkedCatalogDevice;
  QList<CapturedPhoto> photos;
  KycPhotos kycPhotos;
  std::optional<CapturedVideo> consentVideo;
};

namespace trade_in {

// The device field read without its white space: an IMEI when it looks like one, else a serial number.
std::optional<QString> imeiOf(const QString &deviceText);
std::optional<QString> serialOf(const QString &deviceText);
// Looks like an IMEI and fails its check.
bool deviceImeiInvalid(const QString &deviceText);
// Anything typed that is not a valid IMEI.
bool imei2Invalid(const QString &imei2Text);

// The calendar day on the device clock, and its time in whole seconds.
QDate intakeToday(const Clock &clock);
qint64 intakeNowSeconds(const Clock &clock);

// Mobile money needs its number; a bank transfer the account number, its name and the bank's.
bool payoutDetailsComplete(const TradeInIntakeDraft &draft);
// Every full-KYC requirement met on `today`.
bool kycComplete(const TradeInIntakeEntry &entry, QDate today);
// The first thing that keeps "Record buyback" disabled, in the form's language; none when it can be pressed.
std::optional<QString> submitBlocker(const TradeInIntakeEntry &entry, bool fullKyc, QDate today, bool bn);

// The payout typed, else the buyback cost, else nothing.
qint64 effectivePayoutMinor(const TradeInIntakeDraft &draft);
// The device type's attributes as JSON text; none without any.
std::optional<QString> attrsJson(const TradeInIntakeDraft &draft);
// An optional sign and digits, nothing else; no range check beyond what fits.
std::optional<qint64> wholeNumberOf(const QString &text);

// The purchase's outbox payload for these ids (the unit's, the kept intake's in full KYC, or none). The branch
// is the one picked, else the signed-in branch when it is a real one.
nlohmann::ordered_json purchasePayload(const TradeInIntakeEntry &entry, const QString &unitId, const std::optional<QString> &intakeId,
                                       bool fullKyc, const std::optional<BranchContext> &branch, const QString &userId,
                                       qint64 nowSeconds);
// The stock unit the purchase adds, in stock at once; its colour and storage as the payload's `fields` carry
// them.
ProductUnit boughtUnit(const TradeInIntakeEntry &entry, const QString &unitId, const QString &productId,
                       const nlohmann::ordered_json &payloadFields, const QDateTime &receivedAt);
// The labelled pictures of the A4 voucher: identity photos in kind order (full KYC only), then the device
// photos as "Device photo 1" and on.
QList<BuybackVoucherEvidenceImage> voucherEvidenceImages(const TradeInIntakeEntry &entry, bool bengali, bool fullKyc);
// The payout voucher of the purchase; the identity numbers are the ones kept at the press.
BuybackVoucherData voucherData(const TradeInIntakeEntry &entry, const QString &unitId, bool fullKyc, const QString &sellerIdNumber,
                               const QString &nomineeIdNumber, const std::optional<BranchContext> &branch, const QDateTime &acquiredAt,
                               qint64 nowSeconds, bool bn);

}  // namespace trade_in

}  // namespace tavro
