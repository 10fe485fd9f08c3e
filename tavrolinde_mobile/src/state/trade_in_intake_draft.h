// The buyback form as typed, kept per workspace in the encrypted store so an interrupted buyback can be
// picked up again within 24 hours: "tradein_intake_draft:" + the workspace's slug holds the JSON text of
// "version" 2, "savedAt" (milliseconds, the device clock) and "data". The manager PIN, both identity
// document numbers, the photos and the consent video are never part of it.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class Clock;
class SecureStore;

inline constexpr qint64 kTradeInDraftVersion = 2;
inline constexpr qint64 kTradeInDraftMaxAgeMs = 86'400'000;

QString tradeInIntakeDraftKey(const QString &slug);

struct TradeInIntakeDraft {
  bool fullKycMode = false;
  QString formFactor = QStringLiteral("phone");
  QString modelName;
  std::optional<QString> catalogProductId;
  std::optional<QString> catalogSource;
  QString device;
  QString imei2;
  QString conditionGrade = QStringLiteral("grade_a");
  QString battery;
  QString color;
  QString storage;
  QString ram;
  QString region;
  QString cpu;
  QString ssd;
  QString gpu;
  QString screenGrade;
  QString sellPrice;
  QString buybackCost;
  QString payout;
  bool payoutTouched = false;
  QString payoutMethod = QStringLiteral("cash");
  QString payoutMobile;
  QString payoutTxn;
  QString bankAccountNo;
  QString bankAccountName;
  QString bankName;
  QString bankBranch;
  std::optional<QString> branchOverrideId;
  QString warranty;
  QStringList accessories;
  QString cosmetic;
  QString sellerName;
  QString sellerPhone;
  std::optional<QString> sellerPhoneVerifiedMsisdn;
  std::optional<qint64> sellerPhoneVerifiedAtEpoch;
  QString fatherName;
  QString motherName;
  QString sellerAddress;
  QString sellerEmail;
  QString idType = QStringLiteral("nid");
  // The calendar date of birth; stored as its midnight at UTC+6 in epoch milliseconds.
  std::optional<QDate> sellerDob;
  QString nomineeName;
  QString nomineePhone;
  std::optional<QString> nomineePhoneVerifiedMsisdn;
  std::optional<qint64> nomineePhoneVerifiedAtEpoch;
  QString nomineeIdType = QStringLiteral("nid");
  QString nomineeRelation = QStringLiteral("spouse");
  bool nomineeConsentAcknowledged = false;
  bool consentGiven = false;

  // Nothing differs from a fresh form; `payoutTouched` and `catalogSource` do not count.
  bool isEmpty() const;
  // The keys in their fixed order; keys "when set" only when set.
  Json toJson() const;
  // A value of the wrong type reads as missing.
  static TradeInIntakeDraft fromJson(const Json &object);
  bool operator==(const TradeInIntakeDraft &) const = default;
};

// The date's midnight at UTC+6, and back.
qint64 tradeInDobEpochMs(const QDate &date);
QDate tradeInDobFromEpochMs(qint64 epochMs);

struct TradeInIntakeDraftEntry {
  TradeInIntakeDraft data;
  qint64 savedAt = 0;
};

// Never fails towards its callers: a store failure reads as no draft and leaves the earlier value.
class TradeInIntakeDraftStore {
 public:
  TradeInIntakeDraftStore(std::shared_ptr<SecureStore> store, const Clock *clock);

  // None for an empty slug, nothing stored, text that is not JSON (kept) or a stale or invalid entry
  // (deleted).
  QCoro::Task<std::optional<TradeInIntakeDraftEntry>> load(QString slug);
  // An empty draft deletes instead.
  QCoro::Task<void> save(QString slug, TradeInIntakeDraft draft);
  QCoro::Task<void> clear(QString slug);

 private:
  std::shared_ptr<SecureStore> store_;
  const Clock *clock_;
};

}  // namespace tavro
