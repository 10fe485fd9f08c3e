// Reading one staff account over the loopback server: where its object sits in the answer, which grades
// count, the id as one path segment, and the refusals.
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace {

using Json = nlohmann::ordered_json;

// Drives UsersClient::getUser through the loopback server that ApiClientFixture provides. A test
// first registers a canned answer for a path, then calls get, which builds a new UsersClient for
// that single read and runs it to its Result. The parsed User or the UsersError is then compared
// with what the answer held. The route has to be in place before get, because the request goes out
// while run is waiting.
class UsersClientUser : public ApiClientFixture {
 protected:
  Result<User, UsersError> get(const QString &id) { return run(UsersClient(makeClient()).getUser(id)); }
};

TEST_F(UsersClientUser, ReadsTheUserWhereverTheAnswerPutsIt) {
  // The name is present but empty, so displayName has to fall back to the e-mail.
  const Json user{{"id", "u7"}, {"email", "farzana@shop.example"}, {"name", ""}, {"role", "pharmacist"}, {"pharmacist_grade", "B"}};
  struct Case {
    const char *what;
    Json data;
  } cases[] = {
      {"under user", Json{{"user", user}}},
      {"under data.user", Json{{"data", Json{{"user", user}}}}},
      {"under data", Json{{"data", user}}},
      {"as the data", user},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/users/u7"),
                 LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", c.data}}));
    const Result<User, UsersError> read = get(QStringLiteral("u7"));
    ASSERT_TRUE(read.isOk()) << read.error().message.toStdString();
    EXPECT_EQ(read.value().id, QStringLiteral("u7"));
    EXPECT_EQ(read.value().role, UserRole::pharmacist);
    EXPECT_EQ(read.value().pharmacistGrade, PharmacistGrade::b);
    EXPECT_EQ(read.value().displayName(), QStringLiteral("farzana@shop.example")) << "the e-mail stands in for no name";
  }
}

TEST_F(UsersClientUser, OnlyTheThreeGradesCountAndUnknownRolesAreViewers) {
  struct Case {
    Json grade;
    // Grades match by exact letter: "B" is read above, but lower-case "b" gives none, and so do
    // null and the number 2. None of them fails the whole read.
    std::optional<PharmacistGrade> read;
  } cases[] = {{"A", PharmacistGrade::a}, {"C", PharmacistGrade::c}, {"b", std::nullopt}, {"D", std::nullopt}, {nullptr, std::nullopt}, {2, std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.grade.dump());
    // The same path is registered again in each round, so the newest route must replace the one
    // before.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/users/u1"),
                 LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"user", Json{{"id", "u1"}, {"role", "chief"}, {"pharmacist_grade", c.grade}}}}}}));
    const Result<User, UsersError> read = get(QStringLiteral("u1"));
    ASSERT_TRUE(read.isOk());
    EXPECT_EQ(read.value().pharmacistGrade, c.read);
    EXPECT_EQ(read.value().role, UserRole::viewer);
  }
}

TEST_F(UsersClientUser, TheIdIsOneSegmentAndRefusalsKeepTheirKind) {
  // The slash has to travel as %2F. Left bare, it would ask for /api/users/a/b, two segments below
  // users.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users/a%2Fb"),
               LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"user", Json{{"id", "a/b"}}}}}}));
  EXPECT_TRUE(get(QStringLiteral("a/b")).isOk());
  // An empty id would leave only the collection's path, and dot segments are resolved away in a
  // URL, so /api/users/.. would mean /api.
  for (const char *id : {"", ".", ".."}) {
    const Result<User, UsersError> refused = get(QString::fromLatin1(id));
    ASSERT_TRUE(refused.isErr()) << id;
    EXPECT_EQ(refused.error().code, QStringLiteral("invalid_id")) << id;
  }
  EXPECT_EQ(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/users/..")).size(), 0);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users/gone"),
               LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", Json{{"code", "not_found"}, {"message", "No such user"}}}}));
  const Result<User, UsersError> missing = get(QStringLiteral("gone"));
  ASSERT_TRUE(missing.isErr());
  EXPECT_EQ(missing.error().kind, UsersErrorKind::notFound);
}

}  // namespace
}  // namespace tavro::test::api_client_support
