#include "tavrolinde_mobile/src/net/help_content.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QUrl>

#include <utility>

namespace tavro {

namespace help_content_detail {

// A non-empty text, else nothing (no trimming).
std::optional<QString> nonEmptyText(const Json &object, std::string_view key) {
  std::optional<QString> text = readString(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

QString textOrEmpty(const Json &object, std::string_view key) { return readString(object, key).value_or(QString()); }

}  // namespace help_content_detail

namespace hcd = help_content_detail;

HelpConfig HelpConfig::fromJson(const Json &data) {
  return {hcd::nonEmptyText(data, "intro_en"), hcd::nonEmptyText(data, "intro_bn"), hcd::nonEmptyText(data, "youtube_url"),
          hcd::nonEmptyText(data, "youtube_video_id")};
}

HelpArticleItem HelpArticleItem::fromJson(const Json &object) {
  return {hcd::textOrEmpty(object, "id"), hcd::textOrEmpty(object, "slug"), hcd::textOrEmpty(object, "title_en"),
          hcd::textOrEmpty(object, "title_bn")};
}

HelpArticleBody HelpArticleBody::fromJson(const Json &data) {
  return {hcd::textOrEmpty(data, "title_en"), hcd::textOrEmpty(data, "title_bn"), hcd::textOrEmpty(data, "body_en"),
          hcd::textOrEmpty(data, "body_bn")};
}

QString HelpArticleBody::title(const QString &language) const {
  return language == QLatin1String("bn") ? titleBn : titleEn;
}

QString HelpArticleBody::body(const QString &language) const {
  return language == QLatin1String("bn") ? bodyBn : bodyEn;
}

QCoro::Task<std::optional<HelpConfig>> fetchHelpConfig(ApiClient &api, QString topic) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("topic"), topic}};
  const ApiResult answer = co_await api.getJson(QStringLiteral("/api/help/config"), std::move(options));
  if (!answer.isOk()) co_return std::nullopt;
  co_return HelpConfig::fromJson(answer.value());
}

QCoro::Task<std::optional<QList<HelpArticleItem>>> fetchHelpArticles(ApiClient &api, QString category) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("category"), category}, {QStringLiteral("limit"), QStringLiteral("50")}};
  const ApiResult answer = co_await api.getJson(QStringLiteral("/api/help/articles"), std::move(options));
  if (!answer.isOk()) co_return std::nullopt;
  QList<HelpArticleItem> items;
  if (const Json *list = asArray(answer.value(), "items")) {
    for (const Json &entry : *list) {
      if (entry.is_object()) items.append(HelpArticleItem::fromJson(entry));
    }
  }
  co_return items;
}

QCoro::Task<std::optional<HelpArticleBody>> fetchHelpArticleBody(ApiClient &api, QString slug) {
  // The slug comes from the server's list: one segment, never a dot-segment, it can name no other path.
  const WorkerPath segment = WorkerPaths::segment(slug, QStringLiteral("article slug"));
  if (segment.isErr()) co_return std::nullopt;
  const ApiResult answer = co_await api.getJson(QStringLiteral("/api/help/articles/") + segment.value());
  if (!answer.isOk()) co_return std::nullopt;
  co_return HelpArticleBody::fromJson(answer.value());
}

}  // namespace tavro
