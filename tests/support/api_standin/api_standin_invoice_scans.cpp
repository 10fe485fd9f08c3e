// The stand-in's invoice scans: a photographed sheet uploaded as multipart becomes a pending scan; its
// extraction reads three lines matched against the shop's own products (one adopted outright, one too
// close to call, one without a match); scans are read and listed; a confirm makes a draft goods receipt.
#include "tests/support/api_standin/api_standin.h"

#include "tests/support/multipart_parts.h"

#include <QDateTime>

namespace tavro::test {

namespace api_standin_invoice_scans_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse scanOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The status goes out as the real HTTP status and the code in the body, so a client can branch on
// either. Success goes through scanOk, which fixes the status at 200.
LoopbackHttpResponse scanRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key and a value that is not a string both come back as an empty string, so callers
// test for "not given" with a single empty() check.
std::string scanText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Optional product facts are added when the product has them and are otherwise left out, not sent
// as null or as an empty text.
Json scanCandidate(const Json &product, double confidence) {
  Json candidate{{"product_id", scanText(product, "id")}, {"name", scanText(product, "name")}, {"confidence", confidence}};
  if (product.contains("pack_size") && product["pack_size"].is_number_integer()) candidate["pack_size"] = product["pack_size"];
  if (!scanText(product, "generic_name").empty()) candidate["generic_name"] = scanText(product, "generic_name");
  if (!scanText(product, "dosage_form").empty()) candidate["dosage_form"] = scanText(product, "dosage_form");
  return candidate;
}

// The lines the reader "finds" on any sheet, matched against the first products of the shop.
Json scanLines(const std::vector<Json> &products) {
  Json lines = Json::array();
  // The empty object takes the place of a product the shop lacks, so no index runs past the end.
  // With two products, `third` refers to `none` and its candidate is skipped below.
  const Json none = Json::object();
  const Json &first = products.size() > 0 ? products[0] : none;
  const Json &second = products.size() > 1 ? products[1] : none;
  const Json &third = products.size() > 2 ? products[2] : none;
  // The printed total agrees with the line: 5 × 120000 = 600000.
  Json adopted{{"name", "NAPA 500MG TAB"}, {"pack", "10x10's"}, {"qty", 5}, {"unit_price_minor", 120000}, {"batch_no", "NP-2291"},
               {"expiry", "06/27"}, {"expiry_printed", true}, {"line_total_minor", 600000}};
  // In a shop without products the line carries no "match" key at all, which differs from the
  // third line's explicit "unmatched".
  if (!first.empty()) {
    adopted["match"] = Json{{"best", scanCandidate(first, 0.94)}, {"candidates", Json::array({scanCandidate(first, 0.94)})},
                            {"preselect", true}, {"margin", 0.41}};
  }
  lines.push_back(adopted);
  Json close{{"name", "SECLO 20 CAP"}, {"qty", 3}, {"unit_price_minor", 54000}, {"line_total_minor", 162000}};
  if (!second.empty()) {
    Json candidates = Json::array({scanCandidate(second, 0.58)});
    // The runner-up explains the margin: 0.58 - 0.52 = 0.06, too close to preselect. The margin is
    // a constant, so it stays 0.06 even when there is no third product and the best match is the
    // lone candidate.
    if (!third.empty()) candidates.push_back(scanCandidate(third, 0.52));
    close["match"] = Json{{"best", scanCandidate(second, 0.58)}, {"candidates", candidates}, {"preselect", false}, {"margin", 0.06}};
  }
  lines.push_back(close);
  lines.push_back(Json{{"name", "HANDWRITTEN ITEM"}, {"qty", 2}, {"unit_price_minor", 25000}, {"match", {{"unmatched", true}}}});
  return lines;
}

}  // namespace api_standin_invoice_scans_detail

// Replaces the pharmacy's whole scan list, in memory, without writing the state. The products must
// be in place before this runs, because scanLines matches against them at once and the result is
// stored.
void ApiStandin::seedDemoInvoiceScans() {
  using namespace api_standin_invoice_scans_detail;
  // Two sheets the pharmacy photographed before: one read and waiting for its review, one the reader could
  // not make out. Their ids stay apart from the uploads' "isc_" and a count.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Json read{{"id", "isc_demo_read"}, {"status", "extracted"}, {"created_at", now - 2 * 3600}, {"invoice_no", "SQ-2281"},
            {"lines", scanLines(productsOf(QString::fromLatin1(kPharmacy)))}, {"page_no", 1}, {"page_count", 1},
            {"header", Json{{"net_payable_minor", 787000}}}};
  Json unreadable{{"id", "isc_demo_failed"}, {"status", "failed"}, {"created_at", now - 26 * 3600}, {"lines", Json::array()}};
  // Oldest first, as uploads are appended too: the list route walks from the back, so the sheet of
  // two hours ago shows above the one of 26 hours ago. With these two in place the first upload
  // becomes "isc_3".
  state_["workspaces"][kPharmacy]["invoice_scans"] = Json::array({std::move(unreadable), std::move(read)});
}

void ApiStandin::routeInvoiceScans() {
  using namespace api_standin_invoice_scans_detail;
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QList<FormPart> parts = formParts(request);
    // The photo has to be the first part of the form; a form that starts with "supplier_id" is
    // refused even if a file follows. The emptiness test comes first, so parts[0] exists when it
    // is read.
    if (parts.isEmpty() || parts[0].name != QLatin1String("file") || parts[0].data.isEmpty()) {
      return scanRefused(400, "validation_error", "A photo of the invoice is required");
    }
    Json &scans = state_["workspaces"][caller.slug.toStdString()]["invoice_scans"];
    // The lookup above leaves null where a workspace has no scans yet; it must become an array
    // before it is counted and appended to.
    if (!scans.is_array()) scans = Json::array();
    // The number is the count plus one, which stays unique as long as scans are appended and not
    // removed. Removing one would let the next upload repeat an id.
    const std::string id = "isc_" + std::to_string(scans.size() + 1);
    Json scan{{"id", id}, {"status", "pending"}, {"created_at", QDateTime::currentSecsSinceEpoch()}};
    for (const FormPart &part : parts) {
      if (part.name == QLatin1String("supplier_id")) scan["supplier_id"] = part.data.toStdString();
    }
    // The scan is stored without lines or an invoice number; those arrive with the "extract"
    // action.
    scans.push_back(scan);
    writeState();
    return scanOk(Json{{"id", id}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json items = Json::array();
    const Json &scans = state_["workspaces"][caller.slug.toStdString()]["invoice_scans"];
    // A workspace without uploads has null here, and the answer is then an empty list, not an
    // error.
    if (scans.is_array()) {
      for (auto it = scans.rbegin(); it != scans.rend(); ++it) {
        // The summary leaves out the lines and the header, which a client gets by reading the one
        // scan. Id, status and creation time are read without a check, so code that stores a scan
        // has to set all three.
        Json summary{{"id", (*it)["id"]}, {"status", (*it)["status"]}, {"created_at", (*it)["created_at"]}};
        if (it->contains("goods_receipt_id")) summary["goods_receipt_id"] = (*it)["goods_receipt_id"];
        items.push_back(summary);
      }
    }
    return scanOk(Json{{"items", items}, {"page", 1}, {"limit", 50}});
  });
}

// An empty optional means that the path does not belong here; once the path matches, this method
// gives the answer itself, refusals included.
std::optional<LoopbackHttpResponse> ApiStandin::answerInvoiceScanPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_invoice_scans_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "invoice-scans", id, ...
  // The leading slash makes an empty first segment, so "/api/invoice-scans/isc_3" has four and
  // ".../isc_3/extract" has five. The bare collection path has three and falls through.
  if (segments.size() < 4 || segments.size() > 5 || segments.at(2) != QLatin1String("invoice-scans")) return std::nullopt;
  // The session is looked up after the path test, so a request for some other path is not answered
  // with 401 from here.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return scanRefused(401, "unauthenticated", "Session expired");
  Json &scans = state_["workspaces"][caller->slug.toStdString()]["invoice_scans"];
  // Points into the stored array, so the changes below edit the state directly. It holds only
  // until the array or its workspace object grows.
  Json *scan = nullptr;
  if (scans.is_array()) {
    for (Json &candidate : scans) {
      if (scanText(candidate, "id") == segments.at(3).toStdString()) scan = &candidate;
    }
  }
  if (!scan) return scanRefused(404, "not_found", "No such invoice scan");
  // A trailing slash gives an empty fifth segment, which counts as no action, so a GET with it
  // still reads the scan.
  const QString action = segments.size() == 5 ? segments.at(4) : QString();
  if (action.isEmpty() && request.method == QLatin1String("GET")) return scanOk(*scan);
  // The result is stored before the answer goes out, so the client's next read already shows
  // "extracted" with its lines. The invoice number comes from the scan count: with three scans it
  // is "SQ-2293".
  if (action == QLatin1String("extract") && request.method == QLatin1String("POST")) {
    // Read at once here; the answer still says "extracting", as a real reader's would.
    (*scan)["status"] = "extracted";
    (*scan)["invoice_no"] = "SQ-" + std::to_string(2290 + scans.size());
    (*scan)["lines"] = scanLines(productsOf(caller->slug));
    (*scan)["page_no"] = 1;
    (*scan)["page_count"] = 1;
    (*scan)["header"] = Json{{"net_payable_minor", 787000}};
    writeState();
    return scanOk(Json{{"id", (*scan)["id"]}, {"status", "extracting"}});
  }
  if (action == QLatin1String("confirm") && request.method == QLatin1String("POST")) {
    const Json body = request.bodyJson();
    // Tested before the body, so a repeated confirm gets 409 whatever it sends and adds no second
    // receipt.
    if (scanText(*scan, "status") == "confirmed") return scanRefused(409, "already_confirmed", "This scan was already confirmed");
    if (!body.is_object() || scanText(body, "supplier_id").empty() || !body.contains("lines") || !body["lines"].is_array() ||
        body["lines"].empty()) {
      return scanRefused(400, "validation_error", "A supplier and at least one line are required");
    }
    qint64 total = 0;
    // A line without a quantity or a cost adds nothing. Two lines of 5 × 120000 and 3 × 54000 give
    // 762000.
    for (const Json &line : body["lines"]) total += line.value("qty_received", qint64(0)) * line.value("unit_cost_minor", qint64(0));
    const std::string receipt = "grn_scan_" + scanText(*scan, "id");
    const std::string grnNo = "GRN-S" + std::to_string(scans.size());
    (*scan)["status"] = "confirmed";
    (*scan)["goods_receipt_id"] = receipt;
    // The draft goods receipt the confirm makes, so that its page opens next. Added last: growing the
    // workspace object may move the scans.
    Json lines = Json::array();
    // Each line is taken by copy because the body is const. Whatever else the client sent on the
    // line is kept beside the id and the product name.
    for (Json line : body["lines"]) {
      // The size is read before the line is appended, so numbering starts at "_l1".
      line["id"] = receipt + "_l" + std::to_string(lines.size() + 1);
      // The name comes from the shop's own product; a line whose product id is not found keeps
      // what the client sent.
      for (const Json &product : productsOf(caller->slug)) {
        if (scanText(product, "id") == scanText(line, "product_id")) line["product_name"] = product.value("name", Json(""));
      }
      lines.push_back(std::move(line));
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json draft{{"id", receipt}, {"grn_no", grnNo}, {"supplier_id", scanText(body, "supplier_id")}, {"branch_id", scanText(body, "branch_id")},
               {"status", "draft"}, {"total_minor", total}, {"received_at", now}, {"created_at", now}, {"lines", std::move(lines)},
               {"po_variance", Json::array()}};
    if (!scanText(body, "supplier_invoice_no").empty()) draft["supplier_invoice_no"] = scanText(body, "supplier_invoice_no");
    // Copied as sent, and left out when absent. They do not change `total`, which is the sum of
    // the lines alone.
    for (const char *key : {"vat_minor", "discount_minor"}) {
      if (body.contains(key)) draft[key] = body[key];
    }
    // Counted from the body, because `lines` has been moved into the draft.
    const std::size_t lineCount = body["lines"].size();
    // Receipt id, number, count and total are all in locals by now, so the answer needs neither
    // `scan` nor `scans` after this call.
    goodsReceiptsOf(caller->slug).push_back(std::move(draft));
    writeState();
    return scanOk(Json{{"goods_receipt_id", receipt}, {"grn_no", grnNo}, {"line_count", lineCount}, {"total_minor", total}});
  }
  // Reached after the lookup, so an unknown id gets 404 with any method, and 405 means that the
  // scan exists.
  return scanRefused(405, "method_not_allowed", "Not allowed");
}

}  // namespace tavro::test
