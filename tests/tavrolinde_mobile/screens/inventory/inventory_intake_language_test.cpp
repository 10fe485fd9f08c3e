// The serialized stock-in and the product import opened in English and switched to Bengali while they show,
// over a real database file and a loopback server as the cloud API: the stock-in with a model, prices, a
// grade, unit fields and serials typed (a mistyped IMEI and a suffixed number among them) and scrolled, empty
// in a narrow window, and in a shop without gadgets; the import with a file whose rows have issues and a
// duplicate name, scrolled, with a file missing a column, a workbook without sheets, a file too large, an
// import refused for want of a connection, and one the server took.
// None of them may keep an English text the page has in Bengali, lose what the user typed, chose or read from
// the file, or ask the server again.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/product_import_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tests/support/live_language_check.h"
#include "tests/support/xlsx_fixture.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavro::inventory_intake_language_test {

using Json = nlohmann::ordered_json;
using periphery_test::PeripheryRig;
using receiving_test::ReceivingRig;

// One page state to check, for either kind of rig. The functions run in the order open, change,
// kept; change and kept may be null and are then skipped. The strings are plain pointers, so they
// must outlive the case, as literals do.
template <class Rig, class Options>
struct PageCase {
  const char *page;
  // Serves and opens the page in the language asked for.
  std::function<void(Rig &rig, bool bengali)> open;
  // What shows once the page is drawn.
  const char *shown;
  // What the user does before the switch, and what must still hold after it.
  std::function<void(Rig &rig)> change;
  // Runs only on the page that was switched, while the app is still in Bengali, so it may compare
  // with Bengali texts.
  std::function<void(Rig &rig)> kept;
  // Last and defaulted, so that a case that needs no special rig can leave it out.
  Options options = {};
};

// Each page opened in English, in Bengali, and in English then switched to Bengali.
template <class Rig, class Options>
void checkSwitches(const std::vector<PageCase<Rig, Options>> &cases) {
  // Puts the process-wide locale back however the function is left, so that later tests do not
  // inherit a language from this one.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const PageCase<Rig, Options> &c : cases) {
    SCOPED_TRACE(c.page);
    // The one path that all three rigs take: open, wait, change, then collect the texts. It
    // returns a value, so it can only use EXPECT; gtest's ASSERT needs a function that returns
    // void.
    const auto opened = [&](Rig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      // What the user changes is changed on the page drawn whole: an answer drawn later rebuilds what it holds.
      test::settledTextsIn(rig.window());
      // The same changes are made on the two reference pages too. Otherwise texts that appear only
      // after typing, such as warnings, would be missing from the sets the switched page is
      // compared with.
      if (c.change) c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    Rig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    Rig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    Rig rig(c.options);
    opened(rig, false);
    // Taken after the page has settled and the user's changes are done, so that only requests
    // caused by the switch can raise it.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    // The switched page is judged against the two reference pages, one opened in each language, so
    // no list of translated strings has to be kept here.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check itself: if the English texts are passed off as the switched page,
    // leftovers must be reported. Without it, a page whose texts were never collected would pass
    // unnoticed.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (c.kept) c.kept(rig);
    // The next case opens its first page in English, so the language is set back after kept has
    // run and before the loop goes on.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// The scroll area that shows below the page named `screen` in `window`.
QScrollArea *scrollBelow(QWidget *window, const char *screen) {
  auto *page = window->findChild<QWidget *>(QString::fromLatin1(screen));
  if (!page) return nullptr;
  // A page can hold several scroll areas, some of them hidden, so the first one not hidden within
  // the page is taken. A missing page or no such area gives null, which scrollTo turns into a test
  // failure.
  for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
    if (area->isVisibleTo(page)) return area;
  }
  return nullptr;
}

// Waits until the content is tall enough before scrolling, because a scroll bar clamps its value:
// asking for 120 while the maximum is 80 would leave it at 80, and the later comparison with 120
// would fail for the wrong reason. A failed ASSERT leaves only this helper, and the caller carries
// on.
template <class Rig>
void scrollTo(Rig &rig, QScrollArea *area, int place) {
  ASSERT_NE(area, nullptr);
  rig.settleUntil([&] { return area->verticalScrollBar()->maximum() >= place; });
  ASSERT_GE(area->verticalScrollBar()->maximum(), place) << "the page scrolls";
  area->verticalScrollBar()->setValue(place);
}

// --- serialized stock-in ----------------------------------------------------------------------------------

receiving_test::RigOptions shopOf(BusinessVertical vertical) {
  receiving_test::RigOptions options;
  options.vertical = vertical;
  return options;
}

// Opens the stock-in directly with a given model. An empty model id opens it with none chosen,
// which is the state the narrow window case checks.
void openIntake(ReceivingRig &rig, bool bengali, const QString &modelId, QSize size) {
  rig.router->go(QStringLiteral("/home/inventory/serialized-intake"));
  rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), modelId, QString(), parent); }, size,
           bengali);
}

// A model with a unit in stock under "SN123456", so that "SN123456-2" is flagged as a suffixed number.
void openIntakeWithModel(ReceivingRig &rig, bool bengali) {
  // The product and its unit are stored before the screen is opened, so both are there from its
  // first read.
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"), {{"inventory_mode", "serialized"}, {"selling_price_minor", 50000}});
  rig.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, received_at, updated_at)"
                                  " VALUES ('shop', 'u1', 'p1', 'in_stock', 'SN123456', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z')"));
  openIntake(rig, bengali, QStringLiteral("p1"), {1200, 640});
}

// Replaces whatever the field holds, including a value the page filled in, by selecting it all and
// deleting it before typing. The text goes in as key presses, so the field's own input handling
// runs as it does for a user.
void typeInto(ReceivingRig &rig, const QString &key, const QString &text) {
  auto *edit = rig.visible<QLineEdit>(key);
  ASSERT_NE(edit, nullptr) << key.toStdString();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Works for any kind of button and settles briefly afterwards, so that widgets the click brings up
// exist before the next step looks for them.
void press(ReceivingRig &rig, const QString &key) {
  auto *button = rig.visible<QAbstractButton>(key);
  ASSERT_NE(button, nullptr) << key.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  rig.settle(10);
}

// Finds the bar by its C++ type, so no object name is needed, and passes over bars that are hidden
// in the window.
AppSaveBar *saveBarIn(QWidget *window) {
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (auto *bar = dynamic_cast<AppSaveBar *>(widget); bar && bar->isVisibleTo(window)) return bar;
  }
  return nullptr;
}

// Three lines for three outcomes. The first number passes the Luhn check with a digit sum of 70;
// the second differs only in its last digit, giving 69, so it fails. The third is the stocked
// "SN123456" with a suffix.
const QString kIntakeSerials = QStringLiteral("356938035643809\n356938035643808\nSN123456-2");

TEST(InventoryIntakeLanguageTest, SerializedStockInTurnsBengaliWithWhatWasTypedAndChosen) {
  const std::vector<PageCase<ReceivingRig, receiving_test::RigOptions>> cases{
      {"a model with prices, a grade, unit fields and serials typed, scrolled", openIntakeWithModel, "serialized-intake-field-color",
       [](ReceivingRig &rig) {
         typeInto(rig, QStringLiteral("serialized-intake-sell-price"), QStringLiteral("455.50"));
         typeInto(rig, QStringLiteral("serialized-intake-cost"), QStringLiteral("400"));
         press(rig, QStringLiteral("serialized-intake-grade-grade_a"));
         typeInto(rig, QStringLiteral("serialized-intake-field-color"), QStringLiteral("Blue"));
         // The battery field is behind this button, and typeInto needs a visible field, so the
         // press has to come first.
         press(rig, QStringLiteral("serialized-intake-more-fields"));
         typeInto(rig, QStringLiteral("serialized-intake-field-battery_health_pct"), QStringLiteral("91"));
         typeInto(rig, QStringLiteral("serialized-intake-warranty"), QStringLiteral("365"));
         auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"));
         // The serial list is filled last and keeps the focus, which the check after the switch
         // relies on.
         serials->setFocus();
         serials->setPlainText(kIntakeSerials);
         // The suffix warning is waited for before the switch, so that the switch has an existing
         // warning to turn into Bengali.
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialized-intake-suffix-warning-SN123456-2")) != nullptr; }));
         // Scrolling comes after all the typing, since moving the focus between fields could shift
         // the page. The value 120 must match the one compared after the switch.
         scrollTo(rig, scrollBelow(rig.window(), "serialized-intake-screen"), 120);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-sell-price"))->text(), QStringLiteral("455.50"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-cost"))->text(), QStringLiteral("400"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-warranty"))->text(), QStringLiteral("365"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-color"))->text(), QStringLiteral("Blue"));
         // Checked on its own first, because the next line reads through the pointer and the field
         // is gone if the extra fields have closed.
         ASSERT_NE(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-battery_health_pct")), nullptr) << "more fields stay open";
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-battery_health_pct"))->text(), QStringLiteral("91"));
         EXPECT_TRUE(rig.visible<QAbstractButton>(QStringLiteral("serialized-intake-grade-grade_a"))->isChecked());
         // The grade that was not pressed is checked too, so a rebuilt page that went back to
         // another choice would be caught.
         EXPECT_FALSE(rig.visible<QAbstractButton>(QStringLiteral("serialized-intake-grade-brand_new"))->isChecked());
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text(), QStringLiteral("Vivo mobile Y21"));
         auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"));
         EXPECT_EQ(serials->toPlainText(), kIntakeSerials);
         EXPECT_TRUE(serials->hasFocus()) << "a scanner still types into the list";
         // The placeholder is not painted while the list holds text, so it is read from the widget
         // directly.
         EXPECT_EQ(serials->placeholderText(), QStringLiteral("প্রতি লাইনে একটি সিরিয়াল / আইএমইআই স্ক্যান বা টাইপ করুন"));
         // All three lines count as units; the warnings about the IMEI and the suffix do not take
         // a line out of the count.
         EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-count")), QStringLiteral("৩টি ইউনিট প্রস্তুত"));
         EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-imei-warning")), QStringLiteral("⚠ ১টি IMEI ভুল হতে পারে (চেকসাম মেলেনি)"));
         EXPECT_TRUE(rig.textOf(QStringLiteral("serialized-intake-suffix-warning-SN123456-2")).startsWith(QStringLiteral("SN123456-2 কি SN123456-এর")))
             << "the suffix warning is told again";
         EXPECT_EQ(saveBarIn(rig.window())->props().label, QStringLiteral("৩টি ইউনিট সারিবদ্ধ করুন"));
         EXPECT_EQ(scrollBelow(rig.window(), "serialized-intake-screen")->verticalScrollBar()->value(), 120) << "where it was scrolled";
         // Switching the language must not submit anything, so no receive may be waiting in the
         // outbox.
         EXPECT_TRUE(rig.outbox(QStringLiteral("product_unit.new_receive")).isEmpty());
       },
       shopOf(BusinessVertical::gadget)},
      {"an empty stock-in in a narrow window",
       [](ReceivingRig &rig, bool bengali) { openIntake(rig, bengali, QString(), {800, 700}); }, "serialized-intake-chip-valid", nullptr,
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text(), QStringLiteral("একটি সিরিয়ালযুক্ত মডেল খুঁজুন"));
         // With no model chosen the save bar gives its reason for blocking, and that reason has to
         // change language as well.
         EXPECT_EQ(saveBarIn(rig.window())->props().blockReason, QStringLiteral("প্রথমে একটি সিরিয়ালযুক্ত মডেল বাছুন।"));
         EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-queue-pane")), nullptr);
         // The scanner is listened to once, not again for the page told anew.
         EXPECT_TRUE(rig.container->read(posHardwareProvider)->scanStream().hasListeners());
       },
       shopOf(BusinessVertical::gadget)},
      {"a stock-in in a shop without gadgets",
       [](ReceivingRig &rig, bool bengali) { openIntake(rig, bengali, QStringLiteral("p1"), {900, 700}); }, "serialized-intake-not-gadget",
       nullptr, [](ReceivingRig &rig) { EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-serials")), nullptr); },
       shopOf(BusinessVertical::virarozi)},
  };
  checkSwitches(cases);
}

// --- product import ---------------------------------------------------------------------------------------

QByteArray importCsvOf(const QStringList &lines) {
  // Builds a file with all six columns in the order the line helpers use, ending in a newline.
  return (QStringLiteral("name,strength,dosage_form,pack_size,mrp_minor,selling_price_minor\n") + lines.join(QLatin1Char('\n')) +
          QLatin1Char('\n'))
      .toUtf8();
}

// Rows without issues, numbered from 1: index 2 gives "Product 3", the name used for the
// duplicate.
QStringList goodLines(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines.append(QStringLiteral("Product %1,500 mg,Tablet,3x10,1200,1000").arg(i + 1));
  return lines;
}

void openImport(PeripheryRig &rig, bool bengali) {
  rig.open<ProductImportScreen>([&](QWidget *parent) { return new ProductImportScreen(*rig.container, rig.router.get(), parent); }, {900, 640},
                                bengali);
}

// The file is queued before the click, because the click is what asks the dialog for it. The
// button taking on the file's name marks the file as handled, and that also holds for files that
// fail to parse, so the error cases can use this helper too.
void pickFile(PeripheryRig &rig, const QString &name, const QByteArray &bytes) {
  rig.dialogs->queueFile(rig.writeFile(name, bytes));
  rig.click(QStringLiteral("product-import-pick"));
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *pick = rig.find<QPushButton>(QStringLiteral("product-import-pick"));
    return pick && pick->text() == name;
  }));
}

// For a file that is already on disk and is expected to be refused. It waits for the error and not
// for the button's name, and leaves it to the case's later check to fail if none appears.
void pickPath(PeripheryRig &rig, const QString &path) {
  rig.dialogs->queueFile(path);
  rig.click(QStringLiteral("product-import-pick"));
  rig.settleUntil([&] { return rig.find(QStringLiteral("product-import-parse-error")) != nullptr; });
}

// Twelve rows, two with issues (one past the preview), one naming a product already in the shop.
QStringList issueLines() {
  // Index 1 is reported as row 2 and index 8 as row 9, since rows count from 1 without the header.
  // Row 2 has a pack size that can't be read; row 9 has a readable one but no selling price. Index
  // 2 is left alone so that "Product 3" still matches the shop.
  QStringList lines = goodLines(12);
  lines[1] = QStringLiteral("Napa,500 mg,Tablet,three boxes,1200,");
  lines[8] = QStringLiteral("Ace,,,30's,1200,");
  return lines;
}

TEST(InventoryIntakeLanguageTest, ProductImportTurnsBengaliWithTheFileItRead) {
  // Used only by the refused import: neither signed in nor with a database.
  periphery_test::RigOptions offline;
  offline.signedIn = false;
  offline.withDatabase = false;
  const std::vector<PageCase<PeripheryRig, periphery_test::RigOptions>> cases{
      {"a file whose rows have issues and a duplicate name, scrolled",
       [](PeripheryRig &rig, bool bengali) {
         // Stored before the page opens, with the same name as the file's third row, which is what
         // makes that row a duplicate.
         rig.database->connection().execute(
             QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                            " VALUES ('p1', 'sku-1', 'Product 3', 100, 90, 1, '2025-01-01T00:00:00.000Z')"));
         openImport(rig, bengali);
       },
       "product-import-pick",
       [](PeripheryRig &rig) {
         pickFile(rig, QStringLiteral("medicines.csv"), importCsvOf(issueLines()));
         scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("product-import-body")), 150);
       },
       [](PeripheryRig &rig) {
         EXPECT_EQ(rig.text(QStringLiteral("product-import-row-count")), QStringLiteral("১২টি সারি প্রস্তুত"));
         // The widget's name uses the index from 0 while the text counts from 1, so row-error-1
         // speaks of row 2. The cell's own text, "three boxes", stays as it was in the file.
         EXPECT_EQ(rig.text(QStringLiteral("product-import-row-error-1")),
                   QStringLiteral("সারি ২: pack_size: “three boxes” পড়া গেল না — ইনভয়েসে যেভাবে আছে সেভাবে লিখুন (3x10, 30's, 1 Bot, 100ML)"));
         EXPECT_TRUE(rig.text(QStringLiteral("product-import-row-errors-text")).startsWith(QStringLiteral("সারি ৯: দাম:")))
             << rig.text(QStringLiteral("product-import-row-errors-text")).toStdString();
         EXPECT_TRUE(rig.text(QStringLiteral("product-import-dup-warning-text")).endsWith(QStringLiteral(": Product 3")));
         EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-pick"))->text(), QStringLiteral("medicines.csv"));
         EXPECT_EQ(rig.text(QStringLiteral("product-import-row-title-0")), QStringLiteral("Product 1 · 500 mg · Tablet"));
         // Changing the language must not clear the issues and so let the file be sent.
         EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("product-import-submit"))->isEnabled()) << "the issues still block";
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("product-import-body"))->verticalScrollBar()->value(), 150) << "where it was scrolled";
       }},
      {"a file missing a column", openImport, "product-import-pick",
       [](PeripheryRig &rig) { pickFile(rig, QStringLiteral("short.csv"), QByteArrayLiteral("name,selling_price_minor\nNapa,100\n")); },
       [](PeripheryRig &rig) {
         // The file also lacks strength, dosage_form and pack_size, yet only mrp_minor is named,
         // so the other three are not required. The column name itself is not translated.
         EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), QStringLiteral("অনুপস্থিত কলাম: mrp_minor"));
         EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-pick"))->text(), QStringLiteral("short.csv"));
       }},
      {"a workbook without sheets", openImport, "product-import-pick",
       [](PeripheryRig &rig) {
         // Nothing is added to the workbook before it is zipped, so it is a file of the right kind
         // with no sheet in it.
         test::HandXlsx empty;
         pickFile(rig, QStringLiteral("empty.xlsx"), empty.zip(rig.folder.path()));
       },
       [](PeripheryRig &rig) { EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), QStringLiteral("খালি ওয়ার্কবুক")); }},
      {"a file too large to read", openImport, "product-import-pick",
       [](PeripheryRig &rig) {
         const QString huge = QDir(rig.folder.path()).filePath(QStringLiteral("huge.csv"));
         QFile file(huge);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         // One byte over 64 MB, that is 67,108,865 bytes. Resizing sets the length without
         // building that much data in memory.
         ASSERT_TRUE(file.resize(64LL * 1024 * 1024 + 1));
         file.close();
         pickPath(rig, huge);
       },
       [](PeripheryRig &rig) { EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), QStringLiteral("ফাইল অনেক বড় (সর্বোচ্চ 64 MB)")); }},
      {"an import refused for want of a connection", openImport, "product-import-pick",
       [](PeripheryRig &rig) {
         pickFile(rig, QStringLiteral("ok.csv"), importCsvOf(goodLines(2)));
         rig.click(QStringLiteral("product-import-submit"));
         ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("product-import-error")) != nullptr; }));
       },
       [](PeripheryRig &rig) {
         EXPECT_EQ(rig.text(QStringLiteral("product-import-error")), QStringLiteral("আমদানি ব্যর্থ: অফলাইন — আমদানি অনলাইনে প্রয়োজন"));
         // A refused import keeps the rows that were read, so the user can try again without
         // picking the file anew.
         EXPECT_EQ(rig.text(QStringLiteral("product-import-row-count")), QStringLiteral("২টি সারি প্রস্তুত"));
       },
       offline},
      {"an import the server took",
       [](PeripheryRig &rig, bool bengali) {
         // The answer is in place before the page opens. Its count of 3 matches the three rows
         // sent and is the number the Bengali message must show.
         rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/import"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"created", 3}}}}));
         openImport(rig, bengali);
       },
       "product-import-pick",
       [](PeripheryRig &rig) {
         pickFile(rig, QStringLiteral("ok.csv"), importCsvOf(goodLines(3)));
         rig.click(QStringLiteral("product-import-submit"));
         // The success message has to be on screen before the switch, otherwise there would be
         // nothing to translate and the request count could still change.
         ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("product-import-imported")) != nullptr; }));
       },
       [](PeripheryRig &rig) {
         EXPECT_EQ(rig.text(QStringLiteral("product-import-imported")), QStringLiteral("৩ টি পণ্য আমদানি হয়েছে"));
         EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("product-import-submit"))->isEnabled()) << "the same rows are not sent twice";
         // Still a single POST after the switch, so redrawing the page did not send the import
         // again.
         EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/import")).size(), 1);
       }},
  };
  checkSwitches(cases);
}

}  // namespace tavro::inventory_intake_language_test
