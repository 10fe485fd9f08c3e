/*
 * Checks three judgements on a failed call: whether the server was out of reach or briefly down,
 * whether it refused for lack of permission, and whether the error's class name speaks of a
 * connection problem. They look at different things, so the same error can get different answers:
 * the first needs an error of the API client itself and weighs its kind, status and wire code, the
 * second looks for one wire code in any coded error, and the third goes by the name alone. The
 * tests are tables of plain calls on error values and need no server.
 */
#include "tavrolinde_mobile/src/net/offline_fallback.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro::offline_fallback_test {

// An error type from outside the API client, with just a type name and an optional wire code. It
// turns into an ErrorValue by itself where the functions under test take one.
struct CodedFamilyError {
  QString name;
  std::optional<QString> wireCode;
  QString typeName() const { return name; }
  std::optional<QString> code() const { return wireCode; }
};

TEST(IsOfflineError, ServerCannotBeReachedOrIsBrieflyDown) {
  struct Case {
    const char *name;
    ErrorValue error;
    bool offline;
  };
  // The statuses 502, 503 and 504 count as offline, while 500, 501 and 505 around them do not. A
  // code can overrule the status: tenant_suspended makes both a 503 and a 502 a real refusal, yet
  // an unlisted code such as db_unavailable leaves the 503 offline. The validation error with the
  // code "network" shows that the word in a code is not enough.
  const std::vector<Case> cases = {
      {"timeout", AuthApiError::timeout(QStringLiteral("x")), true},
      {"network", AuthApiError::network(QStringLiteral("x")), true},
      {"cancelled", AuthApiError::cancelled(QStringLiteral("x")), true},
      {"502", AuthApiError::server(502, std::nullopt, {}), true},
      {"503 without code", AuthApiError::server(503, std::nullopt, {}), true},
      {"503 with another code", AuthApiError::server(503, QStringLiteral("db_unavailable"), {}), true},
      {"504", AuthApiError::server(504, std::nullopt, {}), true},
      {"503 suspended", AuthApiError::server(503, QStringLiteral("tenant_suspended"), {}), false},
      {"503 totp key", AuthApiError::server(503, QStringLiteral("totp_key_unavailable"), {}), false},
      {"502 suspended", AuthApiError::server(502, QStringLiteral("tenant_suspended"), {}), false},
      {"500", AuthApiError::server(500, std::nullopt, {}), false},
      {"501", AuthApiError::server(501, std::nullopt, {}), false},
      {"505", AuthApiError::server(505, std::nullopt, {}), false},
      {"unauthorized", AuthApiError::unauthorized(QStringLiteral("x")), false},
      {"validation", AuthApiError::validation(QStringLiteral("network"), {}), false},
      // Only the API client's own errors count; families and raw failures are judged by their name.
      {"feature family", CodedFamilyError{QStringLiteral("CatalogNetworkError"), std::nullopt}, false},
      {"none", ErrorValue(), false},
  };
  for (const Case &c : cases) EXPECT_EQ(isOfflineError(c.error), c.offline) << c.name;
}

// The wire code decides, whatever the error's type: a validation error, a server error and a
// feature's own error all count when they say "forbidden". A status of 403 without the code does
// not, nor does a plain text that happens to read "forbidden".
TEST(IsAuthorizationRefusal, ByTheForbiddenWireCode) {
  EXPECT_TRUE(isAuthorizationRefusal(AuthApiError::validation(QStringLiteral("forbidden"), {})));
  EXPECT_TRUE(isAuthorizationRefusal(AuthApiError::server(403, QStringLiteral("forbidden"), {})));
  EXPECT_TRUE(isAuthorizationRefusal(CodedFamilyError{QStringLiteral("BranchesError"), QStringLiteral("forbidden")}));
  EXPECT_FALSE(isAuthorizationRefusal(CodedFamilyError{QStringLiteral("BranchesError"), std::nullopt}));
  EXPECT_FALSE(isAuthorizationRefusal(AuthApiError::validation(QStringLiteral("permission_denied"), {})));
  EXPECT_FALSE(isAuthorizationRefusal(AuthApiError::server(403, std::nullopt, {})));
  EXPECT_FALSE(isAuthorizationRefusal("forbidden"));
  EXPECT_FALSE(isAuthorizationRefusal(ErrorValue()));
}

TEST(IsOfflineDomainError, ByClassName) {
  struct Case {
    const char *name;
    bool offline;
  };
  // The words Network, Timeout, Offline and Transient count anywhere in the name, also at its very
  // end as in CatalogNetwork. Case matters, so networkError and catalognetworkerror are not
  // matched.
  const std::vector<Case> cases = {
      {"CatalogNetworkError", true}, {"PushTimeout", true},
      {"OfflineQueueError", true},   {"SyncTransientFailure", true},
      {"XTransient", true},          {"CatalogNetwork", true},
      {"networkError", false},       {"catalognetworkerror", false},
      {"CatalogServerError", false}, {"", false},
  };
  // The same table runs through both entry points, the one that takes a name and the one that
  // takes an error, so that they cannot drift apart.
  for (const Case &c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(isOfflineErrorTypeName(name), c.offline) << c.name;
    EXPECT_EQ(isOfflineDomainError(ErrorValue::family(name)), c.offline) << c.name;
  }
  // The API client's own classes are judged by their names too.
  EXPECT_TRUE(isOfflineDomainError(AuthApiError::network(QStringLiteral("x"))));
  EXPECT_TRUE(isOfflineDomainError(AuthApiError::timeout(QStringLiteral("x"))));
  // A 503 is offline for isOfflineError but not here, where the status is not looked at.
  EXPECT_FALSE(isOfflineDomainError(AuthApiError::server(503, std::nullopt, {})));
  EXPECT_FALSE(isOfflineDomainError("network"));
}

}  // namespace tavro::offline_fallback_test
