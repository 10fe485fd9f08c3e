// The device's printer preferences over a real encrypted store in a temporary folder: reading what is
// stored, writing what is set, and a setter that comes before the first read.
#include "tavrolinde_mobile/src/state/printer_preferences.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/held_read_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace printer_preferences_test {

// Tests put raw text into the store, build a container over it, and compare what the preference
// providers read; or they call the setters and look at the text left in the store. The folder on
// disk is the state they share, while each container starts without remembered values and so acts
// as a restart of the app. Setter tasks are awaited before the store is checked. The last test
// holds reads back to let a setter overtake them.
class PrinterPreferencesTest : public ::testing::Test {
 protected:
  // Declared before the store, whose initializer needs the folder's path, and destroyed after it.
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store = std::make_shared<SecureStore>(folder.path());
  // Reads the store directly and not through a provider, so it shows what was written and not what
  // is published.
  std::optional<QString> stored(const char *key) { return awaitTask(store->read(QString::fromLatin1(key))); }
  void put(const char *key, const QString &value) { awaitTask(store->write(QString::fromLatin1(key), value)); }
  // A new container for each call: providers keep what they have read, so text put later is seen
  // by a new container.
  ProviderContainer container() { return ProviderContainer({overrideWithValue(secureStoreProvider, store)}); }
};

TEST_F(PrinterPreferencesTest, NetworkSettingsReadFromTheirStoredJson) {
  struct Case {
    const char *json;
    PrinterNetworkSettings expected;
    bool configured;
  };
  // The host is trimmed, and a blank one becomes empty. The switch must be a JSON true, not the
  // text. A port may be a number or numeric text; "abc" and null give 9100, and 9100.9 is cut to
  // 9100. A port of 0 is kept as it is, but the printer then does not count as configured.
  const std::vector<Case> cases = {
      {R"({"enabled": true, "host": " 192.168.0.50 ", "port": 9100})", {true, QStringLiteral("192.168.0.50"), 9100}, true},
      {R"({"enabled": true, "host": "   ", "port": 9100})", {true, QString(), 9100}, false},
      {R"({"enabled": true, "host": "printer.local", "port": 0})", {true, QStringLiteral("printer.local"), 0}, false},
      {R"({"enabled": "true", "host": "p", "port": 9100})", {false, QStringLiteral("p"), 9100}, false},
      {R"({"enabled": true, "host": "p", "port": "9101"})", {true, QStringLiteral("p"), 9101}, true},
      {R"({"enabled": true, "host": "p", "port": "abc"})", {true, QStringLiteral("p"), 9100}, true},
      {R"({"enabled": true, "host": "p", "port": null})", {true, QStringLiteral("p"), 9100}, true},
      {R"({"enabled": true, "host": "p", "port": 9100.9})", {true, QStringLiteral("p"), 9100}, true},
  };
  for (const Case &c : cases) {
    put(kPrinterNetworkKey, QString::fromUtf8(c.json));
    ProviderContainer preferences = container();
    EXPECT_EQ(preferences.read(printerNetworkSettingsProvider), c.expected) << c.json;
    // Configured takes all three: switched on, a host that is not empty and a port other than 0.
    EXPECT_EQ(preferences.read(printerNetworkSettingsProvider).isConfigured(), c.configured) << c.json;
  }
  // Text that is not JSON, or JSON that is not an object, gives the default settings and no error.
  for (const char *junk : {"{not json", "[1, 2]", ""}) {
    put(kPrinterNetworkKey, QString::fromUtf8(junk));
    EXPECT_EQ(container().read(printerNetworkSettingsProvider), PrinterNetworkSettings{}) << junk;
  }
}

TEST_F(PrinterPreferencesTest, SettersPublishAndStore) {
  ProviderContainer preferences = container();
  // Setting an address also switches the printer on, and the host is trimmed before it is stored.
  awaitTask(preferences.notifier(printerNetworkSettingsProvider).setSettings(QStringLiteral(" 10.0.0.7 "), 9101));
  EXPECT_EQ(stored(kPrinterNetworkKey), std::optional<QString>(QStringLiteral(R"({"enabled":true,"host":"10.0.0.7","port":9101})")));
  // Switching off keeps host and port, so the printer can be switched on again without typing
  // them.
  awaitTask(preferences.notifier(printerNetworkSettingsProvider).setEnabled(false));
  EXPECT_EQ(preferences.read(printerNetworkSettingsProvider), (PrinterNetworkSettings{false, QStringLiteral("10.0.0.7"), 9101}));
  // Clearing removes the entry itself; it does not store the defaults.
  awaitTask(preferences.notifier(printerNetworkSettingsProvider).clear());
  EXPECT_EQ(stored(kPrinterNetworkKey), std::nullopt);

  // Unlike the host, this address is stored exactly as given, outer blanks included.
  awaitTask(preferences.notifier(usbPrinterNameProvider).setUrl(QStringLiteral(" ipp://localhost/printers/XP-80 ")));
  EXPECT_EQ(stored(kPrinterUsbUrlKey), std::optional<QString>(QStringLiteral(" ipp://localhost/printers/XP-80 ")));
  // An empty address means no printer: the entry is removed and the provider holds no value.
  awaitTask(preferences.notifier(usbPrinterNameProvider).setUrl(QString()));
  EXPECT_EQ(preferences.read(usbPrinterNameProvider), std::nullopt);
  EXPECT_EQ(stored(kPrinterUsbUrlKey), std::nullopt);

  awaitTask(preferences.notifier(lastUsedPrinterIdProvider).setId(QStringLiteral("66:22:B0:11:4C:09")));
  EXPECT_EQ(preferences.read(lastUsedPrinterIdProvider), std::optional<QString>(QStringLiteral("66:22:B0:11:4C:09")));
  EXPECT_EQ(stored(kLastUsedPrinterKey), std::optional<QString>(QStringLiteral("66:22:B0:11:4C:09")));
  // Read through a second container, because the first would answer from the value just set.
  EXPECT_EQ(container().read(lastUsedPrinterIdProvider), std::optional<QString>(QStringLiteral("66:22:B0:11:4C:09")))
      << "a restart reads it back";
  awaitTask(preferences.notifier(lastUsedPrinterIdProvider).setId(QString()));
  EXPECT_EQ(preferences.read(lastUsedPrinterIdProvider), std::nullopt);
  EXPECT_EQ(stored(kLastUsedPrinterKey), std::nullopt);

  // The default choice is represented by having no entry. Unknown words and a wrong capital, as in
  // "A4", are turned into that default.
  for (const char *choice : {"follow", "A4", "sometimes"}) {
    // Puts an entry back in each turn, so that its removal can be seen; after the first turn it
    // would already be gone.
    put(kSalePrintDeviceChoiceKey, QStringLiteral("ask"));
    awaitTask(preferences.notifier(salePrintDeviceChoiceProvider).setChoice(QString::fromLatin1(choice)));
    EXPECT_EQ(preferences.read(salePrintDeviceChoiceProvider), QStringLiteral("follow")) << choice;
    EXPECT_EQ(stored(kSalePrintDeviceChoiceKey), std::nullopt) << choice;
  }
  awaitTask(preferences.notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("a4")));
  EXPECT_EQ(stored(kSalePrintDeviceChoiceKey), std::optional<QString>(QStringLiteral("a4")));

  awaitTask(preferences.notifier(paperWidthProvider).setWidth(ReceiptWidth::mm80));
  EXPECT_EQ(stored(kPaperWidthKey), std::optional<QString>(QStringLiteral("80")));
  awaitTask(preferences.notifier(sunmiEnabledProvider).setEnabled(false));
  EXPECT_EQ(stored(kSunmiEnabledKey), std::optional<QString>(QStringLiteral("false")));
  awaitTask(preferences.notifier(printStationEnabledProvider).setEnabled(true));
  EXPECT_EQ(stored(kPrintStationEnabledKey), std::optional<QString>(QStringLiteral("true")));
}

TEST_F(PrinterPreferencesTest, StoredTextsOfTheSwitchesWidthAndChoice) {
  struct Case {
    const char *stored;
    bool sunmi;
    bool station;
    ReceiptWidth width;
    const char *choice;
  };
  // Each text goes under all four keys, and a provider that does not know it keeps its default:
  // sunmi on, station off, 58 mm, follow. So "80" changes just the width, and "80 " changes
  // nothing because it is not trimmed here.
  const std::vector<Case> cases = {
      {"true", true, true, ReceiptWidth::mm58, "follow"},  {"1", true, true, ReceiptWidth::mm58, "follow"},
      {"false", false, false, ReceiptWidth::mm58, "follow"}, {"0", false, false, ReceiptWidth::mm58, "follow"},
      {"80", true, false, ReceiptWidth::mm80, "follow"},   {"80 ", true, false, ReceiptWidth::mm58, "follow"},
      {"thermal", true, false, ReceiptWidth::mm58, "thermal"}, {"none", true, false, ReceiptWidth::mm58, "none"},
  };
  for (const Case &c : cases) {
    for (const char *key : {kSunmiEnabledKey, kPrintStationEnabledKey, kPaperWidthKey, kSalePrintDeviceChoiceKey}) {
      put(key, QString::fromLatin1(c.stored));
    }
    ProviderContainer preferences = container();
    EXPECT_EQ(preferences.read(sunmiEnabledProvider), c.sunmi) << c.stored;
    EXPECT_EQ(preferences.read(printStationEnabledProvider), c.station) << c.stored;
    EXPECT_EQ(preferences.read(paperWidthProvider), c.width) << c.stored;
    EXPECT_EQ(preferences.read(salePrintDeviceChoiceProvider), QString::fromLatin1(c.choice)) << c.stored;
  }
  // A folder in which nothing has been stored shows the defaults for absent entries.
  ProviderContainer empty({overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(folder.path() + QStringLiteral("/none")))});
  EXPECT_TRUE(empty.read(sunmiEnabledProvider));
  EXPECT_FALSE(empty.read(printStationEnabledProvider));
  EXPECT_EQ(empty.read(lastUsedPrinterIdProvider), std::nullopt);
}

TEST_F(PrinterPreferencesTest, ASetterBeforeTheFirstReadWins) {
  put(kPrinterUsbUrlKey, QStringLiteral("ipp://localhost/printers/old"));
  put(kPaperWidthKey, QStringLiteral("80"));
  // Works on the same folder but holds its reads back, so the two entries put above are on disk
  // and not yet known to the providers.
  auto held = std::make_shared<HeldReadStore>(folder.path());
  ProviderContainer preferences({overrideWithValue(secureStoreProvider, std::static_pointer_cast<SecureStore>(held))});
  EXPECT_EQ(preferences.read(usbPrinterNameProvider), std::nullopt);  // the read is still waiting
  // The stored 80 has not arrived, so the default is shown. This also starts the read that is
  // awaited below.
  EXPECT_EQ(preferences.read(paperWidthProvider), ReceiptWidth::mm58);
  // The write goes through while reads are held, which puts the setter ahead of the first read's
  // answer.
  awaitTask(preferences.notifier(usbPrinterNameProvider).setUrl(QStringLiteral("ipp://localhost/printers/new")));
  held->holding = false;
  // The width turning to 80 proves that held reads are now being answered. The address was asked
  // for before it, so its old value has had its chance to overwrite the new one.
  ASSERT_TRUE(processEventsUntil([&] { return preferences.read(paperWidthProvider) == ReceiptWidth::mm80; }));
  EXPECT_EQ(preferences.read(usbPrinterNameProvider), std::optional<QString>(QStringLiteral("ipp://localhost/printers/new")));
  // Checked through the fixture's own store, which shows that the late read left the new entry on
  // disk as well.
  EXPECT_EQ(stored(kPrinterUsbUrlKey), std::optional<QString>(QStringLiteral("ipp://localhost/printers/new")));
}

}  // namespace printer_preferences_test
}  // namespace tavro::test
