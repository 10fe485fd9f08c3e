/*
 * Turns the rows a push got accepted into a list of what has to happen next, read from each row's
 * kind and its stored payload.
 */
#include "tavrolinde_mobile/src/sync/push_follow_ups.h"

#include "tavrolinde_mobile/src/sync/push_answer.h"

namespace tavro {

bool isPurchasingKind(const QString &kind) {
  // The dot belongs to the prefix, so "po.x" matches but "policy" does not.
  for (const char *prefix : {"po.", "supplier.", "invoice.", "payment.", "grn."}) {
    if (kind.startsWith(QLatin1String(prefix))) return true;
  }
  return false;
}

PushFollowUps followUpsOfAccepted(const QList<const OutboxRecord *> &accepted) {
  PushFollowUps followUps;
  for (const OutboxRecord *row : accepted) {
    // Set before the payload is parsed, so an unreadable payload still counts as a purchasing
    // change. A "grn.finalize" row sets this and adds its receipt below.
    if (isPurchasingKind(row->kind)) followUps.purchasingBooked = true;
    if (row->kind == QLatin1String("prescription")) {
      followUps.prescriptions.append(row->localId);
      continue;
    }
    const std::optional<Json> payload = parseJson(row->payloadJson);
    if (!payload || !payload->is_object()) continue;
    const Json *fields = asObject(*payload, "fields");
    if (row->kind == QLatin1String("product_unit.receive")) {
      const Json *kyc = fields ? asObject(*fields, "seller_kyc") : nullptr;
      // Appended for each such row, even with both ids missing and without removing duplicates,
      // unlike the lists below.
      followUps.intakes.append({nonEmptyJsonText(*payload, "product_unit_id"),
                                kyc ? nonEmptyJsonText(*kyc, "intake_id") : std::nullopt});
    } else if (row->kind == QLatin1String("product_unit.new_receive")) {
      const std::optional<QString> model = fields ? nonEmptyJsonText(*fields, "model_id") : std::nullopt;
      if (model && !followUps.receivedModels.contains(*model)) followUps.receivedModels.append(*model);
    } else if (row->kind == QLatin1String("grn.finalize")) {
      const std::optional<QString> id = nonEmptyJsonText(*payload, "id");
      // A repeated id is kept once, at its first place: receipts 4, 9, 4 give 4, 9.
      if (id && !followUps.finalizedReceipts.contains(*id)) followUps.finalizedReceipts.append(*id);
    } else if (row->kind == QLatin1String("stock_take.finalize")) {
      const std::optional<QString> id = nonEmptyJsonText(*payload, "local_id");
      if (id && !followUps.finalizedStockTakes.contains(*id)) followUps.finalizedStockTakes.append(*id);
    }
  }
  return followUps;
}

}  // namespace tavro
