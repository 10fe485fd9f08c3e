// The stand-in's branches through the program's own transport and envelope reader: the pharmacy's licences,
// one branch's read, and the branch rows the outbox pushes (a create under its temporary id, an edit of
// that branch, a new default, an archive, and the default refused).
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinBranchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    // The token is still empty for this call; the answer's token is what later calls carry.
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  // The check is EXPECT, not ASSERT, because ASSERT needs a function returning void. A failed push
  // therefore goes on and hands the caller a null Json.
  Json push(Json records) {
    const ApiResult answer = call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", std::move(records)}});
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json();
  }
  Json branch(const std::string &id) {
    const ApiResult read = call("GET", QStringLiteral("/api/branches/") + QString::fromStdString(id));
    return read.isOk() ? read.value()["branch"] : Json();
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinBranchesTest, LicencesAndOneBranchsRead) {
  const Json main = branch("brn_dhanmondi");
  EXPECT_EQ(main.value("dgda_drug_license_no", ""), "DL-DHK-2019-04512");
  EXPECT_TRUE(main["trade_license_expiry"].is_number());
  EXPECT_TRUE(main.value("is_default", false));
  const ApiResult missing = call("GET", QStringLiteral("/api/branches/brn_nowhere"));
  ASSERT_TRUE(missing.isErr());
  EXPECT_EQ(missing.error().code(), QStringLiteral("not_found"));
}

// The staff page ties the cashier to Mirpur: the cashier's sign-in is given that branch alone (a device binds
// the branch it is given), while the owner still sees both.
TEST_F(ApiStandinBranchesTest, APersonTiedToABranchIsGivenThatBranchAlone) {
  // Reads the token afresh at each call, so the same lambda answers for the owner first and for
  // the cashier later. A failed read gives an empty list, which matches none of the expectations.
  const auto branchIds = [&] {
    QStringList ids;
    const ApiResult listed = call("GET", QStringLiteral("/api/branches"));
    if (listed.isOk()) {
      for (const Json &branch : listed.value()["items"]) ids.append(QString::fromStdString(branch.value("id", "")));
    }
    return ids;
  };
  EXPECT_EQ(branchIds(), (QStringList{"brn_dhanmondi", "brn_mirpur"}));
  const Json answer = push(Json::array({Json{{"local_id", "loc_tie"}, {"kind", "user.update"},
                                             {"payload", {{"user_id", "usr_demo-pharmacy_2"}, {"fields", {{"branch_id", "brn_mirpur"}}}}}}}));
  ASSERT_TRUE(answer["rejected_records"].empty()) << answer.dump();
  EXPECT_EQ(branchIds(), (QStringList{"brn_dhanmondi", "brn_mirpur"})) << "the owner is tied to no branch";
  const ApiResult cashier =
      call("POST", QStringLiteral("/api/auth/login"), Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}});
  ASSERT_TRUE(cashier.isOk());
  // From here on the test asks as the cashier. The tie had to be pushed before this, while the
  // owner's token was in place.
  token = QString::fromStdString(cashier.value().value("token", ""));
  EXPECT_EQ(branchIds(), QStringList{"brn_mirpur"});
}

TEST_F(ApiStandinBranchesTest, PushedBranchRowsChangeTheBranches) {
  // The phone starts as null, so the number read back at the end can only have come from the later
  // edit.
  Json created{{"client_temp_id", "brn_tmp_1"}, {"name", "Gulshan"}, {"address", "Road 90"}, {"license_grade", "B"},
               {"branch_kind", "retail"}, {"phone", nullptr}, {"dgda_drug_license_no", nullptr}, {"dgda_license_expiry", nullptr},
               {"trade_license_no", nullptr}, {"trade_license_expiry", nullptr}, {"ncd_permit_no", nullptr},
               {"ncd_permit_expiry", nullptr}};
  // The order of the records matters. The edit and the new default name the branch the first
  // record creates, and the last archive is refused because the third record has just made that
  // branch the default. Mirpur, not the default, can be archived, which leaves four records
  // applied and one rejected.
  const Json answer = push(Json::array({
      Json{{"local_id", "loc_b1"}, {"kind", "branch.create"}, {"payload", created}},
      Json{{"local_id", "loc_b2"}, {"kind", "branch.update"},
           {"payload", {{"branch_id", "brn_tmp_1"}, {"fields", {{"phone", "+8801711000300"}}}}}},
      Json{{"local_id", "loc_b3"}, {"kind", "branch.set_default"}, {"payload", {{"branch_id", "brn_tmp_1"}}}},
      Json{{"local_id", "loc_b4"}, {"kind", "branch.archive"}, {"payload", {{"branch_id", "brn_mirpur"}, {"reason", "Moved"}}}},
      Json{{"local_id", "loc_b5"}, {"kind", "branch.archive"}, {"payload", {{"branch_id", "brn_tmp_1"}, {"reason", "No"}}}},
  }));
  // Both sizes are asserted before the code below indexes into the arrays.
  ASSERT_EQ(answer["records"].size(), 4u);
  ASSERT_EQ(answer["rejected_records"].size(), 1u);
  EXPECT_EQ(answer["rejected_records"][0].value("reason", ""), "default_branch") << "the default branch stays";
  // The create was pushed first, so its answer is taken from the first place; the branch is then
  // read by its server id, not by the temporary one.
  const std::string id = answer["records"][0].value("server_id", "");
  const Json made = branch(id);
  EXPECT_EQ(made.value("name", ""), "Gulshan");
  EXPECT_EQ(made.value("phone", ""), "+8801711000300") << "the edit named the temporary id";
  EXPECT_TRUE(made.value("is_default", false));
  // The fallback is true here, and in the next check, so that a missing field fails the test
  // instead of passing for false.
  EXPECT_FALSE(branch("brn_dhanmondi").value("is_default", true));
  EXPECT_FALSE(branch("brn_mirpur").value("is_active", true));
}

}  // namespace
}  // namespace tavro::test
