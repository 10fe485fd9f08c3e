// Z report answers for the card, CSV and page tests: the smallest one the server can send, and a full one
// with every block.
#pragma once

#include "tavrolinde_mobile/src/net/z_report_client.h"

#include <nlohmann/json.hpp>

namespace tavro::reports_test {

// Builds Z report answers as JSON objects that a test can edit before parsing them. The minimal
// one holds a date and zero counts, so whatever a test adds to it accounts for what then appears;
// the full one fills in further blocks with figures that agree with one another. Both return a new
// value, so an edit in one test does not reach another. Amounts are paisa and times are Unix
// seconds.
inline nlohmann::ordered_json minimalZReportJson(const char *date = "2026-01-05") {
  return nlohmann::ordered_json{{"date", date}, {"sales", {{"count", 0}, {"total_minor", 0}}}, {"refunds", {{"count", 0}, {"total_minor", 0}}},
                                {"voids", {{"count", 0}}}};
}

// Tests compare exact texts made from these numbers, so a changed figure has to be carried to the
// ones it adds up with and to those texts.
inline nlohmann::ordered_json fullZReportJson(const char *date = "2026-01-05") {
  using J = nlohmann::ordered_json;
  J products = J::array();
  for (int i = 1; i <= 8; ++i) {
    // Quantity and total fall as i rises: 39 and 249000 for the first product, 32 and 242000 for
    // the eighth. The second name holds a comma, which makes the CSV quote it.
    products.push_back(J{{"sku", "SKU-" + std::to_string(i)},
                         {"name", i == 2 ? "Napa Extra, 500 mg" : "Seclo 20 mg capsule " + std::to_string(i)},
                         {"total_qty", 40 - i},
                         {"total_minor", 250000 - i * 1000}});
  }
  products[0]["variant_label"] = "Strip of 10";
  // Sales are 184 for 12550050: the payments count 120 + 40 + 20 + 4 and the cashiers 150 + 34,
  // with the same sum of money. Less the refunds of 450000 the net is 12100050. The drawer's
  // 8100000 differs from the cash payments' 8000000, so a test can tell which of them a figure was
  // reckoned from.
  return J{{"date", date},
           {"branch_id", "brn_dhanmondi"},
           {"timezone", "Asia/Dhaka"},
           {"sales", {{"count", 184}, {"total_minor", 12550050}}},
           {"refunds", {{"count", 3}, {"total_minor", 450000}}},
           {"voids", {{"count", 2}}},
           {"net_revenue_minor", 12100050},
           {"payment_breakdown",
            J::array({J{{"provider", "cash"}, {"count", 120}, {"total_minor", 8000000}},
                      J{{"provider", "bkash"}, {"count", 40}, {"total_minor", 3000050}},
                      J{{"provider", "card"}, {"count", 20}, {"total_minor", 1100000}},
                      J{{"provider", "bank"}, {"count", 4}, {"total_minor", 450000}}})},
           {"cashier_breakdown",
            J::array({J{{"cashier_user_id", "usr_1"}, {"cashier_name", "মোহাম্মদ রহিম উদ্দিন"}, {"count", 150}, {"total_minor", 10000000}},
                      J{{"cashier_user_id", "system"}, {"count", 34}, {"total_minor", 2550050}}})},
           {"top_products", products},
           {"first_sale_at", 1767571980},
           {"last_sale_at", 1767651180},
           {"ncd_dispenses", J::array({J{{"ncd_class", "B"}, {"count", 6}, {"total_qty", 60}}})},
           {"antibiotic_dispenses", {{"count", 12}, {"without_rx_count", 1}}},
           {"shift_reconciliation",
            {{"shift_count", 2},
             {"total_float_opened_minor", 300000},
             {"total_expected_cash_minor", 8300000},
             {"total_counted_cash_minor", 8295000},
             {"total_variance_minor", -5000},
             {"drift_override_count", 1}}},
           {"business_type", "virarozi"},
           {"channel_breakdown", {{"counter", {{"count", 150}, {"total_minor", 10000000}}}, {"online", {{"count", 34}, {"total_minor", 2550050}}}}},
           {"drawer_cash_minor", 8100000},
           {"online_cash_minor", 120000},
           {"unbooked_delivered_orders", {{"count", 2}, {"total_minor", 180000}}},
           {"vehicle_money",
            {{"deposits_taken", {{"count", 1}, {"total_minor", 5000000}}},
             {"deposits_refunded", {{"count", 1}, {"total_minor", 1000000}}},
             {"deposit_cash_minor", 4000000},
             {"purchases", {{"count", 1}, {"total_minor", 90000000}}}}}};
}

}  // namespace tavro::reports_test
