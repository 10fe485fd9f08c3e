// A new customer made from the counter: saved on the server at once where it can be, so the sale can carry it
// with its live balance; where the server cannot be reached the caller queues the customer on the device.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

enum class CounterCustomerSaveKind {
  saved,        // `customer` is the server's: made now, or the one it already holds with this phone
  phoneTaken,   // the phone is taken and no customer stored with it can be found
  emailTaken,
  refused,      // any other answer: `refusal` says which
  unreachable,  // nobody signed in, or no answer and no customer with the phone: queue it on the device
};

struct CounterCustomerSave {
  CounterCustomerSaveKind kind = CounterCustomerSaveKind::unreachable;
  Customer customer;
  std::optional<AuthApiError> refusal;
};

// Posts the customer once (POST "/api/customers": phone, name, the e-mail when given, the credit limit when
// above zero), under an intent key of its own. A taken phone is looked up and its customer answered. With no
// answer at all the server may have made the customer anyway: the phone is looked up once before the caller
// is told to queue it, or a retry would make a second customer with the same phone.
QCoro::Task<CounterCustomerSave> createCounterCustomer(ProviderContainer &container, CustomerInput input);

}  // namespace tavro
