// The pharmacy's drug-law registers as the stand-in keeps them: the compliance summary and the active
// recalls, the prescription, antibiotic and NCD dispensing registers, and the four compliance audits. The
// pharmacy's demo dispenses are spread over the last weeks, so the current quarter's NCD register has
// entries to print; the other shops keep none.
#include "tests/support/api_standin/api_standin.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <limits>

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

// The controlled drugs dispensed over the last 60 days, newest first, a few a day.
Json ncdDispenses(qint64 now) {
  const struct {
    const char *brand;
    const char *generic;
    const char *cls;
    int qty;
    const char *customer;
    const char *prescriber;
    const char *bmdc;
  } drugs[] = {
      {"Rivotril 0.5", "Clonazepam", "A", 15, "Kamrul Hasan", "Dr. Shahana Parvin", "A-38904"},
      {"Tramadol 50", "Tramadol", "B", 10, "রহিমা খাতুন", "ডা. মাহমুদুল করিম", "A-41822"},
      {"Codecon Syrup", "Codeine", "C", 1, "", "", ""},
      {"Disopan 1", "Clonazepam", "A", 30, "Nusrat Jahan", "Dr. Farhana Rahman", "A-12345"},
      {"Pethidine 50", "Pethidine", "A", 2, "Abdul Halim", "Dr. Kamal Hossain", "B-54321"},
  };
  Json items = Json::array();
  int i = 0;
  for (qint64 at = now - 3 * 3600; at > now - 60 * 86'400; at -= 17 * 3600 + 600) {
    const auto &drug = drugs[i % 5];
    Json item{{"id", "ncd_" + std::to_string(++i)}, {"ncd_class", drug.cls}, {"qty", drug.qty}, {"dispensed_at", at},
              {"drug_brand", drug.brand}, {"drug_generic", drug.generic}, {"branch_id", i % 3 == 0 ? "brn_mirpur" : "brn_dhanmondi"},
              {"pharmacist_on_duty", "Sabina Yasmin"}};
    if (*drug.customer) item["customer_name"] = drug.customer;
    if (*drug.prescriber) {
      item["prescriber_name"] = drug.prescriber;
      item["prescriber_bmdc"] = drug.bmdc;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Prescription or antibiotic dispenses: the register's fields and the audit's, one list for both readers.
Json dispenses(qint64 now, bool antibiotics) {
  const char *brands[] = {antibiotics ? "Zimax 500" : "Napa Extra", antibiotics ? "Cef-3 200" : "Seclo 20",
                          antibiotics ? "Fimoxyl 500" : "Losectil 20", antibiotics ? "Ciprocin 500" : "Monas 10"};
  const char *generics[] = {antibiotics ? "Azithromycin" : "Paracetamol", antibiotics ? "Cefixime" : "Omeprazole",
                            antibiotics ? "Amoxicillin" : "Omeprazole", antibiotics ? "Ciprofloxacin" : "Montelukast"};
  Json items = Json::array();
  for (int i = 0; i < 14; ++i) {
    const qint64 at = now - (i * 29 + 2) * 3600;
    const bool hasRx = i % 3 != 1;
    Json item{{"id", std::string(antibiotics ? "abx_" : "rx_") + std::to_string(i + 1)},
              {"sale_no", "S-" + std::to_string(24'100 + i)},
              {"branch_id", "brn_dhanmondi"},
              {"product_id", "prd_" + std::to_string(i % 4)},
              {"drug_brand", brands[i % 4]},
              {"drug_generic", generics[i % 4]},
              {"brand_name", brands[i % 4]},
              {"qty", 6 + i % 5 * 2},
              {"has_rx", hasRx},
              {"dispensed_at", at},
              {"created_at", at},
              {"pharmacist_on_duty", "Rafiqul Islam"}};
    if (hasRx) {
      item["customer_name"] = i % 2 ? "Abdul Halim" : "ফারহানা আক্তার";
      item["prescriber_name"] = "Dr. Nasrin Sultana";
      item["prescriber_bmdc"] = "A-50317";
    } else {
      item["override_reason"] = "Regular customer, course confirmed by telephone";
    }
    items.push_back(std::move(item));
  }
  return items;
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
    const Json *batch = batchOf(slug, complianceText(line, "batch_id"));
    const Json *sale = appliedRecord(workspace, complianceText(line, "sale_local_id"));
    if (!batch || !sale) continue;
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
              {"qty", line.value("qty", qint64(0))}, {"created_at", at}};
    if (expiry.isValid()) item["expiry_date"] = QDateTime(expiry, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 6 * 3600;
    for (const Json &product : productsOf(slug)) {
      if (complianceText(product, "id") == complianceText(line, "product_id")) item["brand_name"] = product.value("name", Json(""));
    }
    items.push_back(std::move(item));
  }
  return items;
}

void ApiStandin::routeCompliance() {
  using namespace api_standin_compliance_detail;
  const auto pharmacy = [](const Caller &caller) { return caller.slug == QLatin1String(kPharmacy); };
  // The summary reads the shop's own books: the licence alerts are the vault's documents expired or expiring
  // within 60 days (its expiring feed), the recalled batches those in stock under a recall.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), [this, pharmacy](const Caller &caller, const LoopbackHttpRequest &) {
    Json alerts = Json::array();
    for (const Json &doc : expiringLicenseDocs(caller.slug, 60)) {
      alerts.push_back(Json{{"id", doc.value("id", Json(""))}, {"doc_type", licenceTypeLabel(doc.value("doc_type", std::string()))},
                            {"doc_no", doc.value("doc_number", Json(""))}, {"expires_on", doc["expires_at"].get<qint64>() * 1000}});
    }
    const Json &branches = state_["workspaces"][caller.slug.toStdString()]["branches"];
    qint64 active = 0;
    for (const Json &branch : branches) active += branch.value("is_active", true) ? 1 : 0;
    const qint64 recalled = qint64(recalledLots(caller.slug).size());
    if (!pharmacy(caller)) {
      return okData(Json{{"license_alerts", alerts}, {"recall_batch_count", recalled}, {"ncd_quarter_usage", Json::array()},
                         {"active_branches", active}, {"hard_blocks_today", 0}, {"pharmacist_on_duty", nullptr}});
    }
    return okData(Json{{"license_alerts", alerts},
                       {"recall_batch_count", recalled},
                       {"ncd_quarter_usage", Json::array({Json{{"ncd_class", "A"}, {"dispenses", 14}}, Json{{"ncd_class", "B"}, {"dispenses", 9}},
                                                          Json{{"ncd_class", "C"}, {"dispenses", 27}}})},
                       {"active_branches", active},
                       {"hard_blocks_today", 1},
                       {"pharmacist_on_duty", "Sabina Yasmin"}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(Json{{"recalls", recalledLots(caller.slug)}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"),
                [pharmacy](const Caller &caller, const LoopbackHttpRequest &request) {
                  const Json all = pharmacy(caller) ? ncdDispenses(QDateTime::currentSecsSinceEpoch()) : Json::array();
                  return okData(Json{{"items", inWindow(all, request, "dispensed_at", std::size_t(queryNumber(request, "limit", 200)))}});
                });
  // The registers page by "page" and "limit"; the audits ask by "from" and "to" on the same antibiotic path.
  for (const bool antibiotics : {false, true}) {
    routeSignedIn(QStringLiteral("GET"), antibiotics ? QStringLiteral("/api/compliance/antibiotic-register") : QStringLiteral("/api/compliance/rx-register"),
                  [pharmacy, antibiotics](const Caller &caller, const LoopbackHttpRequest &request) {
                    const Json all = pharmacy(caller) ? dispenses(QDateTime::currentSecsSinceEpoch(), antibiotics) : Json::array();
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
