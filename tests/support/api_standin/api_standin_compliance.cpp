// The pharmacy's drug-law registers as the stand-in keeps them: the compliance summary and the active
// recalls, the prescription, antibiotic and NCD dispensing registers, and the four compliance audits. The
// pharmacy's demo dispenses are spread over the last weeks, so the current quarter's NCD register has
// entries to print; the other shops keep none.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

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

}  // namespace api_standin_compliance_detail

void ApiStandin::routeCompliance() {
  using namespace api_standin_compliance_detail;
  const auto pharmacy = [](const Caller &caller) { return caller.slug == QLatin1String(kPharmacy); };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), [pharmacy](const Caller &caller, const LoopbackHttpRequest &) {
    if (!pharmacy(caller)) {
      return okData(Json{{"license_alerts", Json::array()}, {"recall_batch_count", 0}, {"ncd_quarter_usage", Json::array()},
                         {"active_branches", 1}, {"hard_blocks_today", 0}, {"pharmacist_on_duty", nullptr}});
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return okData(Json{{"license_alerts", Json::array({Json{{"id", "lic_ncd"}, {"doc_type", "NCD permit"}, {"doc_no", "NCD/DHK/2291"},
                                                            {"expires_on", (now + 24 * 86'400) * 1000}}})},
                       {"recall_batch_count", 2},
                       {"ncd_quarter_usage", Json::array({Json{{"ncd_class", "A"}, {"dispenses", 14}}, Json{{"ncd_class", "B"}, {"dispenses", 9}},
                                                          Json{{"ncd_class", "C"}, {"dispenses", 27}}})},
                       {"active_branches", 2},
                       {"hard_blocks_today", 1},
                       {"pharmacist_on_duty", "Sabina Yasmin"}});
  });
  // The licence documents' expiring feed is the vault's own (api_standin_license_docs.cpp).
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance"), [pharmacy](const Caller &caller, const LoopbackHttpRequest &) {
    Json recalls = Json::array();
    if (pharmacy(caller)) {
      recalls.push_back(Json{{"id", "rcl_01"}, {"brand_name", "Ceevit 250"}, {"batch_no", "CV-2405"}, {"manufacturer", "Square Pharmaceuticals"},
                             {"reason", "Dissolution out of spec — DGDA market recall"}, {"issued_by", "DGDA"}, {"affected_qty", 240}});
      recalls.push_back(Json{{"id", "rcl_02"}, {"brand_name", "Flexi 100"}, {"batch_no", "FX-1187"}, {"manufacturer", "Beximco Pharmaceuticals"},
                             {"reason", "Packaging integrity — voluntary manufacturer recall"}, {"affected_qty", 96}});
    }
    return okData(Json{{"recalls", recalls}});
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
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"), [pharmacy](const Caller &caller, const LoopbackHttpRequest &request) {
    Json items = Json::array();
    if (pharmacy(caller)) {
      const qint64 now = QDateTime::currentSecsSinceEpoch();
      items.push_back(Json{{"sale_item_id", "si_9001"}, {"sale_no", "S-24117"}, {"branch_id", "brn_dhanmondi"}, {"product_id", "prd_napa"},
                           {"brand_name", "Napa Extra"}, {"qty", 20}, {"unit_price_minor", 300}, {"mrp_minor", 250}, {"created_at", now - 2 * 86'400}});
      items.push_back(Json{{"sale_item_id", "si_9002"}, {"sale_no", "S-24131"}, {"branch_id", "brn_mirpur"}, {"product_id", "prd_seclo"},
                           {"brand_name", "Seclo 20"}, {"qty", 3}, {"unit_price_minor", 12'000}, {"mrp_minor", 11'500}, {"overage_minor", 500},
                           {"created_at", now - 5 * 86'400}});
    }
    return okData(Json{{"items", inWindow(items, request, "created_at", 100)}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/expired-audit"), [pharmacy](const Caller &caller, const LoopbackHttpRequest &request) {
    Json items = Json::array();
    if (pharmacy(caller)) {
      const qint64 now = QDateTime::currentSecsSinceEpoch();
      items.push_back(Json{{"sale_item_id", "si_8001"}, {"sale_no", "S-24088"}, {"branch_id", "brn_dhanmondi"}, {"product_id", "prd_ceevit"},
                           {"brand_name", "Ceevit 250"}, {"batch_no", "CV-2405"}, {"expiry_date", now + 90 * 86'400}, {"is_recalled", true},
                           {"is_sample", false}, {"qty", 2}, {"created_at", now - 3 * 86'400}});
    }
    return okData(Json{{"items", inWindow(items, request, "created_at", 100)}});
  });
  // No branch of the demo shops sells above its licence grade.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/compliance/license-grade-audit"),
                [](const Caller &, const LoopbackHttpRequest &) { return okData(Json{{"items", Json::array()}}); });
}

}  // namespace tavro::test
