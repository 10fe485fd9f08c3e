#include "tavrolinde_mobile/src/net/promotions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

PromotionTypeError::PromotionTypeError(const PosJsonError &error)
    : std::runtime_error(QStringLiteral("promotion key \"%1\" should hold %2").arg(error.key, error.expected).toStdString()) {}

QList<PromotionRule> PromotionsClient::parse(const Json &data) {
  QList<PromotionRule> rules;
  const Json *entries = asArray(data, "promotions");
  if (!entries) return rules;
  for (const Json &entry : *entries) {
    if (!entry.is_object()) continue;
    Result<PromotionRule, PosJsonError> rule = PromotionRule::fromJson(entry);
    if (rule.isErr()) throw PromotionTypeError(rule.error());
    rules.append(rule.value());
  }
  return rules;
}

QCoro::Task<QList<PromotionRule>> PromotionsClient::fetchActive() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/promotions/active"));
  if (answer.isErr()) co_return QList<PromotionRule>{};
  co_return parse(answer.value());
}

const Provider<std::shared_ptr<PromotionsClient>> promotionsClientProvider{
    QStringLiteral("promotionsClientProvider"), [](Ref &ref) -> std::shared_ptr<PromotionsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<PromotionsClient>(std::move(api));
    }};

const FutureProvider<QList<PromotionRule>> activePromotionsProvider{
    QStringLiteral("activePromotionsProvider"), [](Ref ref) -> QCoro::Task<QList<PromotionRule>> {
      const std::shared_ptr<PromotionsClient> client = ref.watch(promotionsClientProvider);
      if (!client) co_return QList<PromotionRule>{};
      co_return co_await client->fetchActive();
    }};

}  // namespace tavro
