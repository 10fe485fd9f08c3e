/*
 * Sends statements and fetches their links through the sale-share client, and keeps the local
 * e-mail budget in step with the server's answers. Being signed out is an error when sending but a
 * plain nullopt when asking for the link.
 */
#include "tavrolinde_mobile/src/state/customer_statement_send.h"

#include "tavrolinde_mobile/src/state/client_providers.h"

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <memory>

namespace tavro {

const Provider<bool> customerStatementSendableProvider{
    QStringLiteral("customerStatementSendableProvider"), [](Ref &ref) { return ref.watch(saleShareClientProvider) != nullptr; }};

QCoro::Task<Result<bool, AuthApiError>> sendCustomerStatement(ProviderContainer &container, QString customerId, QString channel,
                                                              std::optional<QString> email, std::optional<qint64> paidMinor) {
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) co_return Err(AuthApiError::unauthorized(QStringLiteral("Not signed in")));
  // Must be worked out before the call below, which moves channel away.
  const bool byEmail = channel == QLatin1String("email");
  const ApiResult answer = co_await client->sendStatement(std::move(customerId), std::move(channel), std::move(email), paidMinor);
  if (answer.isOk()) {
    if (byEmail) container.notifier(emailQuotaProvider).consume();
    // An answer without "log_only" counts as really sent. The budget has gone down by then,
    // whatever the flag says.
    co_return Ok(readBool(answer.value(), "log_only").value_or(false));
  }
  const AuthApiError &error = answer.error();
  // Both the kind and the code must match. A rate-limited SMS leaves the e-mail budget alone, as
  // does an e-mail refused for another reason.
  if (byEmail && error.kind() == AuthApiErrorKind::validation && error.code() == std::optional<QString>(QStringLiteral("rate_limited"))) {
    container.notifier(emailQuotaProvider).rateLimited(rateLimitRetryAfterSeconds(error));
  }
  co_return Err(error);
}

QCoro::Task<std::optional<QString>> customerStatementLink(ProviderContainer &container, QString customerId) {
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->statementLink(std::move(customerId));
}

}  // namespace tavro
