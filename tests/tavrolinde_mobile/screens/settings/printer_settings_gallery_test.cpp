// Pictures of the printers page and the pharmacy's drug-law cards in both languages and brightnesses:
// the desktop page, the system printers listed, the print station on, the Bluetooth and built-in printer
// sections, the five cards, a gate being saved, settings that failed to load, the AI reading card and
// both confirmations.
#include "tests/tavrolinde_mobile/screens/settings/printer_settings_fixture.h"

#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tests/support/cups_server.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

struct Look {
  bool bengali;
  Brightness brightness;
};
// Each language comes in each brightness, so a state is pictured four times: the 7 states of the
// printers page make 28 pictures and the 6 of the cards make 24.
const Look kLooks[] = {{false, Brightness::light}, {true, Brightness::light}, {false, Brightness::dark}, {true, Brightness::dark}};

// The name carries the state alone and not the look, so the same name is passed once for each
// entry of kLooks.
bool shootPrinters(PrinterPageFixture &f, const char *state) {
  return f.shoot(QStringLiteral("printers-") + QString::fromLatin1(state));
}

TEST(PrinterSettingsGallery, ThePageInEachState) {
  // The scheduler is declared outside the loop, so it outlives the fixtures and its two queues
  // serve all four looks. The ASSERT lines end the test at once if it did not start, before any
  // picture is taken of a page without printers.
  test::CupsServer cups;
  ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Xprinter-XP-80-Counter")));
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Rongta-RP58-Back-Office")));
  ASSERT_TRUE(cups.setDefault(QStringLiteral("Xprinter-XP-80-Counter")));
  // One queue is the default and the other is disabled, so a single picture of the list shows both
  // remarks a row can carry.
  ASSERT_TRUE(cups.disable(QStringLiteral("Rongta-RP58-Back-Office")));
  for (const Look &look : kLooks) {
    {
      PrinterPageFixture f({.bengali = look.bengali, .brightness = look.brightness, .size = {1100, 1500}});
      f.openPage();
      EXPECT_TRUE(shootPrinters(f, "desktop"));
      f.click("usb-refresh-button");
      // Both queues must be listed before the next line takes the first row, because front() needs
      // a list that is not empty.
      f.settleUntil([&] { return f.shownNamed(QStringLiteral("usb-printer-ipp")).size() >= 2; });
      f.click(f.shownNamed(QStringLiteral("usb-printer-ipp")).front()->objectName());
      EXPECT_TRUE(shootPrinters(f, "usb-list"));
      // The four pictures of this block build on one another. The station switch stays disabled
      // until a printer is configured, so the row above has to be chosen before this click.
      f.click("print-station-toggle");
      // The status is put straight into the provider, so the picture needs no server and no real
      // poll, and its count and job name are the same on each run.
      f.container.set(printStationStatusProvider,
                      PrintStationStatus{true, QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9)).toMSecsSinceEpoch(),
                                         QStringLiteral("printed J-17"), 12, std::nullopt});
      f.settle();
      EXPECT_TRUE(shootPrinters(f, "station-on"));
      f.container.set(printStationStatusProvider, PrintStationStatus{false, std::nullopt, QStringLiteral("device revoked"), 12,
                                                                     QStringLiteral("device_revoked")});
      f.settleUntil([&] { return f.shown("print-station-revoked") != nullptr; });
      EXPECT_TRUE(shootPrinters(f, "station-revoked"));
    }
    {
      // The chosen printer was removed from the system.
      PrinterPageFixture f({.bengali = look.bengali, .brightness = look.brightness, .size = {1100, 1500}});
      // The address is stored before the page opens, because the section asks the system for its
      // printers as it is made.
      f.setUsb(QStringLiteral("ipp://localhost/printers/Xprinter-XP-80-Counter-Old"));
      f.openPage();
      f.settleUntil([&] { return f.shown("usb-printer-missing") != nullptr; });
      EXPECT_TRUE(shootPrinters(f, "usb-missing"));
    }
    {
      // This user may sell but not manage, so the sections that set up hardware are left out and a
      // lower window is enough.
      PrinterPageFixture f({.bengali = look.bengali, .brightness = look.brightness, .size = {1100, 1000},
                            .user = SettingsUser{QStringLiteral("cashier"), QStringList{QStringLiteral("pos.operate")}}});
      f.openPage();
      EXPECT_TRUE(shootPrinters(f, "not-managing"));
    }
    {
      auto hardware = std::make_shared<FakePosHardware>();
      hardware->can = {true, true, true, false, false};
      auto adapter = std::make_shared<ScriptedAdapter>();
      PrinterPageFixture f({.hardware = hardware, .adapter = adapter, .builtIn = true, .bengali = look.bengali,
                            .brightness = look.brightness, .size = {1100, 1500}});
      f.openPage();
      f.click("bt-scan-button");
      // Starting the scan is what fills this callback. Calling an empty std::function throws, so
      // without the check a scan that did not start would end the test instead of showing up in
      // the picture.
      if (adapter->deliver) {
        adapter->deliver({BtPrinterCandidate{QStringLiteral("66:22:B0:11:4C:09"), QStringLiteral("RPP02N")},
                          BtPrinterCandidate{QStringLiteral("DC:0D:30:2F:91:A4"), QStringLiteral("MTP-II Thermal")}});
      }
      f.settle();
      f.click("bt-device-66:22:B0:11:4C:09");
      EXPECT_TRUE(shootPrinters(f, "bluetooth-builtin"));
    }
  }
}

TEST(PrinterSettingsGallery, TheComplianceCards) {
  for (const Look &look : kLooks) {
    const auto cards = [&](const char *state) {
      return QStringLiteral("compliance-cards-") + QString::fromLatin1(state);
    };
    {
      SettingsFixture f({.bengali = look.bengali, .brightness = look.brightness, .size = {1280, 1900}});
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                     okData(Json{{"license_grade", "B"}, {"allow_loose_sale", false}, {"pharmacist_on_duty", true}}));
      // The answer to the PATCH is held at this gate. Without it the loopback server could answer
      // before the busy mark was seen, and the saving state could not be pictured reliably.
      auto gate = test::LoopbackHttpGate::create();
      LoopbackHttpResponse held = okData(Json::object());
      held.gate = gate;
      f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), held);
      // The category is set before the screen opens, so that it opens on the cards to be pictured.
      f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
      f.open();
      f.settleUntil([&] { return f.shown("license-grade-b") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("five")));
      f.click("compliance-mode-arc-switch");
      f.settleUntil([&] { return f.shown("compliance-mode-pin") != nullptr; });
      f.type("compliance-mode-pin", QStringLiteral("1234"));
      f.click("compliance-mode-submit");
      f.settleUntil([&] { return f.shown("compliance-mode-arc-busy") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("saving")));
      // The picture of the busy card is taken by now, so the held answer may go out. The pause
      // after it lets the save finish before the next card is clicked.
      gate->release();
      f.settle(100);
      f.click("public-listing-switch");
      f.settleUntil([&] { return f.shown("public-listing-confirm") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("listing-confirm")));
      f.click("settings-confirm-cancel");
    }
    {
      SettingsFixture f({.bengali = look.bengali, .brightness = look.brightness, .size = {1280, 1200}});
      // A server error on the first load is what brings up the retry button awaited below.
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), errorCode(500, "server_error"));
      f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
      f.open();
      f.settleUntil([&] { return f.shown("license-grade-retry") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("failed")));
    }
    {
      SettingsFixture f({.vertical = BusinessVertical::gadget, .bengali = look.bengali, .brightness = look.brightness});
      f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::integrations);
      f.open();
      f.settleUntil([&] { return f.shown("external-ai-switch") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("ai")));
      f.click("external-ai-switch");
      f.settleUntil([&] { return f.shown("external-ai-confirm") != nullptr; });
      EXPECT_TRUE(f.shoot(cards("ai-confirm")));
      f.click("settings-confirm-cancel");
    }
  }
}

}  // namespace
}  // namespace tavro::settings_test
