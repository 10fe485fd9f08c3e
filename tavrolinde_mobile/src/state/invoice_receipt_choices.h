// The stock receipts a supplier's invoice may name: the supplier's receipts on the server and the ones recorded
// on this device that have not reached it yet (named by their temporary id, "grn_tmp_..."; the invoice's row
// waits behind the receipt's). And what a person typed in the invoice's receipt field, matched against them:
// a receipt's id, its number ("GRN-000012") or only the digits of its number ("12").
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct InvoiceReceiptChoice {
  // A receipt not sent yet has its temporary id, no number, status "queued" and its creation time.
  GoodsReceiptSummaryDto summary;
  bool queued = false;
  bool operator==(const InvoiceReceiptChoice &) const = default;
};

struct InvoiceReceiptChoices {
  // The device's unsent receipts of the supplier first (newest first), then the server's.
  QList<InvoiceReceiptChoice> items;
  // The server's list could not be had (refused, or unreachable and only sample rows): a typed number cannot
  // be checked, only the device's own receipts are offered.
  bool serverListMissing = false;
  bool operator==(const InvoiceReceiptChoices &) const = default;
};

// By supplier id; an empty id, or no workspace, gives no choices. Reloads with every purchasing write.
extern const FutureProviderFamily<InvoiceReceiptChoices, QString> invoiceReceiptChoicesProvider;

struct InvoiceReceiptMatch {
  enum class Kind { empty, found, unknown, several };
  Kind kind = Kind::empty;
  std::optional<InvoiceReceiptChoice> choice;  // when found
};

// Blank text is empty. Otherwise, in this order: a choice whose id is the text; one whose number is the text
// (case and Bengali digits aside); and for text of digits only, the choices whose number ends in that value
// ("12" and "000012" are GRN-000012): one is found, more are several. Anything else is unknown.
InvoiceReceiptMatch matchInvoiceReceipt(const QString &typed, const QList<InvoiceReceiptChoice> &choices);

}  // namespace tavro
