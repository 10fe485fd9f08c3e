// The pharmacy's drug-law registers as the stand-in keeps them: the compliance summary and the active
// recalls, the prescription, antibiotic and NCD dispensing registers, and the four compliance audits. Each
// register entry is a line of a sale on the books (a sale of a controlled drug writes its NCD entry, of an
// antibiotic its antibiotic entry, of a prescription-only medicine its prescription entry) and a voided
// sale's lines leave them; the summary's NCD usage is the quarter's register, its pharmacist on duty a
// member of the staff on the books.
#include "tests/support/api_standin/api_standin.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

namespace api_standin_compliance_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

qint64 queryNumber(const LoopbackHttpRequest &request, const char *key, qint64 fallback) {
  bool ok = false;
  const qint64 value = request.query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
  return ok ? value : fallback;
}

QString queryText(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// The current quarter's first second, on the Dhaka calendar.
qint64 quarterStart(qint64 now) {
  const QDate today = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).addSecs(6 * 3600).date();
  const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
  return QDateTime(first, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 6 * 3600;
}

Json inWindow(const Json &items, const LoopbackHttpRequest &request, const char *timeKey, std::size_t limit) {
  const qint64 from = queryNumber(request, "from", 0);
  const qint64 to = queryNumber(request, "to", std::numeric_limits<qint64>::max());
  const QString cls = queryText(request, "ncd_class");
  const QString branch = queryText(request, "branch_id");
  Json kept = Json::array();
  for (const Json &item : items) {
    const qint64 at = item.value(timeKey, qint64(0));
    if (at < from || at >= to) continue;
    if (!cls.isEmpty() && QString::fromStdString(item.value("ncd_class", std::string())) != cls) continue;
    if (!branch.isEmpty() && QString::fromStdString(item.value("branch_id", std::string())) != branch) continue;
    kept.push_back(item);
    if (kept.size() >= limit) break;
  }
  return kept;
}

// The words the compliance summary names a licence document by.
std::string licenceTypeLabel(const std::string &type) {
  if (type == "drug_license") return "Drug license";
  if (type == "trade_license") return "Trade license";
  if (type == "ncd_permit") return "NCD permit";
  if (type == "tin") return "TIN";
  if (type == "bin") return "BIN";
  return type;
}

std::string complianceText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace api_standin_compliance_detail

ApiStandin::Json ApiStandin::dispensingRegister(const QString &slug, const std::string &which) {
  using namespace api_standin_compliance_detail;
  // The names of the shop's people and customers, as the registers write them.
  std::map<std::string, std::string> people, customers;
  for (const Json &user : staffOf(slug)["users"]) people[complianceText(user, "id")] = complianceText(user, "name");
  for (const Json &customer : state_["workspaces"][slug.toStdString()].value("customers", Json::array())) {
    customers[complianceText(customer, "id")] = complianceText(customer, "name");
  }
  std::map<std::string, const Json *> products;
  for (const Json &product : productsOf(slug)) products[complianceText(product, "id")] = &product;
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  Json entries = Json::array();
  for (const Json &record : workspace.value("applied", Json::array())) {
    if (complianceText(record, "kind") != "sale_lines") continue;
    const Json &line = record["payload"];
    const Json *sale = appliedRecord(workspace, complianceText(line, "sale_local_id"));
    const auto product = products.find(complianceText(line, "product_id"));
    if (!sale || sale->contains("voided_at") || product == products.end()) continue;
    const Json &item = *product->second;
    const std::string ncdClass = complianceText(item, "ncd_class");
    const bool wanted = which == "ncd" ? !ncdClass.empty() : which == "antibiotic" ? item.value("is_antibiotic", false)
                                                                                    : item.value("rx_required", false);
    if (!wanted) continue;
    const Json &header = (*sale)["payload"];
    const std::string productId = complianceText(item, "id");
    // The checkout lists the prescription-only medicines it sold without a prescription attached.
    bool withoutRx = false;
    for (const Json &listed : header.value("audit", Json::object()).value("rx_not_attached", Json::array())) withoutRx = withoutRx || listed == productId;
    const qint64 at = sale->value("applied_at", qint64(0));
    // Only the pharmacist the sale names was on duty: the cashier who rang it up is no pharmacist of record.
    const std::string pharmacist = complianceText(header, "pharmacist_user_id");
    const std::string dispenser = pharmacist.empty() ? std::string() : people[pharmacist];
    Json entry{{"id", which + "_" + complianceText(record["answer"], "server_id")},
               {"sale_no", sale->value("answer", Json::object()).value("sale_no", Json(""))},
               {"branch_id", header.value("branch_id", Json())},
               {"product_id", productId},
               {"drug_brand", item.value("name", Json(""))},
               {"drug_generic", item.value("generic_name", Json(""))},
               {"brand_name", item.value("name", Json(""))},
               {"qty", record.contains("base_qty") ? record.value("base_qty", qint64(0)) : line.value("qty", qint64(0))},
               // Counted in the product's base unit once the stock movement told it (2 strips of 10 read 20
               // tablets), else in the unit the line was sold in.
               {"uom", record.contains("base_qty") ? item.value("base_uom", Json()) : line.value("sold_uom", Json())},
               {"dispensed_at", at},
               {"created_at", at}};
    if (!dispenser.empty()) entry["pharmacist_on_duty"] = dispenser;
    if (const std::string customer = customers[complianceText(header, "customer_id")]; !customer.empty()) entry["customer_name"] = customer;
    // The prescription the sale names, once the books have it: its doctor is the entry's prescriber, and its
    // patient the one the drug went to, whoever's account the sale was on.
    const std::string rxLocalId = complianceText(header, "prescription_local_id");
    if (const Json *rx = rxLocalId.empty() ? nullptr : appliedRecord(workspace, rxLocalId);
        rx && complianceText(*rx, "kind") == "prescription") {
      const Json &written = (*rx)["payload"];
      entry["prescription_id"] = complianceText((*rx)["answer"], "server_id");
      entry["prescriber_name"] = complianceText(written, "doctor_name");
      if (!complianceText(written, "doctor_reg_no").empty()) entry["prescriber_bmdc"] = complianceText(written, "doctor_reg_no");
      if (!complianceText(written, "patient_name").empty()) entry["customer_name"] = complianceText(written, "patient_name");
    }
    if (which == "ncd") entry["ncd_class"] = ncdClass;
    if (which != "ncd") entry["has_rx"] = !withoutRx;
    if (!complianceText(line, "override_reason").empty()) entry["override_reason"] = line["override_reason"];
    entries.push_back(std::move(entry));
  }
  // Newest first, as the registers list them.
  std::reverse(entries.begin(), entries.end());
  return entries;
}

ApiStandin::Json ApiStandin::recalledLots(const QString &slug, bool heldOnly) {
  using namespace api_standin_compliance_detail;
  Json lots = Json::array();
  for (const Json &batch : batchesOf(slug)) {
    if (!batch.value("is_recalled", false) || (heldOnly && batch.value("stock_qty", qint64(0)) <= 0)) continue;
    Json lot{{"id", "rcl_" + complianceText(batch, "id")}, {"batch_id", batch.value("id", Json(""))},
             {"product_id", batch.value("product_id", Json(""))}, {"batch_no", batch.value("batch_no", Json(""))},
             {"branch_id", batch.value("branch_id", Json())}, {"reason", batch.value("recall_reason", Json(""))},
             {"issued_by", batch.value("recall_issued_by", Json(""))}, {"affected_qty", batch.value("stock_qty", qint64(0))}};
    if (batch.contains("recall_circular_no")) lot["dgda_circular_no"] = batch["recall_circular_no"];
    if (batch.contains("recalled_at")) lot["recalled_at"] = batch["recalled_at"];
    for (const Json &product : productsOf(slug)) {
      if (complianceText(product, "id") != complianceText(batch, "product_id")) continue;
      lot["brand_name"] = product.value("name", Json(""));
      lot["manufacturer"] = product.value("manufacturer", Json(""));
    }
    lots.push_back(std::move(lot));
  }
  return lots;
}

ApiStandin::Json ApiStandin::overMrpSales(const QString &slug) {
  using namespace api_standin_compliance_detail;
  Json items = Json::array();
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  for (const Json &record : workspace.value("applied", Json::array())) {
    if (complianceText(record, "kind") != "sale_lines") continue;
    const Json &line = record["payload"];
    const Json *sale = appliedRecord(workspace, complianceText(line, "sale_local_id"));
    if (!sale || sale->contains("voided_at")) continue;
    const Json *product = nullptr;
    for (const Json &known : productsOf(slug)) {
      if (complianceText(known, "id") == complianceText(line, "product_id")) product = &known;
    }
    const Json *batch = batchOf(slug, complianceText(line, "batch_id"));
    qint64 mrp = batch && batch->contains("mrp_minor") ? batch->value("mrp_minor", qint64(0)) : product ? product->value("mrp_minor", qint64(0)) : 0;
    // A loose tablet is held to its share of the strip's printed price.
    const qint64 pack = product ? std::max<qint64>(1, product->value("pack_size", qint64(1))) : 1;
    if (line.value("is_loose", false) && pack > 1) mrp = (mrp + pack - 1) / pack;
    const qint64 price = line.value("unit_price_minor", qint64(0));
    if (mrp <= 0 || price <= mrp) continue;
    const qint64 qty = line.value("qty", qint64(1));
    items.push_back(Json{{"sale_item_id", record["answer"].value("server_id", Json(""))},
                         {"sale_no", sale->value("answer", Json::object()).value("sale_no", Json(""))},
                         {"branch_id", sale->value("payload", Json::object()).value("branch_id", Json())},
                         {"product_id", line.value("product_id", Json(""))},
                         {"brand_name", product ? product->value("name", Json("")) : line.value("name", Json(""))},
                         {"qty", qty}, {"unit_price_minor", price}, {"mrp_minor", mrp}, {"overage_minor", (price - mrp) * qty},
                         {"created_at", sale->value("applied_at", qint64(0))}});
  }
  return items;
}

ApiStandin::Json ApiStandin::expiredLotSales(const QString &slug) {
  using namespace api_standin_compliance_detail;
  Json items = Json::array();
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  for (const Json &record : workspace.value("applied", Json::array())) {
    if (complianceText(record, "kind") != "sale_lines") continue;
    const Json &line = record["payload"];
    const Json *sale = appliedRecord(workspace, complianceText(line, "sale_local_id"));
    if (!sale) continue;
    // A line drawn from several lots is listed under each lot it took from, with its share of the units sold.
    std::vector<std::pair<std::string, Json>> lots;
    qint64 drawn = 0;
    for (const Json &lot : line.value("batches", Json::array())) drawn += lot.value("base_qty", qint64(0));
    for (const Json &lot : line.value("batches", Json::array())) {
      const qint64 share = drawn > 0 ? lot.value("base_qty", qint64(0)) * line.value("qty", qint64(0)) / drawn : 0;
      lots.emplace_back(complianceText(lot, "batch_id"), Json(share));
    }
    if (lots.empty()) lots.emplace_back(complianceText(line, "batch_id"), line.value("qty", Json(0)));
    for (const auto &[batchId, lotQty] : lots) {
      const Json *batch = batchOf(slug, batchId);
      if (!batch) continue;
      const qint64 at = sale->value("applied_at", qint64(0));
      const QDate soldOn = QDateTime::fromSecsSinceEpoch(at, Qt::UTC).addSecs(6 * 3600).date();
      const QDate expiry = QDate::fromString(QString::fromStdString(complianceText(*batch, "expiry_date")).left(10), Qt::ISODate);
      const bool expired = expiry.isValid() && expiry < soldOn;
      const bool recalled = batch->value("is_recalled", false);
      const bool sample = batch->value("is_sample", false);
      if (!expired && !recalled && !sample) continue;
      Json item{{"sale_item_id", record["answer"].value("server_id", Json(""))}, {"sale_no", sale->value("answer", Json::object()).value("server_id", Json(""))},
                {"branch_id", sale->value("payload", Json::object()).value("branch_id", Json())}, {"product_id", line.value("product_id", Json(""))},
                {"batch_no", batch->value("batch_no", Json(""))}, {"is_recalled", recalled}, {"is_sample", sample},
                {"qty", lotQty}, {"created_at", at}};
      if (expiry.isValid()) item["expiry_date"] = QDateTime(expiry, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 6 * 3600;
      for (const Json &product : productsOf(slug)) {
        if (complianceText(product, "id") == complianceText(line, "product_id")) item["brand_name"] = product.value("name", Json(""));
      }
      items.push_back(std::move(item));
    }
  }
  return items;
}

void ApiStandin::routeCompliance() {
  using namespace api_standin_compliance_detail;
  // The summary reads the shop's own books: the licence alerts are the vault's documents expired or expiring
  // within 60 days (its expiring feed), the recalled batches those in stock under a recall.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json alerts = Json::array();
    for (const Json &doc : expiringLicenseDocs(caller.slug, 60)) {
      alerts.push_back(Json{{"id", doc.value("id", Json(""))}, {"doc_type", licenceTypeLabel(doc.value("doc_type", std::string()))},
                            {"doc_no", doc.value("doc_number", Json(""))}, {"expires_on", doc["expires_at"].get<qint64>() * 1000}});
    }
    const Json &branches = state_["workspaces"][caller.slug.toStdString()]["branches"];
    qint64 active = 0;
    for (const Json &branch : branches) active += branch.value("is_active", true) ? 1 : 0;
    const qint64 recalled = qint64(recalledLots(caller.slug).size());
    // The quarter's controlled dispenses by class, from the register.
    std::map<std::string, qint64> byClass;
    const qint64 since = quarterStart(QDateTime::currentSecsSinceEpoch());
    for (const Json &entry : dispensingRegister(caller.slug, "ncd")) {
      if (entry.value("dispensed_at", qint64(0)) >= since) ++byClass[complianceText(entry, "ncd_class")];
    }
    Json usage = Json::array();
    for (const auto &[cls, count] : byClass) usage.push_back(Json{{"ncd_class", cls}, {"dispenses", count}});
    // On duty: the pharmacist who signed in at a till today and has not signed out since, or the one today's
    // latest sale named; nobody when no pharmacist did either.
    const Json &users = staffOf(caller.slug)["users"];
    const auto nameOf = [&](const std::string &id) {
      for (const Json &user : users) {
        if (complianceText(user, "id") == id) return user.value("name", Json());
      }
      return Json();
    };
    std::string onDutyId;
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date();
    for (const Json &record : state_["workspaces"][caller.slug.toStdString()].value("applied", Json::array())) {
      const QDate day = QDateTime::fromSecsSinceEpoch(record.value("applied_at", qint64(0)), Qt::UTC).addSecs(6 * 3600).date();
      if (day != today) continue;
      const std::string kind = complianceText(record, "kind");
      const Json payload = record.value("payload", Json::object());
      if ((kind == "sales" || kind == "sale.create") && !complianceText(payload, "pharmacist_user_id").empty()) {
        onDutyId = complianceText(payload, "pharmacist_user_id");
      } else if (kind == "audit_log" && complianceText(payload, "action") == "pharmacist.signed_in") {
        onDutyId = complianceText(payload, "target_id");
      } else if (kind == "audit_log" && complianceText(payload, "action") == "pharmacist.signed_out" &&
                 complianceText(payload, "target_id") == onDutyId) {
        onDutyId.clear();
      }
    }
    const Json onDuty = onDutyId.empty() ? Json() : nameOf(onDutyId);
    return okData(Json{{"license_alerts", alerts},
                       {"recall_batch_count", recalled},
                       {"ncd_quarter_usage", usage},
                       {"active_branches", active},
                       {"hard_blocks_today", 0},
                       {"pharmacist_on_duty", onDuty}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(Json{{"recalls", recalledLots(caller.slug)}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return okData(Json{{"items", inWindow(dispensingRegister(caller.slug, "ncd"), request, "dispensed_at",
                                          std::size_t(queryNumber(request, "limit", 200)))}});
  });
  // The registers page by "page" and "limit"; the audits ask by "from" and "to" on the same antibiotic path.
  for (const char *which : {"rx", "antibiotic"}) {
    const QString path = QStringLiteral("/api/compliance/%1-register").arg(QLatin1String(which));
    routeSignedIn(QStringLiteral("GET"), path, [this, kind = std::string(which)](const Caller &caller, const LoopbackHttpRequest &request) {
      const Json all = dispensingRegister(caller.slug, kind);
      const bool audit = request.query.hasQueryItem(QStringLiteral("from"));
      return okData(Json{{"items", audit ? inWindow(all, request, "created_at", 100) : all}});
    });
  }
  // The lines sold above their printed price, from the books.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return okData(Json{{"items", inWindow(overMrpSales(caller.slug), request, "created_at", 100)}});
  });
  // The sales that took a lot expired on the day of the sale, a recalled lot or a sample, from the books.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/expired-audit"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return okData(Json{{"items", inWindow(expiredLotSales(caller.slug), request, "created_at", 100)}});
  });
  // No branch of the demo shops sells above its licence grade.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/license-grade-audit"),
                [](const Caller &, const LoopbackHttpRequest &) { return okData(Json{{"items", Json::array()}}); });
}

}  // namespace tavro::test
