// One support ticket ("/home/support/<id>"): its header, the conversation between the shop and the support
// desk, the reply bar, and for the managing roles the status menu and the edit sheet (subject, category,
// priority). The last loaded ticket stays on screen while it reloads after a change.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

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

}  // namespace tavro
