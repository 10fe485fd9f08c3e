// The one JSON form of a cart line, a tender and an instalment plan. The same forms are stored in the
// open cart's draft and in held carts and sent to the server inside the queued sale, so every key, type
// and omission rule here is part of the contract between versions and with the server. Keys are written
// in a fixed order; numbers are whole numbers.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <optional>
#include <string_view>

namespace tavro {

// A stored form holding a value of the wrong JSON type: the reader of the stored cart decides what follows
// (the draft reader drops the whole draft).
struct PosJsonError {
  // The key whose value had the wrong type; empty when the form itself was not an object.
  QString key;
  // What the key should have held: "a number", "a text", "an object".
  QString expected;

  static PosJsonError wrongType(std::string_view key, QString expected);
  static QString typeName() { return QStringLiteral("PosJsonError"); }
  QString message() const;

  bool operator==(const PosJsonError &other) const = default;
};

// "cash", "bkash", "nagad", "card", "bank", "on_account".
QString paymentKindWireName(PaymentKind kind);
// The wire names give their kinds, "onAccount" also gives onAccount; any other text gives cash.
PaymentKind parsePaymentKindWire(QStringView wire);

// CartLine::toJson writes the line form: product, unit, service and batch keys, the quantity and price (a
// weighed line writes quantity 1 and its rate per kilogram or litre), units, identifiers, the line discount
// and warranty when set, and always the override reason and the VAT rate (null when absent). Promotions,
// the line-total override and the batch snapshot are not part of it. Payment::toJson writes "kind",
// "amount_minor", and "tendered_minor" and "txn_ref" when present; EmiPlan::toJson "months", and
// "down_payment_paisa" when above 0.

// Rebuilds a line from its form. The caller has found the product (by "product_id") and the batch (the
// one named by "batch_id", or a unit batch for a line with "unit_id"). Numbers may be any JSON number and
// are cut to whole numbers; texts may be absent or null; "is_loose" counts only when exactly true. A
// counted line without a price takes the loose price or the selling price; a weighed line ("qty_milli")
// is priced from its rate. Promotions start at 0; the cart state applies them again.
Result<CartLine, PosJsonError> cartLineFromJson(const Json &form, const Product &product, const Batch &batch);

// None for an entry without a "kind" text or a whole "amount_minor" (readers skip such entries); an unknown
// kind reads as cash.
std::optional<Payment> paymentFromJson(const Json &form);

// None without a whole "months" of at least 1 (the instalment divides by it).
std::optional<EmiPlan> emiPlanFromJson(const Json &form);

// The price of one loose piece of a product: its selling price divided by its sellable pack factor, cut
// toward zero.
Money loosePrice(const Product &product);

}  // namespace tavro
