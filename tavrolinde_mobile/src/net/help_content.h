// The help content of a screen's topic, as the workspace's server keeps it: the topic's introduction and
// video ("/api/help/config"), the articles of a category ("/api/help/articles") and one article by its
// slug. Each read gives nothing when the call fails; the help sheet tells that apart from an empty list.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ApiClient;

// A topic's introduction in both languages and its video. A value counts only as a non-empty text (no
// trimming): an empty text or a value of another kind is absent.
struct HelpConfig {
  std::optional<QString> introEn;
  std::optional<QString> introBn;
  std::optional<QString> youtubeUrl;
  std::optional<QString> youtubeVideoId;

  bool hasVideo() const { return youtubeVideoId.has_value(); }
  // "intro_en", "intro_bn", "youtube_url", "youtube_video_id".
  static HelpConfig fromJson(const Json &data);
  bool operator==(const HelpConfig &) const = default;
};

// One row of the article list; missing texts are empty.
struct HelpArticleItem {
  QString id;
  QString slug;
  QString titleEn;
  QString titleBn;

  static HelpArticleItem fromJson(const Json &object);
  bool operator==(const HelpArticleItem &) const = default;
};

// One article; missing texts are empty.
struct HelpArticleBody {
  QString titleEn;
  QString titleBn;
  QString bodyEn;
  QString bodyBn;

  // The Bengali text for "bn", the English one otherwise; never the other language in place of an empty one.
  QString title(const QString &language) const;
  QString body(const QString &language) const;
  static HelpArticleBody fromJson(const Json &data);
  bool operator==(const HelpArticleBody &) const = default;
};

// GET "/api/help/config?topic=…".
QCoro::Task<std::optional<HelpConfig>> fetchHelpConfig(ApiClient &api, QString topic);
// GET "/api/help/articles?category=…&limit=50": the objects of "items" (other entries skipped; an "items"
// that is no list gives an empty list).
QCoro::Task<std::optional<QList<HelpArticleItem>>> fetchHelpArticles(ApiClient &api, QString category);
// GET "/api/help/articles/<slug>", the slug sent as one path segment whatever it holds.
QCoro::Task<std::optional<HelpArticleBody>> fetchHelpArticleBody(ApiClient &api, QString slug);

}  // namespace tavro
