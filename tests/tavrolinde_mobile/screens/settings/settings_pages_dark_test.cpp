// The scrolling bodies of the diagnostics, export and deletion pages keep the page's dark background in the
// dark theme (a scroll area's viewport is light by default, which left light text on a light body).
#include "tests/tavrolinde_mobile/screens/settings/data_privacy_fixture.h"

#include <QImage>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

TEST(SettingsPagesDark, ScrollingBodiesKeepTheDarkPageBackground) {
  struct Case {
    const char *path;
    const char *body;
  };
  for (const Case c : {Case{"/home/settings/diagnostics", "diagnostics-body"}, Case{"/home/settings/data-export", "data-export-list"},
                       Case{"/home/settings/delete-account", "delete-account-body"}}) {
    SettingsSetup setup;
    setup.brightness = Brightness::dark;
    DataPrivacyRig rig(setup);
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"),
                             okData(Json{{"entities", Json::array({Json{{"entity", "sales"}, {"row_count", 3}, {"download_url", "/dl/sales.csv"}}})}}));
    rig.open(c.path);
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown<QScrollArea>(c.body) != nullptr; })) << c.path;
    QScrollArea *body = rig.fixture.shown<QScrollArea>(c.body);
    SettingsFixture::settle(60);
    const QImage shot = body->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull()) << c.path;
    // The empty band at the foot of the body.
    const QColor foot = shot.pixelColor(6, shot.height() - 6);
    EXPECT_LT(foot.lightness(), 80) << c.path << ": " << foot.name().toStdString();
  }
}

}  // namespace
}  // namespace tavro::settings_test
