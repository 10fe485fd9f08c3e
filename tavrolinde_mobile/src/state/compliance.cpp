/*
 * Reads the pharmacy's compliance registers, recalls and summary and turns their JSON into typed
 * rows. Each FutureProvider here watches the API client and hands it to readOrSample, which
 * fetches the path or, with no client, gives back built-in sample JSON. Both kinds go through the
 * same parsers, so the samples have to keep the shape of the server's answers. The NCD register
 * also watches its filter, whose quarter and year become the time range of the query.
 */
#include "tavrolinde_mobile/src/state/compliance.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/compliance_audit_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <initializer_list>

namespace tavro {

namespace compliance_state_detail {

// The first of the keys that holds a value (a wrong type anywhere is still a fault).
std::optional<QString> firstText(const Json &object, std::initializer_list<std::string_view> keys) {
  // The loop does not stop at the first hit, because reading the later keys is what checks their
  // types. With both "id" and "sale_item_id" present, the one listed first wins.
  std::optional<QString> found;
  for (const std::string_view key : keys) {
    const std::optional<QString> text = wireText(object, key);
    if (!found) found = text;
  }
  return found;
}

// The first key whose time can be read; 0 when none.
qint64 firstTime(const Json &object, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    // Unlike firstText, this stops at the first success, and a time that cannot be read does not
    // block the next key: a garbled "dispensed_at" beside a good "created_at" gives the latter.
    if (const std::optional<qint64> ms = parseComplianceTimestamp(findField(object, key))) return *ms;
  }
  return 0;
}

// Joins brand and generic name, as in "Napa Extra • Paracetamol". With one of them the separator
// is left out; with neither, the product id stands in, and failing that an empty text.
QString drugText(const Json &object) {
  QStringList parts;
  for (const std::optional<QString> &part : {firstText(object, {"drug_brand", "brand_name"}),
                                              firstText(object, {"drug_generic", "generic_name"})}) {
    // An empty text is skipped like a missing one, so the result has no dangling separator.
    if (part && !part->isEmpty()) parts.append(*part);
  }
  if (!parts.isEmpty()) return parts.join(QStringLiteral(" • "));
  return wireText(object, "product_id").value_or(QString());
}

// Reads the list under the key into entries. A missing or null list is an empty result, while
// another type throws, so a malformed answer does not pass for an empty register. Elements that
// are not objects are skipped, so the result can be shorter than the list. An exception from
// Entry::fromJson is not caught and fails the whole list.
template <class Entry>
QList<Entry> entriesOf(const Json &data, std::string_view key) {
  QList<Entry> entries;
  const Json *list = findField(data, key);
  if (!list || list->is_null()) return entries;
  if (!list->is_array()) throw WireFieldTypeError("compliance: \"" + std::string(key) + "\" is not a list");
  for (const Json &element : *list) {
    if (element.is_object()) entries.append(Entry::fromJson(element));
  }
  return entries;
}

// Assigns field by field, so a key given twice keeps its last value.
Json entry(std::initializer_list<std::pair<const char *, Json>> fields) {
  Json object = Json::object();
  for (const auto &[key, value] : fields) object[key] = value;
  return object;
}

// One row with a prescription and one without, the second carrying an override reason instead of
// customer and prescriber, so that both forms of a row can be seen signed out.
Json rxSample() {
  return Json::object({{"items", Json::array({
      entry({{"id", "rx_01"}, {"has_rx", true}, {"qty", 20}, {"dispensed_at", "2026-05-26T09:15:00+06:00"},
             {"drug_brand", "Napa Extra"}, {"drug_generic", "Paracetamol"}, {"customer_name", "Farhana Akter"},
             {"prescriber_name", "Dr. Mahmudul Karim"}, {"prescriber_bmdc", "A-41822"}, {"pharmacist_on_duty", "Sabina Yasmin"}}),
      entry({{"id", "rx_02"}, {"has_rx", false}, {"qty", 5}, {"dispensed_at", "2026-05-24T13:20:00+06:00"},
             {"drug_brand", "Seclo 20"}, {"drug_generic", "Omeprazole"}, {"pharmacist_on_duty", "Sabina Yasmin"},
             {"override_reason", "Regular customer, verbal confirmation"}}),
  })}});
}

Json antibioticSample() {
  return Json::object({{"items", Json::array({
      entry({{"id", "abx_01"}, {"has_rx", true}, {"qty", 10}, {"dispensed_at", "2026-05-26T11:00:00+06:00"},
             {"drug_brand", "Zimax 500"}, {"drug_generic", "Azithromycin"}, {"customer_name", "Abdul Halim"},
             {"prescriber_name", "Dr. Nasrin Sultana"}, {"prescriber_bmdc", "A-50317"}, {"pharmacist_on_duty", "Rafiqul Islam"}}),
      entry({{"id", "abx_02"}, {"has_rx", false}, {"qty", 6}, {"dispensed_at", "2026-05-25T16:42:00+06:00"},
             {"drug_brand", "Cef-3 200"}, {"drug_generic", "Cefixime"}, {"pharmacist_on_duty", "Rafiqul Islam"},
             {"override_reason", "Dr. Nasrin Sultana confirmed the course by telephone"}}),
  })}});
}

// One row for each NCD class; the lambda fills in the people, which are the same in all three.
Json ncdSample() {
  auto ncd = [](const char *id, const char *cls, int qty, const char *at, const char *brand, const char *generic) {
    return entry({{"id", id}, {"ncd_class", cls}, {"qty", qty}, {"dispensed_at", at}, {"drug_brand", brand},
                  {"drug_generic", generic}, {"customer_name", "Kamrul Hasan"}, {"prescriber_name", "Dr. Shahana Parvin"},
                  {"prescriber_bmdc", "A-38904"}, {"pharmacist_on_duty", "Sabina Yasmin"}});
  };
  return Json::object({{"items", Json::array({ncd("ncd_01", "A", 15, "2026-05-26T10:30:00+06:00", "Rivotril 0.5", "Clonazepam"),
                                              ncd("ncd_02", "C", 30, "2026-05-25T15:12:00+06:00", "Amdocal 5", "Amlodipine"),
                                              ncd("ncd_03", "B", 10, "2026-05-24T09:05:00+06:00", "Sedil 5", "Diazepam")})}});
}

// The list sits under "recalls", the key that parseRecalls looks for first.
Json recallsSample() {
  return Json::object({{"recalls", Json::array({
      entry({{"id", "rcl_01"}, {"brand_name", "Ceevit 250"}, {"batch_no", "CV-2405"}, {"manufacturer", "Square Pharmaceuticals"},
             {"reason", "Dissolution out of spec — DGDA market recall"}, {"issued_by", "DGDA"}, {"affected_qty", 240}}),
      entry({{"id", "rcl_02"}, {"brand_name", "Flexi 100"}, {"batch_no", "FX-1187"}, {"manufacturer", "Beximco Pharmaceuticals"},
             {"reason", "Packaging integrity — voluntary manufacturer recall"}, {"issued_by", "Beximco Pharmaceuticals"},
             {"affected_qty", 96}}),
  })}});
}

Json summarySample() {
  return Json::object({{"license_alerts", Json::array()},
                       {"recall_batch_count", 0},
                       {"ncd_quarter_usage", Json::array({entry({{"ncd_class", "A"}, {"dispenses", 3}}),
                                                          entry({{"ncd_class", "B"}, {"dispenses", 7}}),
                                                          entry({{"ncd_class", "C"}, {"dispenses", 21}})})},
                       {"active_branches", 2},
                       {"hard_blocks_today", 1},
                       {"pharmacist_on_duty", "Sabina Yasmin"}});
}

// The prescription and antibiotic registers ask for this one page of up to 100 rows; nothing here
// goes on to a second page.
ApiCallOptions firstPage() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("100")}};
  return options;
}

// Signed out: the sample; a failed read: the provider's error.
QCoro::Task<Json> readOrSample(std::shared_ptr<ApiClient> api, QString path, ApiCallOptions options, Json sample) {
  // The null test is the sole way to the sample. It is passed by value, so callers build it even
  // when signed in.
  if (!api) co_return sample;
  ApiResult answer = co_await api->getJson(std::move(path), std::move(options));
  // Throwing puts the failure into the provider's error state; sample rows must not stand in for a
  // register that could not be read.
  if (answer.isErr()) throw ApiErrorException(answer.error());
  co_return std::move(answer.value());
}

}  // namespace compliance_state_detail

namespace csx = compliance_state_detail;

// Class A leaves the switch and shares the final return, so a value outside the enumeration also
// gives "A". With no default case, a compiler can warn when an enumerator is added and not
// handled.
QString ncdClassLetter(NcdClassValue value) {
  switch (value) {
    case NcdClassValue::b: return QStringLiteral("B");
    case NcdClassValue::c: return QStringLiteral("C");
    case NcdClassValue::a: break;
  }
  return QStringLiteral("A");
}

// Takes either letter case but does not trim, so " A" is no class. A null pointer, meaning a
// missing field, gives none as well.
std::optional<NcdClassValue> parseNcdClass(const Json *value) {
  const std::optional<QString> text = value ? readString(*value) : std::nullopt;
  if (text == u"A" || text == u"a") return NcdClassValue::a;
  if (text == u"B" || text == u"b") return NcdClassValue::b;
  if (text == u"C" || text == u"c") return NcdClassValue::c;
  return std::nullopt;
}

// Integer division groups the months in threes: March gives 2 / 3 = 0, April 3 / 3 = 1, December
// 11 / 3 = 3. The enumerators therefore have to run from 0 to 3 in calendar order, which
// ncdQuarterRange relies on too.
NcdQuarter currentNcdQuarter(QDate date) { return NcdQuarter((date.month() - 1) / 3); }

// Returns the Dhaka midnight that opens the quarter and the one that opens the next. For the last
// quarter of 2026 the first month is 1 + 3 * 3 = 10, giving 1 October 2026, and addMonths carries
// the year over to 1 January 2027.
std::pair<qint64, qint64> ncdQuarterRange(NcdQuarter quarter, int year) {
  const QDate first(year, 1 + 3 * int(quarter), 1);
  const QDate next = first.addMonths(3);
  return {ReportRange::dhakaMidnightEpoch(first.year(), first.month(), 1),
          ReportRange::dhakaMidnightEpoch(next.year(), next.month(), 1)};
}

// Missing fields do not reject a row: id and drug become empty, the quantity and time 0, and the
// prescription flag false, while the remaining fields stay unset. The antibiotic register uses
// this parser too.
RxRegisterEntry RxRegisterEntry::fromJson(const Json &object) {
  RxRegisterEntry e;
  e.id = csx::firstText(object, {"id", "sale_item_id"}).value_or(QString());
  e.hasRx = wireBool(object, "has_rx").value_or(false);
  e.qty = wireWholeNumber(object, "qty").value_or(0);
  e.uom = wireText(object, "uom");
  e.dispensedAt = csx::firstTime(object, {"dispensed_at", "created_at"});
  e.drug = csx::drugText(object);
  e.customerName = wireText(object, "customer_name");
  e.prescriberName = csx::firstText(object, {"prescriber_name", "doctor_name"});
  e.prescriberRegNo = csx::firstText(object, {"prescriber_bmdc", "prescriber_reg_no"});
  // The last key names a user id, so this field can hold an id instead of a name when the other
  // two are missing.
  e.pharmacistOnDuty = csx::firstText(object, {"pharmacist_on_duty", "pharmacist_name", "override_pin_user_id"});
  e.overrideReason = wireText(object, "override_reason");
  return e;
}

NcdRegisterEntry NcdRegisterEntry::fromJson(const Json &object) {
  NcdRegisterEntry e;
  e.id = csx::firstText(object, {"id", "sale_item_id"}).value_or(QString());
  // An unknown class leaves the field unset but keeps the row, whereas the summary drops a usage
  // row whose class it cannot read.
  e.ncdClass = parseNcdClass(findField(object, "ncd_class"));
  e.qty = wireWholeNumber(object, "qty").value_or(0);
  e.uom = wireText(object, "uom");
  e.dispensedAt = csx::firstTime(object, {"dispensed_at", "dispense_date", "created_at"});
  e.drug = csx::drugText(object);
  e.customerName = wireText(object, "customer_name");
  e.prescriberName = csx::firstText(object, {"prescriber_name", "doctor_name"});
  e.prescriberRegNo = csx::firstText(object, {"prescriber_bmdc", "prescriber_reg_no"});
  e.pharmacistOnDuty = csx::firstText(object, {"pharmacist_on_duty", "pharmacist_name", "pharmacist_user_id"});
  return e;
}

RecallNotice RecallNotice::fromJson(const Json &object) {
  auto text = [&](std::string_view key) { return wireText(object, key).value_or(QString()); };
  // The values are matched to the members by position. Six of them are texts, so a swapped pair
  // would still compile and show up in the wrong column.
  return RecallNotice{text("id"),     text("brand_name"), text("batch_no"), text("manufacturer"),
                      text("reason"), text("issued_by"),  wireWholeNumber(object, "affected_qty").value_or(0)};
}

// Adds up every row of the class instead of taking the first, so a class listed twice is counted
// in full and an absent one gives 0.
qint64 ComplianceSummary::ncdDispensesFor(NcdClassValue ncdClass) const {
  qint64 sum = 0;
  for (const NcdQuarterUsage &usage : ncdQuarterUsage) {
    if (usage.ncdClass == ncdClass) sum += usage.dispenses;
  }
  return sum;
}

// The sample's 3, 7 and 21 dispenses give 31.
qint64 ComplianceSummary::totalNcdDispenses() const {
  qint64 sum = 0;
  for (const NcdQuarterUsage &usage : ncdQuarterUsage) sum += usage.dispenses;
  return sum;
}

ComplianceSummary ComplianceSummary::fromJson(const Json &object, bool isMock) {
  ComplianceSummary summary;
  if (const Json *alerts = asArray(object, "license_alerts")) {
    for (const Json &alert : *alerts) {
      if (!alert.is_object()) continue;
      // An alert whose expiry is missing or unreadable is kept, with 0 as its time.
      summary.licenseAlerts.append(LicenseAlert{wireText(alert, "id").value_or(QString()), wireText(alert, "doc_type").value_or(QString()),
                                    wireText(alert, "doc_no").value_or(QString()),
                                    parseComplianceTimestamp(findField(alert, "expires_on")).value_or(0)});
    }
  }
  summary.recallBatchCount = wireWholeNumber(object, "recall_batch_count").value_or(0);
  if (const Json *usages = asArray(object, "ncd_quarter_usage")) {
    for (const Json &usage : *usages) {
      if (!usage.is_object()) continue;
      const std::optional<NcdClassValue> ncdClass = parseNcdClass(findField(usage, "ncd_class"));
      // A row without a readable class is dropped, so it is missing from totalNcdDispenses as
      // well.
      if (!ncdClass) continue;
      summary.ncdQuarterUsage.append(NcdQuarterUsage{*ncdClass, wireWholeNumber(usage, "dispenses").value_or(0)});
    }
  }
  summary.activeBranches = wireWholeNumber(object, "active_branches").value_or(0);
  // Left optional, unlike the counts above: a server that does not send the figure is not shown as
  // reporting zero blocks.
  summary.hardBlocksToday = wireWholeNumber(object, "hard_blocks_today");
  summary.pharmacistOnDuty = wireText(object, "pharmacist_on_duty");
  summary.isMock = isMock;
  return summary;
}

QList<RxRegisterEntry> parseRxEntries(const Json &data) { return csx::entriesOf<RxRegisterEntry>(data, "items"); }
QList<NcdRegisterEntry> parseNcdEntries(const Json &data) { return csx::entriesOf<NcdRegisterEntry>(data, "items"); }
QList<RecallNotice> parseRecalls(const Json &data) {
  // The presence of "recalls" decides, not its content: an empty list there does not lead to
  // "items".
  return csx::entriesOf<RecallNotice>(data, findField(data, "recalls") ? "recalls" : "items");
}

NcdRegisterFilter NcdRegisterFilter::thisQuarter(const Clock &clock) {
  // The day is taken in Dhaka, not in UTC: at 20:00 UTC on 31 March it is already 1 April there,
  // and so the second quarter.
  const QDate today = dhakaCalendarDay(clock.nowUtc());
  NcdRegisterFilter filter;
  filter.quarter = currentNcdQuarter(today);
  filter.year = today.year();
  return filter;
}

// An unset field in the changes means "leave as it is", so it cannot also mean "remove". The clear
// flags do that, and they win over a value given with them. The year is always carried over.
NcdRegisterFilter NcdRegisterFilter::copyWith(const Changes &changes) const {
  NcdRegisterFilter next = *this;
  if (changes.clearClass) {
    next.ncdClass.reset();
  } else if (changes.ncdClass) {
    next.ncdClass = changes.ncdClass;
  }
  if (changes.clearBranch) {
    next.branchId.reset();
  } else if (changes.branchId) {
    next.branchId = changes.branchId;
  }
  if (changes.quarter) next.quarter = *changes.quarter;
  return next;
}

ApiQuery NcdRegisterFilter::toQuery() const {
  const auto [from, to] = ncdQuarterRange(quarter, year);
  ApiQuery query{{QStringLiteral("limit"), QStringLiteral("200")},
                 {QStringLiteral("from"), QString::number(from)},
                 {QStringLiteral("to"), QString::number(to)}};
  // Without a class or branch the parameter is left out altogether instead of being sent empty.
  if (ncdClass) query.append({QStringLiteral("ncd_class"), ncdClassLetter(*ncdClass)});
  if (branchId && !branchId->isEmpty()) query.append({QStringLiteral("branch_id"), *branchId});
  return query;
}

void NcdRegisterFilterNotifier::setClass(std::optional<NcdClassValue> ncdClass) {
  // No class means all classes, so it has to set the clear flag; an unset value alone would leave
  // the old class in place.
  setState(state().copyWith({.ncdClass = ncdClass, .clearClass = !ncdClass}));
}

void NcdRegisterFilterNotifier::setQuarter(NcdQuarter quarter) { setState(state().copyWith({.quarter = quarter})); }

void NcdRegisterFilterNotifier::setBranch(std::optional<QString> branchId) {
  // An empty id counts as no branch, so the state does not hold an empty text as a selection.
  const bool clear = !branchId || branchId->isEmpty();
  setState(state().copyWith({.branchId = clear ? std::nullopt : branchId, .clearBranch = clear}));
}

const StateNotifierProvider<NcdRegisterFilterNotifier> ncdRegisterFilterProvider{
    QStringLiteral("ncdRegisterFilterProvider"),
    [](Ref &ref) { return std::make_shared<NcdRegisterFilterNotifier>(*ref.read(clockProvider)); }};

const FutureProvider<RxRegisterSnapshot> rxRegisterProvider{
    QStringLiteral("rxRegisterProvider"),
    [](Ref ref) -> QCoro::Task<RxRegisterSnapshot> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // This has to come before the move below: a moved-from shared_ptr is empty, so testing it
      // afterwards would mark server data as sample data.
      const bool mock = !api;
      const Json data = co_await csx::readOrSample(std::move(api), QStringLiteral("/api/compliance/rx-register"),
                                                   csx::firstPage(), csx::rxSample());
      co_return RxRegisterSnapshot{parseRxEntries(data), mock};
    },
    Lifetime::autoDispose};

const FutureProvider<AntibioticRegisterSnapshot> antibioticRegisterProvider{
    QStringLiteral("antibioticRegisterProvider"),
    [](Ref ref) -> QCoro::Task<AntibioticRegisterSnapshot> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      const bool mock = !api;
      const Json data = co_await csx::readOrSample(std::move(api), QStringLiteral("/api/compliance/antibiotic-register"),
                                                   csx::firstPage(), csx::antibioticSample());
      co_return AntibioticRegisterSnapshot{parseRxEntries(data), mock};
    },
    Lifetime::autoDispose};

const FutureProvider<NcdRegisterSnapshot> ncdRegisterProvider{
    QStringLiteral("ncdRegisterProvider"),
    [](Ref ref) -> QCoro::Task<NcdRegisterSnapshot> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Watching the filter makes each new selection start a fresh read with its own query.
      const NcdRegisterFilter filter = ref.watch(ncdRegisterFilterProvider);
      const bool mock = !api;
      ApiCallOptions options;
      options.query = filter.toQuery();
      // Signed out, the query has no effect: the same three sample rows come back whatever the
      // filter says.
      const Json data = co_await csx::readOrSample(std::move(api), QStringLiteral("/api/compliance/ncd-register"),
                                                   std::move(options), csx::ncdSample());
      co_return NcdRegisterSnapshot{parseNcdEntries(data), mock};
    },
    Lifetime::autoDispose};

const FutureProvider<RecallsSnapshot> recallsProvider{
    QStringLiteral("recallsProvider"),
    [](Ref ref) -> QCoro::Task<RecallsSnapshot> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      ApiCallOptions options;
      // No paging parameters are sent here, and the snapshot is built from the list alone, with no
      // sample flag as the registers have.
      const Json data = co_await csx::readOrSample(std::move(api), QStringLiteral("/api/compliance"), std::move(options),
                                                   csx::recallsSample());
      co_return RecallsSnapshot{parseRecalls(data)};
    },
    Lifetime::autoDispose};

const FutureProvider<ComplianceSummary> complianceSummaryProvider{
    QStringLiteral("complianceSummaryProvider"),
    [](Ref ref) -> QCoro::Task<ComplianceSummary> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      const bool mock = !api;
      ApiCallOptions options;
      const Json data = co_await csx::readOrSample(std::move(api), QStringLiteral("/api/compliance/summary"),
                                                   std::move(options), csx::summarySample());
      // The flag comes from the missing client, not from the JSON, so the parser has to be told.
      co_return ComplianceSummary::fromJson(data, mock);
    },
    Lifetime::autoDispose};

}  // namespace tavro
