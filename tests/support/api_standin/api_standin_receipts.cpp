// The stand-in's goods receipts in detail: one receipt with its lines (the pharmacy's finalized delivery of
// last week and a draft against the open order, over it on one line and with a line the order does not
// list), a draft cancelled, the receipt's attachments uploaded as multipart, listed, downloaded and deleted,
// the phone hand-off's sessions and staging area, and the label templates and barcodes of the print-labels
// button.
#include "tests/support/api_standin/api_standin.h"

#include "tests/support/multipart_parts.h"

#include <QDateTime>
#include <QUuid>

namespace tavro::test {

namespace api_standin_receipts_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse receiptOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse receiptRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a value that is no string and an object that is no object all read as empty text,
// as find() on any other kind of json returns end(). Handlers can therefore read a request body
// without checking its shape first.
std::string receiptText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// poLine is a Json and not a string so that a line the order does not list can carry null there.
Json receiptLine(const char *id, const char *product, const char *name, const char *sku, const Json &poLine, const char *batch,
                 qint64 expiry, qint64 qty, qint64 cost) {
  return Json{{"id", id}, {"product_id", product}, {"product_name", name}, {"product_sku", sku}, {"po_line_id", poLine},
              {"batch_no", batch}, {"expiry_date", expiry}, {"qty_received", qty}, {"unit_cost_minor", cost}};
}

// The pharmacy's two receipts, as the server answers one of them: last week's delivery from Square, whose
// lots the books hold (at 70 paisa a tablet, as every demo lot costs), and a draft of Beximco's order that
// is over it on one line (110 Seclo against 100 ordered) and has a line the order does not list.
Json pharmacyReceipts(qint64 now) {
  const qint64 expiry = QDateTime(QDate(2027, 11, 30), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  // total_minor is the sum of the lines less their own discounts: 5000 x 70 + 500 x 70 - 2500 =
  // 382500. The shipping and discount of the header are not worked into it, so a change to a line
  // means changing this figure by hand.
  Json finalized{{"id", "grn_000001"}, {"grn_no", "GRN-000001"}, {"supplier_id", "sup_square"},
                 {"supplier_name", "Square Pharmaceuticals Ltd."}, {"po_id", "po_000001"}, {"purchase_order_id", "po_000001"},
                 {"branch_id", "brn_dhanmondi"}, {"status", "finalized"}, {"total_minor", 382500},
                 {"shipping_cost_minor", 15000}, {"vat_minor", 0}, {"discount_minor", 25000},
                 {"supplier_invoice_no", "SQ-2291"}, {"received_at", now - 8 * 86400}, {"finalized_at", now - 8 * 86400 + 3600},
                 {"created_at", now - 8 * 86400}, {"notes", "Delivered by the Square van; two cartons checked against the challan."}};
  Json first = receiptLine("grl_000001_1", "prd_000001", "Napa 500 mg #1", "NAPA-500", "pol_000001_1", "NP-2611", expiry, 5000, 70);
  first["vat_minor"] = 0;
  // The batch id ties the line to a lot of the books. answerReceiptPath looks the lot up by it to
  // show the current stock, so it has to match a lot's id.
  first["batch_id"] = "bat_grn_000001_1";
  Json second = receiptLine("grl_000001_2", "prd_000002", "Seclo 500 mg #2", "SECLO-20", "pol_000001_2", "SC-2608", expiry, 500, 70);
  second["discount_minor"] = 2500;
  second["batch_id"] = "bat_grn_000001_2";
  finalized["lines"] = Json::array({first, second});
  finalized["po_variance"] = Json::array();

  // The total follows from the three lines below: 200 x 180 + 110 x 650 + 24 x 200 = 36000 + 71500
  // + 4800 = 112300.
  Json draft{{"id", "grn_000002"}, {"grn_no", "GRN-000002"}, {"supplier_id", "sup_beximco"},
             {"supplier_name", "Beximco Pharma Distribution"}, {"po_id", "po_000002"}, {"purchase_order_id", "po_000002"},
             {"branch_id", "brn_dhanmondi"}, {"status", "draft"}, {"total_minor", 112300}, {"received_at", now - 3600},
             {"created_at", now - 3600}, {"review_fingerprint", "rfp_grn_000002_v1"}};
  // These lines have no batch_id, so the detail shows no lot figures for them.
  draft["lines"] = Json::array(
      {receiptLine("grl_000002_1", "prd_000001", "Napa 500 mg #1", "NAPA-500", "pol_000002_1", "NP-2702", expiry, 200, 180),
       receiptLine("grl_000002_2", "prd_000002", "Seclo 500 mg #2", "SECLO-20", "pol_000002_2", "SC-2702", expiry, 110, 650),
       receiptLine("grl_000002_3", "prd_000003", "Ace Plus", "ACE-PLUS", Json(), "AP-2701", expiry, 24, 200)});
  draft["po_variance"] = Json::array();
  return Json::array({finalized, draft});
}

}  // namespace api_standin_receipts_detail

// The receipts are seeded on first use and then read from state_, so edits and cancellations are
// not overwritten by a later call. The result refers into state_. An ordered json object keeps its
// members in a vector, so adding a key to the workspace can move them and leave an older reference
// dangling.
ApiStandin::Json &ApiStandin::goodsReceiptsOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("goods_receipts")) {
    workspace["goods_receipts"] = slug == QLatin1String(kPharmacy)
                                      ? api_standin_receipts_detail::pharmacyReceipts(QDateTime::currentSecsSinceEpoch())
                                      : Json::array();
  }
  return workspace["goods_receipts"];
}

ApiStandin::Json ApiStandin::goodsReceiptSummaries(const QString &slug) {
  Json summaries = Json::array();
  for (const Json &receipt : goodsReceiptsOf(slug)) {
    // The summary is a copy, so the erasures below do not strip the stored receipt.
    Json summary = receipt;
    summary.erase("lines");
    summary.erase("po_variance");
    summary.erase("review_fingerprint");
    summaries.push_back(std::move(summary));
  }
  return summaries;
}

// Only fixed paths are registered here. Those with a receipt or draft id in them are taken apart
// by answerReceiptPath.
void ApiStandin::routeReceipts() {
  using namespace api_standin_receipts_detail;
  // The phone hand-off: a session per draft id, live until it is revoked or runs out; nothing is staged
  // here, as no phone uploads to the stand-in.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string draft = receiptText(request.bodyJson(), "draft_id");
    if (draft.empty()) return receiptRefused(400, "validation_error", "draft_id is required");
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 30 * 60;
    const std::string token = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    // The session is kept under the draft id in the caller's workspace, so minting again for the
    // same draft renews its 1800 seconds and makes a revoked session live again.
    state_["workspaces"][caller.slug.toStdString()]["handoffs"][draft] = Json{{"expires_at", expires}, {"live", true}};
    return receiptOk(Json{{"token", token}, {"capture_url", http().origin().toStdString() + "/capture/receipt"},
                          {"expires_at", expires}, {"max_photos", 5}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/revoke"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string draft = receiptText(request.bodyJson(), "draft_id");
    Json &handoffs = state_["workspaces"][caller.slug.toStdString()]["handoffs"];
    // Indexing has just created "handoffs" as null if nothing was ever minted, hence the
    // is_object() test. contains() keeps an unknown draft from gaining an entry, and the answer is
    // the same either way.
    if (handoffs.is_object() && handoffs.contains(draft)) handoffs[draft]["live"] = false;
    return receiptOk(Json{{"revoked", true}});
  });
  // The barcodes of the print-labels button: a shop code made for a product that has no barcode yet (the
  // templates are api_standin_labels.cpp's).
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    Json results = Json::array();
    // Without product_ids the loop has nothing to do and the answer is an empty list.
    const Json ids = request.bodyJson().value("product_ids", Json::array());
    int n = 0;
    for (const Json &id : ids) {
      if (!id.is_string()) continue;
      // The counter moves for each id that is a string, whether or not it needs a code. If the
      // first product has a barcode and the second has none, the second gets P100002.
      ++n;
      std::string barcode;
      for (const Json &product : productsOf(caller.slug)) {
        if (receiptText(product, "id") == id.get<std::string>()) barcode = receiptText(product, "barcode");
      }
      // An id that matches no product leaves the barcode empty as well, and so gets a made code
      // too.
      const bool generated = barcode.empty();
      if (generated) barcode = "P" + std::to_string(100000 + n);
      results.push_back(Json{{"product_id", id}, {"barcode", barcode}, {"label_code", "pos1|p|" + id.get<std::string>()},
                             {"generated", generated}});
    }
    return receiptOk(Json{{"results", std::move(results)}});
  });
}

// An empty optional means the path is not one of these and can be answered elsewhere. Once the
// path is recognised, every way out is an answer, down to the closing 404.
std::optional<LoopbackHttpResponse> ApiStandin::answerReceiptPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_receipts_detail;
  // The leading slash makes the first segment empty. "/api/goods-receipts/grn_000002/cancel" gives
  // five segments with the id at 3 and the action at 4, and the size tests below count on that.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", ...
  const bool receipt = segments.size() >= 4 && segments.at(2) == QLatin1String("goods-receipts");
  const bool handoff = segments.size() >= 6 && segments.at(2) == QLatin1String("receipt-handoff") &&
                       segments.at(3) == QLatin1String("staging") && segments.at(5) == QLatin1String("photos");
  if (!receipt && !handoff) return std::nullopt;
  // These paths do not go through routeSignedIn, so the caller is checked here. It comes after the
  // path test so that a foreign path gets no 401 from this method.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return receiptRefused(401, "unauthenticated", "Session expired");
  const QString &method = request.method;
  if (handoff) {
    const std::string draft = segments.at(4).toStdString();
    const Json &handoffs = state_["workspaces"][caller->slug.toStdString()]["handoffs"];
    // A draft that was never minted is given a session that is not live, so the reads below need
    // no special case and expires_at falls back to 0.
    const Json session = handoffs.is_object() && handoffs.contains(draft) ? handoffs[draft] : Json{{"live", false}};
    // Both must hold: revoking clears the flag, and running out is seen only by comparing the
    // time, as nothing resets the flag then.
    const bool live = session.value("live", false) && session.value("expires_at", qint64(0)) > QDateTime::currentSecsSinceEpoch();
    if (segments.size() == 6 && method == QLatin1String("GET")) {
      return receiptOk(Json{{"photos", Json::array()}, {"session", {{"live", live}, {"expires_at", session.value("expires_at", qint64(0))}}}});
    }
    return receiptRefused(404, "not_found", "No such staged photo");
  }
  Json &receipts = goodsReceiptsOf(caller->slug);
  // The pointer leads into the stored array, so changes through it are changes to the receipt. It
  // stays good because nothing below adds or removes a receipt.
  Json *found = nullptr;
  for (Json &candidate : receipts) {
    if (receiptText(candidate, "id") == segments.at(3).toStdString()) found = &candidate;
  }
  if (!found) return receiptRefused(404, "not_found", "No such goods receipt");
  // This may add a key to the receipt, and so may the PATCH below, which can move the receipt's
  // members. The attachments reference must not be used after such an addition.
  Json &attachments = (*found)["attachments_stored"];
  if (!attachments.is_array()) attachments = Json::array();
  if (segments.size() == 4 && method == QLatin1String("GET")) {
    // The detail is a copy, so the lot figures added below belong to this answer and are not
    // stored with the receipt.
    Json detail = *found;
    detail.erase("attachments_stored");
    // Each line received into a lot shows that lot as the books hold it now.
    for (Json &line : detail["lines"]) {
      const Json *lot = batchOf(caller->slug, receiptText(line, "batch_id"));
      // A line without a batch_id looks up an empty id. Without a lot, the line is shown as it was
      // stored.
      if (!lot) continue;
      line["batch_stock_qty"] = lot->value("stock_qty", qint64(0));
      if (lot->contains("cost_minor")) line["batch_cost_minor"] = (*lot)["cost_minor"];
    }
    return receiptOk(detail);
  }
  // The receipt form's save of a draft opened for editing: the fields sent replace the stored ones, the lines
  // named by their products.
  if (segments.size() == 4 && method == QLatin1String("PATCH")) {
    if (receiptText(*found, "status") != "draft") return receiptRefused(409, "not_draft", "Only a draft can be edited");
    const Json body = request.bodyJson();
    if (!body.is_object()) return receiptRefused(400, "validation_error", "Body must be an object");
    for (auto it = body.begin(); it != body.end(); ++it) {
      // The lines are held back because they need ids and names first. Other keys are stored as
      // sent, and those not sent keep their value.
      if (it.key() != "lines") (*found)[it.key()] = it.value();
    }
    // The sent lines replace the whole list: a line left out is dropped and an empty array empties
    // the receipt, while a body without "lines" leaves them alone.
    if (body.contains("lines") && body["lines"].is_array()) {
      Json lines = Json::array();
      int n = 0;
      for (Json line : body["lines"]) {
        // Ids are given afresh by position, so the first line of the draft becomes grn_000002_l1
        // whatever id it came with. The loop takes each line by value because body is const.
        line["id"] = receiptText(*found, "id") + "_l" + std::to_string(++n);
        for (const Json &product : productsOf(caller->slug)) {
          // The name comes from the catalogue. For a product it does not hold, the line keeps the
          // name it was sent with, if any.
          if (receiptText(product, "id") == receiptText(line, "product_id")) line["product_name"] = product.value("name", Json(""));
        }
        lines.push_back(std::move(line));
      }
      (*found)["lines"] = std::move(lines);
    }
    save();
    return receiptOk(Json{{"id", (*found)["id"]}, {"status", "draft"}});
  }
  if (segments.size() == 5 && segments.at(4) == QLatin1String("cancel") && method == QLatin1String("POST")) {
    // This refuses a finalized receipt and also a second cancel of the same draft.
    if (receiptText(*found, "status") != "draft") return receiptRefused(409, "not_draft", "Only a draft can be cancelled");
    (*found)["status"] = "cancelled";
    save();
    return receiptOk(Json{{"id", (*found)["id"]}, {"status", "cancelled"}});
  }
  if (segments.size() < 5 || segments.at(4) != QLatin1String("attachments")) return receiptRefused(404, "not_found", "Not found");
  // The stored items carry their bytes as hex. Listings work on copies with that field removed, so
  // the content goes out only through the file path.
  const auto listed = [&attachments] {
    Json items = Json::array();
    for (const Json &item : attachments) {
      Json shown = item;
      shown.erase("data_hex");
      items.push_back(std::move(shown));
    }
    return items;
  };
  if (segments.size() == 5 && method == QLatin1String("GET")) return receiptOk(Json{{"items", listed()}});
  if (segments.size() == 5 && method == QLatin1String("POST")) {
    // The limit is tested before the new part is added, so a receipt holding four takes a fifth
    // and then refuses the sixth.
    if (attachments.size() >= 5) return receiptRefused(400, "attachment_limit", "A receipt can have at most 5 attachments");
    // Other form fields are skipped, and the return inside the loop means only the first part
    // named "file" is stored.
    for (const FormPart &part : formParts(request)) {
      if (part.name != QLatin1String("file")) continue;
      const std::string id = "gra_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
      // The bytes are kept as hex because a JSON string has to be valid UTF-8, which a picture is
      // not. size_bytes counts the raw data, so 3 bytes are stored as 6 hex digits.
      Json item{{"id", id}, {"grn_id", (*found)["id"]}, {"filename", part.fileName.value_or(QStringLiteral("attachment")).toStdString()},
                {"content_type", part.contentType.toStdString()}, {"size_bytes", part.data.size()},
                {"created_at", QDateTime::currentSecsSinceEpoch()}, {"data_hex", part.data.toHex().toStdString()}};
      attachments.push_back(item);
      save();
      // The item was copied into the list above, so removing the hex here only shortens the
      // answer.
      item.erase("data_hex");
      return receiptOk(item);
    }
    return receiptRefused(400, "validation_error", "No file part");
  }
  if (segments.size() >= 6) {
    const std::string attachmentId = segments.at(5).toStdString();
    for (auto it = attachments.begin(); it != attachments.end(); ++it) {
      if (receiptText(*it, "id") != attachmentId) continue;
      if (segments.size() == 7 && segments.at(6) == QLatin1String("file") && method == QLatin1String("GET")) {
        return LoopbackHttpResponse::text(200, QByteArray::fromHex(QByteArray::fromStdString(receiptText(*it, "data_hex"))),
                                          QByteArray::fromStdString(receiptText(*it, "content_type")));
      }
      if (segments.size() == 6 && method == QLatin1String("DELETE")) {
        // Erasing invalidates the iterator, so the loop must not go on afterwards, and the return
        // sees to that.
        attachments.erase(it);
        save();
        return receiptOk(Json{{"deleted", true}});
      }
    }
    return receiptRefused(404, "not_found", "Attachment not found");
  }
  // What arrives here is the plain attachments path with a method other than GET or POST.
  return receiptRefused(404, "not_found", "Not found");
}

}  // namespace tavro::test
