// One support ticket ("/home/support/<id>"): its header, the conversation between the shop and the support
// desk, the reply bar, and for the managing roles the status menu and the edit sheet (subject, category,
// priority). The last loaded ticket stays on screen while it reloads after a change.
#pragma once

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

// The statuses a ticket may be moved to from `status`, in menu order.
QStringList supportStatusTransitions(const QString &status);
// "Resolve", "Close ticket", "Reopen ticket"; any other target as it stands.
QString supportStatusActionLabel(bool bengali, const QString &target);
// Whether `role` sees the edit button and the status menu: an owner, admin or pharmacist, or no role.
bool supportRoleManagesTickets(const std::optional<QString> &role);

// The edit sheet's working copy: what Save is allowed to send and the patch it sends.
struct SupportTicketEditForm {
  SupportTicketDetail ticket;
  QString subject;  // as typed
  QString category;
  QString priority;

  explicit SupportTicketEditForm(const SupportTicketDetail &ticket);
  QString trimmedSubject() const;
  bool subjectValid() const;
  // The error line: a trimmed subject that is not empty and too short or long.
  bool showsSubjectError() const;
  bool changed() const;
  bool canSave() const { return subjectValid() && changed(); }
  SupportTicketPatch patch() const;
};

// Opens the edit sheet; the patch when saved, none when cancelled or dismissed.
QCoro::Task<std::optional<SupportTicketPatch>> openSupportTicketEditSheet(QWidget *context, SupportTicketDetail ticket);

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
