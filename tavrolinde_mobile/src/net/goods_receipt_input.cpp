#include "tavrolinde_mobile/src/net/goods_receipt_input.h"

namespace tavro {

namespace goods_receipt_input_detail {

void putTextIfFilled(Json &object, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) object[key] = utf8FromQString(*value);
}

}  // namespace goods_receipt_input_detail

Json GoodsReceiptFinalizeInput::toJson() const {
  Json payload = Json::object();
  payload["id"] = utf8FromQString(grnId);
  payload["manager_pin_hash"] = utf8FromQString(managerPinHash);
  if (!actorId.isEmpty()) payload["manager_user_id"] = utf8FromQString(actorId);
  payload["finalized_at"] = utf8FromQString(finalizedAt);
  if (!actorId.isEmpty()) payload["finalized_by"] = utf8FromQString(actorId);
  if (acceptPoVariance) {
    payload["accept_po_variance"] = true;
    if (reviewedReceiptFingerprint) payload["reviewed_receipt_fingerprint"] = utf8FromQString(*reviewedReceiptFingerprint);
  }
  return payload;
}

Json GoodsReceiptUnitInput::toJson() const {
  Json json = Json::object();
  goods_receipt_input_detail::putTextIfFilled(json, "serial_no", serialNo);
  goods_receipt_input_detail::putTextIfFilled(json, "imei", imei);
  goods_receipt_input_detail::putTextIfFilled(json, "color", color);
  goods_receipt_input_detail::putTextIfFilled(json, "storage", storage);
  return json;
}

Json GoodsReceiptLineInput::toJson() const {
  Json json = Json::object();
  json["product_id"] = utf8FromQString(productId);
  if (poLineId) json["po_line_id"] = utf8FromQString(*poLineId);
  if (!isSerialized()) {
    json["batch_no"] = utf8FromQString(batchNo);
    json["expiry_date"] = expiryDate;
  }
  json["qty_received"] = qtyReceived;
  json["unit_cost_minor"] = unitCostMinor;
  if (mrpMinor) json["mrp_minor"] = *mrpMinor;
  if (vatMinor) json["vat_minor"] = *vatMinor;
  if (discountMinor) json["discount_minor"] = *discountMinor;
  if (isSerialized()) {
    Json list = Json::array();
    for (const GoodsReceiptUnitInput &unit : units) list.push_back(unit.toJson());
    json["units"] = std::move(list);
  }
  return json;
}

}  // namespace tavro
