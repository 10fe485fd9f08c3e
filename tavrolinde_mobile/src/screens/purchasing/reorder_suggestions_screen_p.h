// The reorder suggestions ("/home/purchasing/reorder"): the products the server reports below their reorder
// level over a sales window (30, 60 or 90 days) for one branch or all, grouped by supplier, each group's
// ticked lines made into a draft purchase order on the server in one step. Online only; F5 or the refresh
// button reloads, keeping each supplier's ticks and quantities.
#pragma once

#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;
class ReorderGroupCard;
class Router;

class ReorderSuggestionsScreen final : public QWidget {
  Q_OBJECT

 public:
  ReorderSuggestionsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const ReorderQuery &query() const { return query_; }
  void setDays(int days);
  void setBranch(std::optional<QString> branchId);
  // Reloads the current query and completes when it has loaded again (an error shows in the body).
  QCoro::Task<void> refresh();
  ReorderGroupCard *card(const QString &key) const;
  // Cards are made a few at a time, the next ones as the list is scrolled towards its end.
  static constexpr int kCardsPerStep = 1;
  int cardsMade() const { return int(cards_.size()); }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void watchQuery();
  void scheduleShow();
  void showState();
  void showBranches();
  QString daysChipText(int days) const;
  // The cards of the groups wanted, in server order; `refreshed`: the groups are a new answer.
  void placeCards(bool refreshed);
  void maybeMoreCards();
  QCoro::Task<void> createDraft(ReorderGroupCard *card, QList<DraftPoLine> lines);
  QWidget *errorPanel(const std::exception_ptr &failure);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  ReorderQuery query_;
  bool showPending_ = false;
  QObject *queryWatch_ = nullptr;
  QList<FilterChip *> chips_;
  QComboBox *branch_ = nullptr;
  QLabel *branchLabel_ = nullptr;
  QStackedWidget *body_ = nullptr;
  QWidget *message_ = nullptr;
  QWidget *groupsPage_ = nullptr;
  QVBoxLayout *groupsColumn_ = nullptr;
  QHash<QString, ReorderGroupCard *> cards_;
  QList<ReorderGroup> groups_;
  int cardsWanted_ = kCardsPerStep;
  QScrollArea *scroll_ = nullptr;
};

}  // namespace tavro
