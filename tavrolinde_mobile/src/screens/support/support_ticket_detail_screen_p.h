// The widgets behind support_ticket_detail_screen.h (SupportTicketDetailScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class ButtonSpinner;
class Router;

class SupportTicketDetailScreen final : public QWidget {
  Q_OBJECT
 public:
  SupportTicketDetailScreen(ProviderContainer &container, Router *router, QString ticketId, QWidget *parent = nullptr);

  const QString &ticketId() const { return ticketId_; }
  bool sending() const { return sending_; }
  bool changingStatus() const { return changingStatus_; }

  QCoro::Task<void> refresh();
  QCoro::Task<void> setStatus(QString target);
  QCoro::Task<void> sendReply();
  QCoro::Task<void> openEdit(SupportTicketDetail ticket);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void show(const AsyncValue<SupportTicketDetail> &value);
  void showTicket(const SupportTicketDetail &ticket);
  void refreshActions();
  void refreshComposer();
  void tell(const QPointer<QWidget> &host, const QString &message) const;
  QWidget *messageBubble(const SupportTicketMessage &message, bool bn, QWidget *parent);
  QWidget *ticketHeader(const SupportTicketDetail &ticket, bool bn, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString ticketId_;
  std::optional<SupportTicketDetail> ticket_;
  bool sending_ = false;
  bool changingStatus_ = false;
  QToolButton *edit_ = nullptr;
  QToolButton *statusMenu_ = nullptr;
  QScrollArea *body_ = nullptr;
  QWidget *composer_ = nullptr;
  QPlainTextEdit *reply_ = nullptr;
  QPushButton *send_ = nullptr;
  QLabel *sendLabel_ = nullptr;
  ButtonSpinner *sendSpinner_ = nullptr;
};

}  // namespace tavro
