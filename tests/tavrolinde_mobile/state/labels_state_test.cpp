// Label templates as the state saves them against a loopback server: a template that has an id is updated
// where it lives, one without is made new, and a refusal comes back as the server's error.
#include "tavrolinde_mobile/src/state/labels.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using LabelsStateTest = AuthFlowTest;

TEST_F(LabelsStateTest, AnExistingTemplateIsUpdatedAndANewOneMade) {
  activate("shop");
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/labels/templates/tpl_7"),
               okData(parsed(R"({"template": {"id": "tpl_7", "name": "Shelf 40x30"}})")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"),
               okData(parsed(R"j({"template": {"id": "tpl_8", "name": "Shelf (custom)"}})j")));
  LabelTemplate label;
  label.name = QStringLiteral("Shelf 40x30");

  const Result<LabelTemplate, LabelsError> updated = run(saveLabelTemplate(*container, QStringLiteral("tpl_7"), label));
  ASSERT_TRUE(updated.isOk());
  EXPECT_EQ(updated.value().id, QStringLiteral("tpl_7"));
  const Result<LabelTemplate, LabelsError> made = run(saveLabelTemplate(*container, std::nullopt, label));
  ASSERT_TRUE(made.isOk());
  EXPECT_EQ(made.value().id, QStringLiteral("tpl_8"));
  EXPECT_EQ(requestsTo("PATCH", "/api/labels/templates/tpl_7").size(), 1);
  EXPECT_EQ(requestsTo("POST", "/api/labels/templates").size(), 1);

  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/labels/templates/tpl_7"), errorCode(403, "forbidden", "Managers only"));
  const Result<LabelTemplate, LabelsError> refused = run(saveLabelTemplate(*container, QStringLiteral("tpl_7"), label));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(requestsTo("POST", "/api/labels/templates").size(), 1) << "a refused update is not sent as a new template";
}

}  // namespace
}  // namespace tavro::auth_flow_test
