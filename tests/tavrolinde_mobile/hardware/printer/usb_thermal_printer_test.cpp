// Raw receipt jobs through the system's printers: a CUPS scheduler of the test's own with a raw queue, and
// the Windows spooler's steps against spooler calls that refuse where the table says.
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"

#include "platform/raw_spool_job.h"
#include "tests/support/await_task.h"
#include "tests/support/cups_server.h"
#include "tests/support/fake_clock.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro {
namespace {

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.error().isEmpty()) << server_.error().toStdString();
    ASSERT_TRUE(server_.addRawQueue(QStringLiteral("Counter80")));
  }

  QString counterUrl() {
    for (const UsbPrinterCandidate &c : test::awaitTask(listSystemPrinters())) {
      if (c.name == QLatin1String("Counter80")) return c.url;
    }
    return QString();
  }

  test::CupsServer server_;
};

TEST_F(CupsPrinting, TheQueueIsListedAndAJobArrivesUnchangedUnderItsDocumentName) {
  const QList<UsbPrinterCandidate> printers = test::awaitTask(listSystemPrinters());
  ASSERT_EQ(printers.size(), 1);
  const UsbPrinterCandidate &queue = printers.first();
  EXPECT_EQ(queue.name, QStringLiteral("Counter80"));
  EXPECT_TRUE(queue.url.endsWith(QStringLiteral("/printers/Counter80"))) << queue.url.toStdString();
  EXPECT_TRUE(queue.isAvailable);
  EXPECT_FALSE(queue.isDefault);
  EXPECT_EQ(toString(queue), QStringLiteral("UsbPrinterCandidate(Counter80, %1, default=false)").arg(queue.url));

  UsbThermalPrinter printer(QStringLiteral("Pharmacy Receipt"));
  ASSERT_TRUE(test::awaitTask(printer.connect(queue.url)));
  // Every byte value, NUL and ESC included, reaches the printer as sent.
  QByteArray job;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) job.append(char(b));
  }
  ASSERT_TRUE(test::awaitTask(printer.printBytes(job)));
  ASSERT_TRUE(test::awaitTask(printer.printBytes(QByteArray("\x1b@second\n", 9))));
  ASSERT_TRUE(server_.waitForJobs(QStringLiteral("Counter80"), 2));
  EXPECT_EQ(server_.output(QStringLiteral("Counter80")), job + QByteArray("\x1b@second\n", 9));
  EXPECT_EQ(server_.titles(QStringLiteral("Counter80")),
            (QStringList{QStringLiteral("Pharmacy Receipt"), QStringLiteral("Pharmacy Receipt")}));
}

// The system default is taken only while no printer was ever chosen: a chosen address that is not there
// selects nothing, so receipts never go as raw bytes to an office printer that happens to be the default.
TEST_F(CupsPrinting, ConnectMatchesTheAddressExactlyAndTakesTheDefaultOnlyWhenNoneWasChosen) {
  ASSERT_TRUE(server_.addRawQueue(QStringLiteral("Backroom58")));
  const QString url = counterUrl();
  ASSERT_FALSE(url.isEmpty());

  UsbThermalPrinter printer(QStringLiteral("Tavrolinde Receipt"));
  // Nothing is default yet: nothing chosen selects nothing either.
  EXPECT_FALSE(test::awaitTask(printer.connect(QString())));
  EXPECT_FALSE(printer.lastRefusal().has_value());
  ASSERT_TRUE(server_.setDefault(QStringLiteral("Backroom58")));
  for (const QString &miss : {url.toUpper(), url + QLatin1Char(' '), QStringLiteral("ipp://elsewhere/printers/none")}) {
    EXPECT_FALSE(test::awaitTask(printer.connect(miss))) << miss.toStdString();
    EXPECT_FALSE(printer.selected().has_value());
    EXPECT_EQ(printer.lastRefusal(), PrintRefusal::queueMissing);
    EXPECT_FALSE(test::awaitTask(printer.printBytes(QByteArray("x"))));
    EXPECT_EQ(printer.lastRefusal(), PrintRefusal::queueMissing);
  }
  EXPECT_EQ(server_.pendingJobs(QStringLiteral("Backroom58")), 0);
  EXPECT_TRUE(server_.titles(QStringLiteral("Backroom58")).isEmpty()) << "the default printer got a receipt";

  // A first set-up, with no printer chosen: the system default.
  ASSERT_TRUE(test::awaitTask(printer.connect(QString())));
  EXPECT_EQ(printer.selected()->name, QStringLiteral("Backroom58"));
  ASSERT_TRUE(test::awaitTask(printer.connect(url)));
  EXPECT_EQ(printer.selected()->name, QStringLiteral("Counter80"));

  // An empty job is done without a spooler job; disconnect forgets the selection.
  EXPECT_TRUE(test::awaitTask(printer.printBytes(QByteArray())));
  test::awaitTask(printer.disconnect());
  EXPECT_FALSE(printer.selected().has_value());
  EXPECT_FALSE(test::awaitTask(printer.printBytes(QByteArray("x"))));
}

// A print nobody got is not "printed": a queue the system reports stopped takes no job (it would come out
// later, beside the one printed again), a chosen queue that is gone sends nothing anywhere, and a queue
// started or put back is printed to again.
TEST_F(CupsPrinting, AStoppedOrVanishedQueueIsNotPrintedAndSaysWhy) {
  ASSERT_TRUE(server_.addRawQueue(QStringLiteral("OfficeA4")));
  ASSERT_TRUE(server_.setDefault(QStringLiteral("OfficeA4")));
  const QString url = counterUrl();
  UsbThermalPrinter printer(QStringLiteral("Pharmacy Receipt"));
  ASSERT_TRUE(test::awaitTask(printer.connect(url)));

  ASSERT_TRUE(server_.disable(QStringLiteral("Counter80")));
  EXPECT_FALSE(test::awaitTask(printer.printBytes(QByteArray("held\n"))));
  EXPECT_EQ(printer.lastRefusal(), PrintRefusal::queueOffline);
  EXPECT_EQ(server_.pendingJobs(QStringLiteral("Counter80")), 0) << "the stopped queue holds the job";
  ASSERT_TRUE(server_.enable(QStringLiteral("Counter80")));
  ASSERT_TRUE(test::awaitTask(printer.printBytes(QByteArray("again\n"))));
  EXPECT_FALSE(printer.lastRefusal().has_value());
  ASSERT_TRUE(server_.waitForJobs(QStringLiteral("Counter80"), 1));
  EXPECT_EQ(server_.output(QStringLiteral("Counter80")), QByteArray("again\n")) << "only the receipt printed again";

  // Reinstalled under another name: the chosen queue is gone, now and at the next start.
  ASSERT_TRUE(server_.remove(QStringLiteral("Counter80")));
  ASSERT_TRUE(server_.addRawQueue(QStringLiteral("Counter80_Copy_1")));
  EXPECT_FALSE(test::awaitTask(printer.printBytes(QByteArray("lost\n"))));
  EXPECT_EQ(printer.lastRefusal(), PrintRefusal::queueMissing);
  UsbThermalPrinter afterRestart(QStringLiteral("Pharmacy Receipt"));
  EXPECT_FALSE(test::awaitTask(afterRestart.connect(url)));
  EXPECT_FALSE(test::awaitTask(afterRestart.printBytes(QByteArray("lost\n"))));
  EXPECT_EQ(afterRestart.lastRefusal(), PrintRefusal::queueMissing);
  for (const char *queue : {"OfficeA4", "Counter80_Copy_1"}) {
    EXPECT_EQ(server_.pendingJobs(QString::fromLatin1(queue)), 0) << queue;
    EXPECT_TRUE(server_.titles(QString::fromLatin1(queue)).isEmpty()) << queue;
  }

  // Put back under its old name, it is found again at the next job.
  ASSERT_TRUE(server_.addRawQueue(QStringLiteral("Counter80")));
  ASSERT_EQ(counterUrl(), url);
  ASSERT_TRUE(test::awaitTask(afterRestart.printBytes(QByteArray("back\n"))));
  // The queue prints into the same file as before it was removed.
  ASSERT_TRUE(server_.waitForJobs(QStringLiteral("Counter80"), 2));
  EXPECT_EQ(server_.output(QStringLiteral("Counter80")), QByteArray("again\nback\n"));
}

TEST_F(CupsPrinting, TheHardwaresPrinterCheckPassesOnceItsPrinterIsSelected) {
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock, UsbSerialPortLookup());
  test::awaitTask(hardware.init());
  EXPECT_FALSE(test::awaitTask(hardware.connectPrinter()));
  EXPECT_EQ(hardware.lastConnectError(), PosHardwareError::noPairedDevice);
  ASSERT_TRUE(test::awaitTask(hardware.usbPrinter()->connect(counterUrl())));
  EXPECT_TRUE(test::awaitTask(hardware.connectPrinter()));
  EXPECT_FALSE(hardware.lastConnectError().has_value());
}

TEST_F(CupsPrinting, AStoppedQueueIsListedAsUnavailable) {
  ASSERT_TRUE(server_.disable(QStringLiteral("Counter80")));
  const QList<UsbPrinterCandidate> printers = test::awaitTask(listSystemPrinters());
  ASSERT_EQ(printers.size(), 1);
  EXPECT_FALSE(printers.first().isAvailable);
}

TEST(CupsPrintingWithoutServer, AnUnreachableSchedulerListsNothingAndAJobIsFalse) {
  UsbThermalPrinter printer(QStringLiteral("Tavrolinde Receipt"));
  {
    test::CupsServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    ASSERT_TRUE(server.addRawQueue(QStringLiteral("Counter80")));
    ASSERT_TRUE(test::awaitTask(printer.connect(test::awaitTask(listSystemPrinters()).value(0).url)));
  }
  // The scheduler is gone; point libcups at a socket nobody serves, whatever runs on this machine.
  cupsSetServer("/nonexistent/tavrolinde-cups.sock");
  EXPECT_FALSE(test::awaitTask(printer.printBytes(QByteArray("lost"))));
  EXPECT_TRUE(test::awaitTask(listSystemPrinters()).isEmpty());
  EXPECT_FALSE(test::awaitTask(printer.connect(QStringLiteral("ipp://localhost/printers/Counter80"))));
  cupsSetServer(nullptr);
}

// --- the Windows spooler's steps ---

enum class SpoolStep { open, startDoc, startPage, write, endPage, endDoc, close };

// Spooler calls that log each call, refuse or throw at one step, and count the job's memory.
class ScriptedSpooler final : public SpoolerCalls {
 public:
  std::optional<SpoolStep> refuse;
  std::optional<SpoolStep> raise;
  bool shortWrite = false;
  std::vector<SpoolStep> calls;
  std::u16string printerName, documentName, dataType;
  std::string written;
  std::set<void *> live;
  int allocations = 0;

  bool openPrinter(const char16_t *name, void **handle) override {
    printerName = name;
    *handle = this;
    return step(SpoolStep::open);
  }
  std::uint32_t startDocPrinter(void *, const char16_t *document, const char16_t *type) override {
    documentName = document;
    dataType = type;
    return step(SpoolStep::startDoc) ? 7 : 0;
  }
  bool startPagePrinter(void *) override { return step(SpoolStep::startPage); }
  bool writePrinter(void *, const void *bytes, std::uint32_t size, std::uint32_t *count) override {
    const bool ok = step(SpoolStep::write);
    *count = shortWrite ? size - 1 : size;
    written.assign(static_cast<const char *>(bytes), *count);
    return ok;
  }
  bool endPagePrinter(void *) override { return step(SpoolStep::endPage); }
  bool endDocPrinter(void *) override { return step(SpoolStep::endDoc); }
  bool closePrinter(void *) override { return step(SpoolStep::close); }
  void *allocate(std::size_t size) override {
    void *memory = SpoolerCalls::allocate(size);
    live.insert(memory);
    ++allocations;
    return memory;
  }
  void release(void *memory) override {
    live.erase(memory);
    SpoolerCalls::release(memory);
  }

 private:
  bool step(SpoolStep s) {
    calls.push_back(s);
    if (raise == s) throw std::runtime_error("spooler fault");
    return refuse != s;
  }
};

TEST(RawSpoolJob, EachRefusalEndsWhatWasStartedAndFreesTheJobsMemory) {
  using S = SpoolStep;
  struct Case {
    const char *what;
    std::optional<S> refuse, raise;
    bool shortWrite;
    bool result;
    std::vector<S> calls;
  };
  const std::vector<S> whole{S::open, S::startDoc, S::startPage, S::write, S::endPage, S::endDoc, S::close};
  const Case cases[] = {
      {"accepted", {}, {}, false, true, whole},
      {"open refused", S::open, {}, false, false, {S::open}},
      {"document refused", S::startDoc, {}, false, false, {S::open, S::startDoc, S::close}},
      {"page refused", S::startPage, {}, false, false, {S::open, S::startDoc, S::startPage, S::endDoc, S::close}},
      {"write refused", S::write, {}, false, false, whole},
      {"short write", {}, {}, true, false, whole},
      {"end of page refused: the bytes were taken", S::endPage, {}, false, true, whole},
      {"write throws", {}, S::write, false, false, whole},
      {"document start throws", {}, S::startDoc, false, false, {S::open, S::startDoc, S::close}},
      {"end of document throws", {}, S::endDoc, false, false, whole},
  };
  const std::string job = std::string("\x1b@\x00\xff receipt", 12);
  for (const Case &c : cases) {
    ScriptedSpooler spooler;
    spooler.refuse = c.refuse;
    spooler.raise = c.raise;
    spooler.shortWrite = c.shortWrite;
    const bool result = runRawSpoolJob(spooler, u"EPSON TM-T20", u"Tavrolinde Receipt",
                                       reinterpret_cast<const unsigned char *>(job.data()), job.size());
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(spooler.calls, c.calls) << c.what;
    EXPECT_TRUE(spooler.live.empty()) << c.what;
    EXPECT_EQ(spooler.allocations, 6) << c.what;
    EXPECT_EQ(spooler.printerName, u"EPSON TM-T20") << c.what;
    if (c.calls.size() > 1) {
      EXPECT_EQ(spooler.documentName, u"Tavrolinde Receipt") << c.what;
      EXPECT_EQ(spooler.dataType, u"RAW") << c.what;
    }
    const bool wrote = std::find(c.calls.begin(), c.calls.end(), S::write) != c.calls.end();
    if (wrote && !c.shortWrite && c.raise != S::write) { EXPECT_EQ(spooler.written, job) << c.what; }
  }
}

TEST(RawSpoolJob, AnEmptyPrinterNameCallsNothing) {
  ScriptedSpooler spooler;
  EXPECT_FALSE(runRawSpoolJob(spooler, u"", u"Tavrolinde Receipt", reinterpret_cast<const unsigned char *>("x"), 1));
  EXPECT_TRUE(spooler.calls.empty());
  EXPECT_EQ(spooler.allocations, 0);
}

}  // namespace
}  // namespace tavro
