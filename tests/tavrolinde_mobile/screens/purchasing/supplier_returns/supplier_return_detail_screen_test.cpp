// A supplier return's detail against a loopback server: finalize, reopen and credit under the user's own
// PIN (the hash read back), the skipped-unit warning, the credit dialog's exact reading of the amount, the
// refused PIN's reason, the memo PDF read back and shared under one safe name, and the return's files.
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_credit_dialog.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen_p.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::supplier_returns_test {

// Drives SupplierReturnDetailScreen through finalize, reopen, credit, memo and attachments, with
// the fixture playing the server's memory. The GET handlers read the fixture's current return and
// file list at each request, and the POST and DELETE handlers change them, so a screen that
// reloads shows the new state and one that doesn't fails the wait. A test calls serve, adds its
// action routes, calls open, then clicks. Attested actions also pass through enterPin before their
// request body is read back.
Json returnJson(std::optional<const char *> status, qint64 total = 150'000) {
  Json detail{{"id", "sr_7"}, {"return_no", "R-7"}, {"supplier_name", "Square Pharmaceuticals Ltd."}, {"total_minor", total},
              {"created_at", 1'797'000'000}};
  // With no value the key is left out altogether, not sent as null, which is the case the draft
  // test needs.
  if (status) detail["status"] = *status;
  // One line for each kind of identifier: a batch number, an IMEI, and none. Their totals, 10,000
  // + 140,000 + 0, add up to the default 150,000; passing another total leaves the lines as they
  // are.
  detail["lines"] = Json::array({Json{{"id", "l1"}, {"product_name", "Napa 500"}, {"variant_label", "Strip"}, {"batch_no", "NP-1"}, {"qty", 10},
                                      {"cost_minor", 1000}, {"line_total_minor", 10'000}},
                                 Json{{"id", "l2"}, {"product_name", "Galaxy A54"}, {"unit_id", "unit_9"}, {"imei", "356789104563217"}, {"qty", 1},
                                      {"cost_minor", 140'000}, {"line_total_minor", 140'000}},
                                 Json{{"id", "l3"}, {"product_name", "Ace Plus"}, {"qty", 0}, {"cost_minor", 0}, {"line_total_minor", 0}}});
  return detail;
}

// The user id goes in front of the PIN before hashing, so "1234" is expected as the lowercase hex
// SHA-256 of "usr_1:1234". The same PIN under another user would give another hash.
QString expectedHash(const char *pin) {
  return QString::fromLatin1(QCryptographicHash::hash((QStringLiteral("usr_1:") + QString::fromLatin1(pin)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

class SupplierReturnDetailTest : public ::testing::Test {
 protected:
  // Takes options so that a derived fixture can start the rig differently, as the signed-out one
  // does.
  explicit SupplierReturnDetailTest(ReturnsRigOptions options = ReturnsRigOptions()) : rig(std::move(options)) {}
  // Keeps a copy of the detail and answers from it at request time. A test may therefore change
  // current or files after this call, and the next GET shows the change.
  void serve(const Json &detail) {
    current = detail;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7"), [this](const LoopbackHttpRequest &) { return dataAnswer(current); });
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments"), [this](const LoopbackHttpRequest &) {
      return dataAnswer(Json{{"items", files}});
    });
  }
  // The id given here must match the one in the served routes.
  SupplierReturnDetailScreen *open() {
    screen = rig.show([&](QWidget *parent) { return new SupplierReturnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sr_7"), parent); });
    settleLoaded();
    return screen;
  }
  // Waits for both loads, the return and its files, since they end separately. It is also called
  // after an action that makes the screen load again.
  void settleLoaded() {
    rig.settleUntil([&] { return rig.visible(QStringLiteral("return-detail-loading")) == nullptr && rig.visible(QStringLiteral("attachments-loading")) == nullptr; });
    rig.settle(20);
  }
  // Types the PIN into the attestation dialog and confirms it.
  void enterPin(const char *pin) {
    // An ASSERT in a helper leaves the helper and not the test, so after a missing dialog the
    // caller goes on and fails at its own next check.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-pin-field")) != nullptr; }));
    rig.type(QStringLiteral("return-pin-field"), QString::fromLatin1(pin));
    rig.click(QStringLiteral("return-pin-confirm"));
  }
  // Needs at least one recorded POST to the path, because last() on an empty list is invalid. Call
  // it after waiting for a result of that request.
  Json lastBody(const char *path) { return rig.server.requestsTo(QStringLiteral("POST"), QString::fromLatin1(path)).last().bodyJson(); }

  ReturnsRig rig;
  Json current;
  Json files = Json::array();
  SupplierReturnDetailScreen *screen = nullptr;
};

// The two directions of the amount field. Whole taka are written without decimals, other amounts
// with two digits, so 5 paisa becomes "0.05".
TEST(SupplierReturnCredit, TheTakaTextAndItsExactReading) {
  EXPECT_EQ(supplierReturnTakaEditText(150'000), QStringLiteral("1500"));
  EXPECT_EQ(supplierReturnTakaEditText(150'050), QStringLiteral("1500.50"));
  EXPECT_EQ(supplierReturnTakaEditText(5), QStringLiteral("0.05"));
  struct Case {
    const char *text;
    std::optional<qint64> paisa;
  };
  // Reading works on the decimal text and rounds half up: "1.005" gives 101, where multiplying a
  // double by 100 would fall just below 100.5 and give 100. The upper limit is inclusive,
  // 10,000,000,000 taka, and one paisa more is refused. Twenty nines would not fit a qint64 and
  // are refused too, not wrapped. A bare ".5" or "7." is accepted, but "." has no digit and is
  // not.
  for (const Case &c : {Case{"12.75", 1275}, Case{"1.005", 101}, Case{"1.004", 100}, Case{" 0 ", 0}, Case{".5", 50}, Case{"7.", 700},
                        Case{"10000000000", 1'000'000'000'000}, Case{"10000000000.01", std::nullopt}, Case{"99999999999999999999", std::nullopt},
                        Case{"-1", std::nullopt}, Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"1.2.3", std::nullopt}, Case{".", std::nullopt}}) {
    EXPECT_EQ(parseSupplierReturnCredit(QString::fromLatin1(c.text)), c.paisa) << c.text;
  }
}

TEST_F(SupplierReturnDetailTest, AReturnWithoutAStatusIsADraftAndFinalizesUnderTheUsersPin) {
  serve(returnJson(std::nullopt));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/finalize"), [this](const LoopbackHttpRequest &) {
    // Changing the stored return is what lets the reload at the end of the test find the reopen
    // button.
    current["status"] = "finalized";
    return dataAnswer(Json{{"units_returned", 1}, {"skipped_unit_ids", Json::array({"unit_9"})}});
  });
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("return-line-id-0")), QStringLiteral("Batch: NP-1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("return-line-id-1")), QStringLiteral("Serial/IMEI: 356789104563217"));
  EXPECT_EQ(rig.visible(QStringLiteral("return-line-id-2")), nullptr) << "a line without a batch number shows no identifier";
  // Quantity times unit cost in paisa: 10 × 1,000 = 10,000, shown as Tk 100.00.
  EXPECT_EQ(rig.textOf(QStringLiteral("return-line-sum-0")), QStringLiteral("10 × Tk 10.00 = Tk 100.00"));
  rig.click(QStringLiteral("return-finalize-button"));
  enterPin("1234");
  // Waits on the first word alone, so that wrong wording after it fails in the next line with the
  // full text printed.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack().startsWith(QStringLiteral("Warning")); }));
  EXPECT_EQ(rig.snack(), QStringLiteral("Warning: 1 unit skipped — already sold before finalize"));
  const Json body = lastBody("/api/supplier-returns/sr_7/finalize");
  // The body carries the hash, and the test recomputes it from the typed digits.
  EXPECT_EQ(QString::fromStdString(body["manager_pin_hash"].get<std::string>()), expectedHash("1234"));
  EXPECT_EQ(body["manager_user_id"], "usr_1");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-reopen-button")) != nullptr; })) << "the return reloads as finalized";
}

TEST_F(SupplierReturnDetailTest, TwoSkippedUnitsTakeThePlural) {
  serve(returnJson("draft"));
  // This answer has no units_returned, so the warning must come from the skipped ids by
  // themselves.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/finalize"),
                   dataAnswer(Json{{"skipped_unit_ids", Json::array({"a", "b"})}}));
  open();
  rig.click(QStringLiteral("return-finalize-button"));
  enterPin("1234");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QStringLiteral("Warning: 2 units skipped — already sold before finalize"); })) << rig.snack().toStdString();
}

TEST_F(SupplierReturnDetailTest, AWrongPinIsToldByItsReasonAndTheButtonsComeBack) {
  serve(returnJson("draft"));
  // The message depends on pin_reason in the error's details, not on the general text "Invalid
  // PIN".
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/finalize"),
                   refusedAnswer(403, "manager_pin_invalid", "Invalid PIN", Json{{"pin_reason", "pin_mismatch"}}));
  open();
  rig.click(QStringLiteral("return-finalize-button"));
  enterPin("9999");
  const QString expected = QStringLiteral("Incorrect PIN. Please try again.");
  // Pins the wording of the reason first, so a failure in the following wait points at the screen
  // and not at the message table.
  ASSERT_EQ(managerPinReasonMessage(AppLocalizations::of(screen), QStringLiteral("pin_mismatch")), expected);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == expected; })) << rig.snack().toStdString();
  // After a refusal the user must be able to try again without leaving the page.
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("return-finalize-button"))->isEnabled());
}

ReturnsRigOptions signedOutOptions() {
  ReturnsRigOptions options;
  options.signedIn = false;
  return options;
}

// Exists because TEST_F builds its fixture with no arguments, so other rig options need a class of
// their own.
class SupplierReturnSignedOutTest : public SupplierReturnDetailTest {
 protected:
  SupplierReturnSignedOutTest() : SupplierReturnDetailTest(signedOutOptions()) {}
};

// The PIN dialog still opens without a user; the stop comes after it, since the hash and the body
// both need a user id. No request may leave.
TEST_F(SupplierReturnSignedOutTest, NoSignedInUserStopsWithOperatorUnknown) {
  serve(returnJson("draft"));
  open();
  rig.click(QStringLiteral("return-finalize-button"));
  enterPin("1234");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("Operator unknown"); }));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/finalize")), 0);
}

TEST_F(SupplierReturnDetailTest, ReopenAsksFirstThenThePin) {
  serve(returnJson("finalized"));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/reopen"), [this](const LoopbackHttpRequest &) {
    // Back to draft, so the reload offers finalize again.
    current["status"] = "draft";
    return dataAnswer(Json{{"id", "sr_7"}});
  });
  open();
  rig.click(QStringLiteral("return-reopen-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-reopen-confirm")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("return-pin-field")), nullptr) << "the PIN comes only after the question";
  rig.click(QStringLiteral("return-reopen-confirm"));
  enterPin("2468");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QStringLiteral("Return reopened — stock restored"); })) << rig.snack().toStdString();
  EXPECT_EQ(QString::fromStdString(lastBody("/api/supplier-returns/sr_7/reopen")["manager_pin_hash"].get<std::string>()), expectedHash("2468"));
  // The snack alone would not prove a reload; the button that belongs to a draft does.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-finalize-button")) != nullptr; }));
}

TEST_F(SupplierReturnDetailTest, TheCreditDialogIsPrefilledRefusesBadAmountsAndSendsNoEmptyNote) {
  // An amount with odd paisa makes the prefilled text show its decimals: 150,050 becomes
  // "1500.50".
  serve(returnJson("finalized", 150'050));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/credit"), [this](const LoopbackHttpRequest &) {
    current["status"] = "credited";
    return dataAnswer(Json{{"id", "sr_7"}, {"status", "credited"}});
  });
  open();
  rig.click(QStringLiteral("return-credit-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-credit-amount")) != nullptr; }));
  auto *amount = rig.visible<QLineEdit>(QStringLiteral("return-credit-amount"));
  EXPECT_EQ(amount->text(), QStringLiteral("1500.50"));
  // A negative number, text that is no number, and one paisa above the limit; each must leave the
  // dialog open for another try.
  for (const char *bad : {"-1", "abc", "10000000000.01"}) {
    amount->setText(QString::fromLatin1(bad));
    rig.click(QStringLiteral("return-credit-continue"));
    EXPECT_EQ(rig.textOf(QStringLiteral("return-credit-error")), QStringLiteral("Enter a valid amount")) << bad;
    EXPECT_NE(rig.visible(QStringLiteral("return-credit-amount")), nullptr) << "the dialog stays open for " << bad;
    // The amount is typed again at once: the keys go back into it, its refused text chosen to be replaced.
    EXPECT_EQ(QApplication::focusWidget(), amount) << bad;
    EXPECT_EQ(amount->selectedText(), QString::fromLatin1(bad));
  }
  // Repeats the rounding case through the whole dialog: what is sent must be 101 paisa.
  amount->setText(QStringLiteral("1.005"));
  // A note of spaces counts as empty, and the key must then be missing from the body, not sent as
  // an empty string.
  rig.visible<QLineEdit>(QStringLiteral("return-credit-note"))->setText(QStringLiteral("   "));
  rig.click(QStringLiteral("return-credit-continue"));
  enterPin("1234");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("Credit recorded"); }));
  const Json body = lastBody("/api/supplier-returns/sr_7/credit");
  EXPECT_EQ(body["credit_minor"], 101);
  EXPECT_FALSE(body.contains("note"));
  EXPECT_EQ(body["manager_user_id"], "usr_1");
  // Credited: no bar, but the memo and the files are still offered.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-detail-bar")) == nullptr && rig.visible(QStringLiteral("return-credit-button")) == nullptr; }));
  // The attachments load again after the credit, so their buttons are looked for once that has
  // ended.
  settleLoaded();
  EXPECT_NE(rig.visible(QStringLiteral("return-share-memo")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("return-add-attachment")), nullptr);
}

TEST_F(SupplierReturnDetailTest, TheMemoReadsBackWithTheSerialHeadingAndIsSharedUnderItsNumber) {
  serve(returnJson("credited"));
  open();
  rig.click(QStringLiteral("return-share-memo"));
  // Saved bytes are the last step of sharing, so the offered name is known by then.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->savedBytes().isEmpty(); }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("return-R-7.pdf"));
  const QString text = test::readPdf(rig.dialogs->savedBytes()).allText();
  EXPECT_TRUE(text.contains(QStringLiteral("Serial / IMEI"))) << text.toStdString();
  // The timestamp is in seconds and falls at 14:40 UTC on that day, so the date is the same in
  // Dhaka, six hours ahead.
  EXPECT_TRUE(text.contains(QStringLiteral("Created: Dec 11, 2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Return value: Tk 1,500.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("NP-1")));
  EXPECT_TRUE(text.contains(QStringLiteral("356789104563217")));
  // The memo names its product without the variant label.
  const QList<SupplierReturnMemoRow> rows = supplierReturnMemoRows(*screen->detail());
  // "Strip" is the variant label of this line and must not be joined to the name.
  EXPECT_EQ(rows.at(0).productName, QStringLiteral("Napa 500"));
  // The third line has neither batch nor IMEI, so its identifier is empty.
  EXPECT_EQ(rows.at(2).identifier, QString());
}

TEST_F(SupplierReturnDetailTest, AReturnNumberWithPathPartsIsSharedAsOneSafeName) {
  Json detail = returnJson("draft");
  detail["return_no"] = "a/../b";
  serve(detail);
  open();
  rig.click(QStringLiteral("return-share-memo"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->lastOfferedName().isEmpty(); }));
  // Checks the rule and not the exact replacement: no separator may remain, so the number can't
  // turn into folders.
  EXPECT_FALSE(rig.dialogs->lastOfferedName().contains(QLatin1Char('/')));
  EXPECT_TRUE(rig.dialogs->lastOfferedName().endsWith(QStringLiteral(".pdf")));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->savedBytes().isEmpty(); }));
}

TEST_F(SupplierReturnDetailTest, FilesBeyondFiveAreAddedInAnyStatusAndTheLastDeletedLeavesTheEmptyBox) {
  Json detail = returnJson("credited");
  serve(detail);
  // Filled after serve but before open, which works because the handler reads the list when asked.
  for (int i = 1; i <= 5; ++i) {
    files.push_back(Json{{"id", "a" + std::to_string(i)}, {"filename", "photo-" + std::to_string(i) + ".jpg"}, {"content_type", "image/jpeg"},
                         {"size_bytes", 2048}, {"created_at", 1'797'000'000}});
  }
  // Deletes the folder at the end of the test, so it has to live until the upload has read the
  // file.
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("credit-note.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 note");
  file.close();
  // Queued before the click, so the file choice has its answer ready.
  rig.dialogs->queueFile(path);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/attachments"), [this](const LoopbackHttpRequest &request) {
    const QList<test::FormPart> parts = test::formParts(request);
    // The stored name is the one the screen sent in its form part. The size, 13, is the length of
    // "%PDF-1.4 note".
    files.push_back(Json{{"id", "a6"}, {"filename", parts.at(0).fileName.value_or(QString()).toStdString()}, {"content_type", "application/pdf"}, {"size_bytes", 13},
                         {"created_at", 1'797'000'000}});
    return dataAnswer(files.back());
  });
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("return-attachments-title")), QStringLiteral("Attachments"));
  rig.click(QStringLiteral("return-add-attachment"));
  // The sixth file's own button proves that the upload reached the list, beyond five files and on
  // a credited return.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("attachment-open-a6")) != nullptr; }));
  const QList<test::FormPart> parts = test::formParts(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns/sr_7/attachments")).at(0));
  // Exactly one part, so no extra form field travels with the file.
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts.at(0).name, QStringLiteral("file"));
  EXPECT_EQ(parts.at(0).data, QByteArray("%PDF-1.4 note"));
  // Deleting every file, each after its question.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/supplier-returns/sr_7/attachments/a1"), [this](const LoopbackHttpRequest &) {
    // Deleting a1 empties the whole list here, so a single delete leads to the empty box. The box
    // appears once the screen has asked for the list again; removing just the a1 row would leave
    // five others.
    files = Json::array();
    return dataAnswer(Json{{"deleted", true}});
  });
  rig.click(QStringLiteral("attachment-delete-a1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("attachment-delete-confirm")) != nullptr; }));
  rig.click(QStringLiteral("attachment-delete-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("attachments-empty")) != nullptr; }));
  // One confirmed question must send one request.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/supplier-returns/sr_7/attachments/a1")), 1);
}

TEST_F(SupplierReturnDetailTest, AFileIsOpenedBySavingItsBytes) {
  serve(returnJson("draft"));
  files.push_back(Json{{"id", "a1"}, {"filename", "challan.png"}, {"content_type", "image/png"}, {"size_bytes", 4}, {"created_at", 1'797'000'000}});
  // The length is given explicitly, so the four bytes, the first of them not ASCII, are compared
  // as raw data and not as text.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments/a1/file"),
                   LoopbackHttpResponse::text(200, QByteArray("\x89PNG", 4), "image/png"));
  open();
  rig.click(QStringLiteral("attachment-open-a1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->savedBytes() == QByteArray("\x89PNG", 4); }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("challan.png"));
}

}  // namespace tavro::supplier_returns_test
