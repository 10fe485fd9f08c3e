// One row of send actions for a document about a supplier (the account statement, a payment voucher):
// WhatsApp from this device with the document's private link, SMS or e-mail composed by the server, and
// Copy link. The server keeps the document; the row never sends figures itself.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_account_state.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The texts that differ per document.
struct SupplierDocCopy {
  QString leadEn;
  QString leadBn;
  QString captionEn;
  QString captionBn;
  QString cooldownEn;
  QString cooldownBn;
};

SupplierDocCopy supplierStatementCopy();
SupplierDocCopy supplierVoucherCopy();

// The lead line, then `extraLines`, then the link, one a line.
QString supplierDocWhatsAppMessage(const QString &lead, const QStringList &extraLines, const QString &link);
// The click-to-chat address: to the Bangladeshi mobile number, else without a number.
QString supplierDocWhatsAppUrl(const std::optional<QString> &phone, const QString &message);
// The words for a refused send by its code; "send_cooldown" is the document's own.
QString supplierDocRefusalText(const std::optional<QString> &code, const SupplierDocCopy &copy, bool bengali);

}  // namespace tavro
