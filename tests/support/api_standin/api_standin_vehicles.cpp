// The motors dealer's paths, with demo data for "demo-motors": the unit list with its filters, paged by an
// offset cursor; the pipeline's badge counts; the dealer verification (its status, the paper uploads and the
// submission, which puts it under review); and the queued unit writes (create, edit, listing switch)
// applied to the stored units; one unit's detail with its photos and papers, the photo and scan uploads, the
// cover, order and delete of a photo and its bytes. Other shops have no units and nothing submitted.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_vehicle_intake.h"
#include "tests/support/multipart_parts.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::test {

namespace api_standin_vehicles_detail {

using Json = ApiStandin::Json;

// Successful JSON answers share this envelope: status 200, "ok" true, and the payload under
// "data". Photo bytes are the exception and go out as a plain image body.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The inner braces become the "error" object because nlohmann reads a list of pairs that each
// start with a string as an object, not as an array.
LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a value that is not a string and an object that is really null or an array all
// come back as an empty string, where value() would throw. Callers therefore treat empty as "not
// given".
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// UTC with a fixed-width ISO format, so comparing two of these strings as text also compares them
// in time; the unit list sorts on that. Hours go further back: isoDaysAgo(3, 2) is 74 hours ago.
std::string isoDaysAgo(int days, int hours = 0) {
  return QDateTime::currentDateTimeUtc().addDays(-days).addSecs(-3600LL * hours).toString(Qt::ISODateWithMs).toStdString();
}

// Floor price and cost are derived from the price at nine and eight tenths, multiplying before
// dividing so the integers lose nothing here. The Axio at 185000000 gets a floor of 166500000 and
// a cost of 148000000; the reports test relies on that cost when it expects a margin of 42000000
// on a sale at 190000000.
Json demoUnit(const char *id, const char *productId, const char *vehicleClass, const char *vin, int year, qint64 mileage,
              qint64 pricePaisa, const char *status, bool listed, int daysInStock) {
  return Json{{"id", id},           {"product_id", productId},   {"branch_id", "brn_tejgaon"}, {"vehicle_class", vehicleClass},
              {"vin_chassis", vin}, {"reg_status", "registered"}, {"year_mfg", year},          {"mileage_km", mileage},
              {"condition_grade", "good"}, {"price_paisa", pricePaisa}, {"negotiable", true},  {"floor_price_paisa", pricePaisa * 9 / 10},
              {"acquisition_cost_paisa", pricePaisa * 8 / 10}, {"status", status}, {"listed", listed},
              {"emi_override", "inherit"}, {"acquired_via", "purchase"}, {"created_at", isoDaysAgo(daysInStock)},
              {"updated_at", isoDaysAgo(0)}};
}

// The showroom's stock: cars and motorbikes in every status, some listed, one featured.
Json demoUnits() {
  // The order matters, since the lines after the list pick units by index. The statuses and listed
  // flags matter too: the reports test expects four available, one booked, one sold and three
  // listed.
  Json units = Json::array({
      demoUnit("veh_demo_axio", "prd_000001", "car", "NZE161-3012345", 2018, 42000, 185000000, "available", true, 3),
      demoUnit("veh_demo_premio", "prd_000002", "car", "NZT260-7012211", 2017, 61000, 245000000, "booked", true, 19),
      demoUnit("veh_demo_xcorolla", "prd_000003", "car", "ZRE212-1088321", 2020, 18000, 325000000, "available", false, 47),
      demoUnit("veh_demo_fz", "prd_000004", "motorbike", "ME1RG0749K0012345", 2022, 9000, 28500000, "available", true, 8),
      demoUnit("veh_demo_pulsar", "prd_000005", "motorbike", "MD2A11CZ5KCA12345", 2021, 15500, 21000000, "sold", false, 95),
      demoUnit("veh_demo_harrier", "prd_000006", "car", "ZSU60-0023456", 2019, 38000, 695000000, "available", false, 121),
      demoUnit("veh_demo_unknown", "", "car", "", 2016, 88000, 99000000, "returned", false, 30),
  });
  units[0]["featured_until"] = QDateTime::currentDateTimeUtc().addDays(10).toString(Qt::ISODateWithMs).toStdString();
  // The last unit is passed empty strings for its product and chassis number; erasing the keys
  // makes them absent, so readers meet a unit that truly lacks both.
  units[6].erase("product_id");
  units[6].erase("vin_chassis");
  return units;
}

// A demo photo: a sky-to-road gradient in the unit's own hue with a plain car shape, as PNG bytes.
QByteArray demoVehiclePhotoPng(const std::string &mediaId) {
  // The hue, 0 to 359, depends on the media id alone, so a photo keeps its colours each time it is
  // fetched during a run, and different ids usually look different.
  const int hue = int(std::hash<std::string>{}(mediaId) % 360);
  QImage image(320, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 240);
  sky.setColorAt(0, QColor::fromHsv(hue, 70, 245));
  // Two stops this close make a hard horizon: on 240 pixels they lie at about 149 and 151, so sky
  // turns to road within some two pixels.
  sky.setColorAt(0.62, QColor::fromHsv(hue, 120, 200));
  sky.setColorAt(0.63, QColor(90, 90, 96));
  sky.setColorAt(1, QColor(60, 60, 66));
  painter.fillRect(image.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The car takes the opposite hue so that it stands out from the sky: hue 200 gives a car at 20.
  // The modulo keeps the sum inside the range fromHsv accepts.
  painter.setBrush(QColor::fromHsv((hue + 180) % 360, 180, 170));
  painter.drawRoundedRect(QRectF(50, 120, 220, 55), 18, 18);
  painter.drawRoundedRect(QRectF(95, 88, 120, 50), 16, 16);
  painter.setBrush(QColor(30, 30, 34));
  painter.drawEllipse(QPointF(100, 178), 20, 20);
  painter.drawEllipse(QPointF(222, 178), 20, 20);
  // Painting has to finish before the image is encoded below; the painter's own destructor would
  // run only when the function returns.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// No "bytes_b64" is stored for a demo photo. That absence is what makes the content path draw a
// picture instead of decoding an upload.
Json demoMedia(const char *id, const char *unitId, int sortOrder, bool cover) {
  return Json{{"id", id}, {"vehicle_unit_id", unitId}, {"r2_key", std::string("vehicles/demo-motors/") + id + ".png"},
              {"sort_order", sortOrder}, {"is_cover", cover}};
}

// Zero days means a paper without an expiry, so the key is left out; a negative number puts the
// expiry in the past. The status is stored as given and not worked out from the date, so the two
// arguments have to agree.
Json demoPaper(const char *unitId, const char *type, const char *status, int expiresInDays) {
  Json paper{{"vehicle_unit_id", unitId}, {"doc_type", type}, {"status", status}};
  if (expiresInDays != 0) paper["expires_on"] = QDateTime::currentDateTimeUtc().addDays(expiresInDays).toString(Qt::ISODateWithMs).toStdString();
  return paper;
}

// The unit's photos in sort order.
std::vector<Json> unitPhotos(const Json &media, const std::string &unitId) {
  std::vector<Json> photos;
  // A shop that never had photos may hold null here, which gives an empty list.
  if (!media.is_array()) return photos;
  for (const Json &photo : media) {
    if (textOf(photo, "vehicle_unit_id") == unitId) photos.push_back(photo);
  }
  // A missing sort_order counts as 0, and equal values keep their stored order. Ties do occur:
  // with photos at 0, 1 and 2, deleting the middle one and uploading another gives the new photo 2
  // as well, and it then follows the older one.
  std::stable_sort(photos.begin(), photos.end(),
                   [](const Json &a, const Json &b) { return a.value("sort_order", 0) < b.value("sort_order", 0); });
  return photos;
}

}  // namespace api_standin_vehicles_detail

// Fills the demo shop's catalogue and workspace. Products are appended to what the catalogue
// holds, while the workspace keys are overwritten, so a second call would add the six products
// again but reset the units, photos, papers, verification and settings.
void ApiStandin::seedMotors() {
  using namespace api_standin_vehicles_detail;
  // The names follow the product ids used in demoUnits, from prd_000001 for the Axio to prd_000006
  // for the Harrier. Reordering one list without the other would put wrong names on units.
  const char *models[] = {"Toyota Axio X 2018", "Toyota Premio F EX 2017", "Toyota Corolla Cross Hybrid Z 2020",
                          "Yamaha FZS V3 ABS 2022", "Bajaj Pulsar N160 2021", "Toyota Harrier Premium 2019"};
  std::vector<Json> &products = catalogs_[QString::fromLatin1(kMotors)].products;
  for (int n = 1; n <= int(std::size(models)); ++n) {
    Json item = CatalogServer::makeProduct(n);
    item["name"] = models[n - 1];
    item["generic_name"] = "";
    item["manufacturer"] = "";
    item["inventory_mode"] = "serialized";
    item["pack_size"] = 1;
    item["base_uom"] = "each";
    products.push_back(std::move(item));
  }
  Json &workspace = state_["workspaces"][kMotors];
  workspace["vehicle_units"] = demoUnits();
  // The Axio may be listed (three photos and a cover); the Premio still needs a photo; the rest have none.
  workspace["vehicle_media"] = Json::array({demoMedia("vmd_demo_axio_1", "veh_demo_axio", 0, true), demoMedia("vmd_demo_axio_2", "veh_demo_axio", 1, false),
                                            demoMedia("vmd_demo_axio_3", "veh_demo_axio", 2, false),
                                            demoMedia("vmd_demo_premio_1", "veh_demo_premio", 0, true),
                                            demoMedia("vmd_demo_premio_2", "veh_demo_premio", 1, false)});
  // Covers the cases a reader has to handle: no expiry, one far off, one 20 days past, and one 45
  // days ahead that falls inside a 60-day window.
  workspace["vehicle_documents"] = Json::array({demoPaper("veh_demo_axio", "registration", "present", 0),
                                                demoPaper("veh_demo_axio", "tax_token", "present", 120),
                                                demoPaper("veh_demo_axio", "fitness", "expired", -20),
                                                demoPaper("veh_demo_axio", "insurance", "present", 45)});
  // The marketplace is on and the last submission was sent back, so the banner and the form both show.
  workspace["vehicle_verification"] = Json{{"status", "rejected"}, {"reason", "Trade licence photo is blurry"}};
  workspace["tenant_settings"] = Json{{"slug", kMotors},
                                      {"daily_digest_enabled", false},
                                      {"marketplace_enabled", true},
                                      {"public_listing_opt_in", true},
                                      {"allow_loose_sale", true},
                                      {"pharmacist_on_duty", false},
                                      {"gpt_writes_enabled", true},
                                      {"external_ai_extraction_enabled", false},
                                      {"trade_in_kyc_strict", false},
                                      {"financing_available", false}};
}

// Applies one queued write to the stored units in memory and leaves saving to the caller. Create
// adds a unit, and any other kind is treated as an edit that merges its fields, which is how a
// listing switch works too. The payload must be a JSON object, because value() throws on anything
// else; one without a unit id, or whose fields are no object, is ignored.
void ApiStandin::applyVehicleUnitChange(const QString &slug, const std::string &kind, const Json &payload) {
  using namespace api_standin_vehicles_detail;
  Json &units = state_["workspaces"][slug.toStdString()]["vehicle_units"];
  // Indexing a missing key yields null, so a shop's first unit needs the array made here.
  if (!units.is_array()) units = Json::array();
  const std::string id = textOf(payload, "vehicle_unit_id");
  const Json fields = payload.value("fields", Json::object());
  if (id.empty() || !fields.is_object()) return;
  if (kind == "vehicle_unit.create") {
    // The sent fields are copied first and the fixed values written over them, so a new unit
    // starts available and unlisted whatever the payload says.
    Json unit = fields;
    unit["id"] = id;
    unit["status"] = "available";
    unit["listed"] = false;
    unit["created_at"] = isoDaysAgo(0);
    units.push_back(std::move(unit));
    return;
  }
  for (Json &unit : units) {
    if (textOf(unit, "id") != id) continue;
    // The merge is shallow: a sent key replaces the stored value whole, a sent null is stored as
    // null, and keys not sent stay as they were. An id that matches no unit changes nothing.
    for (auto it = fields.begin(); it != fields.end(); ++it) unit[it.key()] = it.value();
    // Written after the merge so that a sent updated_at cannot win.
    unit["updated_at"] = isoDaysAgo(0);
  }
}

// Updates the paper identified by its unit and type together, or adds it if the unit has none of
// that type. Like the unit change, it works in memory and does not save.
void ApiStandin::applyVehicleDocumentChange(const QString &slug, const Json &payload) {
  using namespace api_standin_vehicles_detail;
  const Json fields = payload.value("fields", Json::object());
  if (!fields.is_object() || textOf(fields, "vehicle_unit_id").empty() || textOf(fields, "doc_type").empty()) return;
  Json &papers = state_["workspaces"][slug.toStdString()]["vehicle_documents"];
  if (!papers.is_array()) papers = Json::array();
  // This points into the papers array, so nothing may be added while it is in use; after the
  // push_back below it is taken afresh from the end.
  Json *paper = nullptr;
  for (Json &stored : papers) {
    if (textOf(stored, "vehicle_unit_id") == textOf(fields, "vehicle_unit_id") && textOf(stored, "doc_type") == textOf(fields, "doc_type")) paper = &stored;
  }
  if (!paper) {
    // A new paper starts as "missing", so a change that brings just an expiry does not make it
    // count as present.
    papers.push_back(Json{{"vehicle_unit_id", fields["vehicle_unit_id"]}, {"doc_type", fields["doc_type"]}, {"status", "missing"}});
    paper = &papers.back();
  }
  // The check is required, not a shortcut: fields is const, and indexing a const JSON object with
  // an absent key is undefined behaviour.
  if (fields.contains("status")) (*paper)["status"] = fields["status"];
  // The expiry arrives as whole seconds since the epoch and is stored as the ISO text that
  // demoPaper also writes. An absent, null or text value leaves the stored expiry alone.
  if (fields.value("expires_on", Json()).is_number_integer()) {
    (*paper)["expires_on"] = QDateTime::fromSecsSinceEpoch(fields["expires_on"].get<qint64>(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  }
}

// Answers the paths that carry an id, which are matched by hand here together with their own
// sign-in check, while routeVehicles registers the fixed ones. An empty result means the path is
// not one of these; a refusal is a real answer.
std::optional<LoopbackHttpResponse> ApiStandin::answerVehicleUnitPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_vehicles_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  // The leading slash gives an empty first segment, so "/api/vehicles/units/veh_demo_axio" splits
  // into five with the id at index 4. The size test comes first because at() requires a valid
  // index.
  if (segments.size() < 5 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("vehicles")) return std::nullopt;
  const bool detail = request.method == QLatin1String("GET") && segments.size() == 5 && segments.at(3) == QLatin1String("units");
  const bool upload = request.method == QLatin1String("PUT") && segments.size() == 6 && segments.at(3) == QLatin1String("media") &&
                      segments.at(4) == QLatin1String("upload");
  const bool change = (request.method == QLatin1String("PATCH") || request.method == QLatin1String("DELETE")) && segments.size() == 5 &&
                      segments.at(3) == QLatin1String("media");
  const bool content = request.method == QLatin1String("GET") && segments.size() == 6 && segments.at(3) == QLatin1String("media") &&
                       segments.at(5) == QLatin1String("content");
  // Decided before the session is looked at, so a path that belongs elsewhere is passed on and not
  // answered with 401.
  if (!detail && !upload && !change && !content) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  // Both lists become arrays before references to them are taken, so the loops and push_backs
  // below can rely on them even for a shop that has no vehicle data yet.
  if (!workspace["vehicle_media"].is_array()) workspace["vehicle_media"] = Json::array();
  if (!workspace["vehicle_documents"].is_array()) workspace["vehicle_documents"] = Json::array();
  Json &media = workspace["vehicle_media"];
  Json &papers = workspace["vehicle_documents"];
  // Looks in the caller's own workspace, so another shop's unit id is simply not found. The
  // pointer is into the stored list, not to a copy.
  const auto unitOf = [&workspace](const std::string &id) -> Json * {
    if (!workspace["vehicle_units"].is_array()) return nullptr;
    for (Json &unit : workspace["vehicle_units"]) {
      if (textOf(unit, "id") == id) return &unit;
    }
    return nullptr;
  };
  if (detail) {
    const std::string id = segments.at(4).toStdString();
    const Json *unit = unitOf(id);
    if (!unit) return refused(404, "unit_not_found", "No such unit");
    Json photos = Json::array();
    for (const Json &photo : unitPhotos(media, id)) {
      // The bytes are dropped from a copy, which keeps the answer small and the stored upload
      // intact; a client gets the picture from the content path.
      Json shown = photo;
      shown.erase("bytes_b64");
      photos.push_back(std::move(shown));
    }
    Json shownPapers = Json::array();
    for (const Json &paper : papers) {
      if (textOf(paper, "vehicle_unit_id") == id) shownPapers.push_back(paper);
    }
    return okData(Json{{"unit", *unit}, {"media", photos}, {"documents", shownPapers}});
  }
  if (upload) {
    const std::string unitId = segments.at(5).toStdString();
    if (!unitOf(unitId)) return refused(404, "unit_not_found", "No such unit");
    QString kind;
    QString docType;
    QByteArray bytes;
    // Parts may come in any order; if a name repeats, the last one counts.
    for (const FormPart &part : formParts(request)) {
      if (part.name == QLatin1String("kind")) kind = QString::fromUtf8(part.data);
      if (part.name == QLatin1String("doc_type")) docType = QString::fromUtf8(part.data);
      if (part.name == QLatin1String("file")) bytes = part.data;
    }
    if (bytes.isEmpty()) return refused(422, "bad_upload", "A file is needed");
    // Photos and papers share one counter per shop, and deleting a photo does not lower it, so an
    // id such as "vmd_3" is not handed out twice. An upload refused further down has already used
    // its number, so gaps are normal.
    const int n = workspace.value("vehicle_media_uploads", 0) + 1;
    workspace["vehicle_media_uploads"] = n;
    const std::string key = QStringLiteral("vehicles/%1/%2/%3").arg(caller->slug, QString::fromStdString(unitId)).arg(n).toStdString();
    if (kind == QLatin1String("document")) {
      if (docType.isEmpty()) return refused(422, "bad_upload", "The paper's type is needed");
      Json *paper = nullptr;
      // A second scan of the same type replaces the key on the existing paper and keeps its
      // expiry. The scan's bytes are checked for being non-empty but not stored.
      for (Json &stored : papers) {
        if (textOf(stored, "vehicle_unit_id") == unitId && textOf(stored, "doc_type") == docType.toStdString()) paper = &stored;
      }
      if (!paper) {
        papers.push_back(Json{{"vehicle_unit_id", unitId}, {"doc_type", docType.toStdString()}});
        paper = &papers.back();
      }
      (*paper)["status"] = "present";
      (*paper)["r2_key"] = key;
      save();
      return okData(Json{{"key", key}});
    }
    if (kind != QLatin1String("photo")) return refused(422, "bad_upload", "Unknown kind");
    // The count before adding is both the new photo's position and the test for the cover: a
    // unit's first photo gets 0 and the mark, while the Axio's next one gets 3 and no mark.
    const int count = int(unitPhotos(media, unitId).size());
    const std::string id = "vmd_" + std::to_string(n);
    // The bytes are kept as base64 because the state is JSON, whose strings must be valid text.
    media.push_back(Json{{"id", id}, {"vehicle_unit_id", unitId}, {"r2_key", key}, {"sort_order", count}, {"is_cover", count == 0},
                         {"bytes_b64", bytes.toBase64().toStdString()}});
    save();
    return okData(Json{{"id", id}, {"key", key}});
  }
  const std::string mediaId = segments.at(4).toStdString();
  // From here on the id names a photo, and one lookup serves the content, delete and change
  // requests.
  const auto found = std::find_if(media.begin(), media.end(), [&mediaId](const Json &photo) { return textOf(photo, "id") == mediaId; });
  if (found == media.end()) return refused(404, "media_not_found", "No such photo");
  if (content) {
    const std::string stored = textOf(*found, "bytes_b64");
    const QByteArray bytes = stored.empty() ? demoVehiclePhotoPng(mediaId) : QByteArray::fromBase64(QByteArray::fromStdString(stored));
    return LoopbackHttpResponse::text(200, bytes, QByteArrayLiteral("image/png"));
  }
  if (request.method == QLatin1String("DELETE")) {
    // Erasing invalidates the iterator, so this branch has to return without touching the photo
    // again.
    media.erase(found);
    save();
    return okData(Json{{"deleted", true}});
  }
  // What remains is a PATCH, which may set the cover, the position, both or neither.
  const Json body = request.bodyJson();
  if (!body.is_object()) return refused(400, "bad_request", "A JSON body is needed");
  if (body.value("is_cover", false)) {
    // One cover per unit: the previous one gives the mark up.
    const std::string unitId = textOf(*found, "vehicle_unit_id");
    // The mark is cleared on every photo of the unit, the chosen one included, and set afterwards;
    // the other order would leave no cover. Sending is_cover as false does nothing, so a cover is
    // moved by marking another photo.
    for (Json &photo : media) {
      if (textOf(photo, "vehicle_unit_id") == unitId) photo["is_cover"] = false;
    }
    (*found)["is_cover"] = true;
  }
  // Just this photo's position changes; the others are not renumbered, so a full reorder takes one
  // request per photo moved.
  if (body.value("sort_order", Json()).is_number_integer()) (*found)["sort_order"] = body["sort_order"];
  save();
  return okData(Json{{"id", mediaId}});
}

void ApiStandin::routeVehicles() {
  using namespace api_standin_vehicles_detail;
  // The return type is spelled out because a plain lambda would return a copy, and changes to the
  // verification record would be lost. The default is stored only when the key is absent.
  const auto vehiclesOf = [this](const QString &slug, const char *key, const Json &empty) -> Json & {
    Json &workspace = state_["workspaces"][slug.toStdString()];
    if (!workspace.contains(key)) workspace[key] = empty;
    return workspace[key];
  };
  // Newest first, 30 a page unless asked for fewer; the cursor is the offset of the next page.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"), [vehiclesOf](const Caller &caller,
                                                                                         const LoopbackHttpRequest &request) {
    const QUrlQuery &query = request.query;
    const std::string status = query.queryItemValue(QStringLiteral("status")).toStdString();
    const std::string vehicleClass = query.queryItemValue(QStringLiteral("vehicle_class")).toStdString();
    const QString listed = query.queryItemValue(QStringLiteral("listed"));
    // A missing or malformed cursor reads as 0 and a negative one is raised to 0, so either starts
    // at the first page.
    const int offset = qMax(0, query.queryItemValue(QStringLiteral("cursor")).toInt());
    // A limit of 100 is cut to 30, and 0 or unreadable text becomes 1.
    const int limit = query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, query.queryItemValue(QStringLiteral("limit")).toInt(), 30) : 30;
    std::vector<Json> matching;
    for (const Json &unit : vehiclesOf(caller.slug, "vehicle_units", Json::array())) {
      if (!status.empty() && textOf(unit, "status") != status) continue;
      if (!vehicleClass.empty() && textOf(unit, "vehicle_class") != vehicleClass) continue;
      // Given at all, the filter is two-way: "true" keeps listed units and any other text keeps
      // unlisted ones. A unit without the flag counts as unlisted.
      if (!listed.isEmpty() && unit.value("listed", false) != (listed == QLatin1String("true"))) continue;
      matching.push_back(unit);
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "created_at") > textOf(b, "created_at"); });
    Json items = Json::array();
    for (int i = offset; i < int(matching.size()) && int(items.size()) < limit; ++i) items.push_back(matching[size_t(i)]);
    Json data{{"items", items}};
    // The offset counts into the filtered list, so the same filters must come with each page. With
    // the seven demo units and a limit of 3 the cursors are "3" and "6"; the third page holds one
    // unit and has no cursor, which tells the client to stop. An offset past the end gives an
    // empty page.
    if (offset + int(items.size()) < int(matching.size())) data["next_cursor"] = std::to_string(offset + int(items.size()));
    return okData(data);
  });
  // Counted from the dealer's own records, as the server counts them: new leads, bookings still pending,
  // test drives asked for and not yet answered.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"), [vehiclesOf](const Caller &caller, const LoopbackHttpRequest &) {
    // Rows that are not objects are skipped because value() would throw on them. A shop without
    // the list gets an empty one and counts 0.
    const auto count = [&](const char *list, const char *field, const char *value) {
      qint64 n = 0;
      for (const Json &row : vehiclesOf(caller.slug, list, Json::array())) {
        if (row.is_object() && row.value(field, std::string()) == value) ++n;
      }
      return n;
    };
    // The floor flags are false because each count goes through the whole list.
    return okData(Json{{"new_leads", count("vehicle_leads", "status", "new")}, {"new_leads_is_floor", false},
                       {"pending_bookings", count("vehicle_bookings", "outcome", "pending")}, {"pending_bookings_is_floor", false},
                       {"requested_test_drives", count("vehicle_test_drives", "status", "requested")},
                       {"requested_test_drives_is_floor", false}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), [vehiclesOf](const Caller &caller,
                                                                                                const LoopbackHttpRequest &) {
    const Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    // Just the status and reason are copied out; the upload counter and the submitted body live in
    // the same record and stay inside.
    Json shown{{"status", verification.value("status", "none")}};
    if (verification.contains("reason")) shown["reason"] = verification["reason"];
    return okData(shown);
  });
  // Each uploaded paper gets a key of its kind; the bytes are not kept.
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/vehicles/verification/upload"), [this, vehiclesOf](const Caller &caller,
                                                                                                             const LoopbackHttpRequest &request) {
    QString kind;
    bool hasFile = false;
    for (const FormPart &part : formParts(request)) {
      if (part.name == QLatin1String("kind")) kind = QString::fromUtf8(part.data);
      if (part.name == QLatin1String("file")) hasFile = !part.data.isEmpty();
    }
    // The kind is checked before it becomes part of the key, and an empty file counts as none.
    if (!hasFile || (kind != QLatin1String("trade_license") && kind != QLatin1String("owner_nid") && kind != QLatin1String("showroom_photo"))) {
      return refused(422, "bad_upload", "A file and its kind are needed");
    }
    Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    // The counter runs across the kinds: a licence uploaded first and an owner NID second get keys
    // ending in "trade_license/1" and "owner_nid/2".
    const int n = verification.value("uploads", 0) + 1;
    verification["uploads"] = n;
    save();
    return okData(Json{{"key", QStringLiteral("verification/%1/%2/%3").arg(caller.slug, kind).arg(n).toStdString()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/verification"), [this, vehiclesOf](const Caller &caller,
                                                                                                       const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The object test guards value(), which throws on other JSON; a body that is no object then
    // fails the check below and gets 422.
    const Json photos = body.is_object() ? body.value("showroom_photo_r2_keys", Json::array()) : Json::array();
    if (!body.is_object() || textOf(body, "trade_license_r2_key").empty() || textOf(body, "owner_nid_r2_key").empty() ||
        !photos.is_array() || photos.empty()) {
      return refused(422, "missing_documents", "The trade licence, owner NID and a showroom photo are needed");
    }
    Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    // The record is changed in place so its upload counter survives. Dropping the reason matters
    // because the status path shows it whenever it is present: the demo shop goes from rejected
    // with a reason to pending without one.
    verification["status"] = "pending";
    verification.erase("reason");
    verification["submitted"] = body;
    save();
    return okData(Json{{"status", "pending"}});
  });
  // Taking vehicles into stock: the intake wizard's and the bulk import's paths.
  VehicleIntakeStandin intake;
  intake.routeSignedIn = [this](const QString &method, const QString &path, VehicleIntakeStandin::Handler handler) {
    routeSignedIn(method, path, [handler](const Caller &caller, const LoopbackHttpRequest &request) { return handler(caller.slug, request); });
  };
  // Returns a reference so that what the intake writes lands in the shared state, where the unit
  // list and detail read it.
  intake.workspace = [this](const QString &slug) -> Json & { return state_["workspaces"][slug.toStdString()]; };
  intake.save = [this] { save(); };
  // Comes last, once the three callbacks it is given are set.
  routeVehicleIntake(intake);
}

}  // namespace tavro::test
