// The analytics reports and the exports as the stand-in serves them, each added up from the shop's books
// when it is asked for: the sales pushed (a voided one counts only as a void), their lines at their lots'
// cost, the stock on hand, the write-offs and counts, the expenses and the money taken without a sale. A
// sale, a receipt or an expense moves every report that shows it, as on the server. The warranty summary
// adds up the shop's warranty claims; the VAT returns and the custom sales report come as small CSV and
// PDF files.
#include "tests/support/api_standin/api_standin.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

namespace api_standin_reports_detail {

using Json = ApiStandin::Json;

// Both constants are in seconds. The offset is six hours, and the code uses it in two directions:
// adding it to an instant and reading the result as UTC gives the Dhaka calendar day, while taking
// it from a UTC midnight gives the instant that day begins in Dhaka. So 20:00 UTC on 1 May becomes
// 02:00 on 2 May and belongs to 2 May.
constexpr qint64 kDay = 86'400;
constexpr qint64 kDhakaOffset = 21'600;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", Json{{"code", code}, {"message", message}}}});
}

// A missing parameter and one that is not a whole number both leave `ok` false and give the
// fallback. A negative number or 0 parses well and is passed on as it stands, so callers have to
// cope with those themselves.
qint64 queryNumber(const LoopbackHttpRequest &request, const char *key, qint64 fallback) {
  bool ok = false;
  const qint64 value = request.query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
  return ok ? value : fallback;
}

// Percent escapes are fully decoded before the text is compared with a name. A missing parameter
// reads as an empty text, which callers treat as "not given".
std::string queryText(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
}

// A half-open span of seconds, tested with within(). `days` is carried beside the bounds because
// averages and row counts divide by it; code that builds a window just to filter by time passes 1
// there, so do not derive the span from `days`.
struct Window {
  qint64 from = 0;
  qint64 to = 0;  // exclusive
  qint64 days = 1;
};

// The span asked for ("from", "to" exclusive); the last seven days when none is given.
Window windowOf(const LoopbackHttpRequest &request) {
  // The end is settled first because the default start hangs on it: with just a "to" in the
  // request, the window is the seven days before that "to", not the seven days before now.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Window window;
  window.to = queryNumber(request, "to", now);
  window.from = queryNumber(request, "from", window.to - 7 * kDay);
  // A part of a day counts as a whole one: 36 hours is 129,600 s, and (129,600 + 86,399) / 86,400
  // gives 2. The clamp keeps the count at 1 or more, so it can be divided by, even when the bounds
  // are reversed. It limits the count alone; `from` and `to` keep what was asked for.
  window.days = std::clamp<qint64>((window.to - window.from + kDay - 1) / kDay, 1, 400);
  return window;
}

// One line sold, as the reports add it up: what it brought in and what its stock cost. A refund gives back
// part of a line: a line of its own, on the day it was given, with the figures negative.
struct SoldLine {
  // The descriptive texts are filled in by readBooks() from the catalogue and the lot, so that
  // grouping a line later needs no further lookup. The ids tie the line back to its sale and let a
  // refund find the line it gives back.
  std::string saleId, lineId, productId, name, generic, maker, category, form, supplier, branchId, cashierId;
  qint64 at = 0;
  qint64 units = 0;
  qint64 milli = 0;  // a weighed line's weight in thousandths; 0 for pieces
  // Revenue is after the line's own discount. It and the cost are in minor units and cover the
  // whole line, not one piece.
  qint64 revenue = 0;
  qint64 cogs = 0;
  // Tells a line whose cost is unknown from one that made its full price as profit. It is set when
  // the cost comes out above 0, and a refund line copies it from the line it gives back.
  bool hasCost = false;
  bool refund = false;
};

// One sale as a whole. `units` adds up its lines, for a voided sale too, and `refunded` stays 0
// until readRefunds() has run, so anything that reads it needs the finished books.
struct SaleRow {
  std::string id, saleNo, branchId, cashierId, customerId;
  qint64 at = 0, total = 0, vat = 0, discount = 0, units = 0, refunded = 0;
  bool voided = false;
  std::vector<std::pair<std::string, qint64>> tenders;  // kind, amount
};

// Money handed back for a sale, on the day the till gave it: its share of the sale's VAT, by its method.
struct RefundRow {
  std::string saleId, branchId, method;
  qint64 at = 0, amount = 0, vat = 0;
};

// A purchase on the books: a finalized goods receipt, or a supplier invoice no receipt stands for; the
// value of its goods before VAT and the VAT the supplier charged.
struct PurchaseRow {
  qint64 at = 0, value = 0, vat = 0;
};

// The shop's books as the reports read them: its sales (voided ones too), the lines of those that stand and
// the refunds given against them, its purchases, its catalogue and stock, and the money that moved
// without a sale.
struct ReportBooks {
  // Lines of voided sales are never put here, so a report that adds up lines needs no void check.
  // The refund lines follow after the sold ones with negative figures, so a plain sum is already
  // net of refunds.
  std::vector<SoldLine> lines;
  // Voided sales are kept in this list, since the cashier figures and the sales export show them.
  // A report that adds up money from it has to skip them itself.
  std::vector<SaleRow> sales;
  std::vector<RefundRow> refundRows;
  std::vector<PurchaseRow> purchases;
  std::vector<std::pair<qint64, qint64>> supplierPaid;  // when, amount
  // readBooks() makes each of these a JSON array, an empty one where the source has none or holds
  // something else, so the reports loop over them without checking.
  Json products, batches, units, movements, branches, users, expenses, refunds, cashBook, stockTakes, customers;
};

// A missing key, a null and a value of another type all read as an empty text, so a report can
// read a half-filled row without an exception from the JSON library.
std::string reportText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing or non-numeric value counts as 0, which lets sums run over rows that lack the field. A
// fraction is cut towards zero: 12.9 reads as 12. Quantities where the fraction matters go through
// weightOf() instead.
qint64 reportNumber(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return 0;
  return found->is_number_integer() ? found->get<qint64>() : qint64(found->get<double>());
}

// When the device made the sale, else when it arrived.
qint64 reportSaleAt(const Json &sale) {
  // An absent or unreadable device time gives an invalid date, and the arrival time is used
  // instead. A sale made offline therefore lands on the day it was made, not on the day it was
  // sent in.
  const QDateTime made = QDateTime::fromString(QString::fromStdString(reportText(sale, "created_at_device")), Qt::ISODateWithMs);
  return made.isValid() ? made.toSecsSinceEpoch() : reportNumber(sale, "applied_at");
}

// amount × part / whole, halves away from zero; 0 of nothing.
qint64 shareOf(qint64 amount, qint64 part, qint64 whole) {
  // A sale with a total of 0 has no shares to give, and returning early also keeps the division
  // below from dividing by zero.
  if (whole == 0) return 0;
  // The product is formed in 128 bits because two large 64-bit amounts multiplied can overflow
  // before the division brings the result back into range.
  const __int128 product = __int128(amount) * part;
  const __int128 half = whole / 2;
  // Integer division cuts towards zero, so half of the whole is added on the side of the product's
  // sign first: 101 × 1 / 2 is (101 + 1) / 2 = 51, and −5 × 1 / 2 is (−5 − 1) / 2 = −3. A refund
  // thus rounds to the same size as the sale it reverses. The method counts on a positive whole.
  return qint64(product >= 0 ? (product + half) / whole : (product - half) / whole);
}

// A weighed line's weight in thousandths, as its line or a refund of it carries it: a decimal quantity in
// the line's unit.
qint64 weightOf(const Json &line, const char *key) {
  // A quantity of 0.25 becomes 250. It is rounded rather than cut, because a decimal times 1000
  // can land just below the whole number it stands for and would lose a thousandth. A quantity
  // that arrives as text counts as 0.
  if (!line.is_object()) return 0;
  const auto found = line.find(key);
  return found != line.end() && found->is_number() ? qint64(std::llround(found->get<double>() * 1000.0)) : 0;
}

// The purchases of the books: finalized goods receipts on the day they were finalized, and supplier
// invoices that name no goods receipt (an invoice for a receipt is that receipt's paper, not a second
// purchase) on their invoice date.
std::vector<PurchaseRow> readPurchases(const Json &receipts, const Json &invoices) {
  std::vector<PurchaseRow> rows;
  for (const Json &receipt : receipts.is_array() ? receipts : Json::array()) {
    // A receipt in another state is not a purchase yet and would add goods and input tax too
    // early.
    if (reportText(receipt, "status") != "finalized") continue;
    PurchaseRow row;
    // The choice goes by whether the key is there, not by its value: the day it was received
    // stands in when no finalizing time was written.
    row.at = receipt.contains("finalized_at") ? reportNumber(receipt, "finalized_at") : reportNumber(receipt, "received_at");
    qint64 lineVat = 0;
    for (const Json &line : receipt.value("lines", Json::array())) {
      const qint64 qty = line.contains("qty_received") ? reportNumber(line, "qty_received") : reportNumber(line, "qty");
      // The discount is an amount for the whole line, so it comes off after multiplying: 10 pieces
      // at 500 with 200 off are 4,800. VAT is summed apart, because `value` is held before VAT.
      row.value += qty * reportNumber(line, "unit_cost_minor") - reportNumber(line, "discount_minor");
      lineVat += reportNumber(line, "vat_minor");
    }
    // The receipt's own VAT figure wins when it is above 0; otherwise the sum of its lines is
    // used. Adding both would charge the same tax twice.
    row.vat = receipt.contains("vat_minor") && reportNumber(receipt, "vat_minor") > 0 ? reportNumber(receipt, "vat_minor") : lineVat;
    rows.push_back(row);
  }
  for (const Json &invoice : invoices.is_array() ? invoices : Json::array()) {
    if (!reportText(invoice, "grn_id").empty()) continue;
    const qint64 vat = reportNumber(invoice, "vat_minor");
    // An invoice's amount includes its VAT, so the goods are what is left: 1,150 with 150 of VAT
    // is stored as 1,000 and 150. Receipts and invoices then mean the same thing by `value`.
    rows.push_back(PurchaseRow{reportNumber(invoice, "invoice_date"), reportNumber(invoice, "amount_minor") - vat, vat});
  }
  return rows;
}

// Each refund as the day's money handed back, and the part of each line it gave back as a line of its own
// on that day: a refund that names no lines gives back every line whole. A refund is of the day the till
// gave it, whenever it reached the books.
void readRefunds(ReportBooks &books) {
  // Looks sales up by id through pointers into `books.sales`, so that vector must not grow while
  // this map is in use. It is complete by now, since readBooks() calls this after its last sale.
  std::map<std::string, const SaleRow *> sales;
  for (const SaleRow &sale : books.sales) sales[sale.id] = &sale;
  // The new lines are gathered here and added at the end. Pushing them into `books.lines` inside
  // the loop over it could move the vector's storage under the loop, and a refund could then meet
  // lines made by another refund.
  std::vector<SoldLine> given;
  for (const Json &refund : books.refunds) {
    const auto sale = sales.find(reportText(refund, "sale_id"));
    // A refund of an unknown sale is left out, and so is one of a voided sale: the reports never
    // counted that sale's money, so taking its refund off would push the figures below what was
    // sold.
    if (sale == sales.end() || sale->second->voided) continue;
    const SaleRow &of = *sale->second;
    RefundRow row;
    row.saleId = of.id;
    row.branchId = of.branchId;
    row.method = reportText(refund, "method");
    row.at = refund.contains("refunded_at") ? reportNumber(refund, "refunded_at") : reportNumber(refund, "applied_at");
    row.amount = reportNumber(refund, "amount_minor");
    // The tax goes back in step with the money. For a sale of 1,150 with 150 of VAT, a refund of
    // 575 carries 75. A sale with a total of 0 gives 0.
    row.vat = shareOf(of.vat, row.amount, of.total);
    books.refundRows.push_back(row);
    const Json named = refund.value("lines", Json::array());
    for (const SoldLine &line : books.lines) {
      if (line.refund || line.saleId != of.id) continue;
      // The copy keeps the product, branch, cashier and supplier of the sold line, so the refund
      // lands in the same group as the sale in each breakdown. Just the day, the flag and the
      // figures are changed.
      SoldLine back = line;
      back.refund = true;
      back.at = row.at;
      if (!named.is_array() || named.empty()) {
        // Money handed back without lines: each line gives back its share of it, and its goods only when
        // the whole sale went back.
        const bool whole = row.amount >= of.total;
        // Below the full total it is not known which goods came back, so neither pieces, weight
        // nor cost are reversed; the refund then lowers profit by its full amount.
        back.units = whole ? -line.units : 0;
        back.milli = whole ? -line.milli : 0;
        // Shared in proportion to the line's revenue: 300 handed back on a sale of 1,200 with
        // lines of 800 and 400 gives −200 and −100. Each share is rounded by itself.
        back.revenue = -shareOf(line.revenue, row.amount, of.total);
        back.cogs = whole ? -line.cogs : 0;
        given.push_back(std::move(back));
        continue;
      }
      // Adds up what the refund asks of this one line, so a refund that names the same line twice
      // gives back both parts.
      qint64 part = 0;
      // Part and whole must be in the same measure: thousandths for a weighed line, pieces for
      // others. The shares below depend on that.
      const qint64 whole = line.milli > 0 ? line.milli : line.units;
      for (const Json &asked : named) {
        if (reportText(asked, "line_id") == line.lineId) part += line.milli > 0 ? weightOf(asked, "qty") : reportNumber(asked, "qty");
      }
      // A line the refund does not name gives nothing back and must not leave an empty row in the
      // books.
      if (part <= 0) continue;
      // A weighed line's stock count is in whole units and cannot be split by weight, so the units
      // go back when the part reaches the full weight and stay otherwise. For pieces the count
      // asked for is used as it is.
      back.units = line.milli > 0 ? (part >= whole ? -line.units : 0) : -part;
      back.milli = line.milli > 0 ? -part : 0;
      // For a line of 1,500 thousandths sold at 12,000, giving back 500 of them makes the revenue
      // −4,000. The cost below uses the same part and whole, so the margin of what remains stays
      // as it was, rounding aside.
      back.revenue = -shareOf(line.revenue, part, whole);
      back.cogs = -shareOf(line.cogs, part, whole);
      given.push_back(std::move(back));
    }
  }
  for (SoldLine &line : given) books.lines.push_back(std::move(line));
  // Adds up the refunds of each sale over time, whatever day they were given, so two partial
  // refunds can together make a sale count as fully refunded. exportStatus() and the sales export
  // read this sum.
  for (SaleRow &sale : books.sales) {
    for (const RefundRow &refund : books.refundRows) sale.refunded += refund.saleId == sale.id ? refund.amount : 0;
  }
}

// Takes the lists out of `source` rather than copying them: the bulk workspace's books hold 100,000 products
// and as many batches, and each copy of them held the stand-in for a good part of a second.
ReportBooks readBooks(Json source) {
  // `source` is taken by value and emptied piece by piece: the lists named below are moved out,
  // while the sales, receipts, invoices and payments are read from it further down.
  ReportBooks books;
  for (const char *key : {"products", "batches", "units", "movements", "branches", "users", "expenses", "refunds", "cash_book",
                          "stock_takes", "customers"}) {
    const auto found = source.find(key);
    Json list = found != source.end() ? std::move(*found) : Json::array();
    // A null or an object in place of a list would break the loops of the reports, so it is
    // replaced by an empty array.
    if (!list.is_array()) list = Json::array();
    // Picks the member the list belongs to. The last branch has no test of its own and takes
    // whatever the others did not name, so a key added to the loop above needs a branch here, or
    // it would overwrite the stock takes.
    Json &into = std::string(key) == "products"     ? books.products
                 : std::string(key) == "batches"    ? books.batches
                 : std::string(key) == "units"      ? books.units
                 : std::string(key) == "movements"  ? books.movements
                 : std::string(key) == "branches"   ? books.branches
                 : std::string(key) == "users"      ? books.users
                 : std::string(key) == "expenses"   ? books.expenses
                 : std::string(key) == "refunds"    ? books.refunds
                 : std::string(key) == "cash_book"  ? books.cashBook
                 : std::string(key) == "customers"  ? books.customers
                                                    : books.stockTakes;
    into = std::move(list);
  }
  // These maps point into the arrays held by `books`, so they can be built only after the moves
  // above, and those arrays must not change until the last sale has been read. When two rows share
  // an id, the later one wins.
  std::map<std::string, const Json *> products, batches, units;
  for (const Json &product : books.products) products[reportText(product, "id")] = &product;
  for (const Json &batch : books.batches) batches[reportText(batch, "id")] = &batch;
  for (const Json &unit : books.units) units[reportText(unit, "id")] = &unit;
  for (const Json &sale : source.value("sales", Json::array())) {
    SaleRow row;
    // The server's id is what a refund names as its "sale_id", so it is the key that joins the
    // two. It also serves as the sale number when none was given.
    row.id = reportText(sale, "server_id");
    row.saleNo = reportText(sale, "sale_no").empty() ? row.id : reportText(sale, "sale_no");
    row.branchId = reportText(sale, "branch_id");
    row.cashierId = reportText(sale, "cashier_user_id");
    row.customerId = reportText(sale, "customer_id");
    row.at = reportSaleAt(sale);
    row.total = reportNumber(sale, "total_minor");
    row.vat = reportNumber(sale, "vat_minor");
    row.discount = reportNumber(sale, "discount_minor");
    // The presence of the key marks the void, whatever value it holds.
    row.voided = sale.contains("voided_at");
    for (const Json &tender : sale.value("tenders", Json::array())) {
      // A tender may name its method under either key; "kind" is taken first. An empty name in
      // both stays empty and forms a group of its own in the money by method.
      const std::string kind = reportText(tender, "kind").empty() ? reportText(tender, "method") : reportText(tender, "kind");
      row.tenders.push_back({kind, reportNumber(tender, "amount_minor")});
    }
    for (const Json &line : sale.value("lines", Json::array())) {
      SoldLine sold;
      sold.saleId = row.id;
      sold.productId = reportText(line, "product_id");
      sold.branchId = row.branchId;
      sold.cashierId = row.cashierId;
      sold.at = row.at;
      sold.lineId = reportText(line, "server_id");
      // A line that names no quantity stands for one piece, such as a single tracked unit.
      sold.units = line.contains("qty") ? reportNumber(line, "qty") : 1;
      // A weighed line is priced by the unit of its weight: 500 g at 80 taka a kilogram is 40 taka; a loose line
      // carries the total it was rounded to once.
      sold.milli = line.contains("qty_milli") ? reportNumber(line, "qty_milli") : 0;
      // A weighed line priced by a scale label carries the label's amount.
      const qint64 gross = line.contains("line_total_minor") ? reportNumber(line, "line_total_minor")
                           : line.contains("qty_milli")       ? shareOf(reportNumber(line, "unit_price_minor"), sold.milli, 1000)
                                                              : reportNumber(line, "unit_price_minor") * sold.units;
      // Gross is taken from the first source that exists: the line's stored total, then price
      // times weight, then price times pieces. The line's discount comes off whichever was used,
      // so a stored total is read as before that discount.
      sold.revenue = gross - reportNumber(line, "line_discount_minor");
      sold.name = reportText(line, "name");
      // Needed when the line was sold in a larger pack than the one costed: 2 packs holding 20
      // base units at a lot cost of 300 each cost 6,000, not 600.
      const qint64 baseUnits = line.contains("base_qty") ? reportNumber(line, "base_qty") : sold.units;
      // A lot's cost is of the product's base unit; a weighed line sold in that unit costs its weight of it
      // (the stock it took is whole units, its cost is not).
      const auto product = products.find(sold.productId);
      const std::string base = product == products.end() ? std::string() : reportText(*product->second, "base_uom");
      // Cost by weight is valid when the weight is in the unit the lot's cost is for, or when
      // either unit is not named. With different units, grams against kilograms for example, the
      // cost falls back to the base units taken from stock.
      const bool byWeight = sold.milli > 0 && (base.empty() || reportText(line, "uom").empty() || reportText(line, "uom") == base);
      // The lot decides the cost when the line names a known one. A tracked unit is tried next,
      // and its cost is taken once without multiplying, as the unit is a single item. With
      // neither, the cost stays 0 and the line counts as one without cost.
      if (const auto batch = batches.find(reportText(line, "batch_id")); batch != batches.end()) {
        const qint64 cost = reportNumber(*batch->second, "cost_minor");
        sold.cogs = byWeight ? shareOf(cost, sold.milli, 1000) : cost * baseUnits;
        sold.supplier = reportText(*batch->second, "supplier_name");
      } else if (const auto unit = units.find(reportText(line, "unit_id")); unit != units.end()) {
        sold.cogs = reportNumber(*unit->second, "cost_minor");
      }
      sold.hasCost = sold.cogs > 0;
      // The catalogue's present name replaces the one written on the line, so a product that was
      // renamed still forms one row. A line whose product is not in the catalogue keeps its own
      // name and has no maker, form or generic name.
      if (product != products.end()) {
        const Json &known = *product->second;
        sold.name = reportText(known, "name");
        sold.generic = reportText(known, "generic_name");
        sold.maker = reportText(known, "manufacturer");
        sold.form = reportText(known, "dosage_form");
        // The keys are tried in this order and the first that is filled gives the category; later
        // ones are skipped once it is set.
        for (const char *key : {"therapeutic_class", "category", "supershop_category"}) {
          if (sold.category.empty()) sold.category = reportText(known, key);
        }
        // The lot's supplier is who this stock came from, so the product's usual supplier is used
        // just where the lot named none.
        if (sold.supplier.empty()) sold.supplier = reportText(known, "supplier_name");
      }
      // Has to come before the line is moved into the books. It counts for voided sales too,
      // although their lines are then dropped.
      row.units += sold.units;
      if (!row.voided) books.lines.push_back(std::move(sold));
    }
    books.sales.push_back(std::move(row));
  }
  // Comes after the loop over the sales because it matches refunds to finished sales and copies
  // finished lines, costs included.
  readRefunds(books);
  books.purchases = readPurchases(source.value("goods_receipts", Json::array()), source.value("supplier_invoices", Json::array()));
  for (const Json &payment : source.value("supplier_payments", Json::array())) {
    // A reversed payment never left the shop's money in the end, so it is dropped rather than
    // entered and taken back.
    if (!payment.contains("reversed_at")) books.supplierPaid.push_back({reportNumber(payment, "paid_at"), reportNumber(payment, "amount_minor")});
  }
  return books;
}

// The start is inside and the end is outside, so two windows that meet at one instant never count
// the same sale twice. A reversed window matches nothing.
bool within(const Window &window, qint64 at) { return at >= window.from && at < window.to; }

// What a line earned: nothing known for a line whose cost was never recorded (a cost of 0 is not a free
// unit), so a phone taken in without its cost does not count its whole price as profit.
qint64 knownProfitOf(const SoldLine &line) { return line.hasCost ? line.revenue - line.cogs : 0; }

// A running sum for one group. Refund lines carry negative figures and go through the same add(),
// so the result is net without a separate step.
struct Sold {
  qint64 units = 0;
  qint64 revenue = 0;
  qint64 cogs = 0;
  void add(const SoldLine &line) {
    units += line.units;
    revenue += line.revenue;
    cogs += line.cogs;
  }
};

// The margin is worked out in whole tenths of a percent and then divided, which cuts it to one
// decimal: 3,000 of revenue at a cost of 2,000 gives 1,000 × 1,000 / 3,000 = 333, shown as 33.3. A
// group with no revenue, or with more handed back than sold, shows 0.
Json money(const Sold &sold) {
  return Json{{"revenue_paisa", sold.revenue}, {"cogs_paisa", sold.cogs}, {"gross_profit_paisa", sold.revenue - sold.cogs},
              {"margin_pct", sold.revenue > 0 ? double((sold.revenue - sold.cogs) * 1000 / sold.revenue) / 10.0 : 0.0}};
}

// An expense is of a calendar day (its "spent_at" is that day's 00:00 UTC): it counts from the start of
// that day in Dhaka, so that today's expense is in today's figures from midnight on.
qint64 expenseAt(const Json &expense) {
  // An expense without a day of its own is placed at the instant it was entered, which needs no
  // shift.
  if (!expense.contains("spent_at")) return reportNumber(expense, "created_at");
  // Reading the day in UTC gives back the date that was typed in. Its Dhaka midnight is then six
  // hours earlier: an expense of 2 May counts from 18:00 UTC on 1 May.
  const QDate day = QDateTime::fromSecsSinceEpoch(reportNumber(expense, "spent_at"), QTimeZone::utc()).date();
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset;
}

// An unknown id gives an empty name. The list is searched anew on each call, which is why callers
// that group by user pay for it line by line.
std::string nameOfUser(const ReportBooks &books, const std::string &id) {
  for (const Json &user : books.users) {
    if (reportText(user, "id") == id) return reportText(user, "name");
  }
  return {};
}

std::string nameOfBranch(const ReportBooks &books, const std::string &id) {
  for (const Json &branch : books.branches) {
    if (reportText(branch, "id") == id) return reportText(branch, "name");
  }
  return {};
}

Json dailyProfit(const ReportBooks &books, const Window &window) {
  // The totals add up lines and expenses directly, not the branch rows, so money whose branch is
  // not in the list still shows in the totals.
  Sold all;
  qint64 withoutCost = 0, vat = 0, discount = 0, expenses = 0, unassigned = 0;
  std::map<std::string, std::pair<std::string, qint64>> byCategory;  // category → name, amount
  std::vector<std::string> categoryOrder;
  for (const SoldLine &line : books.lines) {
    if (!within(window, line.at)) continue;
    all.add(line);
    // A refund of a line without cost is not counted again; the figure is the number of sold lines
    // whose profit is overstated by a missing cost.
    withoutCost += line.hasCost || line.refund ? 0 : 1;
  }
  for (const SaleRow &sale : books.sales) {
    if (sale.voided || !within(window, sale.at)) continue;
    vat += sale.vat;
    discount += sale.discount;
  }
  // The VAT of a refund comes off on the day it was given, even if the sale lies before the
  // window. A window that holds just refunds can therefore show a negative VAT.
  for (const RefundRow &refund : books.refundRows) vat -= within(window, refund.at) ? refund.vat : 0;
  for (const Json &expense : books.expenses) {
    if (!within(window, expenseAt(expense))) continue;
    const qint64 amount = reportNumber(expense, "amount_minor");
    expenses += amount;
    // An expense without a branch belongs to no branch row, so it is shown apart. Without this
    // figure the expenses of the branches would not add up to the total.
    if (reportText(expense, "branch_id").empty()) unassigned += amount;
    const std::string category = reportText(expense, "category");
    // The check must come before the map is indexed, since indexing creates the entry. The
    // separate list keeps the categories in the order first met, where the map alone would sort
    // them by key.
    if (!byCategory.count(category)) categoryOrder.push_back(category);
    byCategory[category].first = reportText(expense, "category_name");
    byCategory[category].second += amount;
  }
  Json branches = Json::array();
  // Each branch is worked out by passing over the books again, with the same conditions as the
  // totals above. A change to what counts as a sale or an expense has to be made in both places.
  for (const Json &branch : books.branches) {
    const std::string id = reportText(branch, "id");
    Sold part;
    for (const SoldLine &line : books.lines) {
      if (line.branchId == id && within(window, line.at)) part.add(line);
    }
    qint64 count = 0, spent = 0;
    // Adds the truth of the condition as 0 or 1.
    for (const SaleRow &sale : books.sales) count += !sale.voided && sale.branchId == id && within(window, sale.at);
    for (const Json &expense : books.expenses) {
      if (reportText(expense, "branch_id") == id && within(window, expenseAt(expense))) spent += reportNumber(expense, "amount_minor");
    }
    Json row = money(part);
    row["branch_id"] = id;
    row["branch_name"] = reportText(branch, "name");
    row["sales_count"] = count;
    row["operating_expenses_paisa"] = spent;
    row["net_after_expenses_paisa"] = part.revenue - part.cogs - spent;
    branches.push_back(std::move(row));
  }
  Json totals = money(all);
  totals["lines_without_cost"] = withoutCost;
  totals["operating_expenses_paisa"] = expenses;
  totals["net_after_expenses_paisa"] = all.revenue - all.cogs - expenses;
  totals["vat_paisa"] = vat;
  totals["discount_paisa"] = discount;
  Json categories = Json::array();
  for (const std::string &category : categoryOrder) {
    Json row{{"category", category}, {"amount_paisa", byCategory[category].second}};
    // The name is left out rather than sent empty, so that a reader can tell that the category has
    // no display name.
    if (!byCategory[category].first.empty()) row["category_name"] = byCategory[category].first;
    categories.push_back(std::move(row));
  }
  return Json{{"branches", branches}, {"totals", totals}, {"unassigned_operating_expenses_paisa", unassigned},
              {"operating_expenses_by_category", categories}};
}

// The products sold in the window with their figures, in the order first sold.
std::vector<std::pair<const SoldLine *, Sold>> soldByProduct(const ReportBooks &books, const Window &window) {
  // The pointer is to the first line met for the product and serves for its names. It points into
  // `books.lines`, so the result must not outlive the books or be used after lines were added.
  std::vector<std::pair<const SoldLine *, Sold>> products;
  std::map<std::string, std::size_t> index;
  for (const SoldLine &line : books.lines) {
    if (!within(window, line.at)) continue;
    // Tries the next free position as the product's index. If the product is known, the map keeps
    // its old index and nothing is pushed; if not, the push below fills exactly that position.
    const auto [found, added] = index.try_emplace(line.productId, products.size());
    if (added) products.push_back({&line, Sold{}});
    products[found->second].second.add(line);
  }
  return products;
}

Json productProfit(const ReportBooks &books, const Window &window) {
  Json items = Json::array();
  Sold all;
  qint64 withoutCost = 0;
  // Counted over the lines, as the sums per product no longer tell which of their lines lacked a
  // cost.
  for (const SoldLine &line : books.lines) withoutCost += within(window, line.at) && !line.hasCost && !line.refund;
  for (const auto &[line, sold] : soldByProduct(books, window)) {
    all.units += sold.units;
    all.revenue += sold.revenue;
    all.cogs += sold.cogs;
    // Fast means an average of five pieces a day or more, after refunds: in a window of 7 days
    // that is 35 pieces. Multiplying the days avoids a division that would cut the average.
    const bool fast = sold.units >= 5 * window.days;
    items.push_back(Json{{"product_id", line->productId}, {"brand_name", line->name}, {"generic_name", line->generic},
                         {"units_sold", sold.units}, {"revenue_paisa", sold.revenue}, {"cogs_paisa", sold.cogs},
                         {"profit_paisa", sold.revenue - sold.cogs}, {"margin_pct", money(sold)["margin_pct"]},
                         {"movement", fast ? "fast" : "slow"}, {"suggested_action", fast ? "reorder" : "monitor"}});
  }
  // Highest profit first. The stable sort keeps products of equal profit in the order first sold,
  // so the same books give the same order each time.
  std::stable_sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["profit_paisa"].get<qint64>() > b["profit_paisa"].get<qint64>();
  });
  return Json{{"items", items},
              {"totals", Json{{"revenue_paisa", all.revenue}, {"cogs_paisa", all.cogs}, {"profit_paisa", all.revenue - all.cogs},
                              {"units_sold", all.units}, {"lines_without_cost", withoutCost}}}};
}

Json profitBy(const ReportBooks &books, const Window &window, const std::string &groupBy) {
  std::map<std::string, std::pair<std::string, Sold>> groups;  // key → label, figures
  qint64 withoutCost = 0;
  for (const SoldLine &line : books.lines) {
    if (!within(window, line.at)) continue;
    withoutCost += line.hasCost || line.refund ? 0 : 1;
    // A grouping that is not one of the names tested here, the empty one included, falls through
    // to the manufacturer.
    std::string label = groupBy == "brand"         ? line.name
                        : groupBy == "supplier"    ? line.supplier
                        : groupBy == "category"    ? line.category
                        : groupBy == "generic"     ? line.generic
                        : groupBy == "dosage_form" ? line.form
                        : groupBy == "cashier"     ? nameOfUser(books, line.cashierId)
                                                   : line.maker;
    // Lines with nothing to group by are gathered under a marker key, so they still count in the
    // totals. The label stays empty beside it. Suppliers and cashiers get the "unassigned" marker,
    // the other groupings "unspecified".
    const std::string key = !label.empty() ? label : (groupBy == "supplier" || groupBy == "cashier" ? "__unassigned__" : "__unspecified__");
    auto &group = groups[key];
    group.first = label;
    group.second.add(line);
  }
  Json items = Json::array();
  Sold all;
  for (const auto &[key, group] : groups) {
    const Sold &sold = group.second;
    all.units += sold.units;
    all.revenue += sold.revenue;
    all.cogs += sold.cogs;
    items.push_back(Json{{"key", key}, {"label", group.first}, {"units_sold", sold.units}, {"revenue_paisa", sold.revenue},
                         {"cogs_paisa", sold.cogs}, {"profit_paisa", sold.revenue - sold.cogs}, {"margin_pct", money(sold)["margin_pct"]}});
  }
  // The groups come out of the map sorted by key, and the stable sort keeps that order among
  // groups of equal profit.
  std::stable_sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["profit_paisa"].get<qint64>() > b["profit_paisa"].get<qint64>();
  });
  return Json{{"items", items},
              {"totals", Json{{"units_sold", all.units}, {"revenue_paisa", all.revenue}, {"cogs_paisa", all.cogs},
                              {"profit_paisa", all.revenue - all.cogs}, {"lines_without_cost", withoutCost}}},
              {"total", items.size()},
              {"has_more", false}};
}

// The money the sales of the window took, by branch and method, and the dues settled in it.
Json cashPosition(const ReportBooks &books, const Window &window) {
  Json totals = Json::object();
  qint64 total = 0;
  Json branches = Json::array();
  for (const Json &branch : books.branches) {
    const std::string id = reportText(branch, "id");
    Json byMethod = Json::object();
    qint64 part = 0;
    for (const SaleRow &sale : books.sales) {
      if (sale.voided || sale.branchId != id || !within(window, sale.at)) continue;
      for (const auto &[kind, amount] : sale.tenders) {
        // Reads the sum so far, or 0 for a method met for the first time, and writes it back. The
        // default is a 64-bit zero so that the amount is read as one. Credit given on account is a
        // method here like the others.
        byMethod[kind] = byMethod.value(kind, qint64(0)) + amount;
        totals[kind] = totals.value(kind, qint64(0)) + amount;
        part += amount;
      }
    }
    // Money handed back leaves by the method it went back through.
    for (const RefundRow &refund : books.refundRows) {
      if (refund.branchId != id || !within(window, refund.at)) continue;
      // A refund may leave through a method no sale of the window used; that method then shows a
      // negative sum, which is the money that really went out that way.
      byMethod[refund.method] = byMethod.value(refund.method, qint64(0)) - refund.amount;
      totals[refund.method] = totals.value(refund.method, qint64(0)) - refund.amount;
      part -= refund.amount;
    }
    // The grand total is built from the branch sums, and `totals` is filled in the same loops, so
    // the two always agree with the branches listed.
    total += part;
    branches.push_back(Json{{"branch_id", id}, {"branch_name", reportText(branch, "name")}, {"by_method", byMethod}, {"total_paisa", part}});
  }
  Json settled = Json::object();
  qint64 unattributed = 0;
  for (const Json &entry : books.cashBook) {
    // Settled dues are money for earlier sales. They are reported beside the takings, not inside
    // them, since the sale was already counted when it was made.
    if (reportText(entry, "source") != "due_settlement" || !within(window, reportNumber(entry, "at"))) continue;
    settled["cash"] = settled.value("cash", qint64(0)) + reportNumber(entry, "amount_minor");
    if (reportText(entry, "branch_id").empty()) unattributed += reportNumber(entry, "amount_minor");
  }
  return Json{{"branches", branches},
              {"totals", Json{{"by_method", totals}, {"total_paisa", total}}},
              {"settlements", Json{{"by_method", settled}, {"unattributed_paisa", unattributed}}}};
}

Json dailyRegister(const ReportBooks &books, const Window &window) {
  // The one list of figures a row has. Rows and totals are both set to 0 from it before anything
  // is added, so a column used below has to be listed here.
  static const char *columns[] = {"sales_gross_minor", "sales_collected_minor", "due_given_minor", "due_collected_minor",
                                  "other_receipts_minor", "total_collected_minor", "purchases_minor", "supplier_paid_minor",
                                  "expenses_minor", "refunds_minor", "cash_movement_minor", "cash_running_minor",
                                  "sales_count", "units_sold", "new_customers", "profit_minor"};
  Json rows = Json::array();
  Json totals = Json::object();
  for (const char *column : columns) totals[column] = 0;
  qint64 running = 0;
  // At most the last 92 days are shown. For a window of 100 days the loop runs from day 8 to day
  // 99, and the running cash starts from 0 on the first day shown.
  const qint64 shown = std::min<qint64>(window.days, 92);
  for (qint64 i = window.days - shown; i < window.days; ++i) {
    // The days are steps of 24 hours from the window's start, so they match calendar days in Dhaka
    // when the window begins at midnight there.
    const Window one{window.from + i * kDay, window.from + (i + 1) * kDay, 1};
    Json row = Json::object();
    for (const char *column : columns) row[column] = 0;
    // Names the row after the Dhaka date on which its 24 hours start.
    row["day"] = QDateTime::fromSecsSinceEpoch(one.from + kDhakaOffset, QTimeZone::utc()).date().toString(Qt::ISODate).toStdString();
    // Reads the column as a number before writing it back. A column that was not set to 0
    // beforehand would be null here, and reading null as a number throws.
    const auto add = [&row](const char *column, qint64 amount) { row[column] = row[column].get<qint64>() + amount; };
    for (const SaleRow &sale : books.sales) {
      if (sale.voided || !within(one, sale.at)) continue;
      add("sales_gross_minor", sale.total);
      add("sales_count", 1);
      add("units_sold", sale.units);
      // Credit on account is not money in hand, so it goes to the dues given; other methods count
      // as collected. Together the two split up the tenders of the day.
      for (const auto &[kind, amount] : sale.tenders) add(kind == "on_account" ? "due_given_minor" : "sales_collected_minor", amount);
    }
    for (const SoldLine &line : books.lines) {
      // Lines without a known cost add nothing here, so this profit can be lower than revenue less
      // cost in the other reports.
      if (within(one, line.at)) add("profit_minor", knownProfitOf(line));
    }
    for (const Json &entry : books.cashBook) {
      if (!within(one, reportNumber(entry, "at"))) continue;
      const std::string source = reportText(entry, "source");
      if (source == "due_settlement") add("due_collected_minor", reportNumber(entry, "amount_minor"));
      // Entries of other sources are passed over.
      if (source == "cash_receipt") add("other_receipts_minor", reportNumber(entry, "amount_minor"));
    }
    for (const Json &expense : books.expenses) {
      if (within(one, expenseAt(expense))) add("expenses_minor", reportNumber(expense, "amount_minor"));
    }
    // A refund is taken out of what was collected (or of the credit given, for one put back on account).
    for (const RefundRow &refund : books.refundRows) {
      if (!within(one, refund.at)) continue;
      add("refunds_minor", refund.amount);
      add(refund.method == "on_account" ? "due_given_minor" : "sales_collected_minor", -refund.amount);
    }
    for (const PurchaseRow &purchase : books.purchases) {
      // What the purchase cost in full, VAT included. It is for information: cash moves when the
      // supplier is paid, which has its own column.
      if (within(one, purchase.at)) add("purchases_minor", purchase.value + purchase.vat);
    }
    for (const auto &[at, amount] : books.supplierPaid) {
      if (within(one, at)) add("supplier_paid_minor", amount);
    }
    // Worked out after the loops above have finished, refunds included, since it adds up three of
    // their columns.
    row["total_collected_minor"] = row["sales_collected_minor"].get<qint64>() + row["due_collected_minor"].get<qint64>() +
                                   row["other_receipts_minor"].get<qint64>();
    // Refunds are not taken off here, because they were already taken out of what was collected;
    // taking `refunds_minor` off as well would count them twice. With 10,000 taken, 1,000 given
    // back, 3,000 paid to suppliers and 500 of expenses, the movement is 9,000 − 3,000 − 500 =
    // 5,500.
    const qint64 movement = row["total_collected_minor"].get<qint64>() - row["supplier_paid_minor"].get<qint64>() -
                            row["expenses_minor"].get<qint64>();
    row["cash_movement_minor"] = movement;
    running += movement;
    row["cash_running_minor"] = running;
    for (const char *column : columns) {
      // The running cash is a balance, and adding up the balances of several days would mean
      // nothing. Its total is the last balance, set after the loop.
      if (std::string(column) != "cash_running_minor") totals[column] = totals[column].get<qint64>() + row[column].get<qint64>();
    }
    rows.push_back(std::move(row));
  }
  totals["cash_running_minor"] = running;
  return Json{{"rows", rows},
              {"totals", totals},
              {"lines_without_cost", 0},
              {"unattributed", Json{{"excluded_from_days", true}, {"due_collected_minor", 0}, {"other_receipts_minor", 0},
                                    {"expenses_minor", 0}, {"supplier_paid_minor", 0}, {"new_customers", 0}}}};
}

// A movement names its lot by product and batch number, so both have to match: two products may
// carry the same number. The first match is returned as a pointer into the books, and null when
// there is none, which callers turn into a cost of 0.
const Json *batchOfLot(const ReportBooks &books, const Json &movement) {
  for (const Json &batch : books.batches) {
    if (reportText(batch, "product_id") == reportText(movement, "product_id") && reportText(batch, "batch_no") == reportText(movement, "batch_no")) {
      return &batch;
    }
  }
  return nullptr;
}

// Reads another text of the product when a key is given, for instance its generic name. An unknown
// product gives an empty text.
std::string productNameOf(const ReportBooks &books, const std::string &productId, const char *key = "name") {
  for (const Json &product : books.products) {
    if (reportText(product, "id") == productId) return reportText(product, key);
  }
  return {};
}

// What was written off in the window, by reason and by product, at its batches' cost.
Json wastage(const ReportBooks &books, const Window &window) {
  qint64 units = 0, value = 0;
  std::map<std::string, std::pair<qint64, qint64>> byReason, byProduct;
  std::vector<std::string> reasons, products;
  for (const Json &movement : books.movements) {
    if (reportText(movement, "kind") != "wastage" || !within(window, reportNumber(movement, "created_at"))) continue;
    // A write-off lowers the stock, so its change is negative and is turned round: −3 is 3 pieces
    // gone, and at a lot cost of 250 they are worth 750.
    const qint64 gone = -reportNumber(movement, "qty_delta");
    const Json *batch = batchOfLot(books, movement);
    // When the lot is not found the pieces still count, at a value of 0.
    const qint64 cost = gone * (batch ? reportNumber(*batch, "cost_minor") : 0);
    units += gone;
    value += cost;
    // Write-offs without a reason are gathered under "other", so the rows by reason add up to the
    // totals.
    const std::string reason = reportText(movement, "reason").empty() ? "other" : reportText(movement, "reason");
    const std::string product = reportText(movement, "product_id");
    // Asked before the sums below create the entries, so each reason and product enters its list
    // once, in the order first met.
    if (!byReason.count(reason)) reasons.push_back(reason);
    if (!byProduct.count(product)) products.push_back(product);
    byReason[reason].first += gone;
    byReason[reason].second += cost;
    byProduct[product].first += gone;
    byProduct[product].second += cost;
  }
  Json reasonRows = Json::array();
  for (const std::string &reason : reasons) {
    reasonRows.push_back(Json{{"reason_code", reason}, {"units", byReason[reason].first}, {"value_minor", byReason[reason].second}});
  }
  Json productRows = Json::array();
  for (const std::string &product : products) {
    productRows.push_back(Json{{"product_id", product}, {"brand_name", productNameOf(books, product)},
                               {"generic_name", productNameOf(books, product, "generic_name")}, {"units", byProduct[product].first},
                               {"value_minor", byProduct[product].second}});
  }
  return Json{{"totals", Json{{"units", units}, {"value_minor", value}}}, {"by_reason", reasonRows},
              {"by_product", Json{{"items", productRows}}}};
}

// Seconds since 1970 of a claim's instant, as the warranty book writes them (ISO texts).
qint64 claimSecs(const Json &claim, const char *key) {
  // An absent or unreadable time becomes 0, which is 1 January 1970. A claim without an opening
  // time thus falls outside a window of recent days.
  const QDateTime at = QDateTime::fromString(QString::fromStdString(claim.value(key, std::string())), Qt::ISODateWithMs);
  return at.isValid() ? at.toSecsSinceEpoch() : 0;
}

// The warranty claims opened in the window, as the shop's warranty book holds them: how many are open and
// closed, what they cost and refunded, how long the closed ones took, how old the open ones are, and the
// claims by status, warrantor and resolution.
Json warrantySummary(const Json &claims, const Window &window) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  qint64 open = 0, closed = 0, refund = 0, estimate = 0, turnaround = 0;
  Json aging{{"0_7", 0}, {"8_14", 0}, {"15_30", 0}, {"30_plus", 0}};
  Json byStatus = Json::object(), byWarrantor = Json::object(), mix = Json::object();
  for (const Json &claim : claims) {
    const qint64 opened = claimSecs(claim, "opened_at");
    // The day the claim was opened decides, for closed claims too: one opened before the window
    // and closed inside it is not counted.
    if (opened < window.from || opened >= window.to) continue;
    const std::string status = claim.value("status", std::string("requested"));
    // These three statuses end a claim. A status outside them, even one not known here, counts as
    // open and is given an age.
    const bool isClosed = status == "delivered" || status == "rejected" || status == "refunded";
    const qint64 claimRefund = reportNumber(claim, "refund_minor"), claimEstimate = reportNumber(claim, "estimate_minor");
    refund += claimRefund;
    estimate += claimEstimate;
    byStatus[status] = byStatus.value(status, qint64(0)) + 1;
    const std::string warrantor = claim.value("warrantor", std::string("retailer"));
    Json &row = byWarrantor[warrantor];
    // A warrantor met for the first time has just been created as null, and asking null for a
    // value with a default throws, so it is made an empty object first.
    if (!row.is_object()) row = Json::object();
    // The new row is built in full from the old one before it is assigned, so each old figure is
    // still there when it is read.
    row = Json{{"count", row.value("count", qint64(0)) + 1}, {"estimate_minor", row.value("estimate_minor", qint64(0)) + claimEstimate},
               {"refund_minor", row.value("refund_minor", qint64(0)) + claimRefund}};
    if (isClosed) {
      ++closed;
      // A closed claim without a closing time would give a large negative span; it counts as 0
      // days instead, and still as one claim in the average.
      turnaround += std::max<qint64>(0, claimSecs(claim, "closed_at") - opened);
      if (claim.contains("resolution_type")) {
        const std::string resolution = claim.value("resolution_type", std::string());
        mix[resolution] = mix.value(resolution, qint64(0)) + 1;
      }
    } else {
      ++open;
      // The age is in whole days up to now, not up to the window's end. A claim opened 7 days and
      // 23 hours ago is 7 days old and stays in the first bucket; at 8 full days it moves to the
      // next.
      const qint64 age = (now - opened) / kDay;
      const char *bucket = age <= 7 ? "0_7" : age <= 14 ? "8_14" : age <= 30 ? "15_30" : "30_plus";
      aging[bucket] = aging[bucket].get<qint64>() + 1;
    }
  }
  // With no closed claim there is no average, and null says so; 0 would read as claims settled at
  // once. The average is in days with a fraction.
  return Json{{"totals", Json{{"open", open}, {"closed", closed}, {"total", open + closed}, {"refund_minor", refund}, {"estimate_minor", estimate}}},
              {"avg_turnaround_days", closed > 0 ? Json(double(turnaround) / double(closed) / double(kDay)) : Json()},
              {"aging", aging}, {"by_status", byStatus}, {"by_warrantor", byWarrantor}, {"resolution_mix", mix}};
}

Json topSellers(const ReportBooks &books, const Window &window, qint64 limit) {
  std::vector<std::pair<const SoldLine *, Sold>> sold = soldByProduct(books, window);
  // Ranked by revenue after refunds, not by pieces. Products of equal revenue stay in the order
  // first sold.
  std::stable_sort(sold.begin(), sold.end(), [](const auto &a, const auto &b) { return a.second.revenue > b.second.revenue; });
  Json items = Json::array();
  for (const auto &[line, figures] : sold) {
    // Checked before a row is added, so a limit of 0 or less gives an empty list.
    if (qint64(items.size()) >= limit) break;
    items.push_back(Json{{"product_id", line->productId}, {"brand_name", line->name}, {"generic_name", line->generic},
                         {"manufacturer", line->maker}, {"units_sold", figures.units}, {"revenue_paisa", figures.revenue}});
  }
  return Json{{"items", items}};
}

// The last time each product sold, in seconds; absent when it never sold.
std::map<std::string, qint64> lastSoldAt(const ReportBooks &books) {
  std::map<std::string, qint64> last;
  for (const SoldLine &line : books.lines) {
    // Refund lines are skipped: goods coming back are no sign that the product sells. Indexing the
    // map creates the entry at 0, so the first real time always wins.
    if (!line.refund) last[line.productId] = std::max(last[line.productId], line.at);
  }
  return last;
}

// Lots in stock that have not sold for the threshold's days, the most capital first (the first 50).
Json deadStock(const ReportBooks &books, qint64 threshold) {
  const std::map<std::string, qint64> last = lastSoldAt(books);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  std::vector<Json> rows;
  qint64 capital = 0, missingCost = 0;
  for (const Json &batch : books.batches) {
    const qint64 qty = reportNumber(batch, "stock_qty");
    if (qty <= 0) continue;
    const std::string product = reportText(batch, "product_id");
    const auto sold = last.find(product);
    // Sales are known by product here, so lots of one product share the same last sale. −1 marks a
    // product that never sold, which is kept apart from "sold today", 0 days.
    const qint64 days = sold == last.end() ? -1 : (now - sold->second) / kDay;
    // Never sold always passes. Otherwise the threshold itself is included: with 90, a product
    // last sold 89 days ago is left out and one sold 90 days ago is listed.
    if (sold != last.end() && days < threshold) continue;
    const qint64 tied = qty * reportNumber(batch, "cost_minor");
    // Counts the pieces, not the lots, whose tied-up capital is shown as 0 because no cost was
    // recorded.
    if (reportNumber(batch, "cost_minor") <= 0) missingCost += qty;
    Json row{{"batch_id", batch.value("id", Json(""))}, {"batch_no", batch.value("batch_no", Json(""))},
             {"brand_name", productNameOf(books, product)}, {"generic_name", productNameOf(books, product, "generic_name")},
             {"qty_on_hand", qty}, {"tied_up_capital_paisa", tied}};
    if (days < 0) {
      row["never_sold"] = true;
    } else {
      row["days_since_sold"] = days;
    }
    capital += tied;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
    return a["tied_up_capital_paisa"].get<qint64>() > b["tied_up_capital_paisa"].get<qint64>();
  });
  // The count and the capital cover the whole list, so they are taken before it is cut to the rows
  // sent.
  const qint64 count = qint64(rows.size());
  if (rows.size() > 50) rows.resize(50);
  return Json{{"items", rows}, {"tied_up_capital_paisa", capital}, {"dead_count", count}, {"qty_missing_cost", missingCost}};
}

// Lots in stock expiring within the days ahead (those past their date too), the soonest first.
Json expiringBatches(const ReportBooks &books, qint64 daysAhead) {
  Json items = Json::array();
  // The Dhaka date of this moment. With the UTC date, a lot would show one day too many between
  // midnight and six in the morning in Dhaka.
  const QDate today = QDateTime::currentDateTimeUtc().addSecs(kDhakaOffset).date();
  for (const Json &batch : books.batches) {
    const qint64 qty = reportNumber(batch, "stock_qty");
    // The first ten characters are the date, so a full timestamp is read as well as a plain day. A
    // lot without a readable date is left out below.
    const QDate expiry = QDate::fromString(QString::fromStdString(reportText(batch, "expiry_date")).left(10), Qt::ISODate);
    if (qty <= 0 || !expiry.isValid()) continue;
    const qint64 left = today.daysTo(expiry);
    // Past lots have a negative number of days and so always pass: a lot that expired three days
    // ago has −3 and comes first in the order.
    if (left > daysAhead) continue;
    const std::string product = reportText(batch, "product_id");
    items.push_back(Json{{"batch_id", batch.value("id", Json(""))}, {"batch_no", batch.value("batch_no", Json(""))},
                         {"brand_name", productNameOf(books, product)}, {"generic_name", productNameOf(books, product, "generic_name")},
                         {"qty_on_hand", qty}, {"expiry_date", QDateTime(expiry, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset},
                         {"days_until_expiry", left}});
  }
  std::stable_sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["days_until_expiry"].get<qint64>() < b["days_until_expiry"].get<qint64>();
  });
  return Json{{"items", items}, {"days_ahead", daysAhead}};
}

// Stock at cost and at its printed price, product by product, from the lots on the books.
Json stockValuation(const ReportBooks &books) {
  Json items = Json::array();
  qint64 cost = 0, mrp = 0, exceeds = 0, missing = 0;
  for (const Json &product : books.products) {
    const std::string id = reportText(product, "id");
    qint64 qty = 0, costTotal = 0, mrpTotal = 0, noCost = 0;
    for (const Json &batch : books.batches) {
      const qint64 stock = reportNumber(batch, "stock_qty");
      // Lots with nothing left, or with a negative stock, are passed over, so they cannot lower
      // the value of the other lots.
      if (reportText(batch, "product_id") != id || stock <= 0) continue;
      qty += stock;
      costTotal += stock * reportNumber(batch, "cost_minor");
      // The price printed on the lot goes before the product's present one, because older stock
      // may carry an older price. The presence of the key decides, so a price of 0 on the lot is
      // used as 0.
      mrpTotal += stock * (batch.contains("mrp_minor") ? reportNumber(batch, "mrp_minor") : reportNumber(product, "mrp_minor"));
      if (reportNumber(batch, "cost_minor") <= 0) noCost += stock;
    }
    for (const Json &unit : books.units) {
      // Tracked units count one by one while they are in stock, and a unit without a status is
      // taken to be in stock. Sold units and those in other states are left out.
      if (reportText(unit, "product_id") != id || !(reportText(unit, "status").empty() || reportText(unit, "status") == "in_stock")) continue;
      ++qty;
      costTotal += reportNumber(unit, "cost_minor");
      mrpTotal += unit.contains("selling_price_minor") ? reportNumber(unit, "selling_price_minor") : reportNumber(product, "mrp_minor");
      if (reportNumber(unit, "cost_minor") <= 0) ++noCost;
    }
    // Products without stock get no row, so the product count sent is that of products on hand.
    if (qty == 0) continue;
    // Compared over the product's whole stock, so a dear lot can be evened out by a cheap one:
    // costs of 900 and 500 against prices of 800 and 700 are 1,400 to 1,500 and raise no flag.
    const bool above = costTotal > mrpTotal;
    items.push_back(Json{{"product_id", id}, {"brand_name", reportText(product, "name")}, {"generic_name", reportText(product, "generic_name")},
                         {"qty", qty}, {"cost_paisa_total", costTotal}, {"mrp_paisa_total", mrpTotal}, {"cost_exceeds_mrp", above},
                         {"qty_missing_cost", noCost}});
    cost += costTotal;
    mrp += mrpTotal;
    exceeds += above ? 1 : 0;
    missing += noCost;
  }
  return Json{{"items", items}, {"total_cost_paisa", cost}, {"total_mrp_paisa", mrp}, {"cost_exceeds_mrp_count", exceeds},
              {"qty_missing_cost", missing}, {"product_count", items.size()}};
}

Json cashierPerformance(const ReportBooks &books, const Window &window) {
  std::map<std::string, std::tuple<qint64, qint64, qint64, qint64>> figures;  // sales, revenue, voids, units
  std::vector<std::string> order;
  for (const SaleRow &sale : books.sales) {
    if (!within(window, sale.at)) continue;
    // Asked before the next line creates the entry, so that each cashier is listed once, in the
    // order first met.
    if (!figures.count(sale.cashierId)) order.push_back(sale.cashierId);
    // The names are references into the map's tuple, so raising them changes the stored figures.
    auto &[count, revenue, voids, units] = figures[sale.cashierId];
    if (sale.voided) {
      ++voids;
      // A voided sale adds to the voids and to nothing else; its revenue and units must not reach
      // the averages.
      continue;
    }
    ++count;
    revenue += sale.total;
    units += sale.units;
  }
  Json cashiers = Json::array();
  for (const std::string &id : order) {
    const auto &[count, revenue, voids, units] = figures[id];
    // The average ticket is cut to a whole paisa: 1,000 over 3 sales is 333. The void rate is over
    // sales and voids together, so 4 sales and 1 void give 0.2. A cashier with just voids has a
    // ticket of 0, since the division is skipped.
    cashiers.push_back(Json{{"cashier_user_id", id}, {"cashier_name", nameOfUser(books, id)}, {"sales_count", count},
                            {"total_revenue_paisa", revenue}, {"avg_ticket_paisa", count > 0 ? revenue / count : 0}, {"void_count", voids},
                            {"void_rate", count + voids > 0 ? double(voids) / double(count + voids) : 0.0},
                            {"items_per_sale", count > 0 ? double(units) / double(count) : 0.0}});
  }
  Json shrinkage = Json::array();
  for (const Json &branch : books.branches) {
    const std::string id = reportText(branch, "id");
    qint64 takes = 0, lost = 0, cost = 0;
    for (const Json &take : books.stockTakes) {
      takes += reportText(take, "status") == "finalized" && reportText(take, "branch_id") == id;
    }
    for (const Json &movement : books.movements) {
      if (reportText(movement, "kind") != "count" || reportText(movement, "branch_id") != id) continue;
      // Only counts that found less than the books said are added up. A surplus in one lot does
      // not hide a loss in another.
      if (!within(window, reportNumber(movement, "created_at")) || reportNumber(movement, "qty_delta") >= 0) continue;
      const Json *batch = batchOfLot(books, movement);
      // The change is negative, so subtracting it adds: a change of −4 raises the loss by 4 pieces
      // and the cost by four times the lot's cost.
      lost -= reportNumber(movement, "qty_delta");
      cost -= reportNumber(movement, "qty_delta") * (batch ? reportNumber(*batch, "cost_minor") : 0);
    }
    shrinkage.push_back(Json{{"branch_id", id}, {"branch_name", reportText(branch, "name")}, {"stock_takes_finalized", takes},
                             {"negative_variance_units", lost}, {"shrinkage_cost_paisa", cost}});
  }
  return Json{{"cashiers", cashiers}, {"branch_shrinkage", shrinkage}};
}

// A cashier who voids one sale in seven or more of at least five is flagged.
Json theftSignals(const ReportBooks &books) {
  std::map<std::string, std::pair<qint64, qint64>> byCashier;  // sales, voids
  // The choice yields the counter itself, so the addition lands in the voids or in the sales. The
  // whole of the books is read, with no window.
  for (const SaleRow &sale : books.sales) (sale.voided ? byCashier[sale.cashierId].second : byCashier[sale.cashierId].first) += 1;
  Json flagged = Json::array();
  for (const auto &[id, counts] : byCashier) {
    const qint64 all = counts.first + counts.second;
    // Compared by multiplying, which keeps it exact: 1 void in 7 gives 7 against 7 and is flagged,
    // 1 in 8 is not. Fewer than five sales are passed over, as one void would weigh too much.
    if (all < 5 || counts.second * 7 < all) continue;
    // From a quarter of the sales on, the signal is critical: 2 voids in 8 give 8 against 8.
    flagged.push_back(Json{{"rule", "VOID_RATE_OUTLIER"}, {"severity", counts.second * 4 >= all ? "critical" : "warning"},
                           {"actor_name", nameOfUser(books, id)}, {"value", double(counts.second) / double(all)}, {"sample_count", all}});
  }
  return Json{{"signals", flagged}, {"fast_refund_truncated", false}};
}

Json velocity(const ReportBooks &books, qint64 days, bool fast) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The end is one second after now because it is exclusive; without that a sale made in this very
  // second would be missed. The day count is kept at 1 or more since the daily average divides by
  // it.
  const Window window{now - days * kDay, now + 1, std::max<qint64>(1, days)};
  std::map<std::string, Sold> sold;
  for (const SoldLine &line : books.lines) {
    if (within(window, line.at)) sold[line.productId].add(line);
  }
  std::vector<Json> rows;
  // Goes through the catalogue, not through the sales, so products that sold nothing appear with
  // zeros. The slow order depends on them.
  for (const Json &product : books.products) {
    if (reportText(product, "status") == "archived") continue;
    const std::string id = reportText(product, "id");
    qint64 onHand = 0;
    for (const Json &batch : books.batches) onHand += reportText(batch, "product_id") == id ? reportNumber(batch, "stock_qty") : 0;
    for (const Json &unit : books.units) {
      onHand += reportText(unit, "product_id") == id && (reportText(unit, "status").empty() || reportText(unit, "status") == "in_stock");
    }
    // Indexing gives a product without sales an entry of zeros.
    const Sold &figures = sold[id];
    const double perDay = double(figures.units) / double(window.days);
    Json row{{"product_id", id}, {"brand_name", reportText(product, "name")}, {"units_sold", figures.units},
             {"units_per_day", perDay}, {"revenue_paisa", figures.revenue}, {"stock_on_hand", onHand}};
    // 60 pieces in 30 days are 2 a day, so 50 on hand last 25 days. With no net sales the stock
    // has no end in sight, and null is sent instead of a division by zero.
    row["days_of_stock"] = perDay > 0 ? Json(double(onHand) / perDay) : Json(nullptr);
    rows.push_back(std::move(row));
  }
  // One sort serves both orders, by pieces sold. Products with equal numbers stay in catalogue
  // order.
  std::stable_sort(rows.begin(), rows.end(), [fast](const Json &a, const Json &b) {
    return fast ? a["units_sold"].get<qint64>() > b["units_sold"].get<qint64>() : a["units_sold"].get<qint64>() < b["units_sold"].get<qint64>();
  });
  Json items = Json::array();
  for (Json &row : rows) {
    if (items.size() >= 20) break;
    items.push_back(std::move(row));
  }
  return Json{{"items", items}};
}

Json trends(const ReportBooks &books, const LoopbackHttpRequest &request) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const qint64 to = queryNumber(request, "to", now);
  const qint64 from = queryNumber(request, "from", to - 30 * kDay);
  const std::string metric = queryText(request, "metric").empty() ? "revenue" : queryText(request, "metric");
  const std::string granularity = queryText(request, "granularity");
  // A week is 7 days and a month a fixed 30 days, both counted from `from`, so the buckets do not
  // follow calendar weeks or months. Another name gives days.
  const qint64 bucket = granularity == "week" ? 7 * kDay : granularity == "month" ? 30 * kDay : kDay;
  // Both the buckets and the earlier period are measured by this one function, so they are
  // comparable. Figures are after refunds, and a metric other than "units" means revenue.
  const auto measure = [&](const Window &window) {
    Sold sold;
    for (const SoldLine &line : books.lines) {
      if (within(window, line.at)) sold.add(line);
    }
    return metric == "units" ? sold.units : sold.revenue;
  };
  Json series = Json::array();
  qint64 current = 0;
  // The series stops at 120 points, which bounds the work, as each point passes over the lines of
  // the books once more.
  for (qint64 start = from; start < to && series.size() < 120; start += bucket) {
    // The last bucket is cut at the end of the span, so it can be shorter than the others and does
    // not reach beyond what was asked for.
    const qint64 value = measure(Window{start, std::min(start + bucket, to), 1});
    current += value;
    const QDate day = QDateTime::fromSecsSinceEpoch(start + kDhakaOffset, QTimeZone::utc()).date();
    series.push_back(Json{{"bucket", day.toString(Qt::ISODate).toStdString()}, {"value", value}});
  }
  // The period of the same length just before: for days 100 to 130 it starts at 2 × 100 − 130 = 70
  // and ends at 100. The change is null when that period brought in nothing, as there is no base
  // to compare with.
  const qint64 previous = measure(Window{2 * from - to, from, 1});
  return Json{{"metric", metric},
              {"granularity", granularity.empty() ? "day" : granularity},
              {"series", series},
              {"summary", Json{{"current_period_total", current},
                               {"previous_period_total", previous},
                               {"change_pct", previous > 0 ? Json(double((current - previous) * 1000 / previous) / 10.0) : Json(nullptr)}}},
              {"truncated", false}};
}

// A PDF that says what the file is and holds its rows as lines of text, fifty to a page, so that what
// it shows can be read back and added up.
QByteArray tinyPdf(const std::string &title, const std::vector<std::string> &rows = {}) {
  // Brackets delimit a text in a PDF and the backslash escapes, so a customer's name with a
  // bracket would otherwise end the text early and break the page.
  const auto escaped = [](const std::string &line) {
    std::string text;
    for (const char c : line) {
      if (c == '(' || c == ')' || c == '\\') text += '\\';
      text += c;
    }
    return text;
  };
  constexpr std::size_t kRowsPerPage = 50;
  // Rounds up, and gives at least one page, so a report without rows still has a page to carry its
  // title.
  const std::size_t pages = std::max<std::size_t>(1, (rows.size() + kRowsPerPage - 1) / kRowsPerPage);
  // Objects: 1 catalogue, 2 page tree, 3 font, then a page and its contents for each page.
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (std::size_t page = 0; page < pages; ++page) {
    std::string stream = page == 0 ? "BT /F1 18 Tf 72 790 Td (" + escaped(title) + ") Tj ET\n" : std::string();
    for (std::size_t i = page * kRowsPerPage; i < rows.size() && i < (page + 1) * kRowsPerPage; ++i) {
      // Rows step down by 14 points from 760: the first of a page is at 760 and the fiftieth at
      // 760 − 49 × 14 = 74, still above the page's lower edge. More rows per page would need a
      // smaller step.
      const std::size_t y = 760 - (i - page * kRowsPerPage) * 14;
      stream += "BT /F1 10 Tf 40 " + std::to_string(y) + " Td (" + escaped(rows[i]) + ") Tj ET\n";
    }
    // Object numbers start at 1 and follow the order of the vector. After the three fixed objects
    // the first page is 4 and its contents 5, the next page 6 and 7; the two pushes below must
    // stay in this order.
    const std::size_t pageObject = objects.size() + 1;
    kids += (page ? " " : "") + std::to_string(pageObject) + " 0 R";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + std::to_string(pageObject + 1) +
                      " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
  }
  // The page tree was left empty as the second object, because its list of pages is known only
  // now. Its place had to be kept, since the pages name it as object 2.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is where the object's text begins, so it is noted before the object is added.
    // Readers use it to jump to the object.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table has one entry more than there are objects: entry 0 is the head of the free list that
  // the format asks for. The size in the trailer counts it too.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[24];
    // An entry has to be exactly 20 bytes, as readers find it by multiplying: 10 digits, a space,
    // 5 digits, a space, the letter, a space and the line break. The buffer of 24 holds that and
    // the closing zero.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return QByteArray::fromStdString(pdf);
}

std::string base64(const QByteArray &bytes) { return bytes.toBase64().toStdString(); }

// The Dhaka days of a VAT period: a month "YYYY-MM" or a quarter "YYYY-Qn"; none for another form.
std::optional<std::pair<QDate, QDate>> periodDays(const std::string &period, bool quarter) {
  const QString text = QString::fromStdString(period);
  if (quarter) {
    // The form is checked by length and by the fixed middle part; the digits are checked by their
    // values below, as text that is no number converts to 0 and fails the range.
    if (text.size() != 7 || text.mid(4, 2) != QLatin1String("-Q")) return std::nullopt;
    const int year = text.left(4).toInt();
    const int q = text.mid(6).toInt();
    if (year < 2000 || q < 1 || q > 4) return std::nullopt;
    // The quarter's first month is (q − 1) × 3 + 1, so "2024-Q3" begins on 1 July. The last day is
    // the day before the next quarter, 30 September, which avoids a table of month lengths.
    const QDate first(year, (q - 1) * 3 + 1, 1);
    return std::pair{first, first.addMonths(3).addDays(-1)};
  }
  // A month is read by adding its first day, so a month 13 is refused by the date itself. The
  // length check below holds the text to the seven characters of the form.
  const QDate first = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
  if (!first.isValid() || text.size() != 7) return std::nullopt;
  return std::pair{first, first.addMonths(1).addDays(-1)};
}

// Both days are included: the end is the start of the last day plus a day, as a window's end is
// exclusive. 1 to 31 May gives 31 days.
Window dhakaDays(QDate first, QDate last) {
  const qint64 from = QDateTime(first, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset;
  const qint64 to = QDateTime(last, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset + kDay;
  return Window{from, to, (to - from) / kDay};
}

LoopbackHttpResponse vatExport(const ReportBooks &books, const Json &body, bool quarter) {
  const char *key = quarter ? "period" : "month";
  // The key differs by the kind of return. A body that is no object, or a value that is no text,
  // gives an empty period, which is then refused as a malformed one.
  const std::string period = body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
  const std::optional<std::pair<QDate, QDate>> days = periodDays(period, quarter);
  if (!days) {
    return quarter ? refusal(422, "invalid_period", "Period must be YYYY-Q[1-4]") : refusal(422, "invalid_month", "Month must be YYYY-MM");
  }
  const Window window = dhakaDays(days->first, days->second);
  // Supplies are the period's sales less what was handed back in it; input tax is what the period's
  // purchases were charged.
  qint64 revenue = 0, vat = 0, count = 0, bought = 0, inputTax = 0;
  for (const SaleRow &sale : books.sales) {
    if (sale.voided || !within(window, sale.at)) continue;
    revenue += sale.total;
    vat += sale.vat;
    ++count;
  }
  // Refunds count in the period they were given in, even for a sale of an earlier one, whose
  // return is thereby left as it was. The sales export does this differently.
  for (const RefundRow &refund : books.refundRows) {
    if (!within(window, refund.at)) continue;
    revenue -= refund.amount;
    vat -= refund.vat;
  }
  for (const PurchaseRow &purchase : books.purchases) {
    if (!within(window, purchase.at)) continue;
    // The value is before VAT and the tax is added up apart, matching the two columns of the
    // return.
    bought += purchase.value;
    inputTax += purchase.vat;
  }
  // The supplies are named by the VAT they were charged: none is an exempt or zero-rated supply, never a
  // standard-rated one at 0; else the rate the period's VAT comes to, in tenths of a percent.
  std::string supplies = "Exempt and zero-rated supplies (0%)";
  if (vat != 0 && revenue - vat > 0) {
    // Rounded to the nearest tenth of a percent: 150 of VAT on 1,000 gives (150,000 + 500) / 1,000
    // = 150, written as 15; 75 on 1,000 gives 75, written as 7.5. Supplies at different rates come
    // out as one average rate.
    const qint64 tenths = (vat * 1000 + (revenue - vat) / 2) / (revenue - vat);
    const std::string rate = tenths % 10 == 0 ? std::to_string(tenths / 10) : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    supplies = "Standard rated supplies (" + rate + "%)";
  }
  // The third row has no taxable value of its own, just the difference between tax charged and tax
  // paid. That is negative when the purchases carried more tax than the sales.
  const std::vector<std::vector<std::string>> rows{
      {"sales", supplies, std::to_string(revenue - vat), std::to_string(vat)},
      {"purchases", "Input tax on local purchases", std::to_string(bought), std::to_string(inputTax)},
      {"net", "Net VAT payable", "", std::to_string(vat - inputTax)}};
  // The three leading bytes are the UTF-8 byte order mark, which tells spreadsheet programs how to
  // read the text. A hex escape takes as many hex digits as follow it, so the text right after it
  // must not begin with a digit or a letter from a to f.
  std::string csv = "\xEF\xBB\xBFsection,description,taxable_value_paisa,vat_paisa\n";
  std::vector<std::string> lines;
  for (const std::vector<std::string> &row : rows) {
    // These cells are joined without quoting, which works because none of the fixed texts holds a
    // comma and the rate is written with a point. A text with a comma would have to go through
    // csvCell().
    csv += row[0] + "," + row[1] + "," + row[2] + "," + row[3] + "\n";
    lines.push_back(row[1] + ": taxable " + (row[2].empty() ? "-" : row[2]) + " VAT " + row[3]);
  }
  // Titled as the export page names it.
  const std::string title = std::string(quarter ? "NBR quarterly return " : "Mushak 6.3 sales and VAT ") + period;
  // The fiscal year runs from July: May 2024 belongs to the one that began in 2023 and is written
  // "2023-24", while July 2024 begins "2024-25".
  const int year = days->first.month() >= 7 ? days->first.year() : days->first.year() - 1;
  Json summary{{"sales_count", count},
               {"total_revenue_paisa", revenue},
               {"total_vat_paisa", vat},
               {"generated_at_iso", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
               {"fiscal_year", std::to_string(year) + "-" + std::to_string((year + 1) % 100)},
               {"branch_id", nullptr},
               {"vat_reconciliation_paisa", 0}};
  return okData(Json{{"csv_b64", base64(QByteArray::fromStdString(csv))}, {"pdf_b64", base64(tinyPdf(title, lines))}, {"summary", summary}});
}

std::string taka(qint64 paisa) {
  char text[32];
  // Two digits are always written after the point, so 1,205 becomes "12.05". The remainder of a
  // negative amount is negative as well, hence the absolute value: −1,234 becomes "-12.34".
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(paisa / 100), static_cast<long long>(std::llabs(paisa % 100)));
  return text;
}

// A cell of the CSV: quoted when it holds a comma, a quote or a line break.
std::string csvCell(const std::string &text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the cell is doubled, the usual CSV way to tell it from the closing one: the
  // text 5" pipe becomes "5"" pipe".
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Shifts the instant first and then formats it as UTC, so the text shows the wall clock in Dhaka
// whatever time zone the machine runs in.
std::string dhakaText(qint64 at, const char *format) {
  return QDateTime::fromSecsSinceEpoch(at + kDhakaOffset, QTimeZone::utc()).toString(QString::fromLatin1(format)).toStdString();
}

std::string nameOfCustomer(const ReportBooks &books, const std::string &id) {
  for (const Json &customer : books.customers) {
    if (reportText(customer, "id") == id) return reportText(customer, "name");
  }
  // An unknown customer is shown by the id, unlike users and branches, which give an empty name,
  // so sales of different unknown customers do not fall into one group.
  return id;
}

// A sale's status as the export writes it: a refund of part of it shows.
std::string exportStatus(const SaleRow &sale) {
  // The order matters: a void goes before any refund, and a sale with nothing refunded is settled
  // before the comparison with its total, so that a sale with a total of 0 reads as completed.
  if (sale.voided) return "voided";
  if (sale.refunded <= 0) return "completed";
  return sale.refunded >= sale.total ? "refunded" : "partially_refunded";
}

// The sales of the range, every one of them: a detailed report writes a row per sale, a grouped one a row
// per group in the order first met. A sale's total is what it kept after its refunds, so that the rows add
// up to the net revenue of the summary; a voided sale is listed at nothing.
LoopbackHttpResponse salesExport(const ReportBooks &books, const Json &body) {
  if (!body.is_object() || !body.contains("from") || !body.contains("to") || !body["from"].is_string() || !body["to"].is_string()) {
    return refusal(400, "invalid_range", "Dates must be YYYY-MM-DD");
  }
  const QDate first = QDate::fromString(QString::fromStdString(body["from"].get<std::string>()), Qt::ISODate);
  const QDate last = QDate::fromString(QString::fromStdString(body["to"].get<std::string>()), Qt::ISODate);
  // Catches texts that are no dates and a reversed range. One day given as both ends is allowed
  // and covers that whole day.
  if (!first.isValid() || !last.isValid() || first > last) return refusal(400, "invalid_range", "Dates must be real days, from before to");
  const std::string format = body.value("format", "csv");
  const std::string groupBy = body.value("group_by", "none");
  if (groupBy != "none" && groupBy != "day" && groupBy != "branch" && groupBy != "cashier" && groupBy != "payment_method" &&
      groupBy != "customer") {
    return refusal(400, "invalid_group_by", "group_by must be none, day, branch, cashier, payment_method or customer");
  }
  // Null, a missing key and values that are no text all mean every branch.
  const std::string branchId = body.value("branch_id", Json()).is_string() ? body["branch_id"].get<std::string>() : std::string();
  const Window window = dhakaDays(first, last);
  // Points into `books.sales`, which stays unchanged for the rest of this method. Voided sales are
  // chosen too, because the detailed report lists them and the summary counts them.
  std::vector<const SaleRow *> chosen;
  for (const SaleRow &sale : books.sales) {
    if (within(window, sale.at) && (branchId.empty() || sale.branchId == branchId)) chosen.push_back(&sale);
  }
  qint64 count = 0, voided = 0, refundedCount = 0, total = 0, vat = 0, discount = 0, refunded = 0, refundedVat = 0;
  for (const SaleRow *sale : chosen) {
    if (sale->voided) {
      ++voided;
      continue;
    }
    ++count;
    total += sale->total;
    vat += sale->vat;
    discount += sale->discount;
    // The refunds of a chosen sale count in full whenever they were given, so the report tells
    // what became of the sales of this range. The VAT return, in contrast, books a refund in its
    // own period.
    refunded += sale->refunded;
    refundedVat += shareOf(sale->vat, sale->refunded, sale->total);
    refundedCount += sale->refunded > 0;
  }
  // Used for detailed and grouped rows alike, so both add up to the same net total: a sale of
  // 1,000 with 300 refunded counts 700 and a voided one 0.
  const auto kept = [](const SaleRow &sale) { return sale.voided ? 0 : sale.total - sale.refunded; };
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  if (groupBy == "none") {
    // The columns come from the request, in its order. Entries that are no text are skipped.
    for (const Json &column : body.value("columns", Json::array())) {
      if (column.is_string()) header.push_back(column.get<std::string>());
    }
    for (const SaleRow *sale : chosen) {
      std::vector<std::string> row;
      for (const std::string &column : header) {
        const int year = QDateTime::fromSecsSinceEpoch(sale->at + kDhakaOffset, QTimeZone::utc()).date().year();
        const int month = QDateTime::fromSecsSinceEpoch(sale->at + kDhakaOffset, QTimeZone::utc()).date().month();
        const int fiscal = month >= 7 ? year : year - 1;
        // A column with an unknown name is filled with the sale's date, the last branch. The
        // subtotal is the price before discount and without VAT: 1,150 − 150 + 100 = 1,100. A sale
        // paid in several ways shows its first tender.
        row.push_back(column == "sale_no"          ? sale->saleNo
                      : column == "datetime"       ? dhakaText(sale->at, "yyyy-MM-dd HH:mm")
                      : column == "status"         ? exportStatus(*sale)
                      : column == "payment_method" ? (sale->tenders.empty() ? "" : sale->tenders.front().first)
                      : column == "branch"         ? nameOfBranch(books, sale->branchId)
                      : column == "cashier"        ? nameOfUser(books, sale->cashierId)
                      : column == "customer"       ? (sale->customerId.empty() ? "" : nameOfCustomer(books, sale->customerId))
                      : column == "fiscal_year"    ? std::to_string(fiscal) + "-" + std::to_string((fiscal + 1) % 100)
                      : column == "subtotal"       ? taka(sale->total - sale->vat + sale->discount)
                      : column == "discount"       ? taka(sale->discount)
                      : column == "vat"            ? taka(sale->vat)
                      : column == "total"          ? taka(kept(*sale))
                                                   : dhakaText(sale->at, "yyyy-MM-dd"));
      }
      rows.push_back(std::move(row));
    }
  } else {
    header = {groupBy, "sales_count", "total"};
    std::vector<std::string> order;
    std::map<std::string, std::pair<qint64, qint64>> groups;  // label → sales, total
    for (const SaleRow *sale : chosen) {
      if (sale->voided) continue;
      // The label is also the group's key, so two branches or cashiers with the same name share a
      // row. When paying by several methods, the whole sale goes to the first one, which keeps
      // each sale in a single group.
      const std::string label = groupBy == "day"       ? dhakaText(sale->at, "yyyy-MM-dd")
                                : groupBy == "branch"  ? nameOfBranch(books, sale->branchId)
                                : groupBy == "cashier" ? nameOfUser(books, sale->cashierId)
                                : groupBy == "customer"
                                    ? (sale->customerId.empty() ? std::string("Walk-in") : nameOfCustomer(books, sale->customerId))
                                    : (sale->tenders.empty() ? std::string() : sale->tenders.front().first);
      // Asked before the group is created below, so the rows keep the order in which the groups
      // first appear among the sales.
      if (!groups.count(label)) order.push_back(label);
      groups[label].first += 1;
      groups[label].second += kept(*sale);
    }
    for (const std::string &label : order) rows.push_back({label, std::to_string(groups[label].first), taka(groups[label].second)});
  }
  std::string csv = "\xEF\xBB\xBF";
  std::vector<std::string> lines;
  // The separator goes before each cell except the first, so no line ends in a comma. Header names
  // come from the request and are quoted like other cells.
  for (std::size_t i = 0; i < header.size(); ++i) csv += (i ? "," : "") + csvCell(header[i]);
  csv += "\n";
  for (const std::vector<std::string> &row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      csv += (i ? "," : "") + csvCell(row[i]);
      // The PDF shows the same cells without CSV quoting; tinyPdf() does its own escaping.
      line += (i ? " | " : "") + row[i];
    }
    csv += "\n";
    lines.push_back(std::move(line));
  }
  Json data{{"summary", Json{{"sales_count", count},
                             {"voided_count", voided},
                             {"refunded_count", refundedCount},
                             {"subtotal_paisa", total - vat + discount},
                             {"discount_paisa", discount},
                             {"vat_paisa", vat - refundedVat},
                             {"net_total_paisa", total - refunded},
                             {"gross_total_paisa", total + discount},
                             {"refunded_revenue_paisa", refunded},
                             {"refunded_vat_paisa", refundedVat},
                             {"from", body["from"]},
                             {"to", body["to"]},
                             {"generated_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                             {"group_by", groupBy},
                             {"branch_id", body.value("branch_id", Json())}}}};
  // "csv" leaves out the PDF and "pdf" leaves out the CSV. Another value of the format gives both
  // files, and without one the request counts as "csv".
  data["csv_b64"] = format == "pdf" ? Json(nullptr) : Json(base64(QByteArray::fromStdString(csv)));
  data["pdf_b64"] = format == "csv" ? Json(nullptr)
                                    : Json(base64(tinyPdf("Sales report " + body["from"].get<std::string>() + " to " +
                                                              body["to"].get<std::string>() + " (" + std::to_string(rows.size()) + " rows)",
                                                          lines)));
  return okData(data);
}

}  // namespace api_standin_reports_detail

ApiStandin::Json ApiStandin::reportSource(const QString &slug, bool soldCatalogueOnly) {
  using api_standin_reports_detail::reportText;
  // The purchasing books are made before the workspace is held: making them adds to it.
  const Json purchasing = purchasingBooksOf(slug);
  const Json receipts = goodsReceiptsOf(slug);
  Json &workspace = state_["workspaces"][slug.toStdString()];
  Json sales = Json::array();
  for (Json &sale : this->sales(slug)) sales.push_back(std::move(sale));
  Json refunds = Json::array();
  for (Json &refund : this->refunds(slug)) refunds.push_back(std::move(refund));
  // The ids the sale lines name, read as the books read them (a line without one names the empty id).
  std::set<std::string> soldProducts, soldBatches, soldUnits;
  // The sets are filled just for the trimmed catalogue; otherwise copyRows() never looks at them.
  if (soldCatalogueOnly) {
    for (const Json &sale : sales) {
      for (const Json &line : sale.value("lines", Json::array())) {
        soldProducts.insert(reportText(line, "product_id"));
        soldBatches.insert(reportText(line, "batch_id"));
        soldUnits.insert(reportText(line, "unit_id"));
      }
    }
  }
  // Keeps a row when the full catalogue is wanted or when a sale line names it. As readBooks()
  // finds products, lots and units by these same ids, the lines get the same cost and names either
  // way. Reports on stock go through the whole catalogue and cannot use the trimmed one.
  const auto copyRows = [&](const std::vector<Json> &rows, const std::set<std::string> &sold) {
    Json list = Json::array();
    for (const Json &row : rows) {
      if (!soldCatalogueOnly || sold.count(reportText(row, "id"))) list.push_back(row);
    }
    return list;
  };
  Json products = copyRows(productsOf(slug), soldProducts);
  Json batches = copyRows(batchesOf(slug), soldBatches);
  Json units = copyRows(unitsOf(slug), soldUnits);
  // Moved in, not copied: the catalogue is copied once, above.
  return Json{{"sales", std::move(sales)},
              {"refunds", std::move(refunds)},
              {"products", std::move(products)},
              {"batches", std::move(batches)},
              {"units", std::move(units)},
              {"movements", stockMovementsOf(slug)},
              {"branches", workspace.value("branches", Json::array())},
              {"users", workspace.value("users", Json::array())},
              {"expenses", expenseStateOf(slug).value("expenses", Json::array())},
              {"cash_book", workspace.value("cash_book", Json::array())},
              {"stock_takes", workspace.value("stock_takes", Json::array())},
              {"customers", workspace.value("customers", Json::array())},
              {"goods_receipts", receipts},
              {"supplier_invoices", purchasing.value("invoices", Json::array())},
              {"supplier_payments", purchasing.value("payments", Json::array())}};
}

ApiStandin::Json ApiStandin::dayFigures(const QString &slug, qint64 from, qint64 to, const std::string &branchId) {
  using namespace api_standin_reports_detail;
  // The day's sales, refunds and lines read no product, lot or unit but those the lines name: the dashboard
  // asks for them at every sign-in, and copying a 100,000-product catalogue held every other request back.
  const ReportBooks books = readBooks(reportSource(slug, true));
  // The caller gives the bounds of the day; nothing here reads the day count.
  const Window window{from, to, 1};
  // An empty branch id stands for the whole shop. The test is used for sales, refunds and lines
  // alike, so the three figures cover the same branch.
  const auto here = [&](const std::string &branch) { return branchId.empty() || branch == branchId; };
  qint64 revenue = 0, profit = 0;
  Json byMethod = Json::object();
  for (const SaleRow &sale : books.sales) {
    if (sale.voided || !here(sale.branchId) || !within(window, sale.at)) continue;
    revenue += sale.total;
    for (const auto &[kind, amount] : sale.tenders) byMethod[kind] = byMethod.value(kind, qint64(0)) + amount;
  }
  for (const RefundRow &refund : books.refundRows) {
    if (!here(refund.branchId) || !within(window, refund.at)) continue;
    // A refund lowers the revenue of the day it was given and the method it went back by, so the
    // revenue of a day with few sales can be negative.
    revenue -= refund.amount;
    byMethod[refund.method] = byMethod.value(refund.method, qint64(0)) - refund.amount;
  }
  // Taken from the lines, as a sale holds no cost. The refund lines among them already bring the
  // profit down, so nothing is taken off a second time.
  for (const SoldLine &line : books.lines) profit += here(line.branchId) && within(window, line.at) ? knownProfitOf(line) : 0;
  return Json{{"revenue_minor", revenue}, {"profit_minor", profit}, {"by_method", byMethod}};
}

void ApiStandin::routeReports() {
  using namespace api_standin_reports_detail;
  // Every report is added up from the shop's books at the time it is asked for.
  const auto get = [this](const char *path, std::function<Json(const ReportBooks &, const LoopbackHttpRequest &)> answer) {
    routeSignedIn(QStringLiteral("GET"), QString::fromLatin1(path), [this, answer = std::move(answer)](const Caller &caller, const LoopbackHttpRequest &request) {
      // The books are read anew for each request from the caller's own workspace, so a sale pushed
      // a moment ago is in the next report and nothing has to be kept up to date in between.
      return okData(answer(readBooks(reportSource(caller.slug)), request));
    });
  };
  // The reports the server offers, as the More hub lists them: each by its name, what it shows and its kind.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/reports"), [](const Caller &, const LoopbackHttpRequest &) {
    const char *const offered[][3] = {
        {"Daily profit", "Sales, cost and profit day by day", "profit"},
        {"Product profit", "Profit of each product sold", "profit"},
        {"Cash position", "Cash taken, paid out and in the drawers", "cash"},
        {"Top sellers", "The products sold most", "sales"},
        {"Dead stock", "Stock that has not sold for a long time", "stock"},
        {"Expiring batches", "Batches whose expiry is near", "stock"},
        {"Stock valuation", "What the stock on hand is worth", "stock"},
        {"Cashier performance", "Sales and voids by cashier", "staff"},
    };
    Json items = Json::array();
    for (const auto &report : offered) items.push_back(Json{{"name", report[0]}, {"description", report[1]}, {"kind", report[2]}});
    return okData(Json{{"items", items}, {"has_more", false}});
  });
  get("/api/reports/daily-profit", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return dailyProfit(books, windowOf(r)); });
  get("/api/reports/product-profit", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return productProfit(books, windowOf(r)); });
  get("/api/reports/profit-by", [](const ReportBooks &books, const LoopbackHttpRequest &r) {
    // The name is passed on unchecked; profitBy() takes an unknown or missing one as the
    // manufacturer.
    return profitBy(books, windowOf(r), queryText(r, "group_by"));
  });
  get("/api/reports/cash-position", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return cashPosition(books, windowOf(r)); });
  get("/api/reports/daily-register", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return dailyRegister(books, windowOf(r)); });
  get("/api/reports/wastage", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return wastage(books, windowOf(r)); });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"), [this](const Caller &caller, const LoopbackHttpRequest &r) {
    // Reads the claims directly and does not go through the books, which hold no warranty data.
    return okData(warrantySummary(warrantyStateOf(caller.slug)["claims"], windowOf(r)));
  });
  get("/api/reports/top-sellers", [](const ReportBooks &books, const LoopbackHttpRequest &r) {
    return topSellers(books, windowOf(r), queryNumber(r, "limit", 5));
  });
  get("/api/reports/dead-stock", [](const ReportBooks &books, const LoopbackHttpRequest &r) {
    // The threshold and the days ahead in the route below are plain day counts with a default, and
    // do not use the window of the other reports.
    return deadStock(books, queryNumber(r, "days_threshold", 90));
  });
  get("/api/reports/expiring-batches", [](const ReportBooks &books, const LoopbackHttpRequest &r) {
    return expiringBatches(books, queryNumber(r, "days_ahead", 30));
  });
  get("/api/reports/stock-valuation", [](const ReportBooks &books, const LoopbackHttpRequest &) { return stockValuation(books); });
  get("/api/reports/cashier-performance",
      [](const ReportBooks &books, const LoopbackHttpRequest &r) { return cashierPerformance(books, windowOf(r)); });
  get("/api/reports/theft-signals", [](const ReportBooks &books, const LoopbackHttpRequest &) { return theftSignals(books); });
  get("/api/reports/velocity", [](const ReportBooks &books, const LoopbackHttpRequest &r) {
    // Every order but "slow" gives the fast list, a missing one included.
    return velocity(books, queryNumber(r, "days", 30), queryText(r, "order") != "slow");
  });
  get("/api/reports/trends", [](const ReportBooks &books, const LoopbackHttpRequest &r) { return trends(books, r); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return salesExport(readBooks(reportSource(caller.slug)), request.bodyJson());
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // The last argument picks the kind of return: false reads a "month" from the body, and true in
    // the route below reads a quarter from "period".
    return vatExport(readBooks(reportSource(caller.slug)), request.bodyJson(), false);
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return vatExport(readBooks(reportSource(caller.slug)), request.bodyJson(), true);
  });
}

}  // namespace tavro::test
