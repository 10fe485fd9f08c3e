// Customer writes never go to the server directly: each of the four changes (create, update, archive,
// suspend) is one outbox row, and the device's expected result goes into the customer overlay so that every
// list shows it at once. Sensitive changes carry the manager's attestation: the SHA-256 of the signed-in
// user's id, ":" and the PIN typed. Also one customer's detail for the detail and edit screens.
#pragma once

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavro {

struct CustomerInput {
  QString name;
  // In the customer form's normal form.
  QString phone;
  std::optional<QString> email;
  std::optional<QString> address;
  qint64 onAccountLimitPaisa = 0;
  std::optional<QString> notes;

  // "name", "phone", "email", "address", "on_account_limit_paisa", "notes"; blank optional texts left out.
  Json toJson() const;
};

enum class CustomerActionErrorKind { noWorkspace, missingActor, missingPin, writeFailed };

struct CustomerActionError {
  CustomerActionErrorKind kind = CustomerActionErrorKind::writeFailed;
  QString message;
  // "CustomerActionNoWorkspace", "…MissingActor", "…MissingPin", "…WriteFailed": the shared error texts
  // are chosen by these words.
  QString typeName() const;
};

using CustomerActionResult = Result<QString, CustomerActionError>;

class CustomerActionsController {
 public:
  explicit CustomerActionsController(ProviderContainer &container) : container_(container) {}

  // Queues "customer.create" under a temporary id ("cus_tmp_" and a UUID v4) and puts the customer at the
  // end of the overlay; the temporary id.
  CustomerActionResult create(const CustomerInput &input);
  // Queues "customer.update" with the fields that differ from `previous` (all of them without one; e-mail
  // and notes whenever typed); nothing changed queues nothing. With a PIN the row carries its hash.
  CustomerActionResult update(const QString &id, const CustomerInput &input, const std::optional<QString> &pin = std::nullopt,
                              const std::optional<Customer> &previous = std::nullopt);
  // Queue "customer.archive" / "customer.suspend" under the manager PIN; an archived customer leaves the
  // overlay, a suspended one in it turns inactive.
  CustomerActionResult archive(const QString &id, const QString &pin, const QString &reason);
  CustomerActionResult suspend(const QString &id, const QString &pin, const QString &reason);

 private:
  std::optional<CustomerActionError> enqueue(const QString &kind, const Json &payload, const QString &workspaceId);
  CustomerActionResult archiveOrSuspend(bool archive, const QString &id, const QString &pin, const QString &reason);

  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<CustomerActionsController>> customerActionsControllerProvider;

struct CustomerDrugProfileEntry {
  QString name;
  QDateTime lastAt;
  qint64 totalQty = 0;
  bool operator==(const CustomerDrugProfileEntry &) const = default;
};

struct CustomerFamilyMembership {
  QString groupId;
  QString role;
  bool operator==(const CustomerFamilyMembership &) const = default;
};

struct CustomerDetailSnapshot {
  Customer customer;
  // From the overlay or the samples, not the server.
  bool isMock = false;
  QList<CustomerDrugProfileEntry> drugProfile;
  QList<CustomerFamilyMembership> familyGroups;
  bool operator==(const CustomerDetailSnapshot &) const = default;
};

// The customer object of a detail answer: "customer", else "data" ("data"."customer" or "data" itself),
// else the answer itself.
const Json &unwrapCustomerAnswer(const Json &data);

// The server's customer as it is. When the server fails: the overlay's entry (isMock), else the error
// "Customer <id> not found". Without a client: the overlay's entry or the sample of that id, else the error
// "No api client and no mock for <id>". Reloads with every overlay change.
extern const FutureProviderFamily<CustomerDetailSnapshot, QString> customerDetailProvider;

}  // namespace tavro
