// The edit unit sheet and the used-stock register with its bulk bar and CSV, over real unit rows, the
// loopback server, the fake photo source and the fake save dialog.
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/units/units_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::used_stock_screen_test {

using namespace units_test;

// Both fixtures find widgets by object name, act on them as a user would, then check what reached
// the loopback server, the local database or the disk. EditUnitSheetTest stores one unit, opens
// the sheet on it and compares the PATCH bodies. UsedStockTest seeds three used units and a new
// one, and its subclasses vary the rights, the vertical or the client through the rig's
// constructor. A test adds any rows of its own first, then calls open(), and looks for widgets
// after that. GoogleTest builds a fresh fixture, and so a fresh rig, for each test.
const QString kUnitPath = QStringLiteral("/api/product-units/u1");

class EditUnitSheetTest : public ::testing::Test {
 protected:
  // These are the default answers. A test that needs another one routes the same method and path
  // again, as the refused save does with PATCH.
  EditUnitSheetTest() {
    rig.addPhone(QStringLiteral("p1"), QStringLiteral("iPhone 13"));
    rig.server.route(QStringLiteral("PATCH"), kUnitPath, LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "u1"}}}}));
    // The answer succeeds but its data is empty, so it offers no upload address. In the failed
    // upload test the photos then arrive as PUT calls on the unit's own photo path.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/product-units/photo-upload-url"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json::object()}}));
  }
  // The unit goes into the database and is read back through the repository, so the sheet starts
  // from what the stored columns parse to and not from a struct filled in by hand. Call it once
  // per test, since the id u1 is fixed.
  void open(const std::vector<std::pair<QString, QVariant>> &columns = {}) {
    rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"), columns);
    const std::optional<ProductUnit> unit = ProductUnitRepository(rig.database, QStringLiteral("shop")).findById(QStringLiteral("u1"));
    ASSERT_TRUE(unit);
    UsedStockUnit row;
    row.unit = *unit;
    row.productName = QStringLiteral("iPhone 13");
    QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1100, 1000});
    // The sheet's task runs until the sheet closes, so it is started without waiting for it. The
    // callback counts its runs in `changed`, which closedWith() reads.
    fireAndForget(showEditUnitSheet(host, *rig.container, row, [this]() -> QCoro::Task<void> {
                    ++changed;
                    co_return;
                  }),
                  QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-sheet")) != nullptr; }));
  }
  QLineEdit *field(const char *key) { return rig.visible<QLineEdit>(QString::fromLatin1(key)); }
  // Clears and types with key events, because QLineEdit reports those as edits by the user, which
  // setText() does not. An empty text leaves the field blank, which is how a test clears a value.
  void retype(const char *key, const QString &text) {
    QLineEdit *edit = field(key);
    ASSERT_NE(edit, nullptr) << key;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(edit, text);
  }
  void save() { rig.clickButton(QStringLiteral("edit-unit-save")); }
  // Reads the server's record again on each call, so a test can check that it is empty, save, and
  // then check the new body.
  QList<Json> patches() {
    QList<Json> bodies;
    for (const LoopbackHttpRequest &request : rig.calls(QStringLiteral("PATCH"), kUnitPath)) bodies.append(request.bodyJson());
    return bodies;
  }
  // Waits for the notice, the vanished sheet and the callback together, as they need not come in
  // the same turn of the event loop. The callback must have run exactly once: a second run makes
  // this time out and return false.
  bool closedWith(const QString &text) {
    return rig.settleUntil([&] { return rig.snack() == text && rig.visible(QStringLiteral("edit-unit-sheet")) == nullptr && changed == 1; });
  }

  UnitsRig rig;
  int changed = 0;
};

// The price is stored in hundredths: 150000 shows as 1500.00, and "1,250.5" loses its comma and
// goes out as 125050. A price that cannot be read, or is blank, counts as no change, whereas a
// cleared colour is sent as null.
TEST_F(EditUnitSheetTest, StoredPriceShowsInTakaAndUntouchedSendsNothing) {
  open({{"selling_price_minor", 150000}, {"color", "Black"}});
  EXPECT_EQ(field("edit-unit-price")->text(), QStringLiteral("1500.00"));
  save();
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("No changes to save")));
  for (const QString &unreadable : {QStringLiteral("1.2.3"), QString()}) {
    retype("edit-unit-price", unreadable);
    save();
    EXPECT_TRUE(rig.waitSnack(QStringLiteral("No changes to save")));
  }
  // The same notice follows all three saves, so this empty list is what shows that none of them
  // called the server.
  EXPECT_TRUE(patches().isEmpty());
  retype("edit-unit-price", QStringLiteral("1,250.5"));
  retype("edit-unit-color", QString());
  save();
  ASSERT_TRUE(closedWith(QStringLiteral("Device updated")));
  ASSERT_EQ(patches().size(), 1);
  // The body is compared whole, so a field that was not edited must be absent from it, not
  // repeated with its old value.
  EXPECT_EQ(patches().first(), (Json{{"selling_price_minor", 125050}, {"color", nullptr}}));
}

// Tries the first value above each upper bound, 101 and 3651, and then the lower bound itself.
// Zero is a real value for both fields: it must be sent as 0 and not be taken for blank.
TEST_F(EditUnitSheetTest, BatteryAndWarrantyBoundsStopTheSave) {
  open({{"battery_health_pct", 90}});
  const std::vector<std::tuple<const char *, QString, QString>> refused{
      {"edit-unit-battery", QStringLiteral("101"), QStringLiteral("Battery must be 0–100")},
      {"edit-unit-warranty", QStringLiteral("3651"), QStringLiteral("Warranty must be 0–3650 days")}};
  for (const auto &[key, text, message] : refused) {
    retype(key, text);
    save();
    EXPECT_TRUE(rig.waitSnack(message)) << rig.snack().toStdString();
    // Blanks the refused field before the next turn, or the battery's 101 could still stop the
    // save when the warranty message is expected.
    retype(key, QString());
  }
  EXPECT_TRUE(patches().isEmpty());
  retype("edit-unit-battery", QStringLiteral("0"));
  retype("edit-unit-warranty", QStringLiteral("0"));
  save();
  ASSERT_TRUE(closedWith(QStringLiteral("Device updated")));
  EXPECT_EQ(patches().first(), (Json{{"battery_health_pct", 0}, {"warranty_days", 0}}));
}

// The listed flag belongs to the product and not to the unit. Saving it alone therefore writes the
// products row and queues a product.update in the outbox, and the unit's PATCH is never called.
TEST_F(EditUnitSheetTest, ModelFlagAloneIsQueuedLocallyWithoutAUnitCall) {
  open();
  auto *listed = rig.visible<QCheckBox>(QStringLiteral("edit-unit-listed"));
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->isChecked());
  listed->click();
  EXPECT_TRUE(rig.textOf(QStringLiteral("edit-unit-listed-hint")).startsWith(QStringLiteral("Hidden from your website")));
  save();
  ASSERT_TRUE(closedWith(QStringLiteral("Device updated")));
  EXPECT_TRUE(patches().isEmpty());
  const QList<Json> queued = rig.outbox(QStringLiteral("product.update"));
  ASSERT_EQ(queued.size(), 1);
  // Searches the dumped text, so the flag is found at whatever depth the payload holds it.
  EXPECT_EQ(queued.first().dump().find("\"listed\":false") != std::string::npos, true) << queued.first().dump();
  EXPECT_EQ(rig.count(QStringLiteral("SELECT listed FROM products WHERE id = 'p1'")), 0);
}

// Until the save, the server still holds k0, k1 and k2, so a photo must be fetched by its stored
// position. With the middle one removed, k2 is still asked for with i=2; renumbering it to 1 would
// show the removed k1. The first position carries no index. The saved list then closes the gap:
// k0, k2.
TEST_F(EditUnitSheetTest, KeptPhotosUseTheirStoredPositionsAndRemovalsKeepOrder) {
  open({{"photos_r2_keys_json", R"(["k0","k1","k2"])"}});
  auto *middle = rig.visible(QStringLiteral("edit-unit-photo-1-remove"));
  ASSERT_NE(middle, nullptr);
  rig.clickButton(QStringLiteral("edit-unit-photo-1-remove"));
  const QString origin = rig.server.origin();
  // Gives an empty string when the frame or its thumbnail is missing, so the comparison below
  // fails with a readable message instead of a crash.
  const auto url = [&](const char *key) {
    auto *frame = rig.visible(QString::fromLatin1(key));
    auto *thumb = frame ? frame->findChild<ProductThumb *>() : nullptr;
    return thumb ? thumb->property("photoUrl").toString() : QString();
  };
  EXPECT_EQ(url("edit-unit-photo-0"), origin + QStringLiteral("/api/public/product-units/u1/photo?virarozi_id=vz_shop"));
  EXPECT_EQ(url("edit-unit-photo-2"), origin + QStringLiteral("/api/public/product-units/u1/photo?virarozi_id=vz_shop&i=2"));
  EXPECT_EQ(rig.visible(QStringLiteral("edit-unit-photo-1")), nullptr);
  save();
  ASSERT_TRUE(closedWith(QStringLiteral("Device updated")));
  EXPECT_EQ(patches().first(), (Json{{"photos_r2_keys", {"k0", "k2"}}}));
}

// The limit counts stored and newly picked photos together: eleven stored leave room for one, and
// the twelfth disables the button and changes the hint.
TEST_F(EditUnitSheetTest, TwelvePhotosAtMost) {
  QStringList keys;
  // Each key carries its own JSON quotes, so that joining them with commas inside brackets gives a
  // valid array for the column.
  for (int i = 0; i < 11; ++i) keys.append(QStringLiteral("\"k%1\"").arg(i));
  open({{"photos_r2_keys_json", QStringLiteral("[%1]").arg(keys.join(QChar(u',')))}});
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("edit-unit-add-photo"))->isEnabled());
  rig.photos->queue.push_back(tinyPhoto(QStringLiteral("twelfth.png")));
  rig.clickButton(QStringLiteral("edit-unit-add-photo"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-new-photo-0")) != nullptr; }));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("edit-unit-add-photo"))->isEnabled());
  EXPECT_EQ(rig.textOf(QStringLiteral("edit-unit-photo-line")), QStringLiteral("Maximum number of photos reached."));
  // Removing the new photo brings the count back to eleven, which enables the button again. The
  // next pick then throws, and the sheet must turn that into a notice.
  rig.photos->throwNext = true;
  rig.clickButton(QStringLiteral("edit-unit-new-photo-0-remove"));
  rig.clickButton(QStringLiteral("edit-unit-add-photo"));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Couldn't add the photo.")));
}

// One failed upload must not stop the others or lose the edit. Of three new photos the second gets
// a 500, so the unit is saved with k0, n1 and n3, and the notice tells of the failure. The PATCH
// carries the returned keys, so it can only follow the uploads.
TEST_F(EditUnitSheetTest, APhotoThatFailsToUploadIsToldNotHidden) {
  open({{"photos_r2_keys_json", R"(["k0"])"}});
  int put = 0;
  // The counter both picks the call that fails and names the keys, so n3 in the saved list proves
  // that the third upload ran after the second had failed. It is captured by reference and must
  // outlive the uploads, which the wait for the closed sheet ensures.
  rig.server.route(QStringLiteral("PUT"), QStringLiteral("/api/product-units/u1/photo"), [&put](const LoopbackHttpRequest &) {
    ++put;
    if (put == 2) return LoopbackHttpResponse::json(500, Json{{"ok", false}});
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"key", QStringLiteral("n%1").arg(put).toStdString()}}}});
  });
  for (const char *name : {"a.png", "b.png", "c.png"}) {
    rig.photos->queue.push_back(tinyPhoto(QString::fromLatin1(name)));
    rig.clickButton(QStringLiteral("edit-unit-add-photo"));
  }
  // New photos are numbered from 0 on their own, apart from the stored ones, so index 2 is the
  // third pick.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-new-photo-2")) != nullptr; }));
  save();
  ASSERT_TRUE(closedWith(QStringLiteral("Saved — but the photos couldn't be uploaded. Try again.")));
  EXPECT_EQ(put, 3);
  ASSERT_EQ(patches().size(), 1);
  EXPECT_EQ(patches().first(), (Json{{"photos_r2_keys", {"k0", "n1", "n3"}}}));
}

// The notice is chosen by the error code, not by the server's message, which is "sold" here. The
// save button must be enabled again so that the user can retry, and the callback must not run, as
// nothing was changed.
TEST_F(EditUnitSheetTest, ARefusedSaveKeepsTheSheetOpen) {
  open();
  rig.server.route(QStringLiteral("PATCH"), kUnitPath,
                   LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "unit_not_editable"}, {"message", "sold"}}}}));
  retype("edit-unit-storage", QStringLiteral("256GB"));
  save();
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Only in-stock devices can be edited")));
  EXPECT_NE(rig.visible(QStringLiteral("edit-unit-sheet")), nullptr);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("edit-unit-save"))->isEnabled());
  EXPECT_EQ(changed, 0);
}

// The used-stock register.
class UsedStockTest : public ::testing::Test {
 protected:
  // The last argument of addUnit sets the order: a, b and c get 3, 2 and 1 minutes, so newest
  // first lists them as a, b, c. The new unit n has 4 and would lead the list if it were let in.
  // Rights, vertical and overrides come in as parameters because the rig takes them only when it
  // is built.
  explicit UsedStockTest(std::optional<QStringList> permissions = std::nullopt, BusinessVertical vertical = BusinessVertical::gadget,
                         std::vector<Override> more = {})
      : rig(std::move(permissions), vertical, std::move(more)) {
    rig.addPhone(QStringLiteral("p1"), QStringLiteral("iPhone 13"));
    rig.addUnit(QStringLiteral("a"), QStringLiteral("p1"), {{"is_used", 1}, {"imei", "356938035643809"}, {"color", "Starlight"}}, 3);
    rig.addUnit(QStringLiteral("b"), QStringLiteral("p1"), {{"is_used", 1}, {"serial_no", "F2LXK0"}}, 2);
    rig.addUnit(QStringLiteral("c"), QStringLiteral("p1"),
                {{"is_used", 1}, {"image_url", "https://cdn.example/c.jpg"}, {"photos_r2_keys_json", R"(["own"])"}}, 1);
    rig.addUnit(QStringLiteral("n"), QStringLiteral("p1"), {{"imei", "111"}}, 4);  // new stock: never listed here
  }
  // Returns once the loading marker is gone, so a test can read the rows straight away. `q` is the
  // search text the route would bring.
  UsedStockScreen *open(std::optional<QString> q = std::nullopt) {
    screen = rig.show([&](QWidget *parent) { return new UsedStockScreen(*rig.container, rig.router.get(), q, parent); }, {1100, 900});
    rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-loading")) == nullptr; });
    return screen;
  }
  // Gives the unit ids in the order the rig finds the rows. The prefix "used-stock-row-" is 15
  // characters long, hence mid(15): "used-stock-row-a" gives "a".
  QStringList rows() const {
    QStringList ids;
    for (QWidget *row : rig.visibleNamed(QStringLiteral("used-stock-row-"))) ids.append(row->objectName().mid(15));
    return ids;
  }
  // Replaces the search text; an empty one just clears the field.
  void search(const QString &text) {
    auto *field = rig.visible<QLineEdit>(QStringLiteral("used-stock-search"));
    field->clear();
    QTest::keyClicks(field, text);
    rig.settle(10);
  }
  // A click toggles, so a second call for the same unit clears its tick. The unit must be listed
  // at that moment.
  void tick(const QString &id) {
    rig.visible<QCheckBox>(QStringLiteral("used-stock-select-") + id)->click();
    rig.settle(10);
  }

  UnitsRig rig;
  // Null until open() has run. The window's widget tree owns the screen.
  UsedStockScreen *screen = nullptr;
};

// The route's text is trimmed before it fills the field. Matching ignores case and covers the
// serial number and the colour. A search without hits shows the empty state but not the offer to
// take a device in.
TEST_F(UsedStockTest, TheRouteSearchPrefillsAndNarrows) {
  open(QStringLiteral("  F2LX "));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("used-stock-search"))->text(), QStringLiteral("F2LX"));
  EXPECT_EQ(rows(), QStringList{QStringLiteral("b")});
  search(QStringLiteral("STARLIGHT"));
  EXPECT_EQ(rows(), QStringList{QStringLiteral("a")});
  search(QStringLiteral("zzz"));
  EXPECT_TRUE(rows().isEmpty());
  ASSERT_NE(rig.visible(QStringLiteral("used-stock-empty")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-take-in")), nullptr);
  search(QString());
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// Eighty units with the three seeded ones make 83. The added ones are received from 100 minutes
// on, after a, b and c, so m79 comes first, m00 stands at index 79 and the seeded units close the
// list.
TEST_F(UsedStockTest, ALongListMakesTheRowsItShowsAndTheRestAsItScrollsOrGrows) {
  for (int i = 0; i < 80; ++i) {
    rig.addUnit(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("p1"), {{"is_used", 1}}, 100 + i);
  }
  open();
  // The list sits in the scroll area's viewport.
  auto *area = qobject_cast<QScrollArea *>(rig.visible(QStringLiteral("used-stock-list"))->parentWidget()->parentWidget());
  ASSERT_NE(area, nullptr);
  const qsizetype first = rows().size();
  EXPECT_GT(first, 4) << "the rows fill the view";
  EXPECT_LT(first, 40) << "a keystroke does not make rows far below the view";
  EXPECT_EQ(rows().first(), QStringLiteral("m79")) << "newest first";
  // Scrolling to the end of what is made brings more, until every device is listed, in order.
  for (int turn = 0; turn < 40 && rows().size() < 83; ++turn) {
    // The maximum grows as rows are made, so one jump does not reach the end of the list. The turn
    // limit ends the loop if no more rows come.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    rig.settle(5);
  }
  const QStringList all = rows();
  ASSERT_EQ(all.size(), 83);
  EXPECT_EQ(all.at(79), QStringLiteral("m00"));
  EXPECT_EQ(all.mid(80), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  // A search starts over with the rows it shows; a taller window makes more without any scroll.
  area->verticalScrollBar()->setValue(0);
  // The product name matches all 83 units, so a smaller count here comes from starting over and
  // not from the search narrowing the list.
  search(QStringLiteral("iphone"));
  const qsizetype searched = rows().size();
  EXPECT_GT(searched, 4);
  EXPECT_LT(searched, 40);
  rig.window()->resize(1100, 1800);
  rig.settleUntil([&] { return rows().size() > searched; });
  EXPECT_GT(rows().size(), searched);
}

// The search leaves only b on view, yet the box counts and selects all three in-stock units.
// Changing the filter must empty the selection, or a bulk action could reach units chosen under
// another filter.
TEST_F(UsedStockTest, SelectAllCountsWhatTheSearchHidesAndAFilterChangeEmptiesIt) {
  open();
  search(QStringLiteral("F2LX"));
  auto *all = rig.visible<QCheckBox>(QStringLiteral("used-stock-select-all"));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->text(), QStringLiteral("Select all in-stock units (3)"));
  all->click();
  rig.settleUntil([&] { return screen->selection().size() == 3 && rig.visible(QStringLiteral("used-stock-bulk-bar")) != nullptr; });
  EXPECT_EQ(screen->selection().size(), 3);
  ASSERT_NE(rig.visible(QStringLiteral("used-stock-bulk-bar")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("used-stock-bulk-count")), QStringLiteral("3 selected"));
  rig.clickButton(QStringLiteral("used-stock-filter-sold"));
  EXPECT_TRUE(screen->selection().isEmpty());
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-bulk-bar")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-select-all")), nullptr);
  // The serial search is still in force after the filter change, and the offer to take a device in
  // appears only when no search is set.
  search(QString());
  ASSERT_NE(rig.visible(QStringLiteral("used-stock-take-in")), nullptr) << "an empty search offers to take a device in";
  rig.clickButton(QStringLiteral("used-stock-take-in"));
  EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/serialized-intake"));
}

// Covers the three cases: c has both an image address and its own photos and shows the address, d
// has only its own photos and shows the server's photo route, and a has neither and gets an empty
// address.
TEST_F(UsedStockTest, ThePictureIsTheImageAddressBeforeOwnPhotos) {
  rig.addUnit(QStringLiteral("d"), QStringLiteral("p1"), {{"is_used", 1}, {"photos_r2_keys_json", R"(["own"])"}}, 0);
  open();
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-photo-c"))->property("photoUrl").toString(), QStringLiteral("https://cdn.example/c.jpg"));
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-photo-d"))->property("photoUrl").toString(),
            rig.server.origin() + QStringLiteral("/api/public/product-units/d/photo?virarozi_id=vz_shop"));
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-photo-a"))->property("photoUrl").toString(), QString());
}

TEST_F(UsedStockTest, TheDraftViewIsSharedAsItsCsv) {
  QTemporaryDir folder;
  rig.db().execute(QStringLiteral("UPDATE product_units SET is_draft = 1 WHERE id IN ('a', 'b')"));
  // A spreadsheet would read a cell that begins with an equals sign as a formula. The export must
  // put an apostrophe before it, which is checked below as '=x.
  rig.db().execute(QStringLiteral("UPDATE product_units SET variant_label = '=x' WHERE id = 'a'"));
  open();
  rig.clickButton(QStringLiteral("used-stock-filter-draft"));
  rig.settleUntil([&] { return rows().size() == 2; });
  const QString path = folder.filePath(QStringLiteral("used-stock-draft.csv"));
  rig.dialogs->saveFolder = folder.path();
  rig.clickButton(QStringLiteral("used-stock-share"));
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(path); }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("used-stock-draft.csv"));
  EXPECT_EQ(rig.dialogs->lastOfferedSubject(), QStringLiteral("Used stock (CSV)"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The file opens with the UTF-8 byte order mark. The last hex escape ends at the "m" of "model"
  // only because m is not a hex digit; a heading that began with a to f would be read as part of
  // it.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFmodel,variant,imei,serial,condition,battery_pct,price_paisa,status,received_at\r\n"));
  // A header and two units are three lines with two breaks between them, and no break follows the
  // last line.
  EXPECT_EQ(bytes.count("\r\n"), 2);
  EXPECT_FALSE(bytes.endsWith("\r\n"));
  EXPECT_NE(bytes.indexOf(",'=x,356938035643809,"), -1) << bytes.toStdString();

  // Without a folder the fake dialog acts as cancelled, and with a folder that does not exist the
  // write fails. Each outcome has its own notice.
  rig.dialogs->saveFolder.reset();
  rig.clickButton(QStringLiteral("used-stock-share"));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Sharing cancelled")));
  rig.dialogs->saveFolder = folder.filePath(QStringLiteral("no/such/folder"));
  rig.clickButton(QStringLiteral("used-stock-share"));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Share failed — try again")));
  // The export follows the search, so no hits means nothing to write. The bad folder is still set,
  // which shows that the empty list is noticed before a write can fail.
  search(QStringLiteral("zzz"));
  rig.clickButton(QStringLiteral("used-stock-share"));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Nothing to export")));
}

// The first attempt uses a wrong PIN and must leave the selection as it was, so the user can try
// again without ticking anew. The second succeeds, clears the selection and reloads the list.
TEST_F(UsedStockTest, BulkWriteOffAsksThePinThenReportsAndRefreshes) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk"), [this](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The PIN travels only as a hash of the user id, a colon and the PIN, so the handler compares
    // hashes.
    if (body.value("manager_pin_hash", std::string()) != UnitsRig::pinHash().toStdString()) {
      return LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "manager_pin_invalid"}, {"message", "bad pin"}}}});
    }
    // The handler changes the local row itself, so the list can shrink to b and c only if the
    // screen reads the database again after the answer.
    rig.db().execute(QStringLiteral("UPDATE product_units SET status = 'written_off' WHERE id = 'a'"));
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"affected", 1}, {"skipped", 0}}}});
  });
  open();
  tick(QStringLiteral("a"));
  rig.clickButton(QStringLiteral("used-stock-bulk-write-off"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-bulk-writeoff-pin")) != nullptr; }));
  bool titled = false;
  for (QLabel *label : rig.window()->findChildren<QLabel *>()) titled |= label->isVisibleTo(rig.window()) && label->text() == QStringLiteral("Write off 1 device?");
  EXPECT_TRUE(titled);
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("used-stock-bulk-writeoff-"), QStringLiteral("9999")));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Incorrect manager PIN.")));
  EXPECT_EQ(screen->selection(), QList<QString>{QStringLiteral("a")}) << "a refused action keeps the selection";

  rig.clickButton(QStringLiteral("used-stock-bulk-write-off"));
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("used-stock-bulk-writeoff-")));
  ASSERT_TRUE(rig.waitSnack(QStringLiteral("1 unit removed.")));
  EXPECT_TRUE(screen->selection().isEmpty());
  EXPECT_TRUE(rig.settleUntil([&] { return rows() == QStringList{QStringLiteral("b"), QStringLiteral("c")}; })) << rows().join(',').toStdString();
  const auto sent = rig.calls(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk"));
  // The refused call was recorded too, so there are two, and the last one is the accepted
  // write-off.
  ASSERT_EQ(sent.size(), 2);
  const Json body = sent.last().bodyJson();
  EXPECT_EQ(body.value("action", std::string()), "write_off");
  EXPECT_EQ(body["ids"], (Json{"a"}));
  EXPECT_EQ(body.value("manager_user_id", std::string()), kRigUser.toStdString());
  EXPECT_EQ(body.value("reason", std::string()), "Damaged");
}

// Holds the answer back to look at the time between press and reply. The clear button is disabled
// then, but rows can still be ticked: b is added while a and c are on their way, and must not
// appear in the request. The notice uses the server's count, 0, and not the two units sent.
// Setting drafts asks for no PIN.
TEST_F(UsedStockTest, ToggleSendsWhatWasSelectedWhenPressed) {
  auto gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"affected", 0}}}}).heldBy(gate));
  open();
  tick(QStringLiteral("a"));
  tick(QStringLiteral("c"));
  rig.clickButton(QStringLiteral("used-stock-bulk-set-draft"));
  // Waits until the request has arrived before ticking b; otherwise the test would not show that
  // the ids were fixed at the press.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.calls(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk")).isEmpty(); }));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("used-stock-bulk-clear"))->isEnabled());
  tick(QStringLiteral("b"));
  gate->release();
  ASSERT_TRUE(rig.waitSnack(QStringLiteral("0 units set to draft.")));
  const Json body = rig.calls(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk")).first().bodyJson();
  EXPECT_EQ(body["ids"], (Json{"a", "c"}));
  EXPECT_EQ(body.value("action", std::string()), "set_draft");
  EXPECT_FALSE(body.contains("manager_pin_hash"));
}

class UsedStockOfflineTest : public UsedStockTest {
 protected:
  // Overrides the client provider with a null pointer, which the screen takes as having no
  // connection.
  UsedStockOfflineTest()
      : UsedStockTest(std::nullopt, BusinessVertical::gadget,
                      {overrideWithValue(productsClientProvider, std::shared_ptr<ProductsClient>())}) {}
};

// The draft action is refused at once, while the write-off still asks for the PIN and is refused
// after confirming. Either way nothing is posted and the selection stays for a later try.
TEST_F(UsedStockOfflineTest, WithoutAConnectionNothingIsSent) {
  open();
  tick(QStringLiteral("a"));
  rig.clickButton(QStringLiteral("used-stock-bulk-set-draft"));
  EXPECT_EQ(rig.snack(), QStringLiteral("This needs a connection — try again online."));
  rig.clickButton(QStringLiteral("used-stock-bulk-write-off"));
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("used-stock-bulk-writeoff-")));
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("This needs a connection — try again online.")));
  EXPECT_TRUE(rig.calls(QStringLiteral("POST"), QStringLiteral("/api/product-units/bulk")).isEmpty());
  EXPECT_EQ(screen->selection(), QList<QString>{QStringLiteral("a")});
}

class UsedStockViewerTest : public UsedStockTest {
 protected:
  // Passing a list also moves the rig from its default role to viewer; without that the list would
  // not limit anything.
  UsedStockViewerTest() : UsedStockTest(QStringList{QStringLiteral("inventory.view")}) {}
};

// The rows are still listed, but without tick boxes or edit buttons, and a tap on the row itself
// must not open the edit sheet either.
TEST_F(UsedStockViewerTest, WithoutManageRightsRowsAreReadOnly) {
  open();
  EXPECT_EQ(rows().size(), 3);
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("used-stock-select-")).isEmpty());
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("used-stock-edit-")).isEmpty());
  QWidget *row = rig.visible(QStringLiteral("used-stock-row-a"));
  rig.tap(row);
  EXPECT_EQ(rig.visible(QStringLiteral("edit-unit-sheet")), nullptr);
}

class UsedStockPharmacyTest : public UsedStockTest {
 protected:
  UsedStockPharmacyTest() : UsedStockTest(std::nullopt, BusinessVertical::virarozi) {}
};

// The fixture still seeds the same used units, so the empty list comes from the vertical and not
// from missing data. The share button and the search field are left out as well.
TEST_F(UsedStockPharmacyTest, APharmacyIsToldItIsAGadgetFeature) {
  open();
  ASSERT_NE(rig.visible(QStringLiteral("used-stock-not-gadget")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-share")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("used-stock-search")), nullptr);
  EXPECT_TRUE(rows().isEmpty());
}

}  // namespace tavro::used_stock_screen_test
