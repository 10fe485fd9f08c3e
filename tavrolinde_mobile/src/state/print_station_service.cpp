/*
 * Runs this device as the printer of its branch's queued receipts. The controller follows the
 * providers, folds their changes into one rebuild, and creates a service only when client, branch,
 * printer and device binding allow it. The service arms a repeating timer; each tick fetches,
 * prints and acknowledges jobs one after another. Status travels back through a sink that drops
 * reports from a service of an older generation. An old service is disposed before its successor
 * is made, while a running poll holds its own service alive until the job in hand is done.
 */
#include "tavrolinde_mobile/src/state/print_station_service.h"

#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/device_binding_status.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "platform/secure_store.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QCryptographicHash>
#include <QTimer>

#include <cmath>
#include <limits>

namespace tavro {

namespace {

// rebuild treats this id like having no branch, so no service is made for it.
constexpr const char *kStationPlaceholderBranch = "brn_local_dev";

// Clears the in-flight mark however the poll ends.
class PrintStationPollGuard {
 public:
  explicit PrintStationPollGuard(bool &flag) : flag_(flag) { flag_ = true; }
  ~PrintStationPollGuard() { flag_ = false; }
  // A copy would clear the flag at its own end while the first guard's poll is still running.
  PrintStationPollGuard(const PrintStationPollGuard &) = delete;
  PrintStationPollGuard &operator=(const PrintStationPollGuard &) = delete;

 private:
  bool &flag_;
};

// A number cut to a whole count (anything else 1), never below 1.
qint64 stationCopiesOf(const Json *value) {
  if (!value || !value->is_number()) return 1;
  qint64 copies = 1;
  if (value->is_number_integer()) {
    // Capped before the cast: 18446744073709551615 cast directly would become -1 and then pass as
    // 1 copy, whereas the capped value stays huge and boundsError refuses it.
    copies = value->is_number_unsigned() ? static_cast<qint64>(std::min<quint64>(value->get<quint64>(), std::numeric_limits<qint64>::max()))
                                         : value->get<qint64>();
  } else {
    const double real = value->get<double>();
    if (!std::isfinite(real)) return 1;
    // 2.9 gives 2; 0.4 gives 0, which the floor below lifts to 1. The clamp keeps the cast defined
    // and still leaves an oversized request far above kMaxCopies.
    copies = static_cast<qint64>(std::trunc(std::clamp(real, -1e15, 1e15)));
  }
  return std::max<qint64>(copies, 1);
}

// An optional text field; anything present that is not a text makes the job unreadable.
std::optional<QString> stationTextField(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  // The exception leaves tryParse and becomes a "poll error" in pollOnce.
  if (!value->is_string()) throw PrintStationJobError(std::string("print job field ") + key + " is not a text");
  return qStringFromUtf8(value->get_ref<const std::string &>());
}

}  // namespace

// PrintStationJob

std::optional<PrintStationJob> PrintStationJob::tryParse(const Json &job) {
  if (!job.is_object()) return std::nullopt;
  const std::optional<QString> id = readString(job, "id");
  const Json *doc = findField(job, "doc");
  if (!id || id->isEmpty() || !doc || !doc->is_object()) return std::nullopt;
  PrintStationJob parsed;
  parsed.id = *id;
  const std::optional<QString> width = stationTextField(*doc, "width");
  // Only "80mm", with surrounding blanks allowed, selects the wide paper; an absent or different
  // text falls back to 58 mm.
  parsed.width = width && trimText(*width) == QLatin1String("80mm") ? ReceiptWidth::mm80 : ReceiptWidth::mm58;
  if (const Json *lines = findField(*doc, "lines"); lines && lines->is_array()) {
    for (const Json &line : *lines) {
      // Tested before the append: exactly 400 entries pass uncut, and the 401st sets the flag and
      // ends the loop, so a huge job costs no more work than a full one.
      if (parsed.lines.size() >= kMaxLines) {
        parsed.linesCut = true;
        break;
      }
      // The other counter's text never reaches the printer as commands (no cut, no drawer kick).
      if (line.is_null()) parsed.lines.append(QString());
      else if (line.is_string()) parsed.lines.append(sanitizeForEscPos(qStringFromUtf8(line.get_ref<const std::string &>())));
      else parsed.lines.append(sanitizeForEscPos(dumpJson(line)));
    }
  }
  if (const std::optional<QString> qr = readString(*doc, "qr_url"); qr && !trimText(*qr).isEmpty()) parsed.qrUrl = trimText(*qr);
  const Json *drawer = findField(*doc, "open_drawer");
  // Only a JSON true counts; 1 or "true" leaves the drawer shut.
  parsed.openDrawer = drawer && drawer->is_boolean() && drawer->get<bool>();
  parsed.copies = stationCopiesOf(findField(job, "copies"));
  parsed.sourceSaleId = stationTextField(job, "source_sale_id");
  return parsed;
}

ReceiptDoc PrintStationJob::toReceiptDoc() const { return ReceiptDoc{width, lines, qrUrl}; }

// The first bound that fails names the refusal: a job with 6 copies and 500 lines answers
// "too_many_copies".
std::optional<QString> PrintStationJob::boundsError() const {
  if (copies > kMaxCopies) return QStringLiteral("too_many_copies");
  // The flag is needed because tryParse never lets lines grow past the limit, so its size cannot
  // show the excess.
  if (linesCut) return QStringLiteral("too_many_lines");
  for (const QString &line : lines) {
    // Measures the text after sanitizing. A character outside the basic plane takes two UTF-16
    // units and counts twice.
    if (line.size() > kMaxLineLength) return QStringLiteral("line_too_long");
  }
  // A link no QR code can hold is refused like a long line, never printed with a wrapped length.
  if (!qrUrl.isEmpty() && !escPosQrFits(qrUrl)) return QStringLiteral("qr_too_long");
  return std::nullopt;
}

bool PrintStationJob::opensDrawer() const { return openDrawer && sourceSaleId && !trimText(*sourceSaleId).isEmpty(); }

// PrintStationService

PrintStationService::PrintStationService(std::shared_ptr<ApiClient> api, PrinterSource printer, QString branchId,
                                         QString stationLabel, StatusSink statusSink, DrawerOpener drawerOpener,
                                         Clock *clock, TimerFactory *timers)
    : api_(std::move(api)),
      printer_(std::move(printer)),
      branchId_(std::move(branchId)),
      stationLabel_(std::move(stationLabel)),
      statusSink_(std::move(statusSink)),
      drawerOpener_(std::move(drawerOpener)),
      clock_(clock),
      timers_(timers) {}

// A repeated call while started changes nothing, so the session count is not reset. In the
// background the start is only remembered; setForeground arms the timer later.
void PrintStationService::start() {
  if (started_) return;
  started_ = true;
  PrintStationStatus next = status_;
  next.jobsPrintedThisSession = 0;
  next.running = false;
  setStatus(next);
  maybeArmTimer();
}

// Clearing started_ is what ends a running poll, because pollOnce tests it before each fetch. A
// job already asked for is still printed and acknowledged.
void PrintStationService::stop() {
  started_ = false;
  cancelTimer();
  PrintStationStatus next = status_;
  next.running = false;
  setStatus(next);
}

// started_ is left alone, so coming back resumes the same session with its count.
void PrintStationService::setForeground(bool foreground) {
  if (foreground_ == foreground) return;
  foreground_ = foreground;
  if (foreground) {
    maybeArmTimer();
    return;
  }
  cancelTimer();
  PrintStationStatus next = status_;
  next.running = false;
  setStatus(next);
}

// No stopped status is published. From here setStatus drops what it is given and nowMs leaves
// clock_ untouched, so a job in hand can finish without either.
void PrintStationService::dispose() {
  cancelTimer();
  started_ = false;
  disposed_ = true;
}

void PrintStationService::cancelTimer() { timer_.reset(); }

void PrintStationService::maybeArmTimer() {
  // A set timer_ means the polling is already armed; a second arming would replace the timer and
  // poll again at once.
  if (!started_ || !foreground_ || timer_) return;
  PrintStationStatus next = status_;
  next.running = true;
  setStatus(next);
  // The timer first fires after a full interval, so this call is what makes the first poll
  // immediate.
  pollSoon();
  // The service owns the timer, so a strong pointer in its callback would form a cycle and keep
  // both alive. This also requires the service to be held by a shared_ptr; otherwise the lock
  // fails and the ticks do nothing.
  const std::weak_ptr<PrintStationService> weak = weak_from_this();
  timer_ = timers_->createTimer(TimerKind::Repeating, [weak] {
    if (const auto self = weak.lock()) self->pollSoon();
  });
  timer_->start(kPollInterval);
}

void PrintStationService::pollSoon() { fireAndForget(pollOnce(), QStringLiteral("print station poll")); }

QCoro::Task<void> PrintStationService::pollOnce() {
  // A tick that comes during a running poll is dropped, not queued, so this service has one job in
  // hand at a time.
  if (polling_ || !canContinue()) co_return;
  // Kept alive to the end of the job in hand, even when its controller lets it go meanwhile.
  const std::shared_ptr<PrintStationService> self = shared_from_this();
  // Made after self and therefore destroyed before it: the flag is cleared while the service still
  // exists.
  PrintStationPollGuard guard(polling_);
  try {
    for (int fetched = 0; fetched < kJobsPerTick; ++fetched) {
      if (!canContinue()) co_return;
      ApiCallOptions options;
      options.query = {{QStringLiteral("branch_id"), branchId_}, {QStringLiteral("station"), stationLabel_}};
      options.retry = false;
      const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/print-jobs/next"), std::move(options));
      if (answer.isErr()) {
        // Starts from the current status so that the running flag and the session count survive;
        // only the poll's fields change.
        PrintStationStatus next = status_;
        next.lastPollAtMs = nowMs();
        next.lastResult = QStringLiteral("poll error");
        next.lastError = answer.error().message();
        setStatus(next);
        co_return;
      }
      const Json *jobJson = findField(answer.value(), "job");
      std::optional<PrintStationJob> job = jobJson ? PrintStationJob::tryParse(*jobJson) : std::nullopt;
      if (!job) {
        PrintStationStatus next = status_;
        next.lastPollAtMs = nowMs();
        // After printed jobs the result keeps naming the last one.
        if (fetched == 0) next.lastResult = QStringLiteral("no jobs");
        next.lastError.reset();
        setStatus(next);
        co_return;
      }
      co_await printAndAck(std::move(*job));
      // printAndAck reports failure through lastError alone and clears it on success. After
      // dispose the status no longer changes, and the canContinue test at the top of the loop ends
      // the poll instead.
      if (status_.lastError) co_return;  // the next job waits for the next tick
    }
  } catch (const std::exception &failure) {
    // Also reached when a job cannot be read or when rendering or printing throws, not only when
    // the fetch does.
    PrintStationStatus next = status_;
    next.lastPollAtMs = nowMs();
    next.lastResult = QStringLiteral("poll error");
    next.lastError = QString::fromUtf8(failure.what());
    setStatus(next);
  }
}

// Each path that returns acknowledges first and publishes afterwards, leaving lastError set on
// failure for pollOnce to see. The job is taken by value, so the coroutine owns it across its
// waits.
QCoro::Task<void> PrintStationService::printAndAck(PrintStationJob job) {
  // Asked anew for every job, so a changed printer serves the next one; the pointer then keeps
  // this printer alive through all the copies.
  const std::shared_ptr<Printer> printer = printer_ ? printer_() : nullptr;
  if (!printer || dynamic_cast<FakePrinter *>(printer.get())) {
    Json refusal{{"ok", false}, {"error", "no_printer"}};
    co_await ack(job.id, std::move(refusal));
    PrintStationStatus next = status_;
    next.lastPollAtMs = nowMs();
    next.lastResult = QStringLiteral("no printer");
    next.lastError = QStringLiteral("no_printer");
    setStatus(next);
    co_return;
  }
  // Tested before rendering, so no part of a refused job reaches the paper.
  if (const std::optional<QString> tooLarge = job.boundsError()) {
    // Refused whole, so the other counter learns why instead of waiting for a receipt cut short.
    const QString why =
        QStringLiteral("Refused by the print station: at most %1 copies and %2 lines of %3 characters, and a QR link of "
                       "at most %4 bytes")
            .arg(PrintStationJob::kMaxCopies)
            .arg(PrintStationJob::kMaxLines)
            .arg(PrintStationJob::kMaxLineLength)
            .arg(kEscPosQrMaxPayloadBytes);
    Json refusal{{"ok", false}, {"error", utf8FromQString(*tooLarge)}, {"message", utf8FromQString(why)}};
    co_await ack(job.id, std::move(refusal));
    PrintStationStatus next = status_;
    next.lastPollAtMs = nowMs();
    next.lastResult = QStringLiteral("print refused");
    next.lastError = *tooLarge;
    setStatus(next);
    co_return;
  }
  // Rendered once, however many copies.
  const QByteArray bytes = co_await renderEscPos(job.toReceiptDoc());
  bool printed = true;
  for (qint64 copy = 0; copy < job.copies; ++copy) {
    // The first copy that fails ends the run and fails the whole job: if the second of 3 copies
    // fails, one is already on paper and the answer is still "printer_offline".
    if (!co_await printer->printBytes(bytes)) {
      printed = false;
      break;
    }
  }
  // The drawer waits until every copy is out, and a failed print leaves it shut.
  if (printed && job.opensDrawer() && drawerOpener_) {
    try {
      co_await drawerOpener_();
    } catch (...) {
      // The drawer does not change the job's outcome.
    }
  }
  Json outcome = printed ? Json{{"ok", true}} : Json{{"ok", false}, {"error", "printer_offline"}};
  co_await ack(job.id, std::move(outcome));
  // Copied after the last wait, so a stop or a return to the foreground during the printing is not
  // overwritten with older values.
  PrintStationStatus next = status_;
  next.lastPollAtMs = nowMs();
  if (printed) {
    next.lastResult = QStringLiteral("printed ") + job.id;
    // Counts jobs, not copies: a job of 3 copies adds 1.
    next.jobsPrintedThisSession += 1;
    next.lastError.reset();
  } else {
    next.lastResult = QStringLiteral("print failed");
    next.lastError = QStringLiteral("printer_offline");
  }
  setStatus(next);
}

QCoro::Task<void> PrintStationService::ack(QString jobId, Json body) {
  const auto segment = WorkerPaths::segment(jobId, QStringLiteral("print job id"));
  if (segment.isErr()) co_return;  // an id no path can carry is not acknowledged
  try {
    const QString path = QStringLiteral("/api/print-jobs/") + segment.value() + QStringLiteral("/ack");
    // The job and its outcome are the intent: a job fetched again after an acknowledgement whose answer was
    // lost is told under the same key, and the server keeps it once; another outcome is another.
    const QByteArray digest =
        QCryptographicHash::hash(jobId.toUtf8() + '\n' + dumpJsonBytes(body), QCryptographicHash::Sha256).toHex();
    // The digest is computed before the body is moved away here. The key is the prefix plus 64 hex
    // digits, however long the job id is.
    co_await api_->postBooking(path, std::move(body), IntentKey::of(QStringLiteral("print-ack-") + QString::fromLatin1(digest)));
  } catch (...) {
    // The server learns of the job from its next fetch; the status does not show a lost acknowledgement.
  }
}

void PrintStationService::setStatus(PrintStationStatus status) {
  if (disposed_) return;
  // The member is set before the sink runs, so status() already agrees with what the sink
  // receives.
  status_ = std::move(status);
  if (statusSink_) statusSink_(status_);
}

// The printer is taken by value, so the coroutine keeps it alive until the pulse is sent.
QCoro::Task<bool> openStationDrawer(std::shared_ptr<Printer> printer) {
  if (!printer || dynamic_cast<FakePrinter *>(printer.get())) co_return false;
  co_return co_await printer->printBytes(kCashDrawerPulse);
}

QCoro::Task<void> recordDrawerOpening(ProviderContainer &container, QString reason) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  // Both checks come before anything is queued, so no record lacks its person or its workspace.
  // Thrown inside a coroutine, the error reaches the caller when the task is awaited.
  if (!user || user->id.isEmpty()) throw StateError(QStringLiteral("a drawer opening needs a signed-in user"));
  if (!workspace || workspace->slug.isEmpty()) throw StateError(QStringLiteral("a drawer opening needs a workspace"));
  // Everything read before the wait: the page that asked may be gone when the device id comes back.
  const QString openedAt = isoUtcNow(*container.read(clockProvider));
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  const std::shared_ptr<SecureStore> store = container.read(secureStoreProvider);
  const QString slug = workspace->slug;
  const QString userId = user->id;
  // Awaited in a statement of its own: g++ 12 mishandles the temporaries of a co_await inside a conditional.
  std::optional<QString> deviceId;
  if (store) deviceId = co_await store->read(deviceIdStorageKey(slug));
  // "device_id" stays in the record as null when there is no secure store or no stored id.
  Json payload{{"opened_by", utf8FromQString(userId)},
               {"opened_at", utf8FromQString(openedAt)},
               {"device_id", deviceId ? Json(utf8FromQString(*deviceId)) : Json(nullptr)},
               {"reason", utf8FromQString(reason)}};
  writer->enqueue(QStringLiteral("cash_drawer.open"), payload, slug);
}

// PrintStationController

PrintStationController::PrintStationController(ProviderContainer &container) : container_(container) {}

// The provider may have disposed the controller already; the flag in dispose makes the second call
// do nothing.
PrintStationController::~PrintStationController() { dispose(); }

QString PrintStationController::stationLabelFor(const std::optional<BranchContext> &branch) {
  const QString name = branch ? trimText(branch->businessName) : QString();
  return name.isEmpty() ? QStringLiteral("station") : name;
}

// The switch starts or stops the existing service in place, while the other changes replace it.
// The callbacks capture a bare this, so the subscriptions must be dropped in dispose before the
// controller goes.
void PrintStationController::followProviders() {
  follows_.push_back(container_.listen(printStationEnabledProvider, [this](const auto &, const auto &enabled) {
    setEnabled(enabled);
  }));
  const auto rebuildOnChange = [this](const auto &, const auto &) { refresh(); };
  follows_.push_back(container_.listen(apiClientProvider, rebuildOnChange));
  follows_.push_back(container_.listen(branchContextProvider, rebuildOnChange));
  follows_.push_back(container_.listen(printerConfiguredProvider, rebuildOnChange));
  follows_.push_back(container_.listen(deviceBindingStatusesProvider, rebuildOnChange));
  follows_.push_back(container_.listen(activeWorkspaceProvider, rebuildOnChange));
}

void PrintStationController::refresh() {
  if (rebuildScheduled_ || disposed_) return;
  rebuildScheduled_ = true;
  // Passing this as context keeps the callback from running once the controller is destroyed. The
  // mark is cleared before rebuild, so a change that rebuild itself causes can schedule another.
  QTimer::singleShot(0, this, [this] {
    rebuildScheduled_ = false;
    if (!disposed_) rebuild();
  });
}

void PrintStationController::setEnabled(bool enabled) {
  if (disposed_) return;
  // The value is not lost without a service: the rebuild reads the switch itself.
  if (!service_) {
    refresh();
    return;
  }
  if (enabled) service_->start();
  else service_->stop();
}

void PrintStationController::setForeground(bool foreground) {
  // Remembered even without a service, so that rebuild can hand it to the next one.
  foreground_ = foreground;
  if (service_) service_->setForeground(foreground);
}

void PrintStationController::dispose() {
  if (disposed_) return;
  // Set first, so a rebuild already scheduled finds it and does nothing. The service is disposed
  // before the pointer is dropped because a running poll holds its own reference and would
  // otherwise go on polling.
  disposed_ = true;
  follows_.clear();
  if (service_) service_->dispose();
  service_.reset();
}

void PrintStationController::setStatus(const PrintStationStatus &status) {
  if (disposed_) return;
  container_.set(printStationStatusProvider, status);
}

// The old service goes first whatever follows, so each early return leaves the station without
// one.
void PrintStationController::rebuild() {
  if (service_) service_->dispose();
  service_.reset();
  // Bumped before the checks, so a stored binding still being read for an earlier rebuild is
  // discarded even when this one returns early.
  const quint64 generation = ++generation_;
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const QString branchId = branch ? trimText(branch->branchId) : QString();
  const bool realBranch = !branchId.isEmpty() && branchId != QLatin1String(kStationPlaceholderBranch);
  if (!api || !realBranch) {
    PrintStationStatus waiting;
    if (!realBranch) waiting.lastResult = QStringLiteral("waiting for branch");
    setStatus(waiting);
    return;
  }
  if (!container_.read(printerConfiguredProvider)) {
    PrintStationStatus noPrinter;
    noPrinter.lastResult = QStringLiteral("no printer configured");
    setStatus(noPrinter);
    return;
  }
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QString slug = workspace ? workspace->slug : QString();
  const QMap<QString, DeviceBindingStatus> bindings = container_.read(deviceBindingStatusesProvider);
  // A workspace with no entry counts as none, which does not stop the station.
  if (bindings.value(slug, DeviceBindingStatus::none) == DeviceBindingStatus::revoked) {
    PrintStationStatus revoked;
    revoked.lastResult = QStringLiteral("device revoked");
    revoked.lastError = QStringLiteral("device_revoked");
    setStatus(revoked);
    return;
  }
  // Storage is read only when the binding is neither published nor read before. The rebuild that
  // follows the read finds the slug in bindingRead_ and goes past this point.
  if (!slug.isEmpty() && !bindings.contains(slug) && !bindingRead_.contains(slug)) {
    fireAndForget(readStoredBinding(generation, slug), QStringLiteral("print station binding"));
    return;
  }
  const ProviderContainerHandle handle = container_.handle();
  const std::weak_ptr<PrintStationController> weak = weak_from_this();
  // Looked up through the handle at each call, so a job that outlives the container gets no
  // printer instead of a dangling reference.
  auto printerSource = [handle]() -> std::shared_ptr<Printer> {
    ProviderContainer *container = handle.get();
    return container ? container->read(posPrinterProvider) : nullptr;
  };
  // Weak, because the controller owns the service that owns this sink. A service made at
  // generation 3 finds 4 after the next rebuild, and its report is dropped.
  auto sink = [weak, generation](const PrintStationStatus &status) {
    const auto controller = weak.lock();
    if (controller && controller->generation_ == generation) controller->setStatus(status);
  };
  auto drawer = [printerSource]() { return openStationDrawer(printerSource()); };
  service_ = std::make_shared<PrintStationService>(api, printerSource, branch->branchId, stationLabelFor(branch), sink,
                                                   drawer, container_.read(clockProvider),
                                                   container_.read(timerFactoryProvider));
  // Set before the start: a new service assumes the foreground, so the reverse order would poll
  // once even in the background.
  service_->setForeground(foreground_);
  if (container_.read(printStationEnabledProvider)) service_->start();
}

QCoro::Task<void> PrintStationController::readStoredBinding(quint64 generation, QString slug) {
  const std::weak_ptr<PrintStationController> weak = weak_from_this();
  std::shared_ptr<SecureStore> store;
  try {
    // A store that cannot be had leaves the pointer empty, and the binding then counts as not
    // stored.
    store = container_.read(secureStoreProvider);
  } catch (...) {
  }
  std::optional<QString> stored;
  if (store) {
    try {
      stored = co_await store->read(deviceBindingStatusStorageKey(slug));
    } catch (...) {
      // Unreadable: the sync engine publishes the binding at its next push.
    }
  }
  const std::shared_ptr<PrintStationController> self = weak.lock();
  // self is tested first, since the members may be touched only once the lock has shown that the
  // controller still exists. It then holds the controller to the end.
  if (!self || disposed_ || generation != generation_) co_return;
  // Marked even when the read failed; otherwise the rebuild below would come straight back here
  // and never reach the service.
  bindingRead_.append(slug);
  const DeviceBindingStatus status = deviceBindingStatusFromStored(stored);
  // Published only when the sync engine has said nothing of the workspace meanwhile.
  if (status == DeviceBindingStatus::revoked && !container_.read(deviceBindingStatusesProvider).contains(slug)) {
    container_.notifier(deviceBindingStatusesProvider).set(slug, status);  // the follow rebuilds
    co_return;
  }
  // Any other stored value is not published; the rebuild simply carries on with the slug marked as
  // read.
  rebuild();
}

const StateProvider<PrintStationStatus> printStationStatusProvider{QStringLiteral("printStationStatusProvider"),
                                                                 [](Ref &) { return PrintStationStatus{}; }};

const Provider<std::shared_ptr<PrintStationController>> printStationControllerProvider{
    QStringLiteral("printStationControllerProvider"), [](Ref &ref) {
      // Must be a shared_ptr, because rebuild and readStoredBinding take weak pointers to the
      // controller.
      auto controller = std::make_shared<PrintStationController>(ref.container());
      // Only schedules the rebuild, so the follows on the next line are in place before it runs.
      controller->refresh();
      controller->followProviders();
      // The callback shares ownership, so the controller still exists when the provider is
      // disposed.
      ref.onDispose([controller] { controller->dispose(); });
      return controller;
    }};

}  // namespace tavro
