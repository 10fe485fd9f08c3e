// The support tickets list ("/home/support"): the status chips, the search row behind its toggle (every
// change of the trimmed text asks at once), the tickets the server puts first (at most 50), and the way
// to a new ticket. The list reloads after every support change.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace tavro {

class FilterChip;
class ProviderWatch;
class Router;

// "/home/support/" and the ticket's id as one encoded path segment.
QString supportTicketLocation(const QString &ticketId);

class SupportTicketsScreen final : public QWidget {
  Q_OBJECT
 public:
  SupportTicketsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  SupportTicketsQuery activeQuery() const { return SupportTicketsQuery{status_, query_}; }
  // Asks for the list of the current key again; completes when it has arrived or failed.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void toggleSearch();
  void searchEdited(const QString &text);
  void chooseStatus(std::optional<QString> status);
  void followList();
  void showList(const AsyncValue<SupportTicketsPage> &value);
  QWidget *ticketCard(const SupportTicket &ticket, bool bn, QWidget *parent);
  void setBody(QWidget *body);

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> status_;
  QString query_;
  std::optional<SupportTicketsQuery> followed_;
  ProviderWatch *listWatch_ = nullptr;
  QToolButton *searchToggle_ = nullptr;
  QWidget *searchRow_ = nullptr;
  QLineEdit *search_ = nullptr;
  QList<FilterChip *> chips_;
  QScrollArea *body_ = nullptr;
};

}  // namespace tavro
