// The keys of writes whose answer never came, kept by what was sent.
//
// A form pressed again after its answer was lost sends what it sent before: that is the same intent and
// goes under the first key, so the server answers it from its record instead of booking it a second time.
// Anything else sent meanwhile (a changed form, another record) is another intent with its own key, and an
// answer (booked or refused) ends the intent: the same content sent after it is a new one.
//
// A client that sends a booking from a form keeps one of these for as long as it lives (the provider's
// client lives as long as the sign-in), so the keys last across presses and sheets but not across sign-ins.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"

#include <QByteArray>
#include <QHash>

namespace tavro {

class PendingIntents {
 public:
  // The key of a write of this content: the one kept while its outcome is unknown, else a new one.
  IntentKey keyFor(const QByteArray &content);
  // The same, where the caller made its key already: the kept one while the outcome is unknown, else `fresh`,
  // kept from now until an answer.
  IntentKey keyFor(const QByteArray &content, const IntentKey &fresh);
  // Ends the intent after an answer; keeps its key when no answer came.
  void settle(const QByteArray &content, bool answered);
  // Whether a write of this content waits for an answer that never came.
  bool isPending(const QByteArray &content) const;

  // What a JSON request is: its method, path and body (a multipart body, whose boundary is new each time,
  // is not one: such a client names its content itself).
  static QByteArray contentOf(const ApiRequest &request);
  // Whether a result says what the server did: an answer below 500. No answer, a time-out or a server
  // failure leaves it unknown.
  static bool answered(const HttpResult &result);
  static bool answered(const ApiResult &result);

 private:
  static QByteArray digestOf(const QByteArray &content);
  QHash<QByteArray, IntentKey> keys_;
};

}  // namespace tavro
