/*
 * Turns one filled trade-in entry into what a purchase needs: a JSON payload, the stock unit kept
 * for the bought device and the data of a printable voucher. Small parsers for the IMEI, serial,
 * whole numbers and payout feed all of these builders, so the outputs agree on how a typed text is
 * read. The submit check is meant to come first, because the payload builder reports no errors and
 * puts zero for a price that does not parse. The unit is then built from the same entry together
 * with fields of the finished payload. Nothing here keeps state: time, user, branch and ids come
 * in as arguments.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_purchase.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavro::trade_in {

namespace {

using OJson = nlohmann::ordered_json;

std::string purchaseUtf8(const QString &text) { return text.toStdString(); }

// Tests for emptiness only and does not trim, so callers trim first where a text of blanks should
// count as absent.
std::optional<QString> purchaseNonEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); }

bool purchaseFilled(const QString &text) { return !trimText(text).isEmpty(); }

// Any form factor other than "laptop" takes the phone path in every builder below.
bool intakeIsLaptop(const TradeInIntakeDraft &draft) { return draft.formFactor == QLatin1String("laptop"); }

// Pairs a key of the entry's KYC photos with its two captions. The table's order is the order of
// the pictures on the voucher. The key is read as Latin-1 and the captions as UTF-8, so a key has
// to stay plain ASCII.
struct VoucherEvidenceLabel {
  const char *kind;
  const char *en;
  const char *bn;
};
constexpr VoucherEvidenceLabel kVoucherEvidenceLabels[] = {
    {"seller_id_front", "ID front", "আইডি (সামনে)"},
    {"seller_id_back", "ID back", "আইডি (পিছনে)"},
    {"nominee_id_front", "Nominee ID front", "নমিনি আইডি (সামনে)"},
    {"nominee_id_back", "Nominee ID back", "নমিনি আইডি (পিছনে)"},
    {"seller_selfie", "Selfie", "সেলফি"},
};

// Gives no value both for a method that needs no details and for one whose required texts are
// blank; the payload then has no payout_details key. The required texts are the same ones
// payoutDetailsComplete tests, so a change to one belongs in the other. A bank transfer without a
// branch name still yields its three required keys.
std::optional<OJson> intakePayoutDetails(const TradeInIntakeDraft &draft) {
  const QString &method = draft.payoutMethod;
  if (method == QLatin1String("bkash") || method == QLatin1String("nagad")) {
    const QString mobile = trimText(draft.payoutMobile);
    if (mobile.isEmpty()) return std::nullopt;
    OJson details{{"mobile_number", purchaseUtf8(mobile)}};
    if (const QString txn = trimText(draft.payoutTxn); !txn.isEmpty()) details["txn_id"] = purchaseUtf8(txn);
    return details;
  }
  if (method == QLatin1String("bank_transfer")) {
    const QString accountNo = trimText(draft.bankAccountNo), accountName = trimText(draft.bankAccountName), bank = trimText(draft.bankName);
    if (accountNo.isEmpty() || accountName.isEmpty() || bank.isEmpty()) return std::nullopt;
    OJson details{{"account_no", purchaseUtf8(accountNo)}, {"account_name", purchaseUtf8(accountName)}, {"bank_name", purchaseUtf8(bank)}};
    if (const QString branch = trimText(draft.bankBranch); !branch.isEmpty()) details["bank_branch"] = purchaseUtf8(branch);
    return details;
  }
  return std::nullopt;
}

// What the seller record carries: the reduced one of a quick buyback (none without a name and a phone), else
// the full identity check.
std::optional<OJson> intakeSellerKyc(const TradeInIntakeEntry &entry, const std::optional<QString> &intakeId, bool fullKyc, qint64 nowSeconds) {
  const TradeInIntakeDraft &d = entry.draft;
  if (!fullKyc) return buildQuickSellerKyc(trimText(d.sellerName), trimText(d.sellerPhone), trimText(d.sellerEmail), trimText(d.sellerAddress));
  OJson kyc = OJson::object();
  // Leaves the key out when the text is empty. Keys assigned directly below are present even when
  // their text is empty, so the choice between the two decides what the receiver sees.
  const auto optional = [&kyc](const char *key, const QString &value) {
    if (!value.isEmpty()) kyc[key] = purchaseUtf8(value);
  };
  kyc["intake_id"] = purchaseUtf8(intakeId.value_or(QString()));
  kyc["seller_name"] = purchaseUtf8(trimText(d.sellerName));
  optional("seller_phone", trimText(d.sellerPhone));
  optional("father_name", trimText(d.fatherName));
  optional("mother_name", trimText(d.motherName));
  // A calendar date: its midnight in Dhaka, whatever the machine's zone.
  if (d.sellerDob) kyc["dob"] = dhakaDayBoundEpochSeconds(*d.sellerDob);
  optional("seller_address", trimText(d.sellerAddress));
  optional("seller_email", trimText(d.sellerEmail));
  kyc["id_type"] = purchaseUtf8(d.idType);
  kyc["id_number"] = purchaseUtf8(trimText(entry.idNumber));
  kyc["nominee_name"] = purchaseUtf8(trimText(d.nomineeName));
  kyc["nominee_relation"] = purchaseUtf8(d.nomineeRelation);
  optional("nominee_phone", trimText(d.nomineePhone));
  // The type of the nominee's ID goes along only with a number, so a preselected type is not sent
  // on its own.
  if (const QString nomineeNumber = trimText(entry.nomineeIdNumber); !nomineeNumber.isEmpty()) {
    kyc["nominee_id_type"] = purchaseUtf8(d.nomineeIdType);
    kyc["nominee_id_number"] = purchaseUtf8(nomineeNumber);
  }
  kyc["nominee_consent_acknowledged"] = d.nomineeConsentAcknowledged;
  kyc["consent_given"] = d.consentGiven;
  kyc["consent_at_device"] = nowSeconds;
  kyc["consent_version"] = "v1";
  return kyc;
}

}  // namespace

// One text box serves for either an IMEI or a serial number, and looksLikeImei decides which. This
// function and serialOf test the same whitespace-free text in opposite ways, so they never both
// return a value. Only the shape counts here; deviceImeiInvalid does the validity check.
std::optional<QString> imeiOf(const QString &deviceText) {
  const QString raw = withoutWhitespace(deviceText);
  return looksLikeImei(raw) ? std::optional<QString>(raw) : std::nullopt;
}

std::optional<QString> serialOf(const QString &deviceText) {
  const QString raw = withoutWhitespace(deviceText);
  return !raw.isEmpty() && !looksLikeImei(raw) ? std::optional<QString>(raw) : std::nullopt;
}

// Flags only a text that has the shape of an IMEI and fails validation. A text of another shape is
// taken as a serial number and passes.
bool deviceImeiInvalid(const QString &deviceText) {
  const QString raw = withoutWhitespace(deviceText);
  return !raw.isEmpty() && looksLikeImei(raw) && !isValidImei(raw);
}

// The second box has no serial-number reading, so whatever is typed there must be a valid IMEI.
// Leaving it empty is fine.
bool imei2Invalid(const QString &imei2Text) {
  const QString raw = withoutWhitespace(imei2Text);
  return !raw.isEmpty() && !isValidImei(raw);
}

QDate intakeToday(const Clock &clock) { return QDateTime::fromMSecsSinceEpoch(clock.nowMillis()).date(); }

// Integer division drops the fraction: 1,999,999 microseconds give 1 second.
qint64 intakeNowSeconds(const Clock &clock) { return clock.nowMicros() / 1'000'000; }

// A method without a branch here counts as complete, because intakePayoutDetails collects nothing
// for it. The transaction id and the bank branch are optional and do not hold up the submit.
bool payoutDetailsComplete(const TradeInIntakeDraft &draft) {
  const QString &method = draft.payoutMethod;
  if (method == QLatin1String("bkash") || method == QLatin1String("nagad")) return purchaseFilled(draft.payoutMobile);
  if (method == QLatin1String("bank_transfer")) {
    return purchaseFilled(draft.bankAccountNo) && purchaseFilled(draft.bankAccountName) && purchaseFilled(draft.bankName);
  }
  return true;
}

// Each condition here has a matching message in submitBlocker, which relies on that to explain a
// refusal. The nominee's phone and ID number are not required.
bool kycComplete(const TradeInIntakeEntry &entry, QDate today) {
  const TradeInIntakeDraft &d = entry.draft;
  if (!purchaseFilled(d.sellerName) || !isAdultOn(d.sellerDob, today)) return false;
  return purchaseFilled(entry.idNumber) && purchaseFilled(d.nomineeName) && d.nomineeConsentAcknowledged &&
         entry.kycPhotos.contains(QStringLiteral("seller_id_front")) && entry.consentVideo.has_value() && d.consentGiven;
}

// Returns the message for the first unmet requirement in the order below, or no value when the
// entry may be submitted. The KYC requirements apply only when fullKyc is set.
std::optional<QString> submitBlocker(const TradeInIntakeEntry &entry, bool fullKyc, QDate today, bool bn) {
  const TradeInIntakeDraft &d = entry.draft;
  const auto say = [bn](const char *en, const char *bnText) {
    return std::optional<QString>(trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)));
  };
  if (!entry.reusedModel && trimText(d.modelName).isEmpty()) return say("Enter the model.", "মডেল লিখুন।");
  // Fails only when the device text gives neither reading; a malformed IMEI still counts as
  // entered and is caught by the next check.
  if (!serialOf(d.device) && !imeiOf(d.device)) return say("Enter the IMEI or serial number.", "IMEI বা সিরিয়াল নম্বর লিখুন।");
  if (deviceImeiInvalid(d.device) || imei2Invalid(d.imei2)) return say("Check the IMEI.", "IMEI যাচাই করুন।");
  if (!paisaOrNull(d.sellPrice) || !paisaOrNull(d.buybackCost)) {
    return say("Enter the sell price and the buyback cost.", "বিক্রয় মূল্য ও বাইব্যাক খরচ লিখুন।");
  }
  // The length is taken after trimming, so " 123 " counts as three and is refused.
  if (trimText(entry.pin).size() < 4) return say("Enter the PIN (at least 4 digits).", "পিন দিন (কমপক্ষে ৪ অঙ্ক)।");
  if (!payoutDetailsComplete(d)) return say("Fill in the payout details.", "পেমেন্টের বিবরণ পূরণ করুন।");
  // Past this line at least one condition of kycComplete has failed, and the checks that follow
  // only find out which. The last return has no test of its own: it is reached when everything but
  // the seller's consent holds. A condition added to kycComplete needs its own message above that
  // return, or the user is told to tick a consent that is already ticked.
  if (!fullKyc || kycComplete(entry, today)) return std::nullopt;
  if (!purchaseFilled(d.sellerName)) return say("Full KYC: enter the seller's name.", "পূর্ণ KYC: বিক্রেতার নাম লিখুন।");
  if (!isAdultOn(d.sellerDob, today)) {
    return say("Full KYC: the seller's date of birth must show 18 or older.", "পূর্ণ KYC: বিক্রেতার জন্মতারিখে বয়স ১৮ বা তার বেশি হতে হবে।");
  }
  if (!purchaseFilled(entry.idNumber)) return say("Full KYC: enter the seller's ID number.", "পূর্ণ KYC: বিক্রেতার আইডি নম্বর লিখুন।");
  if (!purchaseFilled(d.nomineeName) || !d.nomineeConsentAcknowledged) {
    return say("Full KYC: enter the nominee and tick the nominee's consent.", "পূর্ণ KYC: নমিনির নাম লিখুন ও নমিনির সম্মতিতে টিক দিন।");
  }
  if (!entry.kycPhotos.contains(QStringLiteral("seller_id_front"))) {
    return say("Full KYC: add the photo of the ID's front.", "পূর্ণ KYC: আইডির সামনের ছবি যোগ করুন।");
  }
  if (!entry.consentVideo) return say("Full KYC: record the consent video.", "পূর্ণ KYC: সম্মতির ভিডিও রেকর্ড করুন।");
  return say("Full KYC: tick the seller's consent.", "পূর্ণ KYC: বিক্রেতার সম্মতিতে টিক দিন।");
}

// The payout wins whenever it parses; otherwise the buyback cost stands in, and zero if that does
// not parse either. With no readable payout and a cost of 450000 paisa the result is 450000.
// Payload and voucher both use this amount.
qint64 effectivePayoutMinor(const TradeInIntakeDraft &draft) {
  if (const std::optional<qint64> payoutPaisa = paisaOrNull(draft.payout)) return *payoutPaisa;
  return paisaOrNull(draft.buybackCost).value_or(0);
}

// Collects the non-blank attributes of the device's form factor as JSON text, in the order they
// are put. With none filled it returns no value instead of "{}", so the payload omits the key.
std::optional<QString> attrsJson(const TradeInIntakeDraft &draft) {
  OJson attrs = OJson::object();
  const auto put = [&attrs](const char *key, const QString &value) {
    const QString trimmed = trimText(value);
    if (!trimmed.isEmpty()) attrs[key] = purchaseUtf8(trimmed);
  };
  if (intakeIsLaptop(draft)) {
    put("cpu", draft.cpu);
    put("ram", draft.ram);
    put("ssd", draft.ssd);
    put("gpu", draft.gpu);
    put("screen_grade", draft.screenGrade);
  } else {
    put("color", draft.color);
    put("storage", draft.storage);
    put("ram", draft.ram);
    put("region", draft.region);
  }
  if (attrs.empty()) return std::nullopt;
  return QString::fromStdString(attrs.dump());
}

// Accepts an optional sign and digits only: " 85 " gives 85, while "85%" and "12.5" give no value.
std::optional<qint64> wholeNumberOf(const QString &text) {
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
  const QString trimmed = trimText(text);
  if (!whole.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  // The pattern does not limit the length, so ok is what catches a number too large for 64 bits.
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Optional texts that are blank leave their key out. Prices fall back to zero instead, which is
// why submitBlocker has to pass beforehand.
OJson purchasePayload(const TradeInIntakeEntry &entry, const QString &unitId, const std::optional<QString> &intakeId, bool fullKyc,
                      const std::optional<BranchContext> &branch, const QString &userId, qint64 nowSeconds) {
  const TradeInIntakeDraft &d = entry.draft;
  const bool phone = !intakeIsLaptop(d);
  OJson fields = OJson::object();
  // A reused model is identified by its id, and a model name left in the draft is then ignored.
  if (entry.reusedModel) {
    if (!entry.reusedModel->id.isEmpty()) fields["model_id"] = purchaseUtf8(entry.reusedModel->id);
  } else if (const QString name = trimText(d.modelName); !name.isEmpty()) {
    fields["model_name"] = purchaseUtf8(name);
  }
  if (entry.linkedCatalogDevice) {
    // A linked catalogue device always sends both keys, with null for an empty value; without a
    // link neither key appears.
    const auto orNull = [](const QString &value) { return value.isEmpty() ? OJson() : OJson(purchaseUtf8(value)); };
    fields["catalog_product_id"] = orNull(entry.linkedCatalogDevice->catalogProductId);
    fields["catalog_source"] = orNull(entry.linkedCatalogDevice->catalogSource);
  }
  if (const std::optional<QString> serialNo = serialOf(d.device)) fields["serial_no"] = purchaseUtf8(*serialNo);
  if (const std::optional<QString> imeiNo = imeiOf(d.device)) fields["imei"] = purchaseUtf8(*imeiNo);
  if (const QString second = withoutWhitespace(d.imei2); !second.isEmpty()) fields["imei2"] = purchaseUtf8(second);
  fields["condition_grade"] = purchaseUtf8(d.conditionGrade);
  fields["selling_price_minor"] = paisaOrNull(d.sellPrice).value_or(0);
  fields["buyback_cost_minor"] = paisaOrNull(d.buybackCost).value_or(0);
  fields["payout_minor"] = effectivePayoutMinor(d);
  fields["payout_method"] = purchaseUtf8(d.payoutMethod);
  if (std::optional<OJson> details = intakePayoutDetails(d)) fields["payout_details"] = std::move(*details);
  if (const std::optional<qint64> battery = wholeNumberOf(d.battery)) fields["battery_health_pct"] = *battery;
  // For a phone, colour and storage travel twice: as fields of their own and inside attrs_json. A
  // laptop's storage is found only in its attributes, under ssd.
  if (phone) {
    if (const QString colour = trimText(d.color); !colour.isEmpty()) fields["color"] = purchaseUtf8(colour);
    if (const QString size = trimText(d.storage); !size.isEmpty()) fields["storage"] = purchaseUtf8(size);
  }
  if (const std::optional<QString> attrs = attrsJson(d)) fields["attrs_json"] = purchaseUtf8(*attrs);
  if (!d.accessories.isEmpty()) {
    OJson keys = OJson::array();
    for (const QString &key : d.accessories) keys.push_back(purchaseUtf8(key));
    // Sent as a string that holds JSON, not as a nested array, just like attrs_json. Two keys
    // "box" and "cable" become the text ["box","cable"].
    fields["accessories_json"] = keys.dump();
  }
  if (const std::optional<qint64> days = wholeNumberOf(d.warranty)) fields["warranty_days"] = *days;
  // The branch chosen for this intake goes before the current one; an empty choice counts as none.
  // If neither applies, branch_id is left out.
  if (d.branchOverrideId && !d.branchOverrideId->isEmpty()) {
    fields["branch_id"] = purchaseUtf8(*d.branchOverrideId);
  } else if (isRealBranch(branch)) {
    // A signed-in shop's stand-in branch until its own is chosen is no branch the server knows.
    fields["branch_id"] = purchaseUtf8(branch->branchId);
  }
  if (const QString notes = trimText(d.cosmetic); !notes.isEmpty()) fields["cosmetic_notes"] = purchaseUtf8(notes);
  if (std::optional<OJson> kyc = intakeSellerKyc(entry, intakeId, fullKyc, nowSeconds)) fields["seller_kyc"] = std::move(*kyc);

  OJson payload = OJson::object();
  payload["product_unit_id"] = purchaseUtf8(unitId);
  payload["fields"] = std::move(fields);
  // The PIN enters the payload only as a hash made with the user id. It is trimmed the same way as
  // in the length check, so both see the same characters.
  payload["manager_pin_hash"] = purchaseUtf8(pinAttestationHash(userId, trimText(entry.pin)));
  payload["manager_user_id"] = purchaseUtf8(userId);
  return payload;
}

// payloadFields must be the inner "fields" object of purchasePayload, since colour and storage are
// looked up at its top level. Prices that do not parse stay unset here, where the payload carries
// zero.
ProductUnit boughtUnit(const TradeInIntakeEntry &entry, const QString &unitId, const QString &productId, const OJson &payloadFields,
                       const QDateTime &receivedAt) {
  const TradeInIntakeDraft &d = entry.draft;
  ProductUnit unit;
  unit.id = unitId;
  unit.productId = productId;
  unit.status = QStringLiteral("in_stock");
  unit.serialNo = serialOf(d.device);
  unit.imei = imeiOf(d.device);
  unit.imei2 = purchaseNonEmpty(withoutWhitespace(d.imei2));
  unit.sellingPriceMinor = paisaOrNull(d.sellPrice);
  // What the shop paid is the unit's cost, so its resale shows the margin; the shop's warranty goes with it.
  unit.costMinor = paisaOrNull(d.buybackCost);
  unit.warrantyDays = wholeNumberOf(d.warranty);
  unit.conditionGrade = d.conditionGrade;
  unit.batteryHealthPct = wholeNumberOf(d.battery);
  // Taking these two from the payload keeps its phone-only rule, so a laptop gets neither. The
  // contains test is required: reading a missing key from a const JSON object is undefined
  // behaviour.
  if (payloadFields.contains("color")) unit.color = QString::fromStdString(payloadFields["color"].get<std::string>());
  if (payloadFields.contains("storage")) unit.storage = QString::fromStdString(payloadFields["storage"].get<std::string>());
  unit.attrsJson = attrsJson(d);
  unit.cosmeticNotes = purchaseNonEmpty(trimText(d.cosmetic));
  unit.receivedAt = receivedAt;
  return unit;
}

// Identity pictures come first, in table order and only for a full check; kinds that were not
// captured are skipped. Device photos follow, numbered from 1. An ID front and two device photos
// give "ID front", "Device photo 1", "Device photo 2".
QList<BuybackVoucherEvidenceImage> voucherEvidenceImages(const TradeInIntakeEntry &entry, bool bengali, bool fullKyc) {
  QList<BuybackVoucherEvidenceImage> images;
  if (fullKyc) {
    for (const VoucherEvidenceLabel &label : kVoucherEvidenceLabels) {
      if (const CapturedPhoto *photo = entry.kycPhotos.find(QString::fromLatin1(label.kind))) {
        images.append({trEnBn(bengali, QString::fromUtf8(label.en), QString::fromUtf8(label.bn)), photo->bytes});
      }
    }
  }
  for (qsizetype i = 0; i < entry.photos.size(); ++i) {
    images.append({trEnBn(bengali, QStringLiteral("Device photo "), QStringLiteral("ডিভাইস ছবি ")) + QString::number(i + 1), entry.photos.at(i).bytes});
  }
  return images;
}

// The two ID numbers are printed as passed in and are not read from the entry, so the caller
// decides what form appears on the voucher.
BuybackVoucherData voucherData(const TradeInIntakeEntry &entry, const QString &unitId, bool fullKyc, const QString &sellerIdNumber,
                               const QString &nomineeIdNumber, const std::optional<BranchContext> &branch, const QDateTime &acquiredAt,
                               qint64 nowSeconds, bool bn) {
  const TradeInIntakeDraft &d = entry.draft;
  const bool phone = !intakeIsLaptop(d);
  BuybackVoucherData data;
  data.recordId = unitId;
  data.deviceName = entry.reusedModel ? entry.reusedModel->name : trimText(d.modelName);
  // The voucher states what is paid out, while the unit built above records the buyback cost; the
  // two differ when a separate payout was entered.
  data.amountMinor = effectivePayoutMinor(d);
  if (phone) {
    QStringList variant;
    if (const QString size = trimText(d.storage); !size.isEmpty()) variant << size;
    if (const QString colour = trimText(d.color); !colour.isEmpty()) variant << colour;
    // Storage comes before colour, for example "128GB · Black"; with one of them blank the other
    // stands without a separator.
    if (!variant.isEmpty()) data.variant = variant.join(QStringLiteral(" · "));
  }
  data.imei = imeiOf(d.device);
  data.imei2 = purchaseNonEmpty(withoutWhitespace(d.imei2));
  data.serialNo = serialOf(d.device);
  data.conditionGrade = d.conditionGrade;
  data.payoutMethod = d.payoutMethod;
  // The name is taken from whichever branch is given, without the isRealBranch test that the
  // payload applies to the id.
  if (branch) data.branchName = branch->branchName;
  data.acquiredAt = acquiredAt;
  // Runs the payload's own builder just to learn whether a quick buyback yields a seller record,
  // so the voucher shows the seller only when the payload carries one. The intake id is not
  // needed, as the quick path does not use it.
  const bool sellerSent = fullKyc || intakeSellerKyc(entry, std::nullopt, false, nowSeconds).has_value();
  if (sellerSent) {
    data.sellerName = purchaseNonEmpty(trimText(d.sellerName));
    data.sellerPhone = purchaseNonEmpty(trimText(d.sellerPhone));
    data.sellerAddress = purchaseNonEmpty(trimText(d.sellerAddress));
    data.sellerEmail = purchaseNonEmpty(trimText(d.sellerEmail));
  }
  if (fullKyc) {
    data.ram = purchaseNonEmpty(trimText(d.ram));
    if (phone) data.region = purchaseNonEmpty(d.region);
    if (!d.accessories.isEmpty()) data.accessories = d.accessories;
    // Worked out afresh from the present phone text, the number that was verified, the time of
    // that and nowSeconds, so the answer depends on when the voucher is made.
    data.sellerPhoneVerified = phoneStillVerified(d.sellerPhone, d.sellerPhoneVerifiedMsisdn, d.sellerPhoneVerifiedAtEpoch, nowSeconds);
    data.sellerFatherName = purchaseNonEmpty(trimText(d.fatherName));
    data.sellerMotherName = purchaseNonEmpty(trimText(d.motherName));
    // The instant is midnight in Dhaka expressed in UTC: 10 May 1990 becomes 9 May, 18:00 UTC.
    // Whoever prints it has to convert back to Dhaka time to get the right day.
    if (d.sellerDob) data.sellerDob = QDateTime::fromSecsSinceEpoch(dhakaDayBoundEpochSeconds(*d.sellerDob), Qt::UTC);
    data.sellerIdType = d.idType;
    data.nomineeName = purchaseNonEmpty(trimText(d.nomineeName));
    data.nomineeRelation = d.nomineeRelation;
    data.nomineePhone = purchaseNonEmpty(trimText(d.nomineePhone));
    data.nomineePhoneVerified = phoneStillVerified(d.nomineePhone, d.nomineePhoneVerifiedMsisdn, d.nomineePhoneVerifiedAtEpoch, nowSeconds);
    data.nomineeIdType = d.nomineeIdType;
    data.consentRecorded = d.consentGiven;
    data.consentVideoCaptured = entry.consentVideo.has_value();
  }
  data.sellerIdNumber = purchaseNonEmpty(sellerIdNumber);
  data.nomineeIdNumber = purchaseNonEmpty(nomineeIdNumber);
  data.fullIdentityCheck = fullKyc;
  QList<BuybackVoucherEvidenceImage> images = voucherEvidenceImages(entry, bn, fullKyc);
  if (!images.isEmpty()) data.evidenceImages = std::move(images);
  return data;
}

}  // namespace tavro::trade_in
