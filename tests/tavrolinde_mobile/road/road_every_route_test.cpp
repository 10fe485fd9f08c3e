// Every page of the program opened against the API stand-in, as each kind of shop's manager or owner opens it:
// the whole application in its window, every route of its table under the home shell (an id in a route is
// one no record has, so the page meets the server's "not found" as it would for a record removed since).
// Whatever the pages ask of the server must be a request the stand-in knows: a request it has no route for
// fails the test (the stand-in's own check), where a person trying the program would read "Not found" as the
// program's fault.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/net/endpoints.h"

#include "tests/support/api_standin/api_standin.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace tavro::road_every_route_test {
namespace {

using road_rig::RoadAppRig;

// Every origin but the API's (the rig sets that one) at the stand-in, for the life of the test.
struct OriginsAt {
  explicit OriginsAt(const QString &origin) {
    for (const ServiceOrigin which : kServiceOrigins) {
      if (which != ServiceOrigin::api) qputenv(serviceOriginVariable(which), origin.toUtf8());
    }
  }
  ~OriginsAt() {
    for (const ServiceOrigin which : kServiceOrigins) {
      if (which != ServiceOrigin::api) qunsetenv(serviceOriginVariable(which));
    }
  }
};

QString sampleLocation(const Route &route) {
  QStringList segments = route.pattern.split(QLatin1Char('/'));
  for (QString &segment : segments) {
    if (segment.startsWith(QLatin1Char(':'))) segment = QStringLiteral("sample-1");
  }
  return segments.join(QLatin1Char('/'));
}

// Something on the page still loads.
bool busy(QWidget *window) {
  static const QRegularExpression loading(QStringLiteral("loading|skeleton|spinner|shimmer"));
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (widget->isVisible() && loading.match(widget->objectName()).hasMatch()) return true;
  }
  return false;
}

TEST(RoadEveryRoute, EveryPageOfEveryKindOfShopAsksTheStandInOnlyWhatItKnows) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  test::ApiStandin standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))});
  ASSERT_TRUE(standin.isListening());
  const OriginsAt origins(standin.origin());
  const struct {
    const char *email;
    const char *password;
  } people[] = {{"manager@demo-pharmacy.test", "manager-pass-1"},
                {"owner@demo-gadgets.test", "owner-pass-1"},
                {"owner@demo-supermarket.test", "owner-pass-1"},
                {"owner@demo-motors.test", "owner-pass-1"}};
  QSet<QString> opened;
  for (const auto &person : people) {
    SCOPED_TRACE(person.email);
    // A device of its own for each shop: a page left open (a sheet, a form) does not stand in the next one's way.
    RoadAppRig rig(folder.filePath(QStringLiteral("device-") + QString::fromLatin1(person.email)), standin.origin());
    rig.start();
    ROAD_RIG_STEP(rig.road(30000).signIn(QString::fromLatin1(person.email), QString::fromLatin1(person.password)));
    int here = 0;
    for (const Route &route : rig.router().routes()) {
      if (!route.inShell || !route.pattern.startsWith(QLatin1String("/home"))) continue;
      const QString location = sampleLocation(route);
      const RouteMatch match = rig.router().resolve(location);
      if (!match.route || match.route->name != route.name) continue;  // another kind of shop's page
      SCOPED_TRACE(location.toStdString());
      const qsizetype before = standin.unanswered().size();
      rig.router().go(location);
      rig.waitFor([&] { return !busy(rig.window()); }, 10000);
      opened.insert(route.name);
      ++here;
      EXPECT_EQ(standin.unanswered().size(), before) << standin.unanswered().mid(before).join(QStringLiteral(", ")).toStdString();
    }
    std::printf("%s opened %d pages\n", person.email, here);
  }
  EXPECT_GT(opened.size(), 100) << "the walk opened too few pages to stand for the program";
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace tavro::road_every_route_test
