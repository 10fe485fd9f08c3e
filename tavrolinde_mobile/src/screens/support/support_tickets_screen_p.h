// The widgets behind support_tickets_screen.h (SupportTicketsScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/support_tickets_screen.h"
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
