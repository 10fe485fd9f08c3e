// Sending a customer their live statement from the customer's pages: by SMS or e-mail, composed and sent by
// the server, or the statement's link for a WhatsApp message the device opens. E-mails count against the
// shop's hourly invoice-email budget (emailQuotaProvider), which a sent one lowers.
#pragma once

#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Whether statements can be sent: a workspace is signed in.
extern const Provider<bool> customerStatementSendableProvider;

// Sends the statement of `customerId` by "sms" or "email" (to `email` when given, else the customer's own),
// naming `paidMinor` when above 0. Ok says whether the server only logged it (no SMS gateway). A sent e-mail
// takes one from the budget; an e-mail refused as rate-limited reads the budget again. Unauthorised signed
// out, nothing sent.
QCoro::Task<Result<bool, AuthApiError>> sendCustomerStatement(ProviderContainer &container, QString customerId, QString channel,
                                                              std::optional<QString> email, std::optional<qint64> paidMinor);

// The address of the customer's live statement; none signed out or when the server gives none.
QCoro::Task<std::optional<QString>> customerStatementLink(ProviderContainer &container, QString customerId);

}  // namespace tavro
