// "Record buyback": the form becomes one outbox row "product_unit.receive" carrying the whole purchase, and
// the bought unit enters the local stock mirror at once so the counter can sell it. Both are written in one
// transaction: a purchase pushed without its stock unit would let a second press pay the seller twice.
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/trade_in_buyback.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

namespace tavro {

namespace {

using OJson = nlohmann::ordered_json;

std::string utf8(const QString &text) { return text.toStdString(); }

QString submitRandomHex() { return QUuid::createUuid().toString(QUuid::Id128); }

// An optional sign and digits, nothing else; no range check beyond what fits.
std::optional<qint64> submitWholeNumber(const QString &text) {
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
  const QString trimmed = trimText(text);
  if (!whole.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QString> nonEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); }

struct IdentityPhotoLabel {
  const char *kind;
  const char *en;
  const char *bn;
};
constexpr IdentityPhotoLabel kEvidenceLabels[] = {
    {"seller_id_front", "ID front", "আইডি (সামনে)"},
    {"seller_id_back", "ID back", "আইডি (পিছনে)"},
    {"nominee_id_front", "Nominee ID front", "নমিনি আইডি (সামনে)"},
    {"nominee_id_back", "Nominee ID back", "নমিনি আইডি (পিছনে)"},
    {"seller_selfie", "Selfie", "সেলফি"},
};

}  // namespace

std::optional<OJson> TradeInIntakeScreen::payoutDetails() const {
  const auto text = [this](Field which) { return trimText(fields_[which]->text()); };
  if (payoutMethod_ == QLatin1String("bkash") || payoutMethod_ == QLatin1String("nagad")) {
    const QString mobile = text(payoutMobile);
    if (mobile.isEmpty()) return std::nullopt;
    OJson details{{"mobile_number", utf8(mobile)}};
    if (const QString txn = text(payoutTxn); !txn.isEmpty()) details["txn_id"] = utf8(txn);
    return details;
  }
  if (payoutMethod_ == QLatin1String("bank_transfer")) {
    const QString accountNo = text(bankAccountNo), accountName = text(bankAccountName), bank = text(bankName);
    if (accountNo.isEmpty() || accountName.isEmpty() || bank.isEmpty()) return std::nullopt;
    OJson details{{"account_no", utf8(accountNo)}, {"account_name", utf8(accountName)}, {"bank_name", utf8(bank)}};
    if (const QString branch = text(bankBranch); !branch.isEmpty()) details["bank_branch"] = utf8(branch);
    return details;
  }
  return std::nullopt;
}

std::optional<QString> TradeInIntakeScreen::attrsJson() const {
  OJson attrs = OJson::object();
  const auto put = [&attrs](const char *key, const QString &value) {
    const QString trimmed = trimText(value);
    if (!trimmed.isEmpty()) attrs[key] = utf8(trimmed);
  };
  if (formFactor_ == trade_in::FormFactor::laptop) {
    put("cpu", fields_[cpu]->text());
    put("ram", fields_[ram]->text());
    put("ssd", fields_[ssd]->text());
    put("gpu", fields_[gpu]->text());
    put("screen_grade", fields_[screenGrade]->text());
  } else {
    put("color", fields_[color]->text());
    put("storage", fields_[storage]->text());
    put("ram", fields_[ram]->text());
    put("region", region_.value_or(QString()));
  }
  if (attrs.empty()) return std::nullopt;
  return QString::fromStdString(attrs.dump());
}

qint64 TradeInIntakeScreen::effectivePayoutMinor() const {
  if (const std::optional<qint64> payoutPaisa = trade_in::paisaOrNull(fields_[payout]->text())) return *payoutPaisa;
  return trade_in::paisaOrNull(fields_[buybackCost]->text()).value_or(0);
}

std::optional<OJson> TradeInIntakeScreen::sellerKyc(const std::optional<QString> &intakeId, bool fullKyc) const {
  const auto text = [this](Field which) { return trimText(fields_[which]->text()); };
  if (!fullKyc) return trade_in::buildQuickSellerKyc(text(sellerName), text(sellerPhone), text(sellerEmail), text(sellerAddress));
  OJson kyc = OJson::object();
  const auto optional = [&kyc](const char *key, const QString &value) {
    if (!value.isEmpty()) kyc[key] = utf8(value);
  };
  kyc["intake_id"] = utf8(intakeId.value_or(QString()));
  kyc["seller_name"] = utf8(text(sellerName));
  optional("seller_phone", text(sellerPhone));
  optional("father_name", text(fatherName));
  optional("mother_name", text(motherName));
  // A calendar date: its midnight in Dhaka, whatever the machine's zone.
  if (sellerDob_) kyc["dob"] = dhakaDayBoundEpochSeconds(*sellerDob_);
  optional("seller_address", text(sellerAddress));
  optional("seller_email", text(sellerEmail));
  kyc["id_type"] = utf8(idType_);
  kyc["id_number"] = utf8(text(idNumber));
  kyc["nominee_name"] = utf8(text(nomineeName));
  kyc["nominee_relation"] = utf8(nomineeRelation_);
  optional("nominee_phone", text(nomineePhone));
  if (const QString nomineeNumber = text(nomineeIdNumber); !nomineeNumber.isEmpty()) {
    kyc["nominee_id_type"] = utf8(nomineeIdType_);
    kyc["nominee_id_number"] = utf8(nomineeNumber);
  }
  kyc["nominee_consent_acknowledged"] = nomineeConsentAcknowledged_;
  kyc["consent_given"] = consentGiven_;
  kyc["consent_at_device"] = nowSeconds();
  kyc["consent_version"] = "v1";
  return kyc;
}

OJson TradeInIntakeScreen::purchasePayload(const QString &unitId, const std::optional<QString> &intakeId, bool fullKyc) const {
  const auto text = [this](Field which) { return trimText(fields_[which]->text()); };
  const bool phone = formFactor_ == trade_in::FormFactor::phone;
  OJson fields = OJson::object();
  if (reusedModel_) {
    if (!reusedModel_->id.isEmpty()) fields["model_id"] = utf8(reusedModel_->id);
  } else if (const QString name = text(modelName); !name.isEmpty()) {
    fields["model_name"] = utf8(name);
  }
  if (linkedCatalogDevice_) {
    const auto orNull = [](const QString &value) { return value.isEmpty() ? OJson() : OJson(utf8(value)); };
    fields["catalog_product_id"] = orNull(linkedCatalogDevice_->catalogProductId);
    fields["catalog_source"] = orNull(linkedCatalogDevice_->catalogSource);
  }
  if (const std::optional<QString> serialNo = serial()) fields["serial_no"] = utf8(*serialNo);
  if (const std::optional<QString> imeiNo = imei()) fields["imei"] = utf8(*imeiNo);
  if (const QString second = trade_in::withoutWhitespace(fields_[imei2]->text()); !second.isEmpty()) fields["imei2"] = utf8(second);
  fields["condition_grade"] = utf8(conditionGrade_);
  fields["selling_price_minor"] = trade_in::paisaOrNull(fields_[sellPrice]->text()).value_or(0);
  fields["buyback_cost_minor"] = trade_in::paisaOrNull(fields_[buybackCost]->text()).value_or(0);
  fields["payout_minor"] = effectivePayoutMinor();
  fields["payout_method"] = utf8(payoutMethod_);
  if (std::optional<OJson> details = payoutDetails()) fields["payout_details"] = std::move(*details);
  if (const std::optional<qint64> battery = submitWholeNumber(fields_[TradeInIntakeScreen::battery]->text())) fields["battery_health_pct"] = *battery;
  if (phone) {
    if (const QString colour = text(color); !colour.isEmpty()) fields["color"] = utf8(colour);
    if (const QString size = text(storage); !size.isEmpty()) fields["storage"] = utf8(size);
  }
  if (const std::optional<QString> attrs = attrsJson()) fields["attrs_json"] = utf8(*attrs);
  if (!accessories_.isEmpty()) {
    OJson keys = OJson::array();
    for (const QString &key : accessories_) keys.push_back(utf8(key));
    fields["accessories_json"] = keys.dump();
  }
  if (const std::optional<qint64> days = submitWholeNumber(fields_[warranty]->text())) fields["warranty_days"] = *days;
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  if (branchOverrideId_ && !branchOverrideId_->isEmpty()) {
    fields["branch_id"] = utf8(*branchOverrideId_);
  } else if (isRealBranch(context)) {
    // A signed-in shop's stand-in branch until its own is chosen is no branch the server knows.
    fields["branch_id"] = utf8(context->branchId);
  }
  if (const QString notes = text(cosmetic); !notes.isEmpty()) fields["cosmetic_notes"] = utf8(notes);
  if (std::optional<OJson> kyc = sellerKyc(intakeId, fullKyc)) fields["seller_kyc"] = std::move(*kyc);

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const QString userId = user ? user->id : QString();
  OJson payload = OJson::object();
  payload["product_unit_id"] = utf8(unitId);
  payload["fields"] = std::move(fields);
  payload["manager_pin_hash"] = utf8(pinAttestationHash(userId, text(pin)));
  payload["manager_user_id"] = utf8(userId);
  return payload;
}

QList<BuybackVoucherEvidenceImage> TradeInIntakeScreen::voucherEvidenceImages(bool bengali, bool fullKyc) const {
  QList<BuybackVoucherEvidenceImage> images;
  if (fullKyc) {
    for (const IdentityPhotoLabel &label : kEvidenceLabels) {
      if (const CapturedPhoto *photo = kycPhotos_.find(QString::fromLatin1(label.kind))) {
        images.append({trEnBn(bengali, QString::fromUtf8(label.en), QString::fromUtf8(label.bn)), photo->bytes});
      }
    }
  }
  for (qsizetype i = 0; i < photos_.size(); ++i) {
    images.append({trEnBn(bengali, QStringLiteral("Device photo "), QStringLiteral("ডিভাইস ছবি ")) + QString::number(i + 1), photos_.at(i).bytes});
  }
  return images;
}

BuybackVoucherData TradeInIntakeScreen::voucherData(const QString &unitId, bool fullKyc, const QString &sellerIdNumber,
                                                    const QString &nomineeIdNumber) const {
  const bool bn = bengali_;
  const auto text = [this](Field which) { return trimText(fields_[which]->text()); };
  const bool phone = formFactor_ == trade_in::FormFactor::phone;
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  BuybackVoucherData data;
  data.recordId = unitId;
  data.deviceName = reusedModel_ ? reusedModel_->name : text(modelName);
  data.amountMinor = effectivePayoutMinor();
  if (phone) {
    QStringList spec;
    if (const QString size = text(storage); !size.isEmpty()) spec << size;
    if (const QString colour = text(color); !colour.isEmpty()) spec << colour;
    if (!spec.isEmpty()) data.variant = spec.join(QStringLiteral(" · "));
  }
  data.imei = imei();
  data.imei2 = nonEmpty(trade_in::withoutWhitespace(fields_[imei2]->text()));
  data.serialNo = serial();
  data.conditionGrade = conditionGrade_;
  data.payoutMethod = payoutMethod_;
  if (context) data.branchName = context->branchName;
  data.acquiredAt = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMillis());
  const bool sellerSent = fullKyc || sellerKyc(std::nullopt, false).has_value();
  if (sellerSent) {
    data.sellerName = nonEmpty(text(sellerName));
    data.sellerPhone = nonEmpty(text(sellerPhone));
    data.sellerAddress = nonEmpty(text(sellerAddress));
    data.sellerEmail = nonEmpty(text(sellerEmail));
  }
  if (fullKyc) {
    data.ram = nonEmpty(text(ram));
    if (phone) data.region = region_;
    if (!accessories_.isEmpty()) data.accessories = accessories_;
    data.sellerPhoneVerified = sellerPhoneVerified();
    data.sellerFatherName = nonEmpty(text(fatherName));
    data.sellerMotherName = nonEmpty(text(motherName));
    if (sellerDob_) data.sellerDob = QDateTime::fromSecsSinceEpoch(dhakaDayBoundEpochSeconds(*sellerDob_), Qt::UTC);
    data.sellerIdType = idType_;
    data.nomineeName = nonEmpty(text(nomineeName));
    data.nomineeRelation = nomineeRelation_;
    data.nomineePhone = nonEmpty(text(nomineePhone));
    data.nomineePhoneVerified = nomineePhoneVerified();
    data.nomineeIdType = nomineeIdType_;
    data.consentRecorded = consentGiven_;
    data.consentVideoCaptured = consentVideo_.has_value();
  }
  data.sellerIdNumber = nonEmpty(sellerIdNumber);
  data.nomineeIdNumber = nonEmpty(nomineeIdNumber);
  data.fullIdentityCheck = fullKyc;
  QList<BuybackVoucherEvidenceImage> images = voucherEvidenceImages(bn, fullKyc);
  if (!images.isEmpty()) data.evidenceImages = std::move(images);
  return data;
}

void TradeInIntakeScreen::finishSubmission() {
  submitting_ = false;
  saving_ = false;
  rebuild();
}

QCoro::Task<void> TradeInIntakeScreen::submit() {
  if (submitting_) co_return;
  submitting_ = true;
  const QPointer<TradeInIntakeScreen> self(this);
  // Every way out of the submission (a check that stops it, a failed write, the end) lets the next press in.
  struct InFlight {
    QPointer<TradeInIntakeScreen> screen;
    ~InFlight() {
      if (screen) screen->finishSubmission();
    }
  } inFlight{self};

  const bool bn = bengali_;
  const bool fullKyc = effectiveFullKyc();
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QString slug = workspace ? workspace->slug : QString();
  const QString notReady = trEnBn(bn, QStringLiteral("Workspace not ready — try again"), QStringLiteral("কর্মস্থল প্রস্তুত নয় — আবার চেষ্টা করুন"));

  // Opened once for the whole submission: the purchase goes to the workspace the press was made in.
  const std::optional<TradeInBuybackBook> book = TradeInBuybackBook::open(container_);
  if (!workspace || slug.isEmpty() || !book) {
    toast(notReady);
    co_return;
  }
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    toast(trEnBn(bn, QStringLiteral("A signed-in user is required"), QStringLiteral("সাইন-ইন করা ব্যবহারকারী প্রয়োজন")));
    co_return;
  }
  const std::optional<qint64> sellPaisa = trade_in::paisaOrNull(fields_[sellPrice]->text());
  const std::optional<qint64> costPaisa = trade_in::paisaOrNull(fields_[buybackCost]->text());
  if (!sellPaisa || !costPaisa) {
    toast(trEnBn(bn, QStringLiteral("Enter valid prices"), QStringLiteral("বৈধ মূল্য দিন")));
    co_return;
  }
  if (deviceImeiInvalid() || imei2Invalid()) {
    toast(trEnBn(bn, QStringLiteral("Enter a valid 14–16 digit IMEI (15-digit must pass the checksum)"),
                 QStringLiteral("বৈধ ১৪–১৬ অঙ্কের আইএমইআই দিন (১৫ অঙ্ক হলে চেকসাম মিলতে হবে)")));
    co_return;
  }
  if (!payoutDetailsComplete()) {
    toast(trEnBn(bn, QStringLiteral("Complete the payout details"), QStringLiteral("পরিশোধের বিবরণ সম্পূর্ণ করুন")));
    co_return;
  }
  if (fullKyc && !kycComplete()) {
    toast(trEnBn(bn, QStringLiteral("Complete the KYC details and consent"), QStringLiteral("কেওয়াইসি তথ্য ও সম্মতি সম্পূর্ণ করুন")));
    co_return;
  }

  const QString unitId = QStringLiteral("pun_") + submitRandomHex();
  const QString productId = reusedModel_ && !reusedModel_->id.isEmpty() ? reusedModel_->id : QStringLiteral("prd_") + submitRandomHex();
  const std::optional<QString> intakeId = fullKyc ? std::optional<QString>(ensureIntakeId()) : std::nullopt;
  const std::optional<QString> newModelName = reusedModel_ ? std::nullopt : nonEmpty(trimText(fields_[modelName]->text()));
  // The purchase is taken from the form as it stands at the press: the form stays editable while the identity
  // media are queued.
  const OJson payload = purchasePayload(unitId, intakeId, fullKyc);
  const OJson &fields = payload["fields"];
  ProductUnit unit;
  unit.id = unitId;
  unit.productId = productId;
  unit.status = QStringLiteral("in_stock");
  unit.serialNo = serial();
  unit.imei = imei();
  unit.sellingPriceMinor = sellPaisa;
  unit.conditionGrade = conditionGrade_;
  unit.batteryHealthPct = submitWholeNumber(fields_[battery]->text());
  if (fields.contains("color")) unit.color = QString::fromStdString(fields["color"].get<std::string>());
  if (fields.contains("storage")) unit.storage = QString::fromStdString(fields["storage"].get<std::string>());
  unit.attrsJson = attrsJson();
  unit.cosmeticNotes = nonEmpty(trimText(fields_[cosmetic]->text()));
  unit.receivedAt = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMillis(), Qt::UTC);
  const QString keptSellerId = fullKyc ? trimText(fields_[idNumber]->text()) : QString();
  const QString keptNomineeId = fullKyc ? trimText(fields_[nomineeIdNumber]->text()) : QString();
  BuybackVoucherData voucher = voucherData(unitId, fullKyc, keptSellerId, keptNomineeId);
  const QList<CapturedPhoto> photos = photos_;
  const QString saveFailed = trEnBn(bn, QStringLiteral("Save failed"), QStringLiteral("সংরক্ষণ ব্যর্থ")) + QStringLiteral(": ");

  if (fullKyc) {
    // Without its identity media the purchase must not be recorded: nothing is written and the form keeps all.
    const Result<int, KycMediaQueueFailure> queued = co_await enqueueKycMedia(*intakeId, unitId);
    if (!self) co_return;
    if (!queued.isOk()) {
      toast(saveFailed + humanErrorText(ErrorValue(queued.error().reason), bn));
      co_return;
    }
  }

  saving_ = true;
  rebuild();
  try {
    book->record(payload, unit, newModelName);
  } catch (const std::exception &error) {
    toast(saveFailed + humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
    co_return;
  }
  markSubmitted();

  sendTradeInUnitPhotos(container_, unitId, photos);

  fields_[idNumber]->clear();
  fields_[nomineeIdNumber]->clear();
  TradeInIntakeDraftStore drafts(container_.read(secureStoreProvider), container_.read(clockProvider));
  fireAndForget(drafts.clear(slug), QStringLiteral("trade_in.clear_draft"));

  saving_ = false;
  rebuild();
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  BuybackVoucherShop shop;
  const QString businessName = context ? trimText(context->businessName) : QString();
  shop.shopName = businessName.isEmpty() ? container_.read(brandNameProvider) : businessName;
  if (context) {
    shop.bin = nonEmpty(context->bin);
    shop.tin = nonEmpty(context->tin);
    shop.address = nonEmpty(context->address);
  }
  co_await showBuybackVoucherDialog(this, container_, std::move(voucher), std::move(shop));
  if (!self) co_return;
  toast(trEnBn(bn, QStringLiteral("Unit added to stock — now sellable"), QStringLiteral("ইউনিট স্টকে যোগ হয়েছে — এখন বিক্রয়যোগ্য")));
  popOrGoLater(router_, QStringLiteral("/home/inventory"));
}

}  // namespace tavro
