// The widgets behind help_screen.h (HelpScreen), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help_screen.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

// Names alone are enough here because the class below holds these types only through pointers;
// code that calls into them includes their own headers.
class BusinessPageHeader;
class HelpArticleList;
class HelpAssistantPanel;
class HelpCategoryBar;
class Debouncer;
class ProviderWatch;
class Router;
class SupportContactTile;

class HelpScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSearchDebounceMs = 250;

  HelpScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  // Declared here and defined elsewhere because pendingSearch_ is a unique_ptr to Debouncer, which
  // is incomplete in this header; deleting it needs the full type, so an inline default destructor
  // would not compile for files that lack it.
  ~HelpScreen() override;

  const QString &activeQuery() const { return activeQuery_; }
  const std::optional<QString> &selectedCategory() const { return category_; }
  const QList<HelpChatTurn> &turns() const { return turns_; }
  bool busy() const { return busy_; }
  std::optional<qint64> remaining() const { return remaining_; }
  std::optional<qint64> limit() const { return limit_; }
  bool searchPending() const;

  // Sends `text`, trimmed; nothing when it is blank or a question is under way.
  QCoro::Task<void> askText(QString text);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void onSearchChanged();
  void clearSearch();
  void followArticles();
  void showArticles();
  QWidget *articlesBody(const AsyncValue<QList<HelpArticle>> &value, bool bn);
  void chooseCategory(std::optional<QString> category);
  QList<HelpArticle> filteredArticles(const QList<HelpArticle> &all) const;
  void applyLayout(bool force = false);
  // The page's own texts in the language in force.
  void tellTexts();
  void refreshAssistant();
  void refreshSendButton();
  void clearConversation();
  void ask();
  void scrollToEnd();

  // Held by reference, so the container has to outlive the page.
  ProviderContainer &container_;
  // A QPointer turns null when the router is destroyed, so test it before use.
  QPointer<Router> router_;
  QString activeQuery_;
  std::optional<QString> category_;
  bool busy_ = false;
  QList<HelpChatTurn> turns_;
  // No value means the number is not known, which differs from a known 0.
  std::optional<qint64> remaining_;
  std::optional<qint64> limit_;
  std::unique_ptr<Debouncer> pendingSearch_;
  // Two levels of absence: an empty optional means that no value has been stored yet, while a
  // stored AsyncValue can itself be loading or failed.
  std::optional<AsyncValue<QList<HelpArticle>>> articles_;
  ProviderWatch *articlesWatch_ = nullptr;

  QToolButton *clearButton_ = nullptr;
  BusinessPageHeader *header_ = nullptr;
  QLabel *intro_ = nullptr;
  QWidget *contactCard_ = nullptr;
  QWidget *searchRow_ = nullptr;
  QLineEdit *search_ = nullptr;
  QToolButton *searchClear_ = nullptr;
  QWidget *articlesHolder_ = nullptr;
  QWidget *articlesBody_ = nullptr;
  // The parts of the body that a category change updates, while it shows results.
  struct Results {
    QPointer<HelpCategoryBar> bar;
    QPointer<QLabel> count;
    QPointer<HelpArticleList> list;
  };
  // The pointers inside clear themselves when their widgets are deleted, so replacing the body
  // cannot leave them dangling; check each one before updating it.
  Results results_;
  HelpAssistantPanel *assistant_ = nullptr;
  QScrollArea *leftScroll_ = nullptr;
  QVBoxLayout *leftColumn_ = nullptr;
  QScrollArea *rightScroll_ = nullptr;
  QVBoxLayout *rightColumn_ = nullptr;
  // Empty until a layout has been chosen, so the first choice counts as a change whether it is
  // wide or narrow.
  std::optional<bool> wide_;
};

}  // namespace tavro
