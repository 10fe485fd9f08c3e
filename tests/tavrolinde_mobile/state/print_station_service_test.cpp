// The print station against a loopback server holding the branch's print queue and a loopback raw-TCP
// receipt printer, on fake time: what it fetches, prints, acknowledges and shows.
#include "tavrolinde_mobile/src/state/print_station_service.h"

#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/device_binding_status.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tests/support/booking_route.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace print_station_test {

// Each test queues answers for the fetch path, calls open() to build a container whose controller
// polls at once, then runs the event loop for socket traffic and advances fake timers for the poll
// interval. Answers must therefore be queued before open(), and a poll should have ended before
// time moves on or results are compared. Outcomes are checked from three sides: the requests the
// server recorded, the bytes the raw printer received on each connection, and the published
// status. The job parsing test near the end needs none of this and works on plain JSON.
const QString kNext = QStringLiteral("/api/print-jobs/next");

// The two default lines are added when the doc brings none, so a test may pass just a width or a
// drawer flag. Keys in extra land beside id and doc: copies and source_sale_id belong there, while
// open_drawer and qr_url belong inside doc.
Json stationJob(const char *id, Json doc = Json::object(), Json extra = Json::object()) {
  if (!doc.contains("lines")) doc["lines"] = Json::array({"TAVROLINDE PHARMACY", "Paracetamol 500mg x2   20.00"});
  Json job{{"id", id}, {"doc", doc}};
  for (auto it = extra.begin(); it != extra.end(); ++it) job[it.key()] = it.value();
  return job;
}
// The same envelope as the empty queue's answer, which carries null under job.
LoopbackHttpResponse queued(const Json &job) { return okData(Json{{"job", job}}); }

// The default name has blanks at both ends on purpose: the first poll must send it trimmed.
BranchContext stationBranch(const QString &id = QStringLiteral("brn_gulshan"), const QString &name = QStringLiteral("  Gulshan Pharmacy ")) {
  BranchContext branch;
  branch.branchId = id;
  branch.businessName = name;
  return branch;
}

// Holds the receipt printer, the container and the controller of one simulated device; the server,
// store, timers and clock come from the base fixture. A test that opens a second device resets the
// container first.
class PrintStationTest : public ApiClientFixture {
 protected:
  // The defaults describe a device that may act as the station, so a test names just the one need
  // it takes away or replaces.
  struct Setup {
    // Null stands for the LAN printer on this test's own port; open() fills it in.
    std::shared_ptr<Printer> printer{};
    bool configured = true;
    bool enabled = true;
    bool signedIn = true;
    std::optional<BranchContext> branch = stationBranch();
    std::optional<Workspace> workspace{};
  };

  // The base fixture goes first because it brings the server used here. The routed answer is the
  // standing one: queued answers are used up before it, so a queue of one job is followed by an
  // empty queue.
  void SetUp() override {
    ApiClientFixture::SetUp();
    ASSERT_TRUE(raw.isListening());
    // An empty queue unless a test queues jobs.
    server.route(QStringLiteral("GET"), kNext, okData(Json{{"job", nullptr}}));
  }
  // A poll still under way ends first: it prints through this test's printer and time.
  void TearDown() override {
    // Both checks matter: a test that never calls open() has no controller, and a device that may
    // not poll has no service, for which pollEnded() would wait in vain.
    if (controller && controller->service()) pollEnded();
    container.reset();
  }

  // Port 0 means the listening printer of this test; another port is given to reach one that
  // refuses. The printer shares the station's fake timers.
  std::shared_ptr<Printer> lan(quint16 port = 0) {
    return std::make_shared<LanThermalPrinter>(QStringLiteral("127.0.0.1"), port ? port : raw.port(), timers);
  }

  // The container of a device with the station's needs as `setup` gives them, its controller made as the
  // root view makes it.
  void open(Setup setup) {
    if (!setup.printer) setup.printer = lan();
    // The switch is set through the store and not by an override, so tests can later flip it
    // through its notifier. It is written before the container exists, because an absent entry
    // reads as off.
    if (setup.enabled) awaitTask(store->write(QString::fromLatin1(kPrintStationEnabledKey), QStringLiteral("true")));
    // Being signed out is modelled as a null client. The printer and the flag that says one is
    // configured are separate overrides, so a test can have one without the other.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(apiClientProvider, setup.signedIn ? makeClient() : std::shared_ptr<ApiClient>()),
        overrideWithValue(posPrinterProvider, setup.printer),
        overrideWithValue(printerConfiguredProvider, setup.configured),
        overrideWithValue(activeWorkspaceProvider, setup.workspace)});
    // Set as a value and not overridden, so that a test can change the branch later. It comes
    // before the controller is read, which then finds its branch on the first look.
    container->set(branchContextProvider, setup.branch);
    controller = container->read(printStationControllerProvider);
    // The condition is never true, so this just runs the event loop for the given span and lets
    // deferred work start. The first poll may be under way, or even over, when open() returns.
    processEventsUntil([] { return false; }, 30);
  }

  PrintStationStatus status() const { return container->read(printStationStatusProvider); }
  // Matches by the start of the path, so acknowledgements are found whatever the job id. The
  // result is a copy in the order the server recorded the requests.
  QList<LoopbackHttpRequest> requestsTo(const QString &method, const QString &prefix) const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : server.requests()) {
      if (request.method == method && request.path.startsWith(prefix)) found.append(request);
    }
    return found;
  }
  QList<LoopbackHttpRequest> fetches() const { return requestsTo(QStringLiteral("GET"), kNext); }
  // The fetch path begins with the same prefix; the method is what keeps fetches out of this list.
  QList<LoopbackHttpRequest> acks() const { return requestsTo(QStringLiteral("POST"), QStringLiteral("/api/print-jobs/")); }
  // Waits until the poll under way has ended.
  bool pollEnded() const {
    // Without a service the condition stays false and the wait runs out. A service that is idle
    // between two polls satisfies it at once, so it does not prove that a new poll has begun.
    return processEventsUntil([this] { return controller->service() && !controller->service()->polling(); });
  }
  // The result text alone is not enough, since it can name a printed job while the same poll goes
  // on to fetch the next. A missing service counts as settled, because a stopped station keeps its
  // last result.
  bool settledOn(const QString &result) const {
    return processEventsUntil([&] { return status().lastResult == result && !(controller->service() && controller->service()->polling()); });
  }

  // Declared before the container, so it is destroyed after it.
  LoopbackRawPrinter raw;
  std::unique_ptr<ProviderContainer> container;
  // Null until open() has run; replaced when a test opens a second device.
  std::shared_ptr<PrintStationController> controller;
};

TEST_F(PrintStationTest, TheFirstPollRunsAtOnceThenEveryFourSecondsAsOneAttempt) {
  // One failure is queued, so the second poll gets the standing empty queue and shows the
  // recovery.
  server.enqueue(QStringLiteral("GET"), kNext, errorCode(503, "unavailable", "Queue is resting"));
  open({});
  ASSERT_TRUE(settledOn(QStringLiteral("poll error")));
  EXPECT_TRUE(status().lastError.has_value() && !status().lastError->isEmpty());
  EXPECT_TRUE(status().running);
  ASSERT_EQ(fetches().size(), 1) << "a 503 is not retried";
  const LoopbackHttpRequest first = fetches().first();
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_gulshan"));
  // Decoded in full because the blank inside the name travels encoded; the outer blanks of the
  // branch's name are gone.
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("station"), QUrl::FullyDecoded), QStringLiteral("Gulshan Pharmacy"));
  // The clock is the test's own, so the poll time can be compared exactly.
  EXPECT_EQ(status().lastPollAtMs, clock.nowMillis());

  // Stops one millisecond short of the four seconds; the next advance of 1 ms completes them and
  // must bring the second fetch.
  timers.advance(3999ms);
  // A wait that is expected to fail: it gives a premature request some real time to reach the
  // server before the count is trusted.
  EXPECT_FALSE(processEventsUntil([&] { return fetches().size() > 1; }, 30)) << "polled before its time";
  EXPECT_EQ(fetches().size(), 1);
  timers.advance(1ms);
  ASSERT_TRUE(settledOn(QStringLiteral("no jobs")));
  EXPECT_EQ(fetches().size(), 2);
  // A poll that succeeds clears the error left by the one before.
  EXPECT_EQ(status().lastError, std::nullopt);
}

TEST_F(PrintStationTest, TheStationIsNamedAfterTheBusiness) {
  EXPECT_EQ(PrintStationController::stationLabelFor(stationBranch()), QStringLiteral("Gulshan Pharmacy"));
  // A name of nothing but whitespace is treated like a missing branch: both fall back to a fixed
  // label.
  EXPECT_EQ(PrintStationController::stationLabelFor(stationBranch(QStringLiteral("b"), QStringLiteral(" \t"))), QStringLiteral("station"));
  EXPECT_EQ(PrintStationController::stationLabelFor(std::nullopt), QStringLiteral("station"));
}

// A tick handles at most five jobs, so a long queue is spread over several polls.
TEST_F(PrintStationTest, SixJobsPrintFiveThisTickAndTheSixthOnTheNext) {
  QList<LoopbackHttpResponse> six;
  for (const char *id : {"j1", "j2", "j3", "j4", "j5", "j6"}) six.append(queued(stationJob(id)));
  server.enqueue(QStringLiteral("GET"), kNext, six);
  open({});
  ASSERT_TRUE(settledOn(QStringLiteral("printed j5")));
  // Five and not six: once the limit is reached the station does not ask for another job, which
  // leaves j6 in the queue for the next tick.
  EXPECT_EQ(fetches().size(), 5);
  ASSERT_EQ(acks().size(), 5);
  EXPECT_EQ(acks().first().path, QStringLiteral("/api/print-jobs/j1/ack"));
  EXPECT_EQ(acks().first().bodyJson(), (Json{{"ok", true}}));
  EXPECT_EQ(status().jobsPrintedThisSession, 5);
  // One connection for each printed copy; later tests rely on this to count copies and pulses.
  EXPECT_EQ(raw.connections().size(), 5);

  // The total to wait for is seven fetches: five from the first tick, then j6, then the empty
  // answer that ends the second.
  timers.advance(4s);
  // One printed, then the empty queue: the result still names the job just printed.
  ASSERT_TRUE(processEventsUntil([&] { return fetches().size() == 7 && !controller->service()->polling(); }));
  EXPECT_EQ(status().lastResult, QStringLiteral("printed j6"));
  EXPECT_EQ(status().lastError, std::nullopt);
  EXPECT_EQ(status().jobsPrintedThisSession, 6);
  // The bytes are read after the connection has closed, when the whole receipt has arrived.
  ASSERT_TRUE(raw.waitForClosed(6));
  // The job names no width, so its receipt is laid out for 58 mm paper.
  const DecodedReceipt paper = decodeEscPos(raw.connections().last(), ReceiptWidth::mm58);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_TRUE(paper.rows.contains(QStringLiteral("TAVROLINDE PHARMACY")));
}

// Counts of 0, -1 and "x" each print one copy, and 2.9 is cut down to 2. An unusable count is thus
// mended, unlike one above the limit, which is refused.
TEST_F(PrintStationTest, CopiesAreWholeAndAtLeastOneAndTheDrawerOpensOnlyForTrueAfterEveryCopy) {
  server.enqueue(QStringLiteral("GET"), kNext,
                 {queued(stationJob("zero", Json::object(), Json{{"copies", 0}})),
                  queued(stationJob("negative", Json::object(), Json{{"copies", -1}})),
                  queued(stationJob("text", Json{{"open_drawer", "true"}}, Json{{"copies", "x"}})),
                  queued(stationJob("two", Json{{"open_drawer", true}}, Json{{"copies", 2.9}, {"source_sale_id", "sal_42"}}))});
  open({});
  // Four jobs and the empty answer after them make five fetches.
  ASSERT_TRUE(processEventsUntil([&] { return fetches().size() == 5 && !controller->service()->polling(); }));
  EXPECT_EQ(status().lastResult, QStringLiteral("printed two"));
  ASSERT_TRUE(raw.waitForClosed(6));
  // Connections are in printing order: indexes 0 to 2 are the single copies, 3 and 4 the two
  // copies of the last job, 5 its pulse.
  const QList<QByteArray> jobs = raw.connections();
  ASSERT_EQ(jobs.size(), 6) << "one each for the first three, two copies and the pulse for the last";
  EXPECT_NE(jobs[2], kCashDrawerPulse) << "the text \"true\" opens nothing";
  EXPECT_EQ(jobs[3], jobs[4]) << "the same receipt twice";
  EXPECT_EQ(jobs[5], kCashDrawerPulse);
  // The length is spelled out because the third byte is zero; without it the array would end after
  // two bytes.
  EXPECT_EQ(QByteArray(kCashDrawerPulse), QByteArray("\x1b\x70\x00\x19\xfa", 5));
  // Jobs are counted here, not copies: five receipts were printed for four jobs.
  EXPECT_EQ(status().jobsPrintedThisSession, 4);
}

// Another counter's job is bounded: a few copies, a few hundred lines of bounded length. A job over a bound
// is refused whole with an acknowledgement that says why, and prints nothing; the drawer opens only for a job
// that names the sale it belongs to.
TEST_F(PrintStationTest, AJobOverItsBoundsIsRefusedWithTheReasonAndOnlyASaleOpensTheDrawer) {
  Json manyLines = Json::array();
  // The loop includes the limit itself, which makes one line more than allowed.
  for (int i = 0; i <= PrintStationJob::kMaxLines; ++i) manyLines.push_back("line " + std::to_string(i));
  const Json longLine = Json::array({std::string(PrintStationJob::kMaxLineLength + 1, 'x')});
  // Three of these are one step over their bound. The count of 1e15 is far over it and too large
  // for a 32-bit integer, so it must be compared with the limit before it is narrowed.
  const std::pair<Json, const char *> refused[] = {
      {stationJob("huge", Json::object(), Json{{"copies", 1e15}}), "too_many_copies"},
      {stationJob("six", Json::object(), Json{{"copies", PrintStationJob::kMaxCopies + 1}}), "too_many_copies"},
      {stationJob("tall", Json{{"lines", manyLines}}), "too_many_lines"},
      {stationJob("wide", Json{{"lines", longLine}}), "line_too_long"},
  };
  std::vector<LoopbackHttpResponse> queue;
  for (const auto &[job, error] : refused) queue.push_back(queued(job));
  queue.push_back(queued(stationJob("five", Json::object(), Json{{"copies", PrintStationJob::kMaxCopies}})));
  // Then the drawer: only the job that names its sale opens it, after its receipt.
  queue.push_back(queued(stationJob("nosale", Json{{"open_drawer", true}})));
  // A sale id of blanks counts as no sale, so this receipt prints without a pulse.
  queue.push_back(queued(stationJob("blank", Json{{"open_drawer", true}}, Json{{"source_sale_id", "  "}})));
  queue.push_back(queued(stationJob("sale", Json{{"open_drawer", true}}, Json{{"source_sale_id", "sal_7"}})));
  for (const LoopbackHttpResponse &answer : queue) server.enqueue(QStringLiteral("GET"), kNext, answer);
  open({});
  // Counts the refusals seen so far. It also indexes the acknowledgements, and after the loop it
  // points at that of the job named five.
  int index = 0;
  for (const auto &[job, error] : refused) {
    SCOPED_TRACE(job["id"].get<std::string>());
    // Each refusal ends its tick, so one turn of this loop is one poll.
    ASSERT_TRUE(settledOn(QStringLiteral("print refused")));
    ASSERT_TRUE(processEventsUntil([&] { return acks().size() == index + 1; }));
    const Json ack = acks()[index].bodyJson();
    EXPECT_EQ(ack["ok"], false);
    EXPECT_EQ(ack["error"], error);
    EXPECT_TRUE(ack["message"].is_string() && !ack["message"].get<std::string>().empty());
    EXPECT_EQ(status().lastError, QString::fromLatin1(error));
    EXPECT_TRUE(raw.connections().isEmpty()) << "nothing of a refused job is printed";
    ++index;
    timers.advance(PrintStationService::kPollInterval);
    // The next refusal shows the same result text, so the loop first waits for the new fetch;
    // otherwise the old status could satisfy the next turn. After the last refusal this is
    // skipped, because the following tick fetches several jobs in a row and its final result is
    // awaited below.
    if (index < int(std::size(refused))) { ASSERT_TRUE(processEventsUntil([&] { return int(fetches().size()) == index + 1; })); }
  }
  ASSERT_TRUE(settledOn(QStringLiteral("printed sale")));
  // Nine connections: five copies of the first job, one receipt each for nosale, blank and sale,
  // and the pulse.
  ASSERT_TRUE(raw.waitForClosed(PrintStationJob::kMaxCopies + 4));
  const QList<QByteArray> jobs = raw.connections();
  ASSERT_EQ(jobs.size(), PrintStationJob::kMaxCopies + 4) << "five copies, three receipts and one pulse";
  EXPECT_EQ(jobs.count(QByteArray(kCashDrawerPulse)), 1);
  EXPECT_EQ(jobs.last(), kCashDrawerPulse);
  // The index is now 4, the first acknowledgement after the four refusals.
  EXPECT_EQ(acks()[index].bodyJson(), (Json{{"ok", true}})) << "five copies are within the bounds";
}

// Another counter's QR link is data, never commands: a link longer than one code holds (its store length
// would wrap past 65,535 and the printer would run the rest of the link, a drawer kick in it) is refused
// whole like a long line, and a link that fits reaches the printer with its control bytes percent-encoded.
TEST_F(PrintStationTest, AQrLinkNeverReachesThePrinterAsCommands) {
  // ESC p 0 25 and "ú" (U+00FA, the pulse's last byte in ISO-8859-1).
  const std::string kick("\x1b\x70\x00\x19\xc3\xba", 6);
  // The prefix has 20 characters, so with the filler the link is already 65,553 long where the
  // kick starts, beyond what a 16-bit length can express.
  const std::string wrapping = "https://t.example/r/" + std::string(65533, 'a') + kick + "b";
  std::string bengali = "https://t.example/r/";
  // 7,300 letters of 9 bytes give 65,700 bytes, although the link has just 7,320 characters. It is
  // refused because the length is judged after encoding.
  for (int i = 0; i < 7300; ++i) bengali += "\xe0\xa6\xa6";  // দ: 9 bytes once percent-encoded
  // Ordinary query text follows the kick, so the check below also shows that the link is not cut
  // off at the zero byte.
  const std::string fits = "https://t.example/r/1?x=" + kick + "&y=2";
  server.enqueue(QStringLiteral("GET"), kNext,
                 {queued(stationJob("wrap", Json{{"qr_url", wrapping}})), queued(stationJob("bn", Json{{"qr_url", bengali}})),
                  queued(stationJob("fits", Json{{"qr_url", fits}}))});
  open({});
  int acknowledged = 0;
  for (const char *id : {"wrap", "bn"}) {
    SCOPED_TRACE(id);
    ++acknowledged;
    // Both refusals leave the same status, so the number of acknowledgements tells which of the
    // two has been handled.
    ASSERT_TRUE(processEventsUntil([&] { return acks().size() == acknowledged && !controller->service()->polling(); }));
    EXPECT_EQ(status().lastResult, QStringLiteral("print refused"));
    EXPECT_EQ(status().lastError, QStringLiteral("qr_too_long"));
    EXPECT_EQ(acks().last().path, QStringLiteral("/api/print-jobs/%1/ack").arg(QLatin1String(id)));
    EXPECT_EQ(acks().last().bodyJson()["error"], "qr_too_long");
    EXPECT_TRUE(raw.connections().isEmpty()) << "nothing of a refused job is printed";
    // A refused job ends the tick; the next one is not fetched until the interval has passed.
    timers.advance(PrintStationService::kPollInterval);
  }
  ASSERT_TRUE(settledOn(QStringLiteral("printed fits")));
  ASSERT_TRUE(raw.waitForClosed(1));
  ASSERT_EQ(raw.connections().size(), 1) << "the receipt alone: no pulse";
  const DecodedReceipt paper = decodeEscPos(raw.connections().first(), ReceiptWidth::mm58);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_FALSE(paper.rows.contains(QStringLiteral("[drawer]")));
  // The three control bytes appear as %1B, %00 and %19, while the p between them and the rest of
  // the query stay readable.
  EXPECT_EQ(paper.qrPayloads, QStringList{QStringLiteral("https://t.example/r/1?x=%1Bp%00%19\u00FA&y=2")});
  // Searches the raw bytes, so this does not depend on how the decoder reads them. The first two
  // bytes of the kick are enough to recognise the command.
  EXPECT_FALSE(raw.connections().first().contains(QByteArray(kick.data(), 2))) << "no ESC p anywhere in the job";
}

TEST_F(PrintStationTest, AFailedCopyIsAcknowledgedAsOfflineAndTheNextJobWaitsATick) {
  // Two copies are asked for, yet a failure yields a single acknowledgement for the whole job. The
  // second job is there to show that it is left alone.
  server.enqueue(QStringLiteral("GET"), kNext, {queued(stationJob("j1", Json::object(), Json{{"copies", 2}})), queued(stationJob("j2"))});
  open({.printer = lan(LoopbackRawPrinter::refusingPort())});
  ASSERT_TRUE(settledOn(QStringLiteral("print failed")));
  EXPECT_EQ(status().lastError, QStringLiteral("printer_offline"));
  // A failed print ends the tick, so j2 stays in the queue instead of failing on the same printer
  // straight away.
  EXPECT_EQ(fetches().size(), 1);
  ASSERT_EQ(acks().size(), 1);
  EXPECT_EQ(acks().first().bodyJson(), (Json{{"ok", false}, {"error", "printer_offline"}}));
  EXPECT_EQ(status().jobsPrintedThisSession, 0);
}

TEST_F(PrintStationTest, ThePlaceholderPrinterAcknowledgesNoPrinterAndSendsNothing) {
  auto placeholder = std::make_shared<FakePrinter>();
  server.enqueue(QStringLiteral("GET"), kNext, queued(stationJob("j1", Json{{"open_drawer", true}})));
  // The configured flag keeps its default of true, so the station does poll and finds out about
  // the placeholder when it has a job in hand.
  open({.printer = placeholder});
  ASSERT_TRUE(settledOn(QStringLiteral("no printer")));
  EXPECT_EQ(status().lastError, QStringLiteral("no_printer"));
  ASSERT_EQ(acks().size(), 1);
  EXPECT_EQ(acks().first().bodyJson(), (Json{{"ok", false}, {"error", "no_printer"}}));
  EXPECT_TRUE(placeholder->received().isEmpty());
  EXPECT_EQ(fetches().size(), 1) << "one such job a tick";
}

// A null or absent width is accepted, but a number in a text field makes the whole job unreadable.
// Nothing is printed or acknowledged then, and the error names the field.
TEST_F(PrintStationTest, AJobWithANonTextWidthOrSaleIsAPollErrorAndIsNotAcknowledged) {
  server.enqueue(QStringLiteral("GET"), kNext,
                 {queued(stationJob("j1", Json{{"width", 80}})), queued(stationJob("j2", Json::object(), Json{{"source_sale_id", 7}}))});
  open({});
  ASSERT_TRUE(settledOn(QStringLiteral("poll error")));
  EXPECT_EQ(status().lastError, QStringLiteral("print job field width is not a text"));
  // An unreadable job ends the tick too, so the second one needs another interval.
  timers.advance(4s);
  ASSERT_TRUE(processEventsUntil([&] { return fetches().size() == 2 && !controller->service()->polling(); }));
  EXPECT_EQ(status().lastResult, QStringLiteral("poll error"));
  EXPECT_EQ(status().lastError, QStringLiteral("print job field source_sale_id is not a text"));
  EXPECT_TRUE(acks().isEmpty());
  EXPECT_TRUE(raw.connections().isEmpty());
}

// An acknowledgement whose answers were all lost is known to the server by its key: the same job told with
// the same outcome again is the same acknowledgement, another job or another outcome another.
TEST_F(PrintStationTest, AJobAcknowledgedAgainAfterALostAnswerCarriesTheFirstKey) {
  // The first three answers for j1 are dropped after the request arrives. That uses up one
  // acknowledgement's attempts, and the fourth request belongs to the second time j1 is handed
  // out.
  BookingRoute first(server, QStringLiteral("POST"), QStringLiteral("/api/print-jobs/j1/ack"), okData(Json::object()),
                     BookingRoute::Loss::drop, 3);
  BookingRoute other(server, QStringLiteral("POST"), QStringLiteral("/api/print-jobs/j2/ack"), okData(Json::object()),
                     BookingRoute::Loss::drop, 0);
  // The server hands out j1 again as if it had not heard of the outcome; j2 follows as the
  // different job to compare with.
  server.enqueue(QStringLiteral("GET"), kNext, {queued(stationJob("j1")), queued(stationJob("j1")), queued(stationJob("j2"))});
  open({});
  ASSERT_TRUE(processEventsUntil([&] {
    // The pauses between attempts run on fake time, so the wait itself must move the timers. It
    // does so in small steps and stops once j2 has been acknowledged.
    if (other.requests() == 0 && timers.pendingTimerCount() > 0) timers.advance(50ms);
    return other.requests() == 1 && !controller->service()->polling();
  }));
  ASSERT_EQ(first.requests(), 4) << "three attempts cut off, then the job told again";
  // Four requests count as one booking because they carry the same key.
  EXPECT_EQ(first.bookings(), 1);
  for (const QByteArray &key : first.keys()) EXPECT_EQ(key, first.keys().first());
  EXPECT_EQ(other.bookings(), 1);
  EXPECT_NE(other.keys().first(), first.keys().first());
}

// The slash and the blank are encoded in the path, while the status shows the id as it is. A bare
// slash would split the id into two segments, and the path would no longer name this job.
TEST_F(PrintStationTest, AnIdWithASlashIsAcknowledgedAsOneSegment) {
  server.enqueue(QStringLiteral("GET"), kNext, queued(stationJob("pj/7 a")));
  open({});
  ASSERT_TRUE(settledOn(QStringLiteral("printed pj/7 a")));
  ASSERT_EQ(acks().size(), 1);
  EXPECT_EQ(acks().first().path, QStringLiteral("/api/print-jobs/pj%2F7%20a/ack"));
}

TEST_F(PrintStationTest, WithoutABranchAPrinterOrASignInNothingIsFetched) {
  // This branch id is treated as having no branch yet, even though a branch is set.
  open({.branch = stationBranch(QStringLiteral("brn_local_dev"))});
  EXPECT_EQ(status(), (PrintStationStatus{false, std::nullopt, QStringLiteral("waiting for branch"), 0, std::nullopt}));
  EXPECT_EQ(controller->service(), nullptr);
  // The old device goes first: open() builds the new container before it replaces the old one, so
  // two would otherwise exist side by side.
  container.reset();

  open({.configured = false});
  EXPECT_EQ(status(), (PrintStationStatus{false, std::nullopt, QStringLiteral("no printer configured"), 0, std::nullopt}));
  container.reset();

  open({.signedIn = false});
  // Signed out, the status is the plain default, with no reason given as in the two cases above.
  EXPECT_EQ(status(), PrintStationStatus{});
  EXPECT_EQ(controller->service(), nullptr);
  // Watches all requests to the server, not just fetches.
  EXPECT_FALSE(processEventsUntil([&] { return !server.requests().isEmpty(); }, 50)) << "signed out, it asked";
  EXPECT_TRUE(server.requests().isEmpty());
}

// A device the server revoked no longer fetches the branch's receipts (customers' names and phones) nor
// kicks its drawer: revoked in an earlier run (the stored binding) it never polls, revoked while it runs
// it stops, and paired again it is the station again.
TEST_F(PrintStationTest, ARevokedDeviceIsNoLongerThePrintStation) {
  const QString slug = QStringLiteral("shanti-pharmacy");
  const Workspace workspace{slug, server.origin()};
  // Written before open(), as an earlier run would have left it. The key includes the workspace's
  // slug, so the device must be opened with the same workspace.
  awaitTask(store->write(deviceBindingStatusStorageKey(slug), QStringLiteral("revoked")));
  open({.workspace = workspace});
  ASSERT_TRUE(processEventsUntil([&] { return status().lastResult == QStringLiteral("device revoked"); }));
  EXPECT_EQ(status().lastError, QStringLiteral("device_revoked"));
  EXPECT_FALSE(status().running);
  EXPECT_EQ(controller->service(), nullptr);
  // Two full intervals, enough for a poll that was still scheduled to show itself.
  timers.advance(8s);
  EXPECT_FALSE(processEventsUntil([&] { return !fetches().isEmpty(); }, 50)) << "a revoked device fetched the queue";
  EXPECT_EQ(container->read(deviceBindingStatusesProvider).value(slug), DeviceBindingStatus::revoked);
  container.reset();

  // With no stored binding at all the station runs; it is the revoked state that bars it, not the
  // lack of an active one.
  awaitTask(store->remove(deviceBindingStatusStorageKey(slug)));
  server.enqueue(QStringLiteral("GET"), kNext, queued(stationJob("j1")));
  open({.workspace = workspace});
  ASSERT_TRUE(settledOn(QStringLiteral("printed j1")));
  // The baseline for the checks below, which ask whether the count grows and not what it is.
  const qsizetype fetched = fetches().size();
  // Changes the status in the running container, so the controller has to react to it without a
  // restart.
  container->notifier(deviceBindingStatusesProvider).set(slug, DeviceBindingStatus::revoked);
  ASSERT_TRUE(processEventsUntil([&] { return status().lastResult == QStringLiteral("device revoked") && !controller->service(); }));
  timers.advance(8s);
  EXPECT_FALSE(processEventsUntil([&] { return fetches().size() > fetched; }, 50)) << "revoked, it kept polling";

  // No time is advanced after this: pairing again brings a new service, and its first poll comes
  // at once.
  container->notifier(deviceBindingStatusesProvider).set(slug, DeviceBindingStatus::active);
  ASSERT_TRUE(processEventsUntil([&] { return fetches().size() > fetched && controller->service() && !controller->service()->polling(); }));
  EXPECT_EQ(status().lastResult, QStringLiteral("no jobs"));
}

TEST_F(PrintStationTest, LeavingTheForegroundMidPollFinishesTheJobInHandThenStops) {
  // The gate holds back the answer to the first fetch, which keeps the poll under way until the
  // test releases it.
  auto gate = LoopbackHttpGate::create();
  server.enqueue(QStringLiteral("GET"), kNext, {queued(stationJob("j1")).heldBy(gate), queued(stationJob("j2"))});
  open({});
  // Makes sure the fetch has reached the server, so that leaving the foreground really falls in
  // the middle of a poll.
  ASSERT_TRUE(server.waitForRequests(1));
  controller->setForeground(false);
  // The station counts as stopped immediately, although the job in hand is still to be printed and
  // acknowledged.
  EXPECT_FALSE(status().running);
  gate->release();
  ASSERT_TRUE(settledOn(QStringLiteral("printed j1")));
  EXPECT_EQ(acks().size(), 1);
  EXPECT_EQ(fetches().size(), 1) << "stopped before the next job";
  timers.advance(8s);
  EXPECT_FALSE(processEventsUntil([&] { return fetches().size() > 1; }, 30)) << "stopped, it polled";
  EXPECT_EQ(fetches().size(), 1);

  controller->setForeground(true);
  ASSERT_TRUE(processEventsUntil([&] { return acks().size() == 2 && !controller->service()->polling(); }))
      << "coming back polls at once";
  // An empty answer follows j2 in the same poll and does not replace the result that names it.
  EXPECT_EQ(status().lastResult, QStringLiteral("printed j2"));
  EXPECT_TRUE(status().running);
}

TEST_F(PrintStationTest, TheSwitchStopsAfterTheJobInHandAndStartsAgain) {
  auto gate = LoopbackHttpGate::create();
  server.enqueue(QStringLiteral("GET"), kNext, {queued(stationJob("j1")).heldBy(gate), queued(stationJob("j2"))});
  open({});
  ASSERT_TRUE(server.waitForRequests(1));
  // Kept to compare later: switching off and on must not replace the service.
  const std::shared_ptr<PrintStationService> service = controller->service();
  awaitTask(container->notifier(printStationEnabledProvider).setEnabled(false));
  // The service is no longer started, yet its poll is still waiting at the gate and will finish
  // j1.
  EXPECT_FALSE(service->started());
  gate->release();
  ASSERT_TRUE(settledOn(QStringLiteral("printed j1")));
  EXPECT_EQ(fetches().size(), 1);
  EXPECT_FALSE(status().running);

  awaitTask(container->notifier(printStationEnabledProvider).setEnabled(true));
  EXPECT_EQ(controller->service(), service) << "the switch starts the same service";
  ASSERT_TRUE(processEventsUntil([&] { return acks().size() == 2 && !service->polling(); }));
  // j1 was printed before the switch went off, so the session shows 1 for j2 alone and not 2.
  EXPECT_EQ(status().jobsPrintedThisSession, 1) << "a start counts afresh";
  EXPECT_TRUE(status().running);
}

TEST_F(PrintStationTest, ChangesOfOneTurnRebuildOnce) {
  open({});
  ASSERT_TRUE(settledOn(QStringLiteral("no jobs")));
  ASSERT_EQ(fetches().size(), 1);
  // Both changes happen without the event loop running in between, so the rebuild for the first
  // has not taken place when the second arrives.
  container->set(branchContextProvider, std::optional<BranchContext>(stationBranch(QStringLiteral("brn_a"))));
  container->set(branchContextProvider, std::optional<BranchContext>(stationBranch(QStringLiteral("brn_b"))));
  // The rebuild is put off to a later turn of the loop; done at once, it would have started a poll
  // for brn_a.
  EXPECT_TRUE(controller->rebuildScheduled());
  ASSERT_TRUE(processEventsUntil([&] { return fetches().size() >= 2 && !controller->service()->polling(); }));
  EXPECT_FALSE(processEventsUntil([&] { return fetches().size() > 2; }, 50)) << "one new service, one first poll";
  ASSERT_EQ(fetches().size(), 2) << "one new service, one first poll";
  // The rebuild reads the branch when it runs, so the last value set is the one polled.
  EXPECT_EQ(fetches().last().query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_b"));
}

TEST(PrintStationJobTest, WidthLinesLinksAndCopiesAreReadAsTheQueueSendsThem) {
  struct Case {
    const char *what;
    Json doc;
    ReceiptWidth width;
  };
  // Outer blanks are trimmed but capitals are not folded, so "80mm " is wide paper and "80MM"
  // falls back to 58 mm like a missing width.
  const Case widths[] = {{"80mm with a trailing blank", Json{{"width", "80mm "}}, ReceiptWidth::mm80},
                         {"capitals", Json{{"width", "80MM"}}, ReceiptWidth::mm58},
                         {"58mm", Json{{"width", "58mm"}}, ReceiptWidth::mm58},
                         {"absent", Json::object(), ReceiptWidth::mm58},
                         {"null", Json{{"width", nullptr}}, ReceiptWidth::mm58}};
  for (const Case &c : widths) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrintStationJob::tryParse(Json{{"id", "j"}, {"doc", c.doc}})->width, c.width);
  }
  const std::optional<PrintStationJob> job = PrintStationJob::tryParse(
      Json{{"id", "j"}, {"copies", 3}, {"doc", {{"lines", {"A", nullptr, 5, "kick\x1b\x70"}}, {"qr_url", "  https://t.example/r/1 "}, {"open_drawer", 1}}}});
  ASSERT_TRUE(job);
  // A null keeps its place as an empty line, a number becomes its text, and the escape byte is
  // dropped from the last line, which leaves a harmless letter p behind.
  EXPECT_EQ(job->lines, (QStringList{QStringLiteral("A"), QString(), QStringLiteral("5"), QStringLiteral("kickp")}));
  EXPECT_EQ(job->qrUrl, QStringLiteral("https://t.example/r/1"));
  EXPECT_FALSE(job->openDrawer) << "only the JSON literal true";
  EXPECT_EQ(job->copies, 3);
  // The receipt takes over width, lines and link; copies and the drawer flag stay with the job.
  EXPECT_EQ(job->toReceiptDoc(), (ReceiptDoc{ReceiptWidth::mm58, job->lines, job->qrUrl}));

  // A job without a usable text id or without an object as doc yields nothing, and parsing does
  // not throw for it.
  for (const Json &empty : {Json(nullptr), Json("j"), Json{{"id", ""}, {"doc", Json::object()}}, Json{{"id", 5}, {"doc", Json::object()}},
                            Json{{"id", "j"}, {"doc", "x"}}, Json{{"id", "j"}}}) {
    EXPECT_EQ(PrintStationJob::tryParse(empty), std::nullopt) << empty.dump();
  }
  // Lines of the wrong type cost the job its text but not its existence.
  EXPECT_EQ(PrintStationJob::tryParse(Json{{"id", "j"}, {"doc", {{"lines", "not a list"}, {"qr_url", "  "}}}})->lines, QStringList());
}

TEST_F(PrintStationTest, An80mmJobPrintsOnTheWidePaper) {
  server.enqueue(QStringLiteral("GET"), kNext,
                 {queued(stationJob("wide", Json{{"width", "80mm "}, {"lines", {"ঔষধ বিক্রয়"}}})),
                  queued(stationJob("narrow", Json{{"width", "80MM"}, {"lines", {"ঔষধ বিক্রয়"}}}))});
  // In place before open(), since printing starts with the first poll. Both jobs have reached the
  // printer before this goes out of scope.
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  open({});
  ASSERT_TRUE(raw.waitForClosed(2));
  // Each receipt is decoded for the paper it should have been laid out for; the connections are in
  // queue order.
  const DecodedReceipt wide = decodeEscPos(raw.connections()[0], ReceiptWidth::mm80);
  const DecodedReceipt narrow = decodeEscPos(raw.connections()[1], ReceiptWidth::mm58);
  ASSERT_TRUE(wide.ok()) << wide.error.toStdString();
  ASSERT_TRUE(narrow.ok()) << narrow.error.toStdString();
  ASSERT_FALSE(wide.rows.isEmpty());
  // The Bengali line is printed as an image, so its width in dots shows the paper chosen: 576 for
  // 80 mm and 384 for 58 mm.
  EXPECT_TRUE(wide.rows.first().startsWith(QStringLiteral("[raster 576x"))) << wide.rows.first().toStdString();
  EXPECT_TRUE(narrow.rows.first().startsWith(QStringLiteral("[raster 384x"))) << narrow.rows.first().toStdString();
}

}  // namespace print_station_test
}  // namespace tavro::test::api_client_support
