// The shop's licence vault as the stand-in keeps it ("/api/license-docs"): the list with its type filter, the
// feed of documents expired or expiring within the asked days, one document's read, change and delete (under
// the manager PIN hash of a user who has a PIN), its scan, and new documents sent as JSON or as a multipart
// form with the scan. The pharmacy starts with seven demo documents, two of them with scans (the branches'
// licence numbers and dates are these documents'); the other shops start with none. The days to expiry are counted at each answer from the Dhaka calendar day.
#include "tests/support/api_standin/api_standin.h"

#include "tests/support/multipart_parts.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>

namespace tavro::test {

namespace api_standin_license_docs_detail {

using Json = ApiStandin::Json;

constexpr qint64 kDay = 86'400;
// 8 × 1024 × 1024 = 8388608 bytes. The checks use "greater than", so a scan of exactly this size
// is accepted. It is measured on the raw bytes, before base64 makes them longer.
constexpr qint64 kMaxScanBytes = 8LL * 1024 * 1024;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Null, a missing key and a value of another type all read as empty, so a document with a null
// title counts as one without a title.
std::string textAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An exact, case-sensitive match. The empty text is not in the list, which is how a new document
// sent without a type gets refused.
bool knownType(const std::string &type) {
  return type == "drug_license" || type == "trade_license" || type == "ncd_permit" || type == "tin" || type == "bin";
}

// Midnight of the Dhaka day `days` from the one holding `now`, as the form sends a picked day.
qint64 dhakaMidnight(qint64 now, qint64 days) {
  // Shifts into Dhaka time (UTC+6), cuts back to the start of that day and shifts back to UTC. For
  // now = 100000: 121600 - 35200 = 86400, less 21600 gives 64800, which is 18:00 UTC and midnight
  // in Dhaka.
  const qint64 dhaka = now + 6 * 3600;
  return dhaka - dhaka % kDay - 6 * 3600 + days * kDay;
}

// Numbers the Dhaka calendar days, so that two moments on the same local day get the same number
// whatever the hour.
qint64 dhakaDayNumber(qint64 seconds) {
  const qint64 shifted = seconds + 6 * 3600;
  // Integer division rounds towards zero, so times before 1970 need the correction to round down.
  // For -30000 the shifted value is -8400, and (-8400 - 86399) / 86400 gives -1 where plain
  // division would give 0.
  return shifted >= 0 ? shifted / kDay : (shifted - kDay + 1) / kDay;
}

// A small picture of a certificate: a pale sheet with a border, a seal and lines of "text".
QByteArray demoScanPng() {
  QImage image(480, 340, QImage::Format_RGB32);
  image.fill(qRgb(250, 247, 238));
  // Fills a rectangle, clipped at the right and bottom edges of the image. The start point is not
  // clipped, so it must not be negative.
  const auto box = [&image](int x0, int y0, int w, int h, QRgb colour) {
    for (int y = y0; y < y0 + h && y < image.height(); ++y) {
      for (int x = x0; x < x0 + w && x < image.width(); ++x) image.setPixel(x, y, colour);
    }
  };
  box(0, 0, 480, 10, qRgb(22, 101, 52));
  box(0, 330, 480, 10, qRgb(22, 101, 52));
  box(0, 0, 10, 340, qRgb(22, 101, 52));
  box(470, 0, 10, 340, qRgb(22, 101, 52));
  box(150, 40, 180, 22, qRgb(40, 40, 40));
  // Six bars at y = 100, 130 and so on to 250, alternately 380 and 300 wide, like the uneven ends
  // of written lines.
  for (int line = 0; line < 6; ++line) box(50, 100 + line * 30, line % 2 ? 300 : 380, 10, qRgb(120, 120, 120));
  // A filled disc of radius 30 around (400, 280). It spans x 370 to 430 and y 250 to 310, which
  // lies inside the 480 × 340 image, so the pixels need no clipping.
  for (int y = -30; y <= 30; ++y) {
    for (int x = -30; x <= 30; ++x) {
      if (x * x + y * y <= 900) image.setPixel(400 + x, 280 + y, qRgb(185, 28, 28));
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  // The buffer must be open for writing before the image is saved; the PNG bytes then land
  // directly in `png`.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A document of one empty page, 595 × 842 points, which is A4. It lets a client meet a scan that
// is not an image.
QByteArray demoScanPdf() {
  return QByteArrayLiteral(
      "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
}

Json demoDoc(const char *id, const char *branch, const char *type, const char *title, const char *number,
             std::optional<qint64> issued, std::optional<qint64> expires, bool file, const char *note, qint64 now) {
  // Every key is present in every document: a null pointer or an empty optional becomes JSON null,
  // not a missing key. New documents start from this shape too, so stored documents share one set
  // of fields.
  return Json{{"id", id},
              {"branch_id", branch},
              {"doc_type", type},
              {"title", title ? Json(title) : Json()},
              {"doc_number", number},
              {"issued_at", issued ? Json(*issued) : Json()},
              {"expires_at", expires ? Json(*expires) : Json()},
              {"has_file", file},
              {"note", note ? Json(note) : Json()},
              {"created_at", now},
              {"updated_at", now}};
}

// A document as the server answers it: with its days to expiry counted today.
Json answered(const Json &stored, qint64 now) {
  // Works on a copy, so the day count goes into the answer and not into the stored document, where
  // it would be out of date by the next day.
  Json doc = stored;
  const Json expires = stored.value("expires_at", Json());
  // Calendar days are compared, not spans of 24 hours. An expiry today gives 0 at any hour,
  // yesterday's gives -1, and a document without an expiry gets null.
  doc["days_to_expiry"] = expires.is_number_integer() ? Json(dhakaDayNumber(expires.get<qint64>()) - dhakaDayNumber(now)) : Json();
  return doc;
}

// A text field of a form or JSON body: present (with its value, null for an explicit null) or absent.
struct FieldValue {
  // Keeps "not sent", which leaves the stored value alone, apart from "sent as null", which clears
  // it.
  bool present = false;
  Json value;
};

FieldValue fieldOf(const Json &json, const QList<FormPart> &parts, bool multipart, const char *key) {
  if (multipart) {
    const FormPart *part = findPart(parts, QString::fromLatin1(key));
    // A part with a file name is an upload, not a text, and counts as absent here.
    if (!part || part->fileName) return {};
    // Form values arrive as text, so a form cannot send null; an emptied input comes through as an
    // empty string.
    return {true, Json(part->data.toStdString())};
  }
  const auto found = json.find(key);
  if (found == json.end()) return {};
  return {true, *found};
}

// Applies the fields a body carries to `doc`; a refusal when one is wrong.
std::optional<LoopbackHttpResponse> applyFields(Json &doc, const Json &json, const QList<FormPart> &parts, bool multipart,
                                                const Json &branches) {
  // These keys and the two dates are what a client can set. An "id", "has_file" or "created_at" in
  // the body is ignored. Fields are written one by one, so a refusal can leave `doc` half changed;
  // callers pass a document that is not stored yet.
  for (const char *key : {"doc_type", "branch_id", "title", "doc_number", "note"}) {
    const FieldValue field = fieldOf(json, parts, multipart, key);
    if (!field.present) continue;
    // Null passes here for every text. For the type, title, number and branch the checks further
    // down decide whether it may stay.
    if (!field.value.is_null() && !field.value.is_string()) return refused(400, "validation_error", "Texts must be texts");
    doc[key] = field.value;
  }
  for (const char *key : {"issued_at", "expires_at"}) {
    const FieldValue field = fieldOf(json, parts, multipart, key);
    if (!field.present) continue;
    if (field.value.is_null() || field.value.is_number_integer()) {
      doc[key] = field.value;
    } else if (field.value.is_string()) {
      // A form sends its dates as digits in a text. "64800" is stored as a number, while "12.5" or
      // an empty text is refused, so a form can leave a date out but cannot clear it.
      bool whole = false;
      const qint64 seconds = QString::fromStdString(field.value.get<std::string>()).toLongLong(&whole);
      if (!whole) return refused(400, "validation_error", "Dates are whole seconds");
      doc[key] = seconds;
    } else {
      return refused(400, "validation_error", "Dates are whole seconds");
    }
  }
  // The checks from here on look at the merged document, not at the body. A change of the note
  // alone passes on the stored values, while a new document fails unless it brings its own.
  if (!knownType(textAt(doc, "doc_type"))) return refused(400, "validation_error", "Unknown document type");
  // Blanks alone do not count as a title or number, but the text is stored as it was sent,
  // untrimmed. A document stored with a null title needs one with its next change.
  if (QString::fromStdString(textAt(doc, "title")).trimmed().isEmpty() ||
      QString::fromStdString(textAt(doc, "doc_number")).trimmed().isEmpty()) {
    return refused(400, "validation_error", "Title and number are required");
  }
  // The branch must be one of this workspace's own. With no branches the loop does not run, and
  // the document is refused.
  bool branchKnown = false;
  for (const Json &branch : branches) branchKnown = branchKnown || textAt(branch, "id") == textAt(doc, "branch_id");
  if (!branchKnown) return refused(404, "branch_not_found", "Branch not found");
  return std::nullopt;
}

}  // namespace api_standin_license_docs_detail

ApiStandin::Json ApiStandin::expiringLicenseDocs(const QString &slug, qint64 withinDays) {
  using namespace api_standin_license_docs_detail;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Json items = Json::array();
  for (const Json &doc : licenseDocsOf(slug)) {
    Json shown = answered(doc, now);
    // There is no lower limit, so expired documents, with negative days, are included; those
    // without an expiry are skipped. Of the demo documents, a reach of 60 days takes those at 45,
    // -3 and 10 and leaves those at 400 and 500. They keep their stored order.
    if (!shown["days_to_expiry"].is_number_integer() || shown["days_to_expiry"].get<qint64>() > withinDays) continue;
    items.push_back(std::move(shown));
  }
  return items;
}

ApiStandin::Json &ApiStandin::licenseDocsOf(const QString &slug) {
  using namespace api_standin_license_docs_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // The documents are seeded on first use, and the key's presence marks that as done. A shop that
  // deletes its last document keeps an empty list and is not seeded again.
  if (!workspace.contains("license_docs")) {
    Json docs = Json::array();
    // The scans live apart from the documents, keyed by document id, so that lists and single
    // reads do not carry the base64 data.
    Json files = Json::object();
    if (slug == QLatin1String(kPharmacy)) {
      const qint64 now = QDateTime::currentSecsSinceEpoch();
      docs.push_back(demoDoc("lic_drug", "brn_dhanmondi", "drug_license", "Dhanmondi drug license", "DL-DHK-2019-04512",
                             dhakaMidnight(now, -700), dhakaMidnight(now, 45), true, nullptr, now));
      // Three days past its expiry, which gives the feed an expired document.
      docs.push_back(demoDoc("lic_trade", "brn_dhanmondi", "trade_license", "Trade license 2025–26", "TRAD/DNCC/051234/2019",
                             dhakaMidnight(now, -368), dhakaMidnight(now, -3), true, "Renewal filed at DNCC zone 5", now));
      docs.push_back(demoDoc("lic_ncd", "brn_mirpur", "ncd_permit", "এনসিডি পারমিট — মিরপুর শাখা", "NCD-DHK-0781",
                             dhakaMidnight(now, -355), dhakaMidnight(now, 10), false, nullptr, now));
      // Neither title nor dates: its day count is null and it stays out of the expiring feed.
      docs.push_back(demoDoc("lic_tin", "brn_dhanmondi", "tin", nullptr, "123456789012", std::nullopt, std::nullopt, false,
                             nullptr, now));
      docs.push_back(demoDoc("lic_bin", "brn_dhanmondi", "bin", "BIN certificate", "000123456-0101", dhakaMidnight(now, -900),
                             std::nullopt, false, "Mushak-2.3 on the wall by the counter", now));
      docs.push_back(demoDoc("lic_drug_mirpur", "brn_mirpur", "drug_license", "Mirpur drug license", "DL-DHK-2021-08833",
                             dhakaMidnight(now, -230), dhakaMidnight(now, 500), false, nullptr, now));
      docs.push_back(demoDoc("lic_trade_mirpur", "brn_mirpur", "trade_license", "Trade license — Mirpur", "TRAD/DNCC/077120/2021",
                             dhakaMidnight(now, -330), dhakaMidnight(now, 400), false, nullptr, now));
      // The keys must match the ids of the documents seeded with `file` true, because clients see
      // "has_file" while the scan route looks here.
      files["lic_drug"] = Json{{"content_type", "image/png"}, {"data", demoScanPng().toBase64().toStdString()}};
      files["lic_trade"] = Json{{"content_type", "application/pdf"}, {"data", demoScanPdf().toBase64().toStdString()}};
    }
    workspace["license_docs"] = std::move(docs);
    workspace["license_files"] = std::move(files);
    // New documents are numbered from here and become "lic_1" and so on, which cannot clash with
    // the worded demo ids.
    workspace["next_license_doc"] = 1;
    save();
  }
  // Looked up again after the other two keys were added, since growing the workspace object may
  // move its values.
  return workspace["license_docs"];
}

void ApiStandin::routeLicenseDocs() {
  using namespace api_standin_license_docs_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string type = request.query.queryItemValue(QStringLiteral("doc_type")).toStdString();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json items = Json::array();
    for (const Json &doc : licenseDocsOf(caller.slug)) {
      // An absent filter reads as empty and lets everything through; an unknown type gives an
      // empty list. The filter comes before the cap, so the 100 counts matching documents.
      if (!type.empty() && textAt(doc, "doc_type") != type) continue;
      items.push_back(answered(doc, now));
      if (items.size() >= 100) break;
    }
    return okData(Json{{"items", items}, {"page", 1}, {"limit", 100}, {"has_more", false}});
  });
  // This path has as many segments as one with a document id. answerLicenseDocPath would take
  // "expiring" for an id and answer 404, so this route has to be tried first.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  bool given = false;
                  const qint64 within = request.query.queryItemValue(QStringLiteral("within_days")).toLongLong(&given);
                  // A missing or unreadable number falls back to 60 days, and the answer names the
                  // reach that was used.
                  const qint64 reach = given ? within : 60;
                  const Json items = expiringLicenseDocs(caller.slug, reach);
                  qint64 expired = 0;
                  qint64 expiring = 0;
                  // Increments whichever counter the sign selects; a document that expires today,
                  // at 0, still counts as expiring. The days are known to be integers, as
                  // expiringLicenseDocs skips the others. Freshly seeded demo documents give 1
                  // expired and 2 expiring.
                  for (const Json &doc : items) ++(doc["days_to_expiry"].get<qint64>() < 0 ? expired : expiring);
                  return okData(Json{{"items", items}, {"expired_count", expired}, {"expiring_count", expiring},
                                     {"within_days", reach}});
                });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Both body kinds end in the same applyFields call. For JSON the list of parts stays empty, so
    // a scan can arrive only with a form.
    const bool multipart = request.header("Content-Type").startsWith("multipart/form-data");
    const QList<FormPart> parts = multipart ? formParts(request) : QList<FormPart>();
    const Json json = multipart ? Json::object() : request.bodyJson();
    if (!multipart && !json.is_object()) return refused(400, "validation_error", "Body must be an object");
    // Must come before the counter is read, since the first call also creates the counter and the
    // scan store.
    Json &docs = licenseDocsOf(caller.slug);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const std::string id = "lic_" + std::to_string(workspace.value("next_license_doc", 1));
    // Type, branch and number start empty and the title null, so applyFields refuses the document
    // unless the body supplies them.
    Json doc = demoDoc(id.c_str(), "", "", nullptr, "", std::nullopt, std::nullopt, false, nullptr, now);
    if (const auto refusal = applyFields(doc, json, parts, multipart, workspace["branches"])) return *refusal;
    if (const FormPart *file = findPart(parts, QStringLiteral("file"))) {
      // Checked before anything is stored, so a refused upload leaves no scan behind and uses up
      // no number.
      if (file->data.size() > kMaxScanBytes) return refused(413, "file_too_large", "The scan is larger than 8 MB");
      workspace["license_files"][id] = Json{{"content_type", file->contentType.toStdString()}, {"data", file->data.toBase64().toStdString()}};
      doc["has_file"] = true;
    }
    // Counts up for accepted documents and is not lowered by a delete, so an id is not given to a
    // second document.
    workspace["next_license_doc"] = workspace.value("next_license_doc", 1) + 1;
    docs.push_back(doc);
    save();
    return okData(answered(doc, now));
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerLicenseDocPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_license_docs_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "license-docs", id[, "file"]
  if (segments.size() < 4 || segments.size() > 5 || segments.at(2) != QLatin1String("license-docs")) return std::nullopt;
  const bool file = segments.size() == 5;
  // The scan can be read here but not changed or deleted by itself: it is replaced through a PATCH
  // of its document and goes when the document is deleted.
  if (file && (segments.at(4) != QLatin1String("file") || request.method != QLatin1String("GET"))) return std::nullopt;
  const bool known = request.method == QLatin1String("GET") || request.method == QLatin1String("PATCH") ||
                     request.method == QLatin1String("DELETE");
  if (!known) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(3).toStdString();
  Json &docs = licenseDocsOf(caller->slug);
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  for (auto it = docs.begin(); it != docs.end(); ++it) {
    Json &doc = *it;
    if (textAt(doc, "id") != id) continue;
    if (file) {
      // A document without a scan yields null here. The scan route then answers 404 as plain text,
      // and on success sends the decoded bytes with the stored content type, not the JSON
      // envelope.
      const Json stored = workspace["license_files"].value(id, Json());
      if (!stored.is_object()) return LoopbackHttpResponse::text(404, "No file");
      return LoopbackHttpResponse::text(200, QByteArray::fromBase64(QByteArray::fromStdString(textAt(stored, "data"))),
                                        QByteArray::fromStdString(textAt(stored, "content_type")));
    }
    if (request.method == QLatin1String("GET")) return okData(answered(doc, now));
    if (request.method == QLatin1String("DELETE")) {
      const Json body = request.bodyJson();
      bool attested = false;
      for (const Json &user : workspace["users"]) {
        // Skips everyone but the user the body names, and that user too when no PIN is set.
        // Without a JSON object as body nobody matches, and the delete is refused.
        if (!body.is_object() || textAt(user, "id") != textAt(body, "manager_user_id") || !user.contains("pin")) continue;
        // SHA-256 over "id:pin" in lower-case hex, so a client has to join the two in this order
        // and send lower-case digits. The id in the text gives two users with the same PIN
        // different hashes.
        const QByteArray expected = QCryptographicHash::hash(QByteArray::fromStdString(textAt(user, "id") + ":" + textAt(user, "pin")),
                                                             QCryptographicHash::Sha256).toHex();
        attested = expected.toStdString() == textAt(body, "manager_pin_hash");
      }
      if (!attested) return refused(403, "pin_invalid", "The manager PIN is not right");
      // The scan goes with its document; a document without one has no entry, and the erase then
      // does nothing. After docs.erase neither `doc` nor `it` may be used.
      workspace["license_files"].erase(id);
      docs.erase(it);
      save();
      return okData(Json{{"deleted", true}});
    }
    const bool multipart = request.header("Content-Type").startsWith("multipart/form-data");
    const QList<FormPart> parts = multipart ? formParts(request) : QList<FormPart>();
    const Json json = multipart ? Json::object() : request.bodyJson();
    if (!multipart && !json.is_object()) return refused(400, "validation_error", "Body must be an object");
    // Edited as a copy, so a refusal halfway through the fields or over the scan's size leaves the
    // stored document as it was.
    Json changed = doc;
    if (const auto refusal = applyFields(changed, json, parts, multipart, workspace["branches"])) return *refusal;
    // A new scan replaces the old one under the same id. Without one, the stored scan and its
    // "has_file" flag stay.
    if (const FormPart *scan = findPart(parts, QStringLiteral("file"))) {
      if (scan->data.size() > kMaxScanBytes) return refused(413, "file_too_large", "The scan is larger than 8 MB");
      workspace["license_files"][id] = Json{{"content_type", scan->contentType.toStdString()}, {"data", scan->data.toBase64().toStdString()}};
      changed["has_file"] = true;
    }
    // The change time moves only once every check has passed; "created_at" keeps its first value.
    changed["updated_at"] = now;
    doc = changed;
    save();
    return okData(answered(doc, now));
  }
  // Documents are searched in the caller's own workspace, so an id that belongs to another shop
  // also ends here.
  return refused(404, "not_found", "Document not found");
}

}  // namespace tavro::test
