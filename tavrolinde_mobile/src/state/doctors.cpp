/*
 * Serves the doctors list, one doctor's details and the sales report, and carries out the writes
 * on doctors. Without an API client the list and details fall back on built-in samples and the
 * report is empty. A successful write passes through runWrite, which changes an overlay of doctors
 * saved here and raises a counter. List and detail loads watch that counter and run again: the
 * list lays the overlay over the loaded page, the details use it only when the server gives no
 * doctor. A change of API client empties the overlay and resets the counter.
 */
#include "tavrolinde_mobile/src/state/doctors.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <exception>

namespace tavro {

namespace doctors_state_detail {

bool keptByStatus(const Doctor &doctor, DoctorStatusFilter filter) {
  switch (filter) {
    case DoctorStatusFilter::active: return !doctor.isArchived;
    case DoctorStatusFilter::archived: return doctor.isArchived;
    case DoctorStatusFilter::all: break;
  }
  return true;
}

// A null phone, bmdc or chamber leaves that field absent, as in the archived sample. The texts are
// read as Latin-1, so Bengali letters would come out garbled.
Doctor sample(const char *id, const char *name, const char *phone, const char *bmdc, const char *specialty,
              const char *chamber, bool archived) {
  Doctor doctor;
  doctor.id = QString::fromLatin1(id);
  doctor.name = QString::fromLatin1(name);
  if (phone) doctor.phone = QString::fromLatin1(phone);
  if (bmdc) doctor.bmdcRegNo = QString::fromLatin1(bmdc);
  doctor.specialty = QString::fromLatin1(specialty);
  if (chamber) doctor.chamber = QString::fromLatin1(chamber);
  doctor.isArchived = archived;
  return doctor;
}

QList<Doctor> allSamples() {
  return {sample("doc_mock_1", "Dr. Farhana Rahman", "+8801711000101", "A-12345", "Cardiology",
                 "Popular Diagnostic Centre, Dhanmondi", false),
          sample("doc_mock_2", "Dr. Kamal Hossain", "+8801811000202", "B-54321", "General Medicine",
                 "City Care Clinic, Mirpur", false),
          sample("doc_mock_archived", "Dr. Nasima Akter", nullptr, nullptr, "Dermatology", nullptr, true)};
}

// Name, specialty and registration number match in any letter case, the phone only as typed, and
// an absent field counts as empty text. "card" finds the sample with Cardiology, "0202" the one
// whose phone ends that way. An empty search would match every doctor, so the caller skips this
// call for it.
bool sampleMatches(const Doctor &doctor, const QString &trimmed) {
  const QString lower = trimmed.toLower();
  return doctor.name.toLower().contains(lower) || doctor.specialty.value_or(QString()).toLower().contains(lower) ||
         doctor.bmdcRegNo.value_or(QString()).toLower().contains(lower) ||
         doctor.phone.value_or(QString()).contains(trimmed);
}

DoctorActionError actionErrorOf(const DoctorsError &error) {
  // Only a taken phone and a missing doctor keep a kind of their own; the other client errors
  // become failed, with their message kept.
  switch (error.kind) {
    case DoctorsErrorKind::phoneTaken: return DoctorActionError{DoctorActionErrorKind::phoneTaken, error.message};
    case DoctorsErrorKind::notFound: return DoctorActionError{DoctorActionErrorKind::notFound, error.message};
    default: break;
  }
  return DoctorActionError{DoctorActionErrorKind::failed, error.message};
}

DoctorActionError noWorkspace() {
  return DoctorActionError{DoctorActionErrorKind::noWorkspace, QStringLiteral("No active workspace")};
}

// A write whose answer could not be read is a failed write, never an exception out of the controller.
DoctorActionError malformed(const std::exception_ptr &error) {
  try {
    // Rethrown only to reach the message; something thrown that is not a std::exception gets the
    // fixed text below.
    std::rethrow_exception(error);
  } catch (const std::exception &fault) {
    return DoctorActionError{DoctorActionErrorKind::failed, QString::fromUtf8(fault.what())};
  } catch (...) {
  }
  return DoctorActionError{DoctorActionErrorKind::failed, QStringLiteral("Unexpected answer")};
}

// Runs a client write and puts what it returned into the overlay (or takes the id out of it).
QCoro::Task<DoctorActionOutcome> runWrite(ProviderContainerHandle handle, QCoro::Task<DoctorsResult<Doctor>> call,
                                          std::optional<QString> removeId) {
  // After the try block either the answer or the fault is set, and the answer may be read only
  // once the fault has been ruled out.
  std::optional<DoctorsResult<Doctor>> answer;
  std::exception_ptr fault;
  try {
    answer.emplace(co_await std::move(call));
  } catch (...) {
    fault = std::current_exception();
  }
  if (fault) co_return Err(malformed(fault));
  if (answer->isErr()) co_return Err(actionErrorOf(answer->error()));
  const Doctor saved = answer->value();
  // The container can be gone by the time the server answers, which is why a handle is passed and
  // asked only now. The write has still succeeded then, and just the overlay is left alone.
  if (ProviderContainer *container = handle.get()) {
    mutateDoctorCache(*container, [&](DoctorOverlay &overlay) {
      // Set only when archiving. With the entry gone, the next list load shows the server's row
      // instead of an older copy saved here.
      if (removeId) {
        overlay.remove(*removeId);
      } else {
        overlay.put(saved);
      }
    });
  }
  co_return Ok(DoctorActionResult{saved.bmdcDuplicate});
}

QCoro::Task<DoctorsSnapshot> loadList(Ref ref, DoctorsQuery query) {
  // Watching the counter makes every mutateDoctorCache load the list again. The overlay itself is
  // only read, as it is set before the counter goes up.
  ref.watch(doctorsCacheBumpProvider);
  const std::shared_ptr<DoctorsClient> client = ref.watch(doctorsClientProvider);
  if (!client) {
    // The flag at the end is true only here, where the doctors are samples.
    co_return DoctorsSnapshot{applyDoctorOverlay(sampleDoctors(query), ref.read(doctorsOptimisticCacheProvider), query),
                              true};
  }
  const DoctorsResult<DoctorsPage> page = co_await client->listDoctors(query.search, query.filter);
  // A signed-in shop never lists the samples as its register: edits of their ids would reach the server.
  if (page.isErr()) throw StateError(page.error().message);
  // The overlay is read after the wait, so a doctor saved while the page was loading is included.
  co_return DoctorsSnapshot{applyDoctorOverlay(page.value().items, ref.read(doctorsOptimisticCacheProvider), query),
                            false};
}

QCoro::Task<DoctorDetailSnapshot> loadDetail(Ref ref, QString id) {
  ref.watch(doctorsCacheBumpProvider);
  // A copy held for the whole coroutine: cached points into it and is used again after the wait,
  // so it must not become a temporary.
  const DoctorOverlay overlay = ref.read(doctorsOptimisticCacheProvider);
  const Doctor *cached = overlay.find(id);
  const std::shared_ptr<DoctorsClient> client = ref.watch(doctorsClientProvider);
  if (!client) {
    // Without a client a doctor saved here goes before a sample of the same id, and an id known to
    // neither is an error.
    if (cached) co_return DoctorDetailSnapshot{*cached};
    if (const std::optional<Doctor> sample = sampleDoctorById(id)) co_return DoctorDetailSnapshot{*sample};
    throw StateError(QStringLiteral("No api client and no mock for doctor ") + id);
  }
  const DoctorsResult<Doctor> answer = co_await client->getDoctor(id);
  // A doctor the server returns wins over the copy in the overlay, unlike in the list.
  if (answer.isOk()) co_return DoctorDetailSnapshot{answer.value()};
  // Whatever the failure, only a doctor saved here stands in: the samples are no shop's doctors.
  if (cached) co_return DoctorDetailSnapshot{*cached};
  throw StateError(QStringLiteral("Doctor ") + id + QStringLiteral(" not found"));
}

QCoro::Task<QList<DoctorSalesRow>> loadReport(Ref ref, DoctorReportQuery query) {
  // The counter is not watched here, so saving a doctor does not load the report again.
  const std::shared_ptr<DoctorsClient> client = ref.watch(doctorsClientProvider);
  if (!client) co_return QList<DoctorSalesRow>{};
  const DoctorsResult<QList<DoctorSalesRow>> rows = co_await client->salesReport(query.branchId, query.from, query.to);
  // Carries the whole error, not just its message as the list's StateError does.
  if (rows.isErr()) throw DoctorReportFailure(rows.error());
  co_return rows.value();
}

}  // namespace doctors_state_detail

namespace dsd = doctors_state_detail;

QString DoctorActionError::typeName() const {
  switch (kind) {
    case DoctorActionErrorKind::noWorkspace: return QStringLiteral("DoctorActionNoWorkspace");
    case DoctorActionErrorKind::phoneTaken: return QStringLiteral("DoctorActionPhoneTaken");
    case DoctorActionErrorKind::notFound: return QStringLiteral("DoctorActionNotFound");
    case DoctorActionErrorKind::failed: break;
  }
  return QStringLiteral("DoctorActionFailed");
}

// The pointer leads into the overlay's own list, so it holds only until the overlay is changed or
// destroyed.
const Doctor *DoctorOverlay::find(const QString &id) const {
  for (const Doctor &doctor : entries_) {
    if (doctor.id == id) return &doctor;
  }
  return nullptr;
}

void DoctorOverlay::put(const Doctor &doctor) {
  // Replacing in place keeps the entry's position and at most one entry per id; a new id goes to
  // the end.
  for (Doctor &entry : entries_) {
    if (entry.id == doctor.id) {
      entry = doctor;
      return;
    }
  }
  entries_.append(doctor);
}

void DoctorOverlay::remove(const QString &id) {
  entries_.removeIf([&id](const Doctor &doctor) { return doctor.id == id; });
}

// Both watch the API client, so that a new workspace (or none) starts them afresh.
const StateProvider<DoctorOverlay> doctorsOptimisticCacheProvider{
    QStringLiteral("doctorsOptimisticCacheProvider"), [](Ref &ref) {
      ref.watch(apiClientProvider);
      return DoctorOverlay{};
    }};
const StateProvider<int> doctorsCacheBumpProvider{QStringLiteral("doctorsCacheBumpProvider"), [](Ref &ref) {
                                                    ref.watch(apiClientProvider);
                                                    return 0;
                                                  }};

void mutateDoctorCache(ProviderContainer &container, const std::function<void(DoctorOverlay &)> &change) {
  // The change is made on a copy and set whole. The overlay must be set before the counter is
  // raised, because the loads that the counter wakes read the overlay and could otherwise lay the
  // old one over the page.
  DoctorOverlay copy = container.read(doctorsOptimisticCacheProvider);
  change(copy);
  container.set(doctorsOptimisticCacheProvider, copy);
  container.set(doctorsCacheBumpProvider, container.read(doctorsCacheBumpProvider) + 1);
}

QList<Doctor> applyDoctorOverlay(const QList<Doctor> &loaded, const DoctorOverlay &overlay, const DoctorsQuery &query) {
  if (overlay.isEmpty()) return loaded;
  // Entries the page lacks come first, in the overlay's order, then the page in its own order with
  // saved copies in place. A page of A and B with an overlay of a changed B and a new C gives C,
  // A, changed B, as far as the status filter keeps them.
  QList<Doctor> extra;
  QList<Doctor> merged;
  for (const Doctor &entry : overlay.entries()) {
    const bool listed = std::any_of(loaded.begin(), loaded.end(), [&](const Doctor &doctor) { return doctor.id == entry.id; });
    if (!listed && dsd::keptByStatus(entry, query.filter)) extra.append(entry);
  }
  for (const Doctor &doctor : loaded) {
    const Doctor *replacement = overlay.find(doctor.id);
    const Doctor &shown = replacement ? *replacement : doctor;
    // The status is judged on the copy shown, so a doctor restored here drops out of the archived
    // list even if the loaded page still has the archived row.
    if (dsd::keptByStatus(shown, query.filter)) merged.append(shown);
  }
  return extra + merged;
}

QList<Doctor> sampleDoctors(const DoctorsQuery &query) {
  // A search of only blanks filters nothing. " rahman " among the active samples is trimmed and
  // keeps just doc_mock_1.
  const QString trimmed = trimText(query.search);
  QList<Doctor> kept;
  for (const Doctor &doctor : dsd::allSamples()) {
    if (!dsd::keptByStatus(doctor, query.filter)) continue;
    if (!trimmed.isEmpty() && !dsd::sampleMatches(doctor, trimmed)) continue;
    kept.append(doctor);
  }
  return kept;
}

std::optional<Doctor> sampleDoctorById(const QString &id) {
  for (const Doctor &doctor : dsd::allSamples()) {
    if (doctor.id == id) return doctor;
  }
  return std::nullopt;
}

const FutureProviderFamily<DoctorsSnapshot, DoctorsQuery> doctorsListProvider{
    QStringLiteral("doctorsListProvider"),
    [](Ref ref, DoctorsQuery query) { return dsd::loadList(std::move(ref), std::move(query)); }, Lifetime::autoDispose};

const FutureProviderFamily<DoctorDetailSnapshot, QString> doctorDetailProvider{
    QStringLiteral("doctorDetailProvider"), [](Ref ref, QString id) { return dsd::loadDetail(std::move(ref), std::move(id)); },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<DoctorSalesRow>, DoctorReportQuery> doctorSalesReportProvider{
    QStringLiteral("doctorSalesReportProvider"),
    [](Ref ref, DoctorReportQuery query) { return dsd::loadReport(std::move(ref), std::move(query)); },
    Lifetime::autoDispose};

QCoro::Task<DoctorActionOutcome> DoctorActionsController::create(DoctorInput input) {
  const std::shared_ptr<DoctorsClient> client = container_.read(doctorsClientProvider);
  if (!client) co_return Err(dsd::noWorkspace());
  // No id to remove is given, so the new doctor is put into the overlay, and the outcome passes on
  // whether its registration number was already known.
  co_return co_await dsd::runWrite(container_.handle(), client->createDoctor(std::move(input)), std::nullopt);
}

QCoro::Task<DoctorActionOutcome> DoctorActionsController::update(QString id, DoctorInput input,
                                                                 std::optional<Doctor> existing) {
  const std::shared_ptr<DoctorsClient> client = container_.read(doctorsClientProvider);
  if (!client) co_return Err(dsd::noWorkspace());
  // A form saved without changes gives an empty patch and counts as done with nothing sent.
  // Without the existing doctor there is nothing to compare with, so the request goes out.
  if (existing && input.toPatchJson(existing).empty()) co_return Ok(DoctorActionResult{});
  DoctorActionOutcome outcome =
      co_await dsd::runWrite(container_.handle(), client->updateDoctor(std::move(id), std::move(input), std::move(existing)),
                             std::nullopt);
  // Only a create tells of a known registration number.
  if (outcome.isOk()) co_return Ok(DoctorActionResult{});
  co_return outcome;
}

QCoro::Task<DoctorActionOutcome> DoctorActionsController::setArchived(QString id, bool archived) {
  const std::shared_ptr<DoctorsClient> client = container_.read(doctorsClientProvider);
  if (!client) co_return Err(dsd::noWorkspace());
  // Filled before the id is moved into the call below. Archiving takes the doctor out of the
  // overlay, while restoring leaves this empty and so puts the returned doctor in.
  std::optional<QString> removeId;
  if (archived) removeId = id;
  DoctorActionOutcome outcome =
      co_await dsd::runWrite(container_.handle(), client->setArchived(std::move(id), archived), std::move(removeId));
  // A fresh result drops the duplicate flag, just as update does.
  if (outcome.isOk()) co_return Ok(DoctorActionResult{});
  co_return outcome;
}

const Provider<std::shared_ptr<DoctorActionsController>> doctorActionsControllerProvider{
    QStringLiteral("doctorActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<DoctorActionsController>(ref.container()); }};

}  // namespace tavro
