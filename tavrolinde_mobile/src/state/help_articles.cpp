/*
 * Thin coroutines between the help sheet and the help fetch calls: each looks up the API client in
 * the container when it runs, gives up if there is none, and otherwise hands on what the fetch
 * call answers.
 */
#include "tavrolinde_mobile/src/state/help_articles.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

// Each read keeps the client it started on alive until its answer.

bool helpReachable(ProviderContainer &container) { return container.read(apiClientProvider) != nullptr; }

QCoro::Task<std::optional<HelpConfig>> readHelpConfig(ProviderContainer &container, QString topic) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  // The topic arrives by value, so the coroutine owns it even when the caller's string is gone
  // before the answer comes. It is not used again here and can be moved on.
  co_return co_await fetchHelpConfig(*api, std::move(topic));
}

QCoro::Task<std::optional<QList<HelpArticleItem>>> readHelpArticles(ProviderContainer &container, QString category) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  co_return co_await fetchHelpArticles(*api, std::move(category));
}

QCoro::Task<std::optional<HelpArticleBody>> readHelpArticleBody(ProviderContainer &container, QString slug) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  co_return co_await fetchHelpArticleBody(*api, std::move(slug));
}

}  // namespace tavro
