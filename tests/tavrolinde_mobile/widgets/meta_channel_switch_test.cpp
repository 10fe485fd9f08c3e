// The Facebook channel switch against a loopback server: what "on" means in each vertical, what a flip
// sends, who sees the switch, and what an offline flip, a refusal and a failed load do.
#include "tavrolinde_mobile/src/widgets/meta_channel_switch.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_edit/product_edit_test_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::meta_channel_switch_test {

using product_edit_test::EditRig;
using product_edit_test::okData;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

const QString kChannels = QStringLiteral("/api/meta-commerce/products/channels");

// Shows the switch and waits until its load has ended in one of three ways: a known channel,
// unavailable or refused. Callers check which one it was.
MetaChannelSwitch *openSwitch(EditRig &rig, const QString &id) {
  auto *view = rig.show([&](QWidget *parent) { return new MetaChannelSwitch(*rig.container, id, parent); }, {700, 300});
  rig.settleUntil([&] { return view->channel().has_value() || view->isUnavailable() || view->isRefused(); });
  rig.settle(30);
  return view;
}

// A route answers each PATCH to this path, so one call serves a test that flips more than once.
void answerPatches(EditRig &rig, const QString &path) {
  rig.server.route(QStringLiteral("PATCH"), path, LoopbackHttpResponse::json(200, okData(Json{{"ok", true}})));
}

// Collects the meta_channel value of each PATCH sent to the path. The length of the list also
// tells how many flips have reached the server.
QStringList sentChannels(EditRig &rig, const QString &path) {
  QStringList sent;
  for (const LoopbackHttpRequest &request : rig.server.requestsTo(QStringLiteral("PATCH"), path)) {
    sent.append(QString::fromStdString(request.bodyJson()["meta_channel"].get<std::string>()));
  }
  return sent;
}

// One stored word means "on" in each vertical: include for virarozi, exclude for supermarket and
// gadget. Any other value in the table reads as off, including the other side's word. Turning the
// switch off sends default, not the opposite word: a gadget stored as exclude starts on, sends
// default, then exclude.
TEST(MetaChannelSwitchTest, OnMeansPublishInAPharmacyAndHideElsewhere) {
  struct Case {
    const char *name;
    BusinessVertical vertical;
    Json stored;  // the server's entry for the product; null: absent
    bool onAtFirst;
    QString title;
    QStringList sentByTwoFlips;
  };
  const std::vector<Case> cases = {
      {"pharmacy, absent", BusinessVertical::virarozi, nullptr, false, "Publish to Facebook", {"include", "default"}},
      {"pharmacy, excluded", BusinessVertical::virarozi, "exclude", false, "Publish to Facebook", {"include", "default"}},
      {"pharmacy, an unknown value", BusinessVertical::virarozi, "everywhere", false, "Publish to Facebook", {"include", "default"}},
      {"pharmacy, included", BusinessVertical::virarozi, "include", true, "Publish to Facebook", {"default", "include"}},
      {"supermarket, included", BusinessVertical::supermarket, "include", false, "Hide from Facebook", {"exclude", "default"}},
      {"gadget, excluded", BusinessVertical::gadget, "exclude", true, "Hide from Facebook", {"default", "exclude"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    receiving_test::RigOptions options;
    options.vertical = c.vertical;
    EditRig rig(options);
    Json channels = Json::object();
    // An absent entry is left out of the object rather than sent as null.
    if (!c.stored.is_null()) channels["p1"] = c.stored;
    // Another product's entry, which must not be picked up: in the absent case it would turn the
    // switch on.
    channels["p2"] = "include";
    rig.server.route(QStringLiteral("GET"), kChannels, LoopbackHttpResponse::json(200, okData(Json{{"channels", channels}})));
    const QString patch = QStringLiteral("/api/meta-commerce/products/p1/channel");
    answerPatches(rig, patch);
    MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("p1"));
    const QList<LoopbackHttpRequest> loads = rig.server.requestsTo(QStringLiteral("GET"), kChannels);
    ASSERT_EQ(loads.size(), 1);
    // The load asks for this product alone.
    EXPECT_EQ(loads[0].query.queryItemValue(QStringLiteral("ids")), QStringLiteral("p1"));
    ASSERT_TRUE(view->toggle()->isVisibleTo(rig.window()));
    EXPECT_EQ(view->toggle()->text(), c.title);
    EXPECT_EQ(view->toggle()->isChecked(), c.onAtFirst);
    for (int flip = 0; flip < 2; ++flip) {
      view->toggle()->click();
      // Each flip must be saved before the next click, because the switch is disabled while saving
      // and the click would be lost. The count shows that this flip sent exactly one request.
      ASSERT_TRUE(rig.settleUntil([&] { return !view->isSaving() && int(sentChannels(rig, patch).size()) == flip + 1; }));
    }
    EXPECT_EQ(sentChannels(rig, patch), c.sentByTwoFlips);
    // Two flips bring the switch back to where it started.
    EXPECT_EQ(view->toggle()->isChecked(), c.onAtFirst);
  }
}

TEST(MetaChannelSwitchTest, ACashierNeverSeesItThoughItStillLoadsOnce) {
  receiving_test::RigOptions options;
  options.role = QStringLiteral("cashier");
  EditRig rig(options);
  MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("p1"));
  // The role hides the switch but doesn't stop its load: the channel below is known, so this is
  // neither a refusal nor a failure.
  EXPECT_FALSE(view->isVisibleTo(rig.window()));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), kChannels).size(), 1);
  EXPECT_EQ(view->channel(), std::optional<QString>(QStringLiteral("default")));
}

TEST(MetaChannelSwitchTest, AnOfflineFlipComesBackAndSaysItWasNotQueued) {
  EditRig rig;
  const QString patch = QStringLiteral("/api/meta-commerce/products/p1/channel");
  // The connection drops only for the PATCH, so the switch loads normally and the failure comes
  // with the flip.
  rig.server.route(QStringLiteral("PATCH"), patch, LoopbackHttpResponse::connectionReset());
  MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("p1"));
  view->toggle()->click();
  // No events run between the click and these two checks, so they see the state before any reply.
  EXPECT_TRUE(view->toggle()->isChecked()) << "shown at once";
  EXPECT_FALSE(view->toggle()->isEnabled()) << "no second flip while saving";
  ASSERT_TRUE(rig.settleUntil([&] { return !view->isSaving(); }));
  // The failed save undoes both the toggle and the stored channel, leaving the switch as it was
  // loaded.
  EXPECT_FALSE(view->toggle()->isChecked());
  EXPECT_EQ(view->channel(), std::optional<QString>(QStringLiteral("default")));
  EXPECT_EQ(rig.snack(), QStringLiteral("You're offline — changing this needs a connection. The change was NOT queued."));
  // The outbox table is read directly, so the message's claim that nothing was queued is checked
  // against the data.
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0);
}

TEST(MetaChannelSwitchTest, ARefusalHidesItAndAFailedLoadOffersRetry) {
  {
    SCOPED_TRACE("not offered");
    EditRig rig;
    // This 403 with coming_soon counts as a refusal and hides the whole switch. The 400 in the
    // next block leaves it shown, disabled and with a retry.
    rig.server.route(QStringLiteral("GET"), kChannels,
                     LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", "coming_soon"}, {"message", "Soon"}}));
    MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("p1"));
    EXPECT_TRUE(view->isRefused());
    EXPECT_FALSE(view->isVisibleTo(rig.window()));
  }
  {
    SCOPED_TRACE("failed, then retried");
    EditRig rig;
    // The queued reply is used once, before the route. The first load gets the 400 and the retry
    // gets the 200.
    rig.server.enqueue(QStringLiteral("GET"), kChannels, LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", "bad_request"}}));
    rig.server.route(QStringLiteral("GET"), kChannels, LoopbackHttpResponse::json(200, okData(Json{{"channels", Json{{"p1", "include"}}}})));
    MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("p1"));
    ASSERT_TRUE(view->isUnavailable());
    // The subtitle speaks of being offline although the server did answer, with a 400.
    EXPECT_EQ(rig.textOf(QStringLiteral("meta-channel-subtitle")),
              QStringLiteral("Unavailable offline — viewing and changing this needs a connection."));
    EXPECT_FALSE(view->toggle()->isEnabled());
    rig.click(QStringLiteral("meta-channel-retry"));
    // The click only starts the second load; the channel has a value once that load succeeds.
    ASSERT_TRUE(rig.settleUntil([&] { return view->channel().has_value(); }));
    // The rig's default vertical reads include as on, like the pharmacy rows of the table above.
    EXPECT_TRUE(view->toggle()->isChecked());
    EXPECT_EQ(rig.visible("meta-channel-retry"), nullptr);
  }
}

TEST(MetaChannelSwitchTest, TheIdTravelsAsOneEncodedSegment) {
  EditRig rig;
  // The reply is keyed by the raw id, while the PATCH path below carries the encoded one.
  rig.server.route(QStringLiteral("GET"), kChannels, LoopbackHttpResponse::json(200, okData(Json{{"channels", Json{{"a/b c", "exclude"}}}})));
  // The slash becomes %2F and the space %20. A bare slash would split the id into two path
  // segments, and the request would miss this route.
  answerPatches(rig, QStringLiteral("/api/meta-commerce/products/a%2Fb%20c/channel"));
  MetaChannelSwitch *view = openSwitch(rig, QStringLiteral("a/b c"));
  view->toggle()->click();
  ASSERT_TRUE(rig.settleUntil([&] { return !view->isSaving(); }));
  // The stored exclude reads as off here, so one flip turns the switch on and sends include.
  EXPECT_EQ(sentChannels(rig, QStringLiteral("/api/meta-commerce/products/a%2Fb%20c/channel")), QStringList{"include"});
  EXPECT_EQ(rig.snack(), QStringLiteral("Facebook setting saved"));
}

}  // namespace tavro::meta_channel_switch_test
