// The payout voucher of a buyback (the shop buying a used phone or laptop): the records the trade-in fills,
// the labels of its wire values, and both forms of the voucher, thermal and A4, made from the same rows.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// What is known of an identity document whose number the voucher does not carry.
enum class BuybackVoucherIdStatus { ok, noIdSupplied, keyMissing };
// "BuybackVoucherIdStatus.ok", …
QString toString(BuybackVoucherIdStatus status);
// The wire values "ok", "key_missing" and "no_id_supplied"; none for anything else.
std::optional<BuybackVoucherIdStatus> buybackVoucherIdStatusFromWire(const QString &wire);

struct BuybackVoucherEvidenceImage {
  QString label;
  // The encoded photo; empty or undecodable images are left off the A4 voucher.
  QByteArray image;
};

struct BuybackVoucherShop {
  QString shopName;
  std::optional<QString> bin{};
  std::optional<QString> tin{};
  std::optional<QString> address{};
};

struct BuybackVoucherData {
  // The bought unit's id: the voucher number when that is blank, and the A4 file's name.
  QString recordId;
  QString deviceName;
  std::optional<QString> voucherNo;
  qint64 amountMinor = 0;
  std::optional<QString> intakeNo;
  std::optional<QString> variant;
  std::optional<QString> imei;
  std::optional<QString> imei2;
  std::optional<QString> serialNo;
  // Wire value such as "like_new" or "grade_b".
  std::optional<QString> conditionGrade;
  std::optional<QString> payoutMethod;
  std::optional<QString> branchName;
  std::optional<QString> customerName;
  // The time of printing stands in when absent.
  std::optional<QDateTime> acquiredAt;
  std::optional<QString> ram;
  std::optional<QString> region;
  std::optional<QStringList> accessories;
  std::optional<QString> sellerName;
  std::optional<QString> sellerPhone;
  bool sellerPhoneVerified = false;
  std::optional<QString> sellerFatherName;
  std::optional<QString> sellerMotherName;
  std::optional<QDateTime> sellerDob;
  std::optional<QString> sellerAddress;
  std::optional<QString> sellerEmail;
  std::optional<QString> sellerIdType;
  std::optional<QString> sellerIdNumber;
  std::optional<BuybackVoucherIdStatus> sellerIdStatus;
  std::optional<QString> nomineeName;
  std::optional<QString> nomineeRelation;
  std::optional<QString> nomineePhone;
  bool nomineePhoneVerified = false;
  std::optional<QString> nomineeIdType;
  std::optional<QString> nomineeIdNumber;
  std::optional<BuybackVoucherIdStatus> nomineeIdStatus;
  // The seller, nominee and declaration blocks and the seller's signature and thumbprint line.
  bool fullIdentityCheck = false;
  bool consentRecorded = false;
  bool consentVideoCaptured = false;
  std::optional<QList<BuybackVoucherEvidenceImage>> evidenceImages;
};

// The labels of the trade-in's wire values; a value outside a table comes back as it is.
QString tradeInAccessoryLabel(const QString &key, bool bengali);
QString tradeInIdTypeLabel(const QString &type, bool bengali);
QString tradeInNomineeRelationLabel(const QString &relation, bool bengali);
QString tradeInPayoutLabel(const QString &method, bool bengali);
QString buybackConditionLabel(const QString &grade, bool bengali);

// "<type label> — <number>", or by status "Captured (protected)", "Captured (key unavailable)", "Not
// supplied"; none without a number or a status.
std::optional<QString> buybackIdDisclosure(const std::optional<QString> &idNumber,
                                           const std::optional<BuybackVoucherIdStatus> &status,
                                           const std::optional<QString> &idType, bool bengali);
// The trimmed phone, with " [Verified]" when verified; none when blank.
std::optional<QString> buybackPhoneWithVerified(const std::optional<QString> &phone, bool verified, bool bengali);
// "15,000 · bKash": the amount with decimals only when it has paisa, then the method's label.
QString buybackPayoutText(const BuybackVoucherData &data, bool bengali);

QList<pdf::KeyValue> buybackVoucherRows(const BuybackVoucherData &data, bool bengali, const Clock &clock);
QList<pdf::KeyValue> buybackSellerRows(const BuybackVoucherData &data, bool bengali);
// None at all without a nominee name.
QList<pdf::KeyValue> buybackNomineeRows(const BuybackVoucherData &data, bool bengali);

ReceiptDoc buildBuybackVoucherDoc(const BuybackVoucherData &data, bool bengali, const BuybackVoucherShop &shop,
                                  ReceiptWidth width, const Clock &clock = systemClock());

pdf::PdfDocumentSpec buybackVoucherDocument(const BuybackVoucherData &data, bool bengali, const BuybackVoucherShop &shop,
                                            const Clock &clock);
QCoro::Task<QByteArray> renderBuybackVoucherA4Pdf(BuybackVoucherData data, bool bengali, BuybackVoucherShop shop,
                                                  const Clock &clock = systemClock());

}  // namespace tavro
