/*
 * Turns the buyback form into a JSON envelope in the secure store and back. A save wraps the
 * form's object with the version and the clock's time; a load checks version, then age, then the
 * data object, and only then rebuilds the form, which must not be empty. An entry that fails one
 * of these checks is removed, so it is not examined again. The writer and the reader share their
 * key names only as matching literals, so a key changed in one must be changed in the other.
 */
#include "tavrolinde_mobile/src/state/trade_in_intake_draft.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_mobile/src/util/datetime.h"

#include <QDateTime>
#include <QTimeZone>

#include <exception>

namespace tavro {

namespace {


// The fallback covers a missing key or a value that is not text. A stored empty text is returned
// as it is: "condition_grade": "" gives an empty grade, not "grade_a".
QString draftText(const Json &object, const char *key, const QString &otherwise = QString()) {
  const Json *value = findField(object, key);
  return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : otherwise;
}

// Empty text becomes none, so an optional that held an empty string comes back unset after a save
// and a load.
std::optional<QString> draftSetText(const Json &object, const char *key) {
  const QString text = draftText(object, key);
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Only a JSON true counts; 1 or "true" reads as false, so a consent flag is never set from a value
// of another type.
bool draftFlag(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

// A number with a fraction part, even 2.0, is not an integer here and gives none; for "version"
// that is enough to reject the whole entry.
std::optional<qint64> draftInteger(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  return readInt(*value);
}

// A field holding only spaces counts as untouched, so it does not keep a draft alive.
bool blank(const QString &text) { return trimText(text).isEmpty(); }

}  // namespace

QString tradeInIntakeDraftKey(const QString &slug) { return QStringLiteral("tradein_intake_draft:") + slug; }

// The fixed offset keeps the result independent of the device's time zone. 1970-01-02 gives
// 64,800,000, which is 18:00 UTC on the day before; dates before 1970-01-02 give negative values,
// which are valid.
qint64 tradeInDobEpochMs(const QDate &date) {
  return QDateTime(date, QTime(0, 0), QTimeZone(kDhakaOffsetSeconds)).toMSecsSinceEpoch();
}

// Must use the same offset as the conversion above: read in UTC, 64,800,000 would fall on
// 1970-01-01, one day early.
QDate tradeInDobFromEpochMs(qint64 epochMs) {
  return QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone(kDhakaOffsetSeconds)).date();
}

// Decides whether a draft is worth keeping: save deletes instead of writing, and load discards,
// when this is true. A new form field has to be added here too, or a draft in which only that
// field is filled in would be lost.
bool TradeInIntakeDraft::isEmpty() const {
  const QString texts[] = {modelName, device,       imei2,        battery,      color,         storage,         ram,
                           region,    cpu,          ssd,          gpu,          screenGrade,   sellPrice,       buybackCost,
                           payout,    payoutMobile, payoutTxn,    bankAccountNo, bankAccountName, bankName,     bankBranch,
                           warranty,  cosmetic,     sellerName,   sellerPhone,  fatherName,    motherName,      sellerAddress,
                           sellerEmail, nomineeName, nomineePhone};
  for (const QString &text : texts) {
    if (!blank(text)) return false;
  }
  // These literals repeat the member defaults. If a default changes in the struct but not here, an
  // untouched form no longer counts as empty and gets stored.
  return !fullKycMode && formFactor == QLatin1String("phone") && conditionGrade == QLatin1String("grade_a") &&
         payoutMethod == QLatin1String("cash") && idType == QLatin1String("nid") && nomineeIdType == QLatin1String("nid") &&
         nomineeRelation == QLatin1String("spouse") && !nomineeConsentAcknowledged && !consentGiven && accessories.isEmpty() &&
         !catalogProductId && !branchOverrideId && !sellerDob && !sellerPhoneVerifiedMsisdn && !sellerPhoneVerifiedAtEpoch &&
         !nomineePhoneVerifiedMsisdn && !nomineePhoneVerifiedAtEpoch;
}

// Plain texts are written even when empty, while an unset optional leaves its key out, which the
// reader takes as unset.
Json TradeInIntakeDraft::toJson() const {
  Json o = Json::object();
  const auto put = [&o](const char *key, const QString &text) { o[key] = jsonText(text); };
  const auto putSet = [&o](const char *key, const std::optional<QString> &text) {
    if (text) o[key] = jsonText(*text);
  };
  o["full_kyc_mode"] = fullKycMode;
  // Anything but "laptop" is written as "phone", the same rule the reader applies, so no third
  // form factor gets through in either direction.
  o["form_factor"] = formFactor == QLatin1String("laptop") ? "laptop" : "phone";
  put("model_name", modelName);
  putSet("catalog_product_id", catalogProductId);
  putSet("catalog_source", catalogSource);
  put("device", device);
  put("imei2", imei2);
  put("condition_grade", conditionGrade);
  put("battery", battery);
  put("color", color);
  put("storage", storage);
  put("ram", ram);
  put("region", region);
  put("cpu", cpu);
  put("ssd", ssd);
  put("gpu", gpu);
  put("screen_grade", screenGrade);
  put("sell_price", sellPrice);
  put("buyback_cost", buybackCost);
  put("payout", payout);
  o["payout_touched"] = payoutTouched;
  put("payout_method", payoutMethod);
  put("payout_mobile", payoutMobile);
  put("payout_txn", payoutTxn);
  put("bank_account_no", bankAccountNo);
  put("bank_account_name", bankAccountName);
  put("bank_name", bankName);
  put("bank_branch", bankBranch);
  putSet("branch_override_id", branchOverrideId);
  put("warranty", warranty);
  Json list = Json::array();
  for (const QString &key : accessories) list.push_back(jsonText(key));
  o["accessories"] = std::move(list);
  put("cosmetic", cosmetic);
  put("seller_name", sellerName);
  put("seller_phone", sellerPhone);
  putSet("seller_phone_verified_msisdn", sellerPhoneVerifiedMsisdn);
  if (sellerPhoneVerifiedAtEpoch) o["seller_phone_verified_at_epoch"] = *sellerPhoneVerifiedAtEpoch;
  put("father_name", fatherName);
  put("mother_name", motherName);
  put("seller_address", sellerAddress);
  put("seller_email", sellerEmail);
  put("id_type", idType);
  // Stored as a number rather than as a date text; the reader needs the matching conversion to get
  // the same calendar day back.
  if (sellerDob) o["seller_dob_epoch_ms"] = tradeInDobEpochMs(*sellerDob);
  put("nominee_name", nomineeName);
  put("nominee_phone", nomineePhone);
  putSet("nominee_phone_verified_msisdn", nomineePhoneVerifiedMsisdn);
  if (nomineePhoneVerifiedAtEpoch) o["nominee_phone_verified_at_epoch"] = *nomineePhoneVerifiedAtEpoch;
  put("nominee_id_type", nomineeIdType);
  put("nominee_relation", nomineeRelation);
  o["nominee_consent_acknowledged"] = nomineeConsentAcknowledged;
  o["consent_given"] = consentGiven;
  return o;
}

// Reads each key on its own, so one bad value costs only its own field. The fallbacks given here
// equal the member defaults, so a missing key leaves the field as on a fresh form and does not
// make the draft look filled in.
TradeInIntakeDraft TradeInIntakeDraft::fromJson(const Json &o) {
  TradeInIntakeDraft d;
  d.fullKycMode = draftFlag(o, "full_kyc_mode");
  d.formFactor = draftText(o, "form_factor") == QLatin1String("laptop") ? QStringLiteral("laptop") : QStringLiteral("phone");
  d.modelName = draftText(o, "model_name");
  d.catalogProductId = draftSetText(o, "catalog_product_id");
  d.catalogSource = draftSetText(o, "catalog_source");
  d.device = draftText(o, "device");
  d.imei2 = draftText(o, "imei2");
  d.conditionGrade = draftText(o, "condition_grade", QStringLiteral("grade_a"));
  d.battery = draftText(o, "battery");
  d.color = draftText(o, "color");
  d.storage = draftText(o, "storage");
  d.ram = draftText(o, "ram");
  d.region = draftText(o, "region");
  d.cpu = draftText(o, "cpu");
  d.ssd = draftText(o, "ssd");
  d.gpu = draftText(o, "gpu");
  d.screenGrade = draftText(o, "screen_grade");
  d.sellPrice = draftText(o, "sell_price");
  d.buybackCost = draftText(o, "buyback_cost");
  d.payout = draftText(o, "payout");
  d.payoutTouched = draftFlag(o, "payout_touched");
  d.payoutMethod = draftText(o, "payout_method", QStringLiteral("cash"));
  d.payoutMobile = draftText(o, "payout_mobile");
  d.payoutTxn = draftText(o, "payout_txn");
  d.bankAccountNo = draftText(o, "bank_account_no");
  d.bankAccountName = draftText(o, "bank_account_name");
  d.bankName = draftText(o, "bank_name");
  d.bankBranch = draftText(o, "bank_branch");
  d.branchOverrideId = draftSetText(o, "branch_override_id");
  d.warranty = draftText(o, "warranty");
  if (const Json *list = findField(o, "accessories"); list && list->is_array()) {
    for (const Json &element : *list) {
      // An element that is not text is skipped; the others keep their order.
      if (element.is_string()) d.accessories.append(QString::fromStdString(element.get<std::string>()));
    }
  }
  d.cosmetic = draftText(o, "cosmetic");
  d.sellerName = draftText(o, "seller_name");
  d.sellerPhone = draftText(o, "seller_phone");
  d.sellerPhoneVerifiedMsisdn = draftSetText(o, "seller_phone_verified_msisdn");
  d.sellerPhoneVerifiedAtEpoch = draftInteger(o, "seller_phone_verified_at_epoch");
  d.fatherName = draftText(o, "father_name");
  d.motherName = draftText(o, "mother_name");
  d.sellerAddress = draftText(o, "seller_address");
  d.sellerEmail = draftText(o, "seller_email");
  d.idType = draftText(o, "id_type", QStringLiteral("nid"));
  // No lower bound is applied, because a birth date before 1970 is a negative number.
  if (const std::optional<qint64> dob = draftInteger(o, "seller_dob_epoch_ms")) d.sellerDob = tradeInDobFromEpochMs(*dob);
  d.nomineeName = draftText(o, "nominee_name");
  d.nomineePhone = draftText(o, "nominee_phone");
  d.nomineePhoneVerifiedMsisdn = draftSetText(o, "nominee_phone_verified_msisdn");
  d.nomineePhoneVerifiedAtEpoch = draftInteger(o, "nominee_phone_verified_at_epoch");
  d.nomineeIdType = draftText(o, "nominee_id_type", QStringLiteral("nid"));
  d.nomineeRelation = draftText(o, "nominee_relation", QStringLiteral("spouse"));
  d.nomineeConsentAcknowledged = draftFlag(o, "nominee_consent_acknowledged");
  d.consentGiven = draftFlag(o, "consent_given");
  return d;
}

// The clock is held as a plain pointer and not owned, so it must outlive this object and any load
// or save still running. A null store is accepted: every operation then does nothing.
TradeInIntakeDraftStore::TradeInIntakeDraftStore(std::shared_ptr<SecureStore> store, const Clock *clock)
    : store_(std::move(store)), clock_(clock) {}

// The slug is taken by value so that the coroutine has its own copy while it is suspended on the
// store. A rejected entry only sets a flag; the deletion happens in one place after the checks.
QCoro::Task<std::optional<TradeInIntakeDraftEntry>> TradeInIntakeDraftStore::load(QString slug) {
  if (slug.isEmpty() || !store_) co_return std::nullopt;
  bool drop = false;
  std::optional<TradeInIntakeDraftEntry> entry;
  try {
    const std::optional<QString> text = co_await store_->read(tradeInIntakeDraftKey(slug));
    if (!text || text->isEmpty()) co_return std::nullopt;
    const std::optional<Json> decoded = parseJson(*text);
    if (!decoded) co_return std::nullopt;  // not JSON: left in place, not offered
    const Json &envelope = *decoded;
    // A missing or mistyped time becomes 0, which the age check below rejects.
    const qint64 savedAt = envelope.is_object() ? draftInteger(envelope, "savedAt").value_or(0) : 0;
    const Json *data = envelope.is_object() ? findField(envelope, "data") : nullptr;
    // The version is compared before the data is touched, so another layout is never read as this
    // one. A missing version is none, which differs from 2 and is rejected as well.
    if (!envelope.is_object() || draftInteger(envelope, "version") != kTradeInDraftVersion) {
      drop = true;
    } else if (savedAt <= 0 || clock_->nowMillis() - savedAt > kTradeInDraftMaxAgeMs) {
      // An entry exactly 86,400,000 ms old still loads; one millisecond more and it is dropped.
      drop = true;
    } else if (!data || !data->is_object()) {
      drop = true;
    } else {
      TradeInIntakeDraft draft = TradeInIntakeDraft::fromJson(*data);
      if (draft.isEmpty()) drop = true;
      else entry = TradeInIntakeDraftEntry{std::move(draft), savedAt};
    }
  } catch (const std::exception &) {
    // Leaves before the deletion below, so an entry that could not be read stays stored for a
    // later attempt.
    co_return std::nullopt;
  }
  if (drop) {
    co_await clear(slug);
    co_return std::nullopt;
  }
  co_return entry;
}

// Emptying the form removes the earlier draft; otherwise the old contents would be offered again.
QCoro::Task<void> TradeInIntakeDraftStore::save(QString slug, TradeInIntakeDraft draft) {
  if (slug.isEmpty() || !store_) co_return;
  if (draft.isEmpty()) {
    co_await clear(slug);
    co_return;
  }
  try {
    Json envelope = Json::object();
    envelope["version"] = kTradeInDraftVersion;
    // Set anew by each save, so the 24 hours run from the last save and not from the first.
    envelope["savedAt"] = clock_->nowMillis();
    envelope["data"] = draft.toJson();
    co_await store_->write(tradeInIntakeDraftKey(slug), dumpJson(envelope));
  } catch (const std::exception &) {
  }
}

// Also used by load for rejected entries and by save for an empty form. If the removal fails, the
// entry stays, and a rejected one is simply rejected again by the next load.
QCoro::Task<void> TradeInIntakeDraftStore::clear(QString slug) {
  if (slug.isEmpty() || !store_) co_return;
  try {
    co_await store_->remove(tradeInIntakeDraftKey(slug));
  } catch (const std::exception &) {
  }
}

}  // namespace tavro
