// The slip a customer gets for a unit taken in under a warranty or repair claim, as an A4 page and as a
// thermal print. Both forms list the same facts in the same order (warrantyClaimSlipRows); the three label
// tables also serve the warranty screens.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct WarrantyClaimSlipShop {
  // The business name, or the brand name when there is none.
  QString businessName;
  std::optional<QString> bin;
  std::optional<QString> tin;
  std::optional<QString> address;
};

struct WarrantyClaimSlipData {
  QString claimNo;
  // Wire values: "estimate_pending", "walk_in", "manufacturer", …
  QString status;
  QString warrantor;
  QString intakeChannel;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> saleNo;
  std::optional<QString> problemDescription;
  bool requiresBox = false;
  bool boxPresent = false;
  std::optional<QDateTime> estReadyFrom;
  std::optional<QDateTime> estReadyTo;
  // The time of printing stands in when absent.
  std::optional<QDateTime> openedAt;
};

// Display labels; a value outside the table comes back as it is.
QString warrantyClaimStatusLabel(const QString &status, bool bengali);
QString warrantyClaimIntakeChannelLabel(const QString &channel, bool bengali);
QString warrantyClaimWarrantorLabel(const QString &warrantor, bool bengali);

// "2025-03-01 – 2025-03-04" in Dhaka dates, one date when only one end is known, none without either.
std::optional<QString> warrantyClaimReadyText(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to);

// The slip's facts in order. Claim no., Status, Warrantor, Channel and Opened always stand; IMEI, Serial,
// Est. ready, Invoice and Customer only with a value; Box only when the claim needs the box.
QList<pdf::KeyValue> warrantyClaimSlipRows(const WarrantyClaimSlipData &data, bool bengali, const Clock &clock);

// The thermal slip, 32 or 48 characters a line.
ReceiptDoc buildWarrantyClaimSlipDoc(const WarrantyClaimSlipData &data, bool bengali, const WarrantyClaimSlipShop &shop,
                                     ReceiptWidth width, const Clock &clock = systemClock());

pdf::PdfDocumentSpec warrantyClaimSlipDocument(const WarrantyClaimSlipData &data, bool bengali,
                                               const WarrantyClaimSlipShop &shop, const Clock &clock);
QCoro::Task<QByteArray> renderWarrantyClaimSlipA4Pdf(WarrantyClaimSlipData data, bool bengali,
                                                     WarrantyClaimSlipShop shop, const Clock &clock = systemClock());

// Thermal layout shared with the buyback voucher: the text wrapped at runs of white space, a word longer
// than the line standing whole on its own line.
QStringList slipWrap(const QString &text, int width);

}  // namespace tavro
