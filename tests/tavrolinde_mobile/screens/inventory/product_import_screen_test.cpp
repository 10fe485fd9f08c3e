/*
 * Drives the product import screen from picking a file to the server's answer, with file dialogs
 * that answer from a queue and a loopback server. The fixture writes real files and presses the
 * screen's buttons; the tests then read widgets by object name and the requests the server
 * recorded. Files and server answers must be queued before the press that uses them. Widget names
 * and server errors count rows from 0, while the texts shown count from 1. A second fixture runs
 * the screen with neither a sign-in nor a database.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_import_screen_p.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/product_import_readers.h"
#include "tavrolinde_mobile/src/state/product_import_template.h"
#include "tests/support/xlsx_fixture.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::periphery_test {
namespace {

using test::LoopbackHttpResponse;

// Puts the header over the given lines and ends the file with a newline. Lines are joined as they
// are, without quoting, so a comma inside a value would shift the columns after it. Prices are in
// paisa: 1200 is Tk 12.
QByteArray importCsvOf(const QStringList &lines) { return (QStringLiteral("name,strength,dosage_form,pack_size,mrp_minor,selling_price_minor\n") +
                                                      lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

// Makes rows that pass every check. Names count from 1 while the list counts from 0, so lines[6]
// is Product 7, which the texts call Row 7.
QStringList importGoodLines(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines.append(QStringLiteral("Product %1,500 mg,Tablet,3x10,1200,1000").arg(i + 1));
  return lines;
}

// Holds the rig and the screen opened last. The options are a constructor parameter so that a
// derived fixture can start without a sign-in or a database.
class ProductImportScreenTest : public ::testing::Test {
 protected:
  explicit ProductImportScreenTest(RigOptions options = {}) : rig(options) {}

  // May be called several times in a test; each call builds a new screen and `screen` then points
  // to the latest one.
  ProductImportScreen *open(bool bn = false, Brightness brightness = Brightness::light) {
    screen = rig.open<ProductImportScreen>([this](QWidget *parent) { return new ProductImportScreen(*rig.container, rig.router.get(), parent); },
                                           {900, 900}, bn, brightness);
    return screen;
  }
  // The file is queued first because the press asks the dialog at once for an answer. The name
  // matters too: its extension is what the reader has to go by in telling the formats apart.
  void pick(const QString &name, const QByteArray &bytes) {
    rig.dialogs->queueFile(rig.writeFile(name, bytes));
    rig.click(QStringLiteral("product-import-pick"));
    rig.settle();
  }
  // Looked up on each call and not kept, since a later open() builds another button.
  QPushButton *importButton() { return rig.find<QPushButton>(QStringLiteral("product-import-submit")); }
  // The id and the SKU are derived from the name, so a name should be added once per test. The rig
  // must have a database, which the offline fixture does not.
  void addLocalProduct(const QString &name) {
    rig.database->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                       " VALUES (?, ?, ?, 100, 90, 1, '2025-01-01T00:00:00.000Z')"),
        QStringLiteral("id-") + name, QStringLiteral("sku-") + name, name);
  }

  PeripheryRig rig;
  ProductImportScreen *screen = nullptr;
};

// The second pick is cancelled while a file is loaded. The screen does not fall back to that file:
// name, row count, preview and step state all return to the start, and the import is off again.
TEST_F(ProductImportScreenTest, ACancelledPickAfterAPickLeavesAnEmptyScreen) {
  open();
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-pick"))->text(), QStringLiteral("Choose file"));
  EXPECT_FALSE(importButton()->isEnabled());
  pick(QStringLiteral("products.csv"), importCsvOf(importGoodLines(2)));
  EXPECT_EQ(rig.dialogs->askedExtensions.last(), (QStringList{"csv", "xlsx", "xls"}));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-pick"))->text(), QStringLiteral("products.csv"));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-count")), QStringLiteral("2 rows ready"));
  EXPECT_TRUE(importButton()->isEnabled());
  // With a readable file the first step is complete and the second is the current one; the last
  // check of the test sees the first step become current again.
  EXPECT_EQ(rig.find(QStringLiteral("product-import-step-1"))->property("stepState"), QStringLiteral("complete"));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-step-2"))->property("stepState"), QStringLiteral("current"));

  rig.dialogs->queueCancel();
  rig.click(QStringLiteral("product-import-pick"));
  rig.settle();
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-pick"))->text(), QStringLiteral("Choose file"));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-row-count")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("product-import-row-0")), nullptr);
  EXPECT_FALSE(importButton()->isEnabled());
  EXPECT_EQ(rig.find(QStringLiteral("product-import-step-1"))->property("stepState"), QStringLiteral("current"));
}

// Two bad rows, one on each side of the preview's end. The preview holds the first five rows, so
// index 1 gets its message on the row itself, and index 6 goes to the joint text under the name
// Row 7.
TEST_F(ProductImportScreenTest, RowIssuesBlockTheImportAndShowWhereTheyAre) {
  open();
  QStringList lines = importGoodLines(8);
  lines[1] = QStringLiteral("Napa,500 mg,Tablet,three boxes,1200,");
  lines[6] = QStringLiteral("Ace,,,30's,1200,ten");
  pick(QStringLiteral("issues.csv"), importCsvOf(lines));
  EXPECT_FALSE(importButton()->isEnabled());
  EXPECT_EQ(rig.text(QStringLiteral("product-import-blocked-text")),
            QStringLiteral("2 row(s) need fixing before you can import. The import is all-or-nothing, so nothing has been sent."));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-error-1")),
            QStringLiteral("Row 2: pack_size: can’t read “three boxes” — write it as on the invoice (3x10, 30's, 1 Bot, 100ML)"));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-row-error-0")), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-errors-text")),
            QStringLiteral("Row 7: selling_price_minor: “ten” — Price must be a non-negative number."));
  // The press on the disabled button must have no effect; the request count confirms that nothing
  // went out.
  rig.click(QStringLiteral("product-import-submit"));
  rig.settle();
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// Going on without the refused rows sends only the others; what the server says of a row it was sent is
// told on that row of the file, and the rows left out keep their own reason.
TEST_F(ProductImportScreenTest, GoingOnWithoutTheRefusedRowsSendsTheOthersAndTellsEachOnItsFileRow) {
  open();
  QStringList lines = importGoodLines(8);
  // Both prices are numbers this time, but -1200 is negative and 12.5 is not a whole count of
  // paisa, so each row is refused for its own reason.
  lines[1] = QStringLiteral("Napa,500 mg,Tablet,3x10,-1200,1000");
  lines[6] = QStringLiteral("Ace,,,30's,1200,12.5");
  pick(QStringLiteral("issues.csv"), importCsvOf(lines));
  EXPECT_FALSE(importButton()->isEnabled());
  // Eight rows less the two refused ones leaves six.
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-import-leave-out"))->text(),
            QStringLiteral("Leave them out and import the other 6 row(s)"));
  rig.click(QStringLiteral("product-import-leave-out"));
  rig.settle();
  EXPECT_EQ(rig.find(QStringLiteral("product-import-blocked")), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("product-import-left-out-text")), QStringLiteral("2 row(s) will be left out; the other 6 will be imported."));
  ASSERT_TRUE(importButton()->isEnabled());

  // The server counts within the rows it was sent. Those are file indexes 0, 2, 3, 4, 5 and 7, so
  // its index 2 is file index 3, shown as Row 4. Index 6 is one past the last of the six and
  // belongs to no file row, so its message must not show anywhere.
  const Json refusal = {{"ok", false}, {"error", "validation_failed"}, {"message", "Some rows were refused"},
                        {"details", {{"errors", Json::array({Json{{"index", 2}, {"message", "SKU taken"}}, Json{{"index", 6}, {"message", "past the rows sent"}}})}}}};
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/import"), LoopbackHttpResponse::json(422, refusal));
  rig.click(QStringLiteral("product-import-submit"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-import-error")) != nullptr; }));
  const QList<test::LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/import"));
  ASSERT_EQ(sent.size(), 1);
  QStringList names;
  const Json body = sent[0].bodyJson();
  for (const Json &row : body["rows"]) names.append(QString::fromStdString(row["name"].get<std::string>()));
  EXPECT_EQ(names, (QStringList{"Product 1", "Product 3", "Product 4", "Product 5", "Product 6", "Product 8"}));
  // The third row sent is the file's fourth.
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-error-3")), QStringLiteral("Row 4: SKU taken"));
  // The rows left out were not part of the request, and the refusal does not wipe the reasons
  // found while reading the file.
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-error-1")),
            QStringLiteral("Row 2: mrp_minor: “-1200” — Price must be a non-negative number."));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-errors-text")),
            QStringLiteral("Row 7: selling_price_minor: “12.5” is not a whole number of paisa — money columns are in paisa (Tk 100 = 10000)"));

  // A refusal leaves the choice to go without the two rows in place, so the same six can be
  // submitted again and now succeed.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/import"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"created", 6}}}}));
  rig.click(QStringLiteral("product-import-submit"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-import-imported")) != nullptr; }));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-imported")), QStringLiteral("Imported 6 products"));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-left-out-text")), QStringLiteral("2 row(s) were left out and not imported."));
  // A new pick asks again.
  pick(QStringLiteral("issues.csv"), importCsvOf(lines));
  // The choice to leave rows out belongs to one pick: the same file picked again is blocked as at
  // first.
  EXPECT_FALSE(importButton()->isEnabled());
  EXPECT_NE(rig.find(QStringLiteral("product-import-blocked")), nullptr);
}

// Twelve rows show five in the preview, indexes 0 to 4, and 12 - 5 = 7 in the line below. The
// extension is in capitals to show that its case does not matter.
TEST_F(ProductImportScreenTest, PreviewOfTwelveRowsWithPackEchoAndTitle) {
  open();
  QStringList lines = importGoodLines(12);
  lines[0] = QStringLiteral("Napa Extra,500 mg,,30's,1200,1000");
  pick(QStringLiteral("twelve.CSV"), importCsvOf(lines));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-count")), QStringLiteral("12 rows ready"));
  EXPECT_NE(rig.find(QStringLiteral("product-import-row-4")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("product-import-row-5")), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("product-import-more-rows")), QStringLiteral("+ 7 more rows"));
  // The first row has no dosage form, and its title skips the part together with its separator.
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-title-0")), QStringLiteral("Napa Extra · 500 mg"));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-title-1")), QStringLiteral("Product 2 · 500 mg · Tablet"));
  // The echo shows how a pack size was understood. A plain count gives just the number; 3x10 gives
  // the product, 30, with its factors behind it.
  EXPECT_EQ(rig.text(QStringLiteral("product-import-pack-echo-0")), QStringLiteral("pack_size: 30's → 30"));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-pack-echo-1")), QStringLiteral("pack_size: 3x10 → 30 (3×10)"));
}

// Names are compared without regard to case and counted once: napa and Napa are one, and with
// Seclo 20, ACE and Fexo 120 they make 4. The first three are listed in the file's own spelling
// and order, and the ellipsis stands for the fourth.
TEST_F(ProductImportScreenTest, FourExistingNamesShowThreeAndAnEllipsis) {
  for (const char *name : {"Napa", "Seclo 20", "Ace", "Fexo 120"}) addLocalProduct(QString::fromLatin1(name));
  open();
  pick(QStringLiteral("dups.csv"),
       importCsvOf({"napa,,,,1,2", "Seclo 20,,,,1,2", "Napa,,,,1,2", "ACE,,,,1,2", "Fexo 120,,,,1,2", "Brand new,,,,1,2"}));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-dup-warning-text")),
            QStringLiteral("4 row(s) match products already in your inventory — importing will create duplicates: napa, Seclo 20, ACE…"));
  EXPECT_TRUE(importButton()->isEnabled());  // a warning only
}

// Content that cannot be read as a workbook and a workbook without sheets get different messages.
// Both picks are made on one screen, so the second also shows that a new error replaces the last
// one.
TEST_F(ProductImportScreenTest, WorkbookFailuresShowAsParseErrors) {
  open();
  pick(QStringLiteral("old.xls"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(1024, '\0'));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), QStringLiteral("Could not parse file"));
  EXPECT_FALSE(importButton()->isEnabled());
  test::HandXlsx empty;
  pick(QStringLiteral("empty.xlsx"), empty.zip(rig.folder.path()));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), QStringLiteral("Empty workbook"));
}

TEST_F(ProductImportScreenTest, AFileOrRowOrCellPastItsCapIsRefusedAndNothingIsRead) {
  // A file one byte above the cap, left sparse: refused from its size, before a byte is read.
  const QString huge = QDir(rig.folder.path()).filePath(QStringLiteral("huge.csv"));
  {
    // The inner block closes the file before the screen opens it. Setting the size writes no data,
    // so the test does not need to produce 64 MiB.
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64LL * 1024 * 1024 + 1));
  }
  const QString header = QStringLiteral("name,mrp_minor,selling_price_minor\n");
  struct Case {
    const char *name;
    std::optional<QByteArray> bytes;  // none: the huge file
    bool bn;
    QString error;
  };
  // Apart from the million commas, the cases lie exactly one past a cap: 16384 commas part a row
  // into 16385 cells, and 32768 characters are one more than 32767. Quoted and bare cells both
  // have a case, as a CSV reader handles them differently.
  const QList<Case> cases = {
      {"file above 64 MiB", std::nullopt, false, QStringLiteral("File too large (max 64 MB)")},
      {"file above 64 MiB, Bengali", std::nullopt, true, QStringLiteral("ফাইল অনেক বড় (সর্বোচ্চ 64 MB)")},
      {"a line of a million commas", (header + QStringLiteral("Napa,100,90") + QString(1'000'000, QLatin1Char(','))).toUtf8(),
       false, QStringLiteral("Too many columns in a row (max 16384)")},
      {"16385 cells, Bengali", (header + QString(16384, QLatin1Char(','))).toUtf8(), true,
       QStringLiteral("একটি সারিতে অনেক বেশি কলাম (সর্বোচ্চ 16384)")},
      {"a quoted cell of 32768 characters",
       (header + QStringLiteral("\"%1\",100,90").arg(QString(32768, QLatin1Char('x')))).toUtf8(), false,
       QStringLiteral("A cell is too long (max 32767 characters)")},
      {"a bare cell of 32768 characters, Bengali", (header + QString(32768, QLatin1Char('x')) + QStringLiteral(",100,90")).toUtf8(),
       true, QStringLiteral("একটি ঘরের লেখা অনেক লম্বা (সর্বোচ্চ 32767 অক্ষর)")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, in its language, so that an error left from the case before
    // cannot pass for this one.
    open(c.bn);
    if (c.bytes) {
      pick(QStringLiteral("products.csv"), *c.bytes);
    } else {
      rig.dialogs->queueFile(huge);
      rig.click(QStringLiteral("product-import-pick"));
      rig.settle();
    }
    EXPECT_EQ(rig.text(QStringLiteral("product-import-parse-error")), c.error);
    EXPECT_FALSE(importButton()->isEnabled());
  }
  EXPECT_EQ(rig.server.requestCount(), 0);

  // Right at the caps a row still reads.
  const QByteArray atCaps = (header + QString(32767, QLatin1Char('x')) + QStringLiteral(",100,90") +
                             QString(16381, QLatin1Char(','))).toUtf8();
  // Name, 100 and 90 are three cells and the 16381 commas add as many again, which makes 16384.
  // The file goes straight to the reader, without the screen, so the length of the name can be
  // checked.
  const product_import::ParsedImport read = product_import::readImportFile(QStringLiteral("p.csv"), atCaps, false);
  EXPECT_EQ(read.error, std::nullopt);
  ASSERT_EQ(read.rows.size(), 1);
  EXPECT_EQ(read.rows[0].value(QStringLiteral("name")).size(), 32767);
}

// Covers both limits on what a refusal shows. Of the seven existing names five are listed,
// followed by an ellipsis; the row errors are sorted and cut to ten.
TEST_F(ProductImportScreenTest, ARefusalShowsTheFirstTenRowErrorsAndFiveExistingNames) {
  open();
  pick(QStringLiteral("big.csv"), importCsvOf(importGoodLines(30)));
  Json errors = Json::array();
  // Thirteen indexes in mixed order. Index 3 goes to its preview row, which leaves twelve; in
  // ascending order the first ten end at 25, so 27 and 29 are not shown.
  for (int index : {29, 7, 3, 12, 25, 8, 9, 10, 11, 6, 5, 20, 27}) {
    errors.push_back(Json{{"index", index}, {"error", "duplicate_sku"}, {"message", "SKU taken " + std::to_string(index)}});
  }
  const Json refusal = {{"ok", false}, {"error", "validation_failed"}, {"message", "Some rows were refused"},
                        {"details", {{"errors", errors}, {"existing", {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}}}}};
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/import"), LoopbackHttpResponse::json(422, refusal));
  rig.click(QStringLiteral("product-import-submit"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-import-error")) != nullptr; }));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-error")),
            QStringLiteral("Import failed: Some rows were refused: A1, A2, A3, A4, A5…"));
  // Index 3 is previewed: on its row. Those past the preview: the first ten, ascending.
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-error-3")), QStringLiteral("Row 4: SKU taken 3"));
  QStringList expected;
  for (int index : {5, 6, 7, 8, 9, 10, 11, 12, 20, 25}) expected.append(QStringLiteral("Row %1: SKU taken %2").arg(index + 1).arg(index));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-row-errors-text")), expected.join(QLatin1Char('\n')));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-imported")), nullptr);
  // A refusal keeps the rows, so the import can be tried again without another pick.
  EXPECT_TRUE(importButton()->isEnabled());
}

// A 429 is told by the snack bar and must not also appear as a failed import. The rows stay loaded
// and the button stays on, so the user can submit again later.
TEST_F(ProductImportScreenTest, ARateLimitedRefusalShowsOnlyTheRateLimitNotice) {
  open();
  pick(QStringLiteral("few.csv"), importCsvOf(importGoodLines(3)));
  const Json refusal = {{"ok", false}, {"error", "rate_limited"}, {"message", "Slow down"}};
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/import"), LoopbackHttpResponse::json(429, refusal));
  rig.click(QStringLiteral("product-import-submit"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("rate-limited-snackbar")) != nullptr; }));
  EXPECT_EQ(rig.text(QStringLiteral("app-snack-bar-text")),
            QStringLiteral("Too many requests — please slow down and try again shortly."));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-error")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("product-import-imported")), nullptr);
  EXPECT_TRUE(importButton()->isEnabled());
}

// Follows a clean file through to the end and then tries to send it twice. The three rows use
// different ways to write a pack size.
TEST_F(ProductImportScreenTest, ASuccessSendsTheCoercedRowsOnceAndCompletesEveryStep) {
  open();
  const QByteArray file = importCsvOf({"Napa,500 mg,Tablet,3x10,1200,1000", "Seclo 20,20 mg,Capsule,30's,700,650", "Syrup,,Syrup,100ML,900,850"});
  pick(QStringLiteral("ok.csv"), file);
  // Routed and not queued, so the server would answer a second import as well; a repeat would then
  // show in the request count.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/import"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"created", 3}}}}));
  rig.click(QStringLiteral("product-import-submit"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-import-imported")) != nullptr; }));
  EXPECT_EQ(rig.text(QStringLiteral("product-import-imported")), QStringLiteral("Imported 3 products"));
  const QList<test::LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/import"));
  ASSERT_EQ(sent.size(), 1);
  Json expected = Json::object();
  expected["rows"] = Json::array();
  // The expected rows come from the same reader and coercion that the import uses. The check is
  // therefore that the screen sends their result unchanged and in file order, not that the
  // coercion itself is right.
  for (Json &row : coerceImportRows(product_import::readImportFile(QStringLiteral("ok.csv"), file, false).rows).rows) expected["rows"].push_back(row);
  EXPECT_EQ(sent[0].bodyJson().dump(), expected.dump());
  EXPECT_EQ(rig.find(QStringLiteral("product-import-step-1"))->property("stepState"), QStringLiteral("complete"));
  EXPECT_EQ(rig.find(QStringLiteral("product-import-step-2"))->property("stepState"), QStringLiteral("complete"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("product-import-step-3"))->text(), QStringLiteral("3"));
  // The same rows are not sent a second time.
  EXPECT_FALSE(importButton()->isEnabled());
  // Calls the button's click slot directly. Qt ignores it on a disabled button, so the count below
  // stays at 1.
  QMetaObject::invokeMethod(importButton(), "click");
  rig.settle();
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/import")).size(), 1);
  // A new pick starts over.
  pick(QStringLiteral("ok.csv"), file);
  EXPECT_EQ(rig.find(QStringLiteral("product-import-imported")), nullptr);
  EXPECT_TRUE(importButton()->isEnabled());
}

// The folder is set before the press because the dialog answers with a path inside it. The saved
// file is compared byte for byte with the generator's output, so any change on the way to disk
// fails the test.
TEST_F(ProductImportScreenTest, TheTemplateReachesTheSaveDialog) {
  open();
  rig.dialogs->saveFolder = rig.folder.path();
  rig.click(QStringLiteral("product-import-template"));
  rig.settle();
  EXPECT_EQ(rig.dialogs->offeredNames, (QStringList{"product-import-template.csv"}));
  QFile saved(rig.dialogs->lastSavedPath());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), productImportTemplateCsvBytes(false));
}

// Runs the same screen signed out and without a database, so there is neither a workspace to
// import into nor local products to compare names with.
class ProductImportOfflineTest : public ProductImportScreenTest {
 protected:
  ProductImportOfflineTest() : ProductImportScreenTest(RigOptions{.signedIn = false, .withDatabase = false}) {}
};

// Picking and reading need no connection, so the refusal comes at the submit. It is reported as an
// import error, and the server sees no request at all.
TEST_F(ProductImportOfflineTest, WithoutAWorkspaceNothingIsSent) {
  open();
  pick(QStringLiteral("ok.csv"), importCsvOf(importGoodLines(2)));
  // No database yet: no duplicate warning, the rows still read.
  EXPECT_EQ(rig.find(QStringLiteral("product-import-dup-warning")), nullptr);
  rig.click(QStringLiteral("product-import-submit"));
  rig.settle();
  EXPECT_EQ(rig.text(QStringLiteral("product-import-error")), QStringLiteral("Import failed: Offline — import needs a connection"));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// --- gallery ---------------------------------------------------------------------------------------------

TEST_F(ProductImportScreenTest, Gallery) {
  // Added once for all four rounds; it matches the first row of the review file, so the duplicate
  // warning is in those pictures too.
  addLocalProduct(QStringLiteral("Napa Extra"));
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      open(bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("product-import-empty"), bn, brightness));
      // Nine rows are more than the preview holds. Index 2 has a long Bengali name and a pack size
      // that cannot be read, which gives the pictures a blocked row inside the preview and a text
      // that has to wrap or be cut.
      QStringList lines = importGoodLines(9);
      lines[0] = QStringLiteral("Napa Extra,500 mg,Tablet,3x10,1200,1000");
      lines[2] = QStringLiteral("নাপা সিরাপ শিশুদের জন্য বিশেষ ফর্মুলা,120 mg/5 ml,Syrup,one bottle,6000,");
      lines[7] = QStringLiteral("Ace,,,30's,1200,");
      pick(QStringLiteral("medicine-list-december.csv"), importCsvOf(lines));
      ASSERT_TRUE(rig.shoot(QStringLiteral("product-import-review"), bn, brightness));
      rig.click(QStringLiteral("product-import-leave-out"));
      rig.settle();
      ASSERT_TRUE(rig.shoot(QStringLiteral("product-import-left-out"), bn, brightness));
      // The new pick drops the choice to leave rows out, so the last picture shows a plain import
      // of three rows.
      pick(QStringLiteral("ok.csv"), importCsvOf(importGoodLines(3)));
      // One answer is queued per round, to match the single submit in each.
      rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/import"),
                         LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"created", 3}}}}));
      rig.click(QStringLiteral("product-import-submit"));
      ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-import-imported")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("product-import-done"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::periphery_test
