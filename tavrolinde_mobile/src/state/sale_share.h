// A sale's documents shared from the counter and the sales history: the public link of its invoice (with the
// number the server gave the sale) and its receipt sent by e-mail. Each asks the server by the sale's server
// id and answers none when no workspace is signed in (nothing is sent).
#pragma once

#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

namespace tavro {

// Whether a sale's documents can be asked for now: a workspace is signed in.
bool canShareSaleDocuments(ProviderContainer &container);

// The invoice's public link of the sale the server knows as `serverSaleId`; none signed out or when the server
// gives none.
QCoro::Task<std::optional<QString>> saleInvoiceLink(ProviderContainer &container, QString serverSaleId);

// A reader of that link over the client of this moment, for a button that asks later; empty signed out.
std::function<QCoro::Task<std::optional<QString>>()> saleInvoiceLinkReader(ProviderContainer &container,
                                                                           QString serverSaleId);

// The invoice's public link and the sale's number; both none signed out or on any failure.
QCoro::Task<SaleShareLink> saleInvoiceLinkAndNo(ProviderContainer &container, QString serverSaleId);

// Sends the sale's receipt to `email`; none signed out (nothing sent), else the server's answer unchanged.
QCoro::Task<std::optional<Result<std::monostate, AuthApiError>>> emailSaleReceipt(ProviderContainer &container,
                                                                                  QString serverSaleId, QString email);

}  // namespace tavro
