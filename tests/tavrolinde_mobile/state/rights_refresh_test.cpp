// A member's rights are read again while she works, against the API stand-in with two sessions: the owner
// narrows her custom role at the server, and the member's device learns it when a request of hers is refused
// for her rights (a direct call or a pushed record), when the live channel says she changed, and when the
// window comes back to the front; not before. A page she may no longer open is covered by the refusal's
// words, and what she typed into it is still there when her rights come back.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/test_world.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::rights_refresh_test {
namespace {

using test::ApiStandin;
using Json = ApiStandin::Json;

const QString kSlug = QString::fromLatin1(ApiStandin::kPharmacy);
const QStringList kNarrowed{QStringLiteral("inventory.view"), QStringLiteral("pos.operate"), QStringLiteral("sales.view")};

// The night pharmacist signed in on her device, and the owner at the server.
struct Shop {
  Shop() : standin(ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}), container({secrets.override()}) {
    const ApiResult login = test::signInAtStandin(standin, secrets.store, kSlug,
                                                  Json{{"email", "farzana@demo-pharmacy.test"}, {"password", "pharmacist-pass-1"}});
    EXPECT_TRUE(login.isOk());
    if (login.isOk()) member = AuthUser::fromJson(login.value()["user"]).value_or(AuthUser{});
    test::signIn(container, Workspace{kSlug, standin.origin(), QStringLiteral("Shanti Pharmacy")}, member);
    const ApiResult owner = readHttpResult(test::awaitTask(transport.send(test::standinRequest(
        standin, "POST", QStringLiteral("/api/auth/login"),
        Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}))));
    EXPECT_TRUE(owner.isOk());
    ownerToken = owner.isOk() ? QString::fromStdString(owner.value().value("token", "")) : QString();
  }
  // The owner gives the member's role these keys at the server.
  void setRoleKeys(const QStringList &keys) {
    Json list = Json::array();
    for (const QString &key : keys) list.push_back(key.toStdString());
    const ApiResult changed = readHttpResult(test::awaitTask(transport.send(test::standinRequest(
        standin, "PATCH", QStringLiteral("/api/roles/role_night_pharmacist"),
        Json{{"name", "Night pharmacist"}, {"base_role", "pharmacist"}, {"permissions", list}}, ownerToken))));
    EXPECT_TRUE(changed.isOk());
  }
  QStringList rights() {
    const std::optional<AuthUser> user = container.read(currentUserProvider);
    QStringList keys = user && user->permissions ? *user->permissions : QStringList();
    keys.sort();
    return keys;
  }
  bool rightsBecome(const QStringList &keys) {
    return QTest::qWaitFor([&] { return rights() == keys; }, 10000);
  }

  QTemporaryDir folder;
  ApiStandin standin;
  test::TempSecureStore secrets;
  ProviderContainer container;
  HttpTransport transport;
  AuthUser member;
  QString ownerToken;
};

TEST(RightsRefresh, TheMembersRightsAreReadAgainWhenTheyMayHaveChangedAndNotBefore) {
  const struct {
    const char *what;
    std::function<void(Shop &)> happens;
  } triggers[] = {
      {"a request of hers refused for her rights",
       [](Shop &shop) {
         const ApiResult refused = test::awaitTask(shop.container.read(apiClientProvider)->getJson(QStringLiteral("/api/activity")));
         ASSERT_TRUE(refused.isErr());
         EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("forbidden")));
       }},
      {"a record of hers refused for her rights",
       [](Shop &shop) {
         shop.container.read(rejectedEventsControllerProvider)
             ->add(RejectedRecord{QStringLiteral("user.invite"), QStringLiteral("forbidden"), QStringLiteral("Missing permission 'staff.manage'")});
       }},
      {"the live channel telling that she changed",
       [](Shop &shop) {
         RealtimePosController live(shop.container);
         live.applyEvent(RealtimeEvent(RealtimeEventType::userChanged, kSlug, std::nullopt, QString(),
                                       Json{{"user_id", shop.member.id.toStdString()}}));
       }},
      {"the window back in front",
       [](Shop &shop) {
         shop.container.set(appLifecycleProvider, AppLifecycleState::paused);
         shop.container.set(appLifecycleProvider, AppLifecycleState::resumed);
       }},
  };
  for (const auto &trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    Shop shop;
    ASSERT_EQ(shop.rights().size(), 7) << "the night pharmacist's seven keys at sign-in";
    shop.setRoleKeys(kNarrowed);
    // A request that is not refused teaches the device nothing: her rights stay as they were.
    ASSERT_TRUE(test::awaitTask(shop.container.read(apiClientProvider)->getJson(QStringLiteral("/api/branches"))).isOk());
    QCoreApplication::processEvents();
    EXPECT_EQ(shop.rights().size(), 7);
    trigger.happens(shop);
    EXPECT_TRUE(shop.rightsBecome(kNarrowed)) << shop.rights().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(shop.container.read(currentUserProvider)->roleName, std::optional<QString>(QStringLiteral("Night pharmacist")));
  }
}

TEST(RightsRefresh, APageSheMayNoLongerOpenIsCoveredByTheRefusalAndKeepsWhatSheTyped) {
  AppTheme theme;
  Shop shop;
  Router router(shop.container, {}, {});
  QWidget window;
  auto *layout = new QVBoxLayout(&window);
  const RoutePage gated = permissionGatedPage(
      QStringLiteral("compliance.view"), QStringLiteral("Activity"), QStringLiteral("অ্যাক্টিভিটি"),
      [](const RouterState &, ProviderContainer &, Router &, QWidget *parent) -> QWidget * {
        auto *page = new QWidget(parent);
        auto *note = new QLineEdit(page);
        note->setObjectName(QStringLiteral("activity-note"));
        (new QVBoxLayout(page))->addWidget(note);
        return page;
      });
  QWidget *page = gated(RouterState{}, shop.container, router, &window);
  layout->addWidget(page);
  window.resize(600, 400);
  window.show();
  auto *note = page->findChild<QLineEdit *>(QStringLiteral("activity-note"));
  ASSERT_NE(note, nullptr) << "she holds the right: the page opens";
  QTest::keyClicks(note, QStringLiteral("Batch BX-001 checked"));
  const auto cover = [&] { return page->findChild<QWidget *>(QStringLiteral("permission-withdrawn")); };
  EXPECT_EQ(cover(), nullptr);

  shop.setRoleKeys(kNarrowed);
  shop.container.set(appLifecycleProvider, AppLifecycleState::paused);
  shop.container.set(appLifecycleProvider, AppLifecycleState::resumed);
  ASSERT_TRUE(shop.rightsBecome(kNarrowed));
  ASSERT_TRUE(QTest::qWaitFor([&] { return cover() && cover()->isVisible(); }, 5000));
  auto *denied = cover()->findChild<PermissionDeniedView *>();
  ASSERT_NE(denied, nullptr);
  EXPECT_FALSE(denied->texts().permission.isEmpty());
  EXPECT_EQ(denied->texts().permission, QStringLiteral("See compliance & licences"));
  EXPECT_EQ(cover()->geometry(), page->rect()) << "the whole page is covered";
  EXPECT_FALSE(note->isVisible()) << "the page's parts are put away under the cover";
  EXPECT_EQ(note->text(), QStringLiteral("Batch BX-001 checked")) << "nothing she typed is lost";

  // The owner gives the right back: the cover goes, and the page is as she left it.
  shop.setRoleKeys({QStringLiteral("compliance.view"), QStringLiteral("pos.operate")});
  shop.container.set(appLifecycleProvider, AppLifecycleState::paused);
  shop.container.set(appLifecycleProvider, AppLifecycleState::resumed);
  ASSERT_TRUE(shop.rightsBecome({QStringLiteral("compliance.view"), QStringLiteral("pos.operate")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return cover() == nullptr; }, 5000));
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QStringLiteral("Batch BX-001 checked"));
}

}  // namespace
}  // namespace tavro::rights_refresh_test
