/*
 * Writes cart lines, tenders and instalment plans as JSON and rebuilds them from it. A line is
 * written from its own state plus a few product and batch keys; reading it back needs the full
 * product and batch from the caller. The line reader collects its fields through PosFormReader,
 * checks once for a wrong type, and then builds either a weighed or a counted line. Tender and
 * plan readers give nothing for an unusable form instead of an error. A key changed in a writer
 * must be changed in its reader too.
 */
#include "tavrolinde_mobile/src/pos/pos_json.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/units.h"

namespace tavro {

namespace pos_json_detail {

std::string posJsonUtf8(const QString &text) { return utf8FromQString(text); }

Json posJsonOptionalInt(const std::optional<qint64> &value) { return value ? Json(*value) : Json(nullptr); }

Json posJsonOptionalText(const std::optional<QString> &value) {
  return value ? Json(posJsonUtf8(*value)) : Json(nullptr);
}

bool posJsonNonEmpty(const std::optional<QString> &value) { return value && !value->isEmpty(); }

// Reads the form's fields, remembering the first key that held a value of the wrong type.
class PosFormReader {
 public:
  // Keeps a reference to the form, not a copy, so the form must outlive the reader.
  explicit PosFormReader(const Json &form) : form_(form) {}

  // A whole number (any JSON number, cut toward zero); absent and null give nothing.
  std::optional<qint64> number(std::string_view key) {
    const JsonField<qint64> field = readNullableWholeNumber(form_, key);
    if (field.isWrongType()) fail(key, QStringLiteral("a number"));
    return field.asOptional();
  }

  // A text; absent and null give nothing.
  std::optional<QString> text(std::string_view key) {
    const JsonField<QString> field = readNullableString(form_, key);
    if (field.isWrongType()) fail(key, QStringLiteral("a text"));
    return field.asOptional();
  }

  // True only for the JSON value true.
  bool exactlyTrue(std::string_view key) const {
    // The text "true" or the number 1 counts as false and records no error, unlike the other
    // reads.
    const Json *field = findField(form_, key);
    return field && field->is_boolean() && field->get<bool>();
  }

  const std::optional<PosJsonError> &error() const { return error_; }

 private:
  void fail(std::string_view key, QString expected) {
    // Later errors leave the first in place, so the order of the reads decides which key is
    // reported.
    if (!error_) error_ = PosJsonError::wrongType(key, std::move(expected));
  }

  const Json &form_;
  std::optional<PosJsonError> error_;
};

}  // namespace pos_json_detail

PosJsonError PosJsonError::wrongType(std::string_view key, QString expected) {
  return PosJsonError{qStringFromUtf8(key), std::move(expected)};
}

QString PosJsonError::message() const {
  if (key.isEmpty()) return QStringLiteral("Expected %1").arg(expected);
  // Both values go in with one arg call, so a placeholder-like text such as "%1" inside a value is
  // not replaced in turn.
  return QStringLiteral("Expected %1 under \"%2\"").arg(expected, key);
}

QString paymentKindWireName(PaymentKind kind) {
  switch (kind) {
    case PaymentKind::cash:
      return QStringLiteral("cash");
    case PaymentKind::bkash:
      return QStringLiteral("bkash");
    case PaymentKind::nagad:
      return QStringLiteral("nagad");
    case PaymentKind::card:
      return QStringLiteral("card");
    case PaymentKind::bank:
      return QStringLiteral("bank");
    case PaymentKind::onAccount:
      return QStringLiteral("on_account");
  }
  return QStringLiteral("cash");
}

// The comparison is exact, case included, so "Card" reads as cash.
PaymentKind parsePaymentKindWire(QStringView wire) {
  if (wire == u"bkash") return PaymentKind::bkash;
  if (wire == u"nagad") return PaymentKind::nagad;
  if (wire == u"card") return PaymentKind::card;
  if (wire == u"bank") return PaymentKind::bank;
  if (wire == u"on_account" || wire == u"onAccount") return PaymentKind::onAccount;
  return PaymentKind::cash;
}

Money loosePrice(const Product &product) {
  const qint64 factor = sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
  // A pack at 10000 holding 30 pieces gives 333 a piece; 30 such pieces make 9990, so the pack
  // price cannot be rebuilt from this figure.
  return Money(loosePriceMinor(product.sellingPriceMinor.minor(), factor));
}

Json CartLine::toJson() const {
  using namespace pos_json_detail;
  const bool weighed = qtyMilli.has_value();
  Json j = Json::object();
  j["product_id"] = posJsonUtf8(product.id);
  j["sku"] = posJsonUtf8(product.sku);
  j["name"] = posJsonUtf8(product.name);
  // The dereference relies on isSerializedLine holding only when unitId is set.
  if (isSerializedLine()) j["unit_id"] = posJsonUtf8(*unitId);
  if (!product.stockTracked) j["is_service"] = true;
  if (!isSerializedLine() && product.stockTracked) j["batch_id"] = posJsonUtf8(batch.id);
  if (!isServiceLine()) j["batch_no"] = posJsonUtf8(batch.batchNo);
  j["qty"] = weighed ? qint64(1) : qty;
  // For a qtyMilli of 1250 at a rate of 20000 the form holds quantity 1, price 20000 and qty_milli
  // 1250. An amount of 25000 is then left out, because the reader computes the same figure from
  // rate and weight.
  j["unit_price_minor"] = weighed && pricePerUomMinor ? *pricePerUomMinor : unitPrice.minor();
  if (weighed) j["qty_milli"] = *qtyMilli;
  // A weighed line priced by its scale label keeps the label's amount: the rate times the weight read to the
  // gram can differ from it by a paisa or two.
  if (weighed && pricePerUomMinor && unitPrice.minor() != weightLineNetMinor(*qtyMilli, *pricePerUomMinor)) {
    j["line_total_minor"] = unitPrice.minor();
  }
  // The line's own unit wins, then the unit it was sold in, then the product's, so the key is
  // written in every case.
  j["uom"] = posJsonUtf8(uom ? *uom : (soldUom ? *soldUom : product.uom));
  j["is_loose"] = weighed ? false : isLoose;
  // Loose pieces are priced as a share of the pack, which the per-piece price alone does not give back.
  if (!weighed && isLoose && lineTotal().minor() != mulMinor(unitPrice.minor(), qty)) {
    j["line_total_minor"] = lineTotal().minor();
  }
  if (!weighed) {
    if (const std::optional<QString> wire = wireSoldUom(*this)) j["sold_uom"] = posJsonUtf8(*wire);
  }
  if (posJsonNonEmpty(serialNo)) j["serial_no"] = posJsonUtf8(*serialNo);
  if (posJsonNonEmpty(imei)) j["imei"] = posJsonUtf8(*imei);
  if (lineDiscountPaisa > 0) j["line_discount_minor"] = lineDiscountPaisa;
  if (warrantyDaysOverride) j["warranty_days"] = *warrantyDaysOverride;
  j["override_reason"] = posJsonOptionalText(overrideReason);
  j["vat_rate_bps"] = posJsonOptionalInt(vatRateBps);
  // The new price comes from the line's current unit price, not from the override record, and
  // cartLineFromJson does not read it back.
  if (priceOverride) {
    Json given = Json::object();
    given["from_minor"] = priceOverride->fromMinor;
    given["to_minor"] = unitPrice.minor();
    given["by_user_id"] = posJsonUtf8(priceOverride->byUserId);
    given["manager_user_id"] = posJsonOptionalText(priceOverride->managerUserId);
    given["manager_pin_hash"] = posJsonOptionalText(priceOverride->managerPinHash);
    j["price_override"] = std::move(given);
  }
  return j;
}

Result<CartLine, PosJsonError> cartLineFromJson(const Json &form, const Product &product, const Batch &batch) {
  using namespace pos_json_detail;
  if (!form.is_object()) return Err(PosJsonError::wrongType({}, QStringLiteral("an object")));
  PosFormReader read(form);
  // The fields that can report a wrong type are all read before the single error check, so no line
  // is built from a form that fails it.
  const std::optional<qint64> qtyMilli = read.number("qty_milli");
  const std::optional<qint64> unitPriceMinor = read.number("unit_price_minor");
  const std::optional<qint64> lineTotalMinor = read.number("line_total_minor");
  const std::optional<qint64> qty = read.number("qty");
  const std::optional<qint64> lineDiscount = read.number("line_discount_minor");
  const std::optional<qint64> warrantyDays = read.number("warranty_days");
  const std::optional<qint64> vatRate = read.number("vat_rate_bps");
  const std::optional<QString> serialNo = read.text("serial_no");
  const std::optional<QString> imei = read.text("imei");
  const std::optional<QString> unitId = read.text("unit_id");
  const std::optional<QString> soldUom = read.text("sold_uom");
  const std::optional<QString> overrideReason = read.text("override_reason");
  const std::optional<QString> uom = read.text("uom");
  if (read.error()) return Err(*read.error());

  CartLine line;
  line.product = product;
  line.batch = batch;
  line.overrideReason = overrideReason;
  line.vatRateBps = vatRate;
  line.lineDiscountPaisa = lineDiscount.value_or(0);
  line.serialNo = serialNo;
  line.imei = imei;
  line.warrantyDaysOverride = warrantyDays;
  // A weight settles the line in this branch, which returns early: the values of qty, is_loose,
  // sold_uom, unit_id and price_override do not reach the line.
  if (qtyMilli) {
    const qint64 rate = unitPriceMinor ? *unitPriceMinor : product.pricePerUomMinor.value_or(0);
    line.qty = 1;
    // A stored total above 0 wins over rate times weight, which keeps a label's amount: 25001
    // stays 25001 where 1250 at 20000 would give 25000.
    line.unitPrice = Money(lineTotalMinor && *lineTotalMinor > 0 ? *lineTotalMinor : weightLineNetMinor(*qtyMilli, rate));
    line.isLoose = false;
    line.qtyMilli = qtyMilli;
    line.pricePerUomMinor = rate;
    line.uom = uom ? uom : product.weightUom;
    return Ok(std::move(line));
  }
  line.isLoose = read.exactlyTrue("is_loose");
  line.qty = qty.value_or(1);
  // Presence is tested, not the value, so a stored price of 0 is kept. isLoose must be set before
  // this point because the fallback price depends on it.
  if (unitPriceMinor) {
    line.unitPrice = Money(*unitPriceMinor);
  } else {
    line.unitPrice = line.isLoose ? loosePrice(product) : product.sellingPriceMinor;
  }
  line.soldUom = soldUom;
  line.unitId = unitId;
  if (const Json *given = asObject(form, "price_override")) {
    LinePriceOverride record;
    record.fromMinor = readWholeNumber(*given, "from_minor").value_or(0);
    record.byUserId = readString(*given, "by_user_id").value_or(QString());
    record.managerUserId = readString(*given, "manager_user_id");
    record.managerPinHash = readString(*given, "manager_pin_hash");
    // Compares with the unit price settled above, so the override has to be read after it. A
    // change from 12000 to 10000 is kept; an equal or higher new price drops the record. A missing
    // from_minor counts as 0 and so is dropped for any price of 0 or more.
    if (record.fromMinor > line.unitPrice.minor()) line.priceOverride = record;
  }
  return Ok(std::move(line));
}

Json Payment::toJson() const {
  Json j = Json::object();
  j["kind"] = pos_json_detail::posJsonUtf8(paymentKindWireName(kind));
  j["amount_minor"] = amount.minor();
  if (tendered) j["tendered_minor"] = tendered->minor();
  // Presence alone decides, so an empty reference is still written.
  if (txnRef) j["txn_ref"] = pos_json_detail::posJsonUtf8(*txnRef);
  return j;
}

std::optional<Payment> paymentFromJson(const Json &form) {
  const std::optional<QString> kind = readString(form, "kind");
  const std::optional<qint64> amount = readWholeNumber(form, "amount_minor");
  if (!kind || !amount) return std::nullopt;
  Payment payment;
  payment.kind = parsePaymentKindWire(*kind);
  payment.amount = Money(*amount);
  if (const auto tendered = readWholeNumber(form, "tendered_minor")) payment.tendered = Money(*tendered);
  payment.txnRef = readString(form, "txn_ref");
  return payment;
}

Json EmiPlan::toJson() const {
  Json j = Json::object();
  j["months"] = months;
  if (downPaymentPaisa > 0) j["down_payment_paisa"] = downPaymentPaisa;
  return j;
}

std::optional<EmiPlan> emiPlanFromJson(const Json &form) {
  const std::optional<qint64> months = readWholeNumber(form, "months");
  if (!months || *months < 1) return std::nullopt;
  // toJson leaves out a down payment of 0, and the default here restores it.
  return EmiPlan{*months, readWholeNumber(form, "down_payment_paisa").value_or(0)};
}

}  // namespace tavro
