// A new draft return to a supplier ("/home/purchasing/supplier-returns/new", optional "supplier_id"): the
// stock that can go back, grouped by the supplier it came from; one supplier is picked, quantities are
// chosen from its batches and its serialized units ticked, each line given a reason, and the draft is
// created on the server, which replaces this page with the new return's detail. Online only.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_returns.h"

#include <QString>
#include <QStringList>

namespace tavro {

// The label of a reason code ("Near expiry", "ক্ষতিগ্রস্ত", …); any other code unchanged.
QString supplierReturnReasonLabel(const QString &code, bool bengali);
// The codes a reason list offers, in order; the gadget vertical leaves out "near_expiry" and "expired".
QStringList supplierReturnReasonCodes(bool gadget);
// A batch line's reason when the user chose none: by its expiry bucket, else "overstock" for gadgets and
// "damaged" elsewhere. A gadget list offers no expiry reasons, so there an expiry bucket gives "damaged",
// the first reason it offers: what the list shows is what is sent.
QString supplierReturnDefaultBatchReason(const ReturnableBatchLineDto &line, bool gadget);
// "<name> (<batches + units>)", with " · urgent <n>" where expiry is tracked and n ≥ 1.
QString supplierReturnGroupLabel(const ReturnableSupplierGroupDto &group, bool hasExpiry, bool bengali);

}  // namespace tavro
