// The VAT and sales export controllers over a loopback server, saving into a temporary folder of the
// test's own: the files' names and bytes, the separate states, the old files a failed write leaves alone
// (the folder made unwritable), signed out, reset and a change of workspace.
#include "tavrolinde_mobile/src/state/exports.h"

#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavro::test::report_state_support {
namespace {

// Json strings are built from std::string, so the bytes go from QByteArray through base64 text to
// std::string; any byte survives the trip, whatever its encoding.
std::string b64(const QByteArray &bytes) { return bytes.toBase64().toStdString(); }

// The answer the fake server gives to a VAT export: both files as base64 beside a fixed summary.
// The figures agree with each other and with the CSV the Mushak test sends: 15% of 9'950'000 paisa
// is 1'492'500 paisa, which is the 14925.00 of that CSV.
Json vatBundle(const QByteArray &csv, const QByteArray &pdf) {
  return Json::object({{"csv_b64", b64(csv)}, {"pdf_b64", b64(pdf)},
                       {"summary", Json::object({{"sales_count", 40}, {"total_revenue_paisa", 9'950'000}, {"total_vat_paisa", 1'492'500},
                                                 {"generated_at_iso", "2025-04-01T03:00:00Z"}})}});
}

// A file passed as nullopt leaves its key out of the answer altogether, which is how the tests say
// that the bundle holds no such file. An empty QByteArray would be a different case: the key would
// be there with an empty string.
Json salesBundle(const std::optional<QByteArray> &csv, const std::optional<QByteArray> &pdf) {
  Json data = Json::object({{"summary", Json::object({{"sales_count", 3}, {"from", "2025-03-01"}, {"to", "2025-03-31"},
                                                      {"generated_at", "2025-04-01"}})}});
  if (csv) data["csv_b64"] = b64(*csv);
  if (pdf) data["pdf_b64"] = b64(*pdf);
  return data;
}

// The marker keeps a file that is not there apart from one that is there but empty, so a failed
// comparison shows at once which of the two happened.
QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Puts an older file in place before an export runs. The function has to return void because
// ASSERT_TRUE leaves it with a plain return; that ends this helper only, so the calling test is
// marked as failed but runs on.
void plant(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Nothing can be created, renamed or removed in the folder until this ends: read-only for an ordinary user,
// immutable as well for root (whom permissions do not stop).
class UnwritableFolder {
 public:
  // The permissions go first and the immutable flag second, because an immutable folder no longer
  // accepts a change of permissions, not even from root. If the flag cannot be set, on a file
  // system without such flags for instance, immutable_ stays false and stillWritable() tells the
  // test so.
  explicit UnwritableFolder(const QString &path) : path_(path) {
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0) immutable_ = setImmutable(true);
  }
  // Undoes the constructor in reverse order: the flag must be gone before the permissions can
  // change. Both must be undone before the QTemporaryDir is destroyed, or it could not delete its
  // files.
  ~UnwritableFolder() {
    if (immutable_) setImmutable(false);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Whether a file can still be made there (then the test cannot show the failure on this machine).
  bool stillWritable() const {
    // Tries a real file instead of looking at permission bits, which say nothing about what root
    // may do. A probe that does get made is removed again, so it never turns up in a later listing
    // of the folder.
    QFile probe(path_ + QStringLiteral("/probe"));
    const bool made = probe.open(QIODevice::WriteOnly);
    if (made) probe.remove();
    return made;
  }

 private:
  // Returns true only when the flag was really changed; a folder that cannot be opened or a
  // refused ioctl gives false. The descriptor is closed on both outcomes of the ioctl calls.
  bool setImmutable(bool on) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      // The flags are read first and only the one bit is changed, since FS_IOC_SETFLAGS replaces
      // the whole set and would otherwise drop the folder's other flags.
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  QString path_;
  bool immutable_ = false;
};

// Reads a provider's error as a given exception type. An exception_ptr can only be looked into by
// throwing it again, hence the rethrow and catch. The result is nullopt both when there is no
// error and when the error is of another type, so has_value() checks the two at once. E is named
// by the caller and T is deduced.
template <class E, class T>
std::optional<E> errorOf(const AsyncValue<T> &state) {
  if (!state.hasError()) return std::nullopt;
  try {
    std::rethrow_exception(state.error());
  } catch (const E &error) {
    return error;
  } catch (...) {
  }
  return std::nullopt;
}

// Each test gets a fresh fixture and with it a fresh, empty folder, so the numbering of file names
// starts anew and no test sees another's files.
class ExportControllers : public ReportStateFixture {
 protected:
  void SetUp() override {
    ReportStateFixture::SetUp();
    // A fatal failure here keeps the test body from running, so no export is started with a folder
    // that could not be made.
    ASSERT_TRUE(exportDir.isValid());
  }
  // The override is what sends the exports into the temporary folder; a container made without it
  // would use the user's own export folder.
  ProviderContainer &makeExportContainer(bool signedIn = true) {
    return makeContainer(signedIn, {overrideWithValue(exportFolderProvider, exportDir.path())});
  }
  QString saved(const char *name) const { return exportDir.filePath(QString::fromLatin1(name)); }
  ExportsController &mushak() { return container().notifier(mushakExportControllerProvider); }
  ExportsController &nbr() { return container().notifier(nbrExportControllerProvider); }
  SalesReportExportController &sales() { return container().notifier(salesReportExportControllerProvider); }
  static SalesReportRequest march(SalesReportFormat format) {
    SalesReportRequest request;
    request.fromDay = QStringLiteral("2025-03-01");
    request.toDay = QStringLiteral("2025-03-31");
    request.format = format;
    return request;
  }
  // Idle means a settled, empty value. All three parts are needed: a state may hold a value while
  // it loads, and value() is asked only after hasValue() has ruled out an error.
  static bool idle(const AsyncValue<ExportState> &state) { return state.hasValue() && !state.isLoading() && state.value().isEmpty(); }
  static bool idle(const AsyncValue<SalesReportExportState> &state) {
    return state.hasValue() && !state.isLoading() && state.value().isEmpty();
  }

  QTemporaryDir exportDir;
};

TEST_F(ExportControllers, AMushakExportSavesBothFilesUnderTheCheckedMonth) {
  // One route answers both Mushak exports below with the same bundle, while the NBR route refuses,
  // so the two controllers end in different states although they are of the same class.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(vatBundle("month,vat\n2025-03,14925.00\n", "%PDF-1.7 m")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"), errorCode(422, "period_closed", "Quarter not closed"));
  makeExportContainer();
  EXPECT_TRUE(idle(container().read(mushakExportControllerProvider)));

  // The second export of the month keeps the first beside it: a return already filed is never overwritten.
  const struct {
    const char *typed;
    const char *csv;
    const char *pdf;
  } runs[] = {{"2025-03", "tavrolinde_mushak_2025-03.csv", "tavrolinde_mushak_2025-03.pdf"},
              {" 2025-03", "tavrolinde_mushak_2025-03 (2).csv", "tavrolinde_mushak_2025-03 (2).pdf"}};
  // The second run has a leading space in the month. Its period, its file names and its request
  // must still read 2025-03, so the space is trimmed before any of them is made; only the " (2)"
  // sets its files apart from the first run's.
  for (const auto &run : runs) {
    awaitTask(mushak().generateMushak(QString::fromLatin1(run.typed)));
    const AsyncValue<ExportState> state = container().read(mushakExportControllerProvider);
    ASSERT_TRUE(state.hasValue() && !state.isLoading()) << run.typed;
    EXPECT_EQ(state.value().period, QStringLiteral("2025-03")) << run.typed;
    EXPECT_EQ(state.value().bundle->summary.salesCount, 40);
    // The argument of savedPath() picks the file: false is the CSV, true the PDF. The path is that
    // of the latest export, which is why the second run expects the numbered names.
    EXPECT_EQ(mushak().savedPath(false), saved(run.csv)) << run.typed;
    EXPECT_EQ(mushak().savedPath(true), saved(run.pdf)) << run.typed;
    EXPECT_EQ(contents(saved(run.csv)), QByteArray("month,vat\n2025-03,14925.00\n")) << run.typed;
    EXPECT_EQ(contents(saved(run.pdf)), QByteArray("%PDF-1.7 m")) << run.typed;
  }
  // Two runs of two files each make four; an overwritten file would leave fewer.
  EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files).size(), 4) << "both exports kept, no temporary left";
  // Requests are counted from 0, so this is the body of the run typed with the space.
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"month", "2025-03"}}));

  // The server's refusal does not come out of the awaited task; it is kept as the error of the
  // provider's state.
  awaitTask(nbr().generateNbr(QStringLiteral("2025-Q1")));
  EXPECT_TRUE(container().read(nbrExportControllerProvider).hasError());
  const AsyncValue<ExportState> after = container().read(mushakExportControllerProvider);
  ASSERT_TRUE(after.hasValue());
  EXPECT_EQ(after.value().period, QStringLiteral("2025-03")) << "the NBR export leaves the Mushak state alone";

  const std::optional<ApiErrorException> refused = errorOf<ApiErrorException>(container().read(nbrExportControllerProvider));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->error().code(), QStringLiteral("period_closed"));
  nbr().reset();
  EXPECT_TRUE(idle(container().read(nbrExportControllerProvider)));
  // A refused export had no bundle to save, so no NBR file may exist.
  EXPECT_FALSE(QFile::exists(saved("tavrolinde_nbr_2025-Q1.csv")));
}

TEST_F(ExportControllers, ASalesExportWritesTheFilesItHoldsAndLeavesAnOlderPdf) {
  // A PDF from some earlier time, under the very name a new PDF would take. The exports below
  // bring only CSV files, so it must be neither replaced nor reported as theirs.
  plant(saved("tavrolinde_sales_report.pdf"), "%PDF old");
  // Queued answers are given out in order, so the two otherwise identical requests bring back
  // different bytes and the test can tell which export wrote which file.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"),
                 QList<LoopbackHttpResponse>{okData(salesBundle(QByteArray("first\n"), std::nullopt)),
                                             okData(salesBundle(QByteArray("second\n"), std::nullopt))});
  makeExportContainer();
  awaitTask(sales().generate(march(SalesReportFormat::csv)));
  awaitTask(sales().generate(march(SalesReportFormat::csv)));
  const AsyncValue<SalesReportExportState> state = container().read(salesReportExportControllerProvider);
  ASSERT_TRUE(state.hasValue() && !state.isLoading());
  EXPECT_EQ(state.value().bundle->csv, QByteArray("second\n"));
  // The name of a sales file carries no dates, so any second export meets the first one's name;
  // the number in brackets is what keeps both.
  EXPECT_EQ(contents(saved("tavrolinde_sales_report.csv")), QByteArray("first\n")) << "the first export stays";
  EXPECT_EQ(contents(saved("tavrolinde_sales_report (2).csv")), QByteArray("second\n"));
  EXPECT_EQ(sales().savedPath(false), saved("tavrolinde_sales_report (2).csv"));
  // An older PDF lies in the folder under the expected name, yet the path is empty: savedPath()
  // tells what this export wrote, not what happens to be on the disk.
  EXPECT_TRUE(sales().savedPath(true).isEmpty()) << "the bundle held no PDF";
  EXPECT_EQ(contents(saved("tavrolinde_sales_report.pdf")), QByteArray("%PDF old"));
  EXPECT_EQ(server.request(0).bodyJson()["format"], "csv");
}

TEST_F(ExportControllers, AFolderThatCannotBeWrittenIsTheErrorAndTheOldFilesStay) {
  plant(saved("tavrolinde_mushak_2025-03.csv"), "old csv");
  plant(saved("tavrolinde_mushak_2025-03.pdf"), "old pdf");
  plant(saved("tavrolinde_sales_report.csv"), "old sales");
  // The server answers both exports with success, so an error in the state can only come from
  // saving the files.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(vatBundle("new csv", "new pdf")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), okData(salesBundle(QByteArray("new"), std::nullopt)));
  makeExportContainer();
  {
    // The inner block limits the lock to the two exports. It ends before the contents are checked
    // and before the temporary folder is removed, and the destructor also runs when GTEST_SKIP
    // returns from the test.
    UnwritableFolder locked(exportDir.path());
    if (locked.stillWritable()) GTEST_SKIP() << "this machine lets the test write into a locked folder";
    awaitTask(mushak().generateMushak(QStringLiteral("2025-03")));
    awaitTask(sales().generate(march(SalesReportFormat::csv)));
  }
  const std::optional<ExportWriteFailed> vat = errorOf<ExportWriteFailed>(container().read(mushakExportControllerProvider));
  ASSERT_TRUE(vat.has_value()) << "never a done export with files that are not there";
  EXPECT_FALSE(vat->message().isEmpty());
  // The path shows the order of the work: the free name is chosen first, here the numbered one
  // because the old CSV holds the plain name, and the CSV is tried before the PDF.
  EXPECT_EQ(vat->path(), saved("tavrolinde_mushak_2025-03 (2).csv"));
  EXPECT_TRUE(errorOf<ExportWriteFailed>(container().read(salesReportExportControllerProvider)).has_value());
  // A locked folder does not by itself protect the contents of files already in it: a writer that
  // opened the old file in place could still have changed it. These checks are therefore not made
  // idle by the lock.
  EXPECT_EQ(contents(saved("tavrolinde_mushak_2025-03.csv")), QByteArray("old csv"));
  EXPECT_EQ(contents(saved("tavrolinde_mushak_2025-03.pdf")), QByteArray("old pdf"));
  EXPECT_EQ(contents(saved("tavrolinde_sales_report.csv")), QByteArray("old sales"));

  mushak().reset();
  EXPECT_TRUE(idle(container().read(mushakExportControllerProvider)));
  EXPECT_EQ(contents(saved("tavrolinde_mushak_2025-03.pdf")), QByteArray("old pdf")) << "reset removes no file";
}

TEST_F(ExportControllers, SignedOutTheErrorComesAtOnceAndNoFileIsMade) {
  makeExportContainer(false);
  // Collects isLoading() of each state the provider reports, so a brief loading state would be
  // seen even if it were gone by the time of the next read.
  QList<bool> loadingSeen;
  const ProviderSubscription watching = container().listen(
      mushakExportControllerProvider,
      [&](const std::optional<AsyncValue<ExportState>> &, const AsyncValue<ExportState> &next) { loadingSeen.append(next.isLoading()); });
  // A QCoro task starts running when it is called and goes on until it first has to wait. The task
  // is kept here without awaiting it, so the state read next is what the controller set before any
  // waiting.
  QCoro::Task<void> mushakRun = mushak().generateMushak(QStringLiteral("2025-03"));
  const std::optional<ExportNoWorkspace> vat = errorOf<ExportNoWorkspace>(container().read(mushakExportControllerProvider));
  ASSERT_TRUE(vat.has_value()) << "set before anything waited";
  EXPECT_EQ(vat->toString(), QStringLiteral("ExportNoWorkspace(No active workspace)"));
  // One entry, and it is false: the state went straight from idle to the error in a single change.
  EXPECT_EQ(loadingSeen, QList<bool>{false}) << "no loading on this road";
  // The task is moved in because QCoro tasks cannot be copied.
  awaitTask(std::move(mushakRun));

  awaitTask(sales().generate(march(SalesReportFormat::both)));
  const std::optional<SalesReportExportNoWorkspace> salesError =
      errorOf<SalesReportExportNoWorkspace>(container().read(salesReportExportControllerProvider));
  ASSERT_TRUE(salesError.has_value());
  EXPECT_EQ(salesError->message(), QStringLiteral("No active workspace"));
  EXPECT_TRUE(QDir(exportDir.path()).entryList(QDir::Files).isEmpty());
  // Neither controller may ask the server without a workspace, so the check for one comes before
  // the request.
  EXPECT_EQ(server.requestCount(), 0);
  sales().reset();
  EXPECT_TRUE(idle(container().read(salesReportExportControllerProvider)));
}

TEST_F(ExportControllers, AChangeOfWorkspaceBringsAllThreeBackToIdle) {
  // The three exports are made to end differently, two done and one failed, so the change of
  // workspace has to clear an error as well as a value.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(vatBundle("c", "p")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"), errorCode(500, "boom"));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), okData(salesBundle(QByteArray("s"), QByteArray("p"))));
  makeExportContainer();
  awaitTask(mushak().generateMushak(QStringLiteral("2025-02")));
  awaitTask(nbr().generateNbr(QStringLiteral("2024-Q4")));
  awaitTask(sales().generate(march(SalesReportFormat::both)));
  // Without these checks the test would also pass if the exports had never left the idle state.
  ASSERT_FALSE(idle(container().read(mushakExportControllerProvider)));
  ASSERT_TRUE(container().read(nbrExportControllerProvider).hasError());
  ASSERT_FALSE(idle(container().read(salesReportExportControllerProvider)));

  // Nobody calls reset() here; the new client alone must bring the controllers back, so that one
  // shop's export is not shown in another.
  switchClient(makeClient(QStringLiteral("other-shop")));
  EXPECT_TRUE(idle(container().read(mushakExportControllerProvider)));
  EXPECT_TRUE(idle(container().read(nbrExportControllerProvider)));
  EXPECT_TRUE(idle(container().read(salesReportExportControllerProvider)));
  EXPECT_TRUE(QFile::exists(saved("tavrolinde_sales_report.pdf"))) << "the files stay";
}

// Runs without the fixture, since it is about the real folder and not the overridden one. HOME
// points to an empty temporary folder for a moment, so writeExportFile() has to make both
// Documents and Tavrolinde before it can write.
TEST(ExportFolder, ExportsGoToTavrolindeInTheDocumentsFolderMadeWhenMissing) {
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  const QString folder = personalExportFolder();
  const Result<QString, ExportWriteFailed> written = writeExportFile(folder, QStringLiteral("z.csv"), QByteArray("a\n"));
  // HOME is put back before the first check. An ASSERT that fails returns at once, and later tests
  // in the same process would otherwise go on with a home folder that has been deleted.
  qputenv("HOME", savedHome);
  EXPECT_EQ(folder, home.path() + QStringLiteral("/Documents/Tavrolinde"));
  ASSERT_TRUE(written.isOk());
  EXPECT_EQ(written.value(), home.path() + QStringLiteral("/Documents/Tavrolinde/z.csv"));
  // A container without overrides shows the provider's default. HOME is the real one again, so
  // only the end of the path is known here.
  ProviderContainer plain;
  EXPECT_TRUE(plain.read(exportFolderProvider).endsWith(QStringLiteral("/Tavrolinde"))) << "never the temporary folder";
}

}  // namespace
}  // namespace tavro::test::report_state_support
