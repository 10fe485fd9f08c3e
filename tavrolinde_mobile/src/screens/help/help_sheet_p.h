// The widget classes of help_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/help/help_sheet.h"
#include "tavrolinde_mobile/src/net/help_content.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class SegmentedPill;

class HelpSheet final : public QWidget {
  Q_OBJECT

 public:
  // `bengali`: the program's language, for the sheet's own texts; the reading language starts there too, and
  // follows a switch of the program's language until one is picked on the sheet.
  HelpSheet(ProviderContainer &container, QString topic, bool bengali, QWidget *parent = nullptr);

  const QString &topic() const { return topic_; }
  const QString &readingLanguage() const { return language_; }
  void setReadingLanguage(const QString &language);
  bool isLoading() const { return loading_; }
  bool hasError() const { return error_; }
  const std::optional<HelpConfig> &config() const { return config_; }
  const QList<HelpArticleItem> &articles() const { return articles_; }
  const std::optional<HelpArticleBody> &openArticle() const { return article_; }

  // The topic's config, then its category's articles; also "Try again".
  QCoro::Task<void> load();
  QCoro::Task<void> openArticleBody(HelpArticleItem item);
  void closeArticle();

 private:
  void rebuild();
  QWidget *listBody(QWidget *parent);
  QWidget *articleBody(QWidget *parent);
  QWidget *videoBlock(const HelpConfig &config, QWidget *parent);
  void watchVideo(const std::optional<QString> &link);

  ProviderContainer &container_;
  QString topic_;
  bool bengali_;
  QString language_;
  bool readingChosen_ = false;  // a reading language picked on the sheet stays through a language switch
  bool loading_ = true;
  bool error_ = false;
  std::optional<HelpConfig> config_;
  QList<HelpArticleItem> articles_;
  std::optional<HelpArticleBody> article_;
  bool articleLoading_ = false;
  // A load or article started later makes the answers of earlier ones stale.
  quint64 loadGeneration_ = 0;
  quint64 articleGeneration_ = 0;
  SegmentedPill *toggle_ = nullptr;
  QScrollArea *body_ = nullptr;
};

}  // namespace tavro
