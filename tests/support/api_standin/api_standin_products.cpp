// The shop's products changed one by one or in bulk, as the server books them: the storefront categories
// (the distinct "category" values with their product and listed counts, and a rename that may merge two),
// archiving many at once, the hidden products priced per pack again, a product's edit (its variant link, its
// website page), its photos, which social shops list it, and its removal, which a manager approves with
// their PIN. Each change marks the product
// changed, so that the next catalog pull brings it to the devices.
#include "tests/support/api_standin/api_standin.h"

#include "tests/support/multipart_parts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdint>

#include <map>
#include <set>

namespace tavro::test {

namespace api_standin_products_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse productOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse productRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Gives an empty string for a missing key, a value that is not text, or an object that is not one.
// Callers can therefore compare ids and statuses without checking types first, but cannot tell a
// missing text from an empty one.
std::string productText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The caller's rights as her role gives them now (a custom role's own keys).
bool changesProducts(const Json &user) { return ApiStandin::holds(user, "inventory.manage"); }

bool archived(const Json &product) { return productText(product, "status") == "archived"; }

// A product's removal is attested by the signed-in manager's own PIN, sent as the hash of "<user id>:<pin>"
// beside that user's id; none when it holds.
std::optional<LoopbackHttpResponse> deleteAttestationRefusal(const Json &workspace, const Json &body, const std::string &callerId) {
  // Without a hash the answer has its own code, so a client can tell "ask for the PIN" from "the
  // PIN was wrong".
  const std::string hash = productText(body, "manager_pin_hash");
  if (hash.empty()) return productRefused(422, "manager_pin_required", "The manager PIN is required to delete a product");
  // The approver may be someone other than the caller; when the body names nobody, the caller
  // approves for herself.
  const std::string userId = productText(body, "manager_user_id").empty() ? callerId : productText(body, "manager_user_id");
  for (const Json &user : workspace.value("users", Json::array())) {
    if (productText(user, "id") != userId || !user.contains("pin")) continue;
    // For user "u1" with PIN "1234" the hashed text is "u1:1234". The hex is in lower case and
    // compared exactly, so a hash sent in capitals does not match.
    const std::string expected = QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + productText(user, "pin")),
                                                          QCryptographicHash::Sha256).toHex().toStdString();
    // Leaves the loop for the shared refusal below. The role is looked at only after the hash
    // matches, so a wrong PIN gets the same answer whatever the user's role.
    if (expected != hash) break;
    const std::string role = productText(user, "role");
    if (role != "owner" && role != "admin" && role != "manager") {
      return productRefused(422, "manager_pin_invalid", "That PIN is not a manager's");
    }
    return std::nullopt;
  }
  // Reached for an unknown user, a user with no PIN and a wrong hash alike.
  return productRefused(422, "manager_pin_invalid", "The manager PIN is not right");
}

LoopbackHttpResponse productRefusedWith(int status, const char *code, const char *message, const Json &details) {
  // The details go beside the error, as the server writes them.
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}, {"details", details}});
}

}  // namespace api_standin_products_detail

// Registers the product paths that are fixed text; those holding a product's id are taken apart in
// answerProductPath.
void ApiStandin::routeProducts() {
  using namespace api_standin_products_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    // In the order first met, each with how many products hold it and how many of those the storefront lists.
    std::vector<std::string> order;
    // The map sorts by name, which is why the order of first meeting is kept in the separate list
    // above.
    std::map<std::string, std::pair<qint64, qint64>> counts;
    qint64 uncategorized = 0;
    for (const Json &product : productsOf(caller.slug)) {
      // Archived products enter none of the three counts, so a category held only by archived ones
      // is not listed.
      if (archived(product)) continue;
      // Spaces at the ends do not make another category, but case does: " Tea " counts with "Tea",
      // while "tea" stands by itself.
      const std::string category = QString::fromStdString(productText(product, "category")).trimmed().toStdString();
      if (category.empty()) {
        ++uncategorized;
        continue;
      }
      // Must come before the lookup below, which creates the entry and would make each category
      // look already met.
      if (!counts.count(category)) order.push_back(category);
      auto &[products, listed] = counts[category];
      ++products;
      // A product without the flag counts as listed.
      if (product.value("hidden_online", false) != true) ++listed;
    }
    Json categories = Json::array();
    for (const std::string &value : order) {
      categories.push_back(Json{{"value", value}, {"product_count", counts[value].first}, {"listed_count", counts[value].second}});
    }
    return productOk(Json{{"column", "category"}, {"categories", categories}, {"uncategorized_count", uncategorized}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!changesProducts(caller.user)) return productRefused(403, "forbidden", "Renaming a category needs the right to manage the inventory");
    const Json body = request.bodyJson();
    const QString from = QString::fromStdString(productText(body, "from")).trimmed();
    const QString to = QString::fromStdString(productText(body, "to")).trimmed();
    if (from.isEmpty() || to.isEmpty()) return productRefused(422, "validation_failed", "Both the category and its new name are needed");
    // The size is in UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two.
    if (to.size() > 60) return productRefused(422, "validation_failed", "A category name has at most 60 characters");
    // Answered before the catalogue is read: renaming a name to itself succeeds with nothing
    // updated, even if no product holds it.
    if (from == to) return productOk(Json{{"updated", 0}, {"merged", false}, {"noop", true}, {"case_only", false}});
    // Whether a product already holds the new name, which makes the rename a merge. Archived
    // products take part here, unlike in the category list.
    bool existed = false;
    // Pointers into the shop's own list; they hold because nothing is added to or removed from
    // that list before they are used.
    std::vector<Json *> moving;
    for (Json &product : productsOf(caller.slug)) {
      const QString category = QString::fromStdString(productText(product, "category")).trimmed();
      if (category == from) moving.push_back(&product);
      else if (category == to) existed = true;
    }
    // Decided before the first write, so a refused rename changes nothing.
    if (moving.empty()) return productRefused(404, "not_found", "No product holds that category");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (Json *product : moving) {
      (*product)["category"] = to.toStdString();
      (*product)["updated_at"] = now;
    }
    // Marks the workspace's catalogue as changed, besides the new "updated_at" of each product,
    // and then the state is saved.
    dirtyCatalogs_.insert(caller.slug);
    save();
    // "Tea" to "tea" is a change of case only if no product held "tea" before; if one did, the
    // answer says merged instead.
    const bool caseOnly = !existed && from.compare(to, Qt::CaseInsensitive) == 0;
    return productOk(Json{{"updated", qint64(moving.size())}, {"merged", existed}, {"noop", false}, {"case_only", caseOnly}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-status"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!changesProducts(caller.user)) return productRefused(403, "forbidden", "Archiving products needs the right to manage the inventory");
    const Json body = request.bodyJson();
    const std::string status = productText(body, "status");
    if (status != "archived" && status != "active") return productRefused(422, "validation_failed", "status is archived or active");
    // The size limit counts the list as sent, before repeats are dropped. The checks run from left
    // to right, so "ids" is read only once it is known to be there.
    if (!body.contains("ids") || !body["ids"].is_array() || body["ids"].empty() || body["ids"].size() > 500) {
      return productRefused(422, "validation_failed", "1 to 500 product ids are needed");
    }
    // Repeated ids fall together, and entries that are not text are passed over without an error.
    std::set<std::string> ids;
    for (const Json &id : body["ids"]) {
      if (id.is_string()) ids.insert(id.get<std::string>());
    }
    qint64 updated = 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (Json &product : productsOf(caller.slug)) {
      // Products already in the wanted status keep their "updated_at" and are not counted. With
      // three ids sent, one unknown and one already archived, "updated" is 1.
      if (!ids.count(productText(product, "id")) || productText(product, "status") == status) continue;
      product["status"] = status;
      product["updated_at"] = now;
      ++updated;
    }
    // With nothing changed the catalogue is not marked.
    if (updated > 0) dirtyCatalogs_.insert(caller.slug);
    save();
    return productOk(Json{{"updated", updated}});
  });
  // Which social shops list each product asked for ("ids", comma separated): "include", "exclude" or the
  // shop's "default"; products not found are left out.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/products/channels"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Decoded before the split, so commas sent as %2C separate ids too; empty parts, as in "a,,b",
    // are dropped.
    const QStringList ids = request.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Json channels = Json::object();
    for (const Json &product : productsOf(caller.slug)) {
      const std::string id = productText(product, "id");
      if (!ids.contains(QString::fromStdString(id))) continue;
      const std::string channel = productText(product, "meta_channel");
      // A product that never had a choice stored reads the same as one set to "default" by the
      // PATCH below.
      channels[id] = channel.empty() ? std::string("default") : channel;
    }
    return productOk(Json{{"channels", channels}});
  });
  // The products hidden from the website because their price was a piece's while the site sells packs: each
  // priced per pack (the piece's price times the pack size, at most the printed price) and shown again; one
  // without a pack size is left for a person to price.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!changesProducts(caller.user)) return productRefused(403, "forbidden", "Changing prices needs the right to manage the inventory");
    if (request.bodyJson().value("all", false) != true) return productRefused(422, "validation_failed", "all must be true");
    qint64 converted = 0, skipped = 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (Json &product : productsOf(caller.slug)) {
      // The hidden flag is what marks a price as still being per piece, so visible products are
      // left alone; multiplying theirs would raise a price that is already per pack.
      if (product.value("hidden_online", false) != true || archived(product)) continue;
      const qint64 pack = product.value("pack_size", qint64(0));
      // A missing pack size reads as 0 and lands here: the product is counted as skipped and stays
      // hidden. A pack of 1 passes and keeps its price, unless the printed price is lower.
      if (pack < 1) {
        ++skipped;
        continue;
      }
      const qint64 piece = product.value("selling_price_minor", qint64(0));
      const qint64 mrp = product.value("mrp_minor", qint64(0));
      // Tests by division whether the product would overflow, and takes the largest value if so.
      // The test for a positive piece price comes first, since it also keeps the division from
      // dividing by zero.
      const qint64 perPack = piece > 0 && pack > INT64_MAX / piece ? INT64_MAX : piece * pack;
      // A piece at 350 in a pack of 10 makes 3500; with a printed price of 3200 the pack is kept
      // at 3200. A printed price of 0, or none, sets no cap.
      product["selling_price_minor"] = mrp > 0 ? std::min(perPack, mrp) : perPack;
      // Clearing the flag also keeps a second run from multiplying the same price again.
      product["hidden_online"] = false;
      product["updated_at"] = now;
      ++converted;
    }
    if (converted > 0) dirtyCatalogs_.insert(caller.slug);
    save();
    return productOk(Json{{"converted", converted}, {"skipped", skipped}});
  });
}

// PATCH "/api/products/<id>" (an edit), DELETE "/api/products/<id>" (approved by a manager's PIN) and POST
// "/api/products/<id>/reprice-units" (its units in stock given its selling price); none for other paths.
std::optional<LoopbackHttpResponse> ApiStandin::answerProductPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_products_detail;
  // The leading slash gives an empty first segment, so the fixed words start at index 1.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "products", id
  // The social shops' path has "products" at index 3 and the id at index 4, one place further than
  // the paths below.
  if (request.method == QLatin1String("PATCH") && segments.size() == 6 && segments.at(2) == QLatin1String("meta-commerce") &&
      segments.at(3) == QLatin1String("products") && segments.at(5) == QLatin1String("channel")) {
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return productRefused(401, "unauthenticated", "Session expired");
    if (!changesProducts(caller->user)) return productRefused(403, "forbidden", "Listing a product needs the right to manage the inventory");
    // A body that is not an object gives an empty text here and is refused like an unknown choice.
    const std::string channel = productText(request.bodyJson(), "meta_channel");
    if (channel != "include" && channel != "exclude" && channel != "default") {
      return productRefused(422, "validation_failed", "meta_channel is include, exclude or default");
    }
    for (Json &product : productsOf(caller->slug)) {
      if (productText(product, "id") != segments.at(4).toStdString()) continue;
      product["meta_channel"] = channel;
      product["updated_at"] = QDateTime::currentSecsSinceEpoch();
      dirtyCatalogs_.insert(caller->slug);
      save();
      return productOk(Json{{"id", product["id"]}, {"meta_channel", channel}});
    }
    return productRefused(404, "not_found", "No such product");
  }
  // Tested before the methods below: both the list path and the longer one with a photo's key go
  // to the photo handler, which gives no value for a method it does not serve.
  if (segments.size() >= 5 && segments.at(2) == QLatin1String("products") &&
      (segments.at(4) == QLatin1String("image") || segments.at(4) == QLatin1String("images"))) {
    return answerProductImagePath(request, segments);
  }
  // Brings the units in stock to the product's present selling price, which is read from the
  // catalogue and not from the request.
  if (request.method == QLatin1String("POST") && segments.size() == 5 && segments.at(2) == QLatin1String("products") &&
      segments.at(4) == QLatin1String("reprice-units")) {
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return productRefused(401, "unauthenticated", "Session expired");
    if (!changesProducts(caller->user)) return productRefused(403, "forbidden", "Repricing needs the right to manage the inventory");
    const std::string id = segments.at(3).toStdString();
    const Json *product = nullptr;
    for (const Json &candidate : productsOf(caller->slug)) {
      if (productText(candidate, "id") == id) product = &candidate;
    }
    if (!product) return productRefused(404, "not_found", "No such product");
    const qint64 price = product->value("selling_price_minor", qint64(0));
    qint64 repriced = 0;
    for (Json &unit : unitsOf(caller->slug)) {
      // Units in any other status, such as those already sold, keep the price they have.
      if (productText(unit, "product_id") != id || productText(unit, "status") != "in_stock") continue;
      // A unit with no price reads as -1, so it differs even from a product price of 0 and gets
      // that price written. Units already at the price are neither touched nor counted, so a
      // second call answers 0.
      if (unit.value("selling_price_minor", qint64(-1)) == price) continue;
      unit["selling_price_minor"] = price;
      touchStock(caller->slug, unit);
      ++repriced;
    }
    save();
    return productOk(Json{{"repriced", repriced}});
  }
  const bool patch = request.method == QLatin1String("PATCH"), remove = request.method == QLatin1String("DELETE");
  // From here on only an edit or a removal of exactly "/api/products/<id>" is answered. The size
  // is tested before the segments are read, as a shorter path has no such index.
  if ((!patch && !remove) || segments.size() != 4 || segments.at(2) != QLatin1String("products")) return std::nullopt;
  // The collection's own paths are no product ids.
  static const QStringList own{QStringLiteral("import"), QStringLiteral("categories"), QStringLiteral("bulk-status"),
                               QStringLiteral("bulk-prices"), QStringLiteral("bulk-serialize"), QStringLiteral("facets"),
                               QStringLiteral("convert-pack-prices")};
  // Without this, a PATCH or DELETE on such a path would be taken for a product with that name and
  // end as "not found" here.
  if (own.contains(segments.at(3))) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return productRefused(401, "unauthenticated", "Session expired");
  if (!changesProducts(caller->user)) return productRefused(403, "forbidden", "Changing a product needs the right to manage the inventory");
  const std::string id = segments.at(3).toStdString();
  const Json body = request.bodyJson();
  for (Json &product : productsOf(caller->slug)) {
    if (productText(product, "id") != id) continue;
    // The removal runs its checks in a fixed order, PIN, stock, units and then sales, and answers
    // with the first that fails. Nothing is written before all four have passed.
    if (remove) {
      const Json &workspace = state_["workspaces"][caller->slug.toStdString()];
      if (std::optional<LoopbackHttpResponse> refused = deleteAttestationRefusal(workspace, body, productText(caller->user, "id"))) {
        return refused;
      }
      // Only a product made by mistake goes: one with stock, units or sales is archived instead.
      qint64 stock = 0;
      // The stock is summed over the product's batches: two batches of 5 and 3 refuse the removal
      // with "stock_qty" 8.
      for (const Json &batch : batchesOf(caller->slug)) {
        if (productText(batch, "product_id") == id) stock += batch.value("stock_qty", qint64(0));
      }
      if (stock > 0) {
        return productRefusedWith(409, "product_has_stock", "This product has stock on hand", Json{{"stock_qty", stock}});
      }
      qint64 units = 0;
      // Units count whatever their status, so a product whose only unit has left the shop is
      // refused as well.
      for (const Json &unit : unitsOf(caller->slug)) {
        if (productText(unit, "product_id") == id) ++units;
      }
      if (units > 0) return productRefusedWith(409, "product_has_units", "This product has IMEI/serial units", Json{{"units", units}});
      for (const Json &sale : sales(caller->slug)) {
        // A sale's lines are looked for under both names; a sale lacking one of them gives an
        // empty list for it.
        for (const char *list : {"lines", "items"}) {
          for (const Json &line : sale.value(list, Json::array())) {
            if (productText(line, "product_id") == id) return productRefused(409, "product_has_sales", "This product has sales history");
          }
        }
      }
      // Gone for good; the devices learn of it as an archived product at their next pull.
      product["status"] = "archived";
      // The record stays in the list: the next pull needs it there to report the product as
      // archived.
      product["deleted_at"] = QDateTime::currentSecsSinceEpoch();
    } else {
      // What the edit sends is kept as sent (the variant link, the website page's fields); the id stays.
      if (!body.is_object()) return productRefused(400, "bad_request", "A product edit is a JSON object");
      // A merge, not a replacement: fields the body leaves out keep their values, and a field sent
      // as null is stored as null instead of being removed.
      for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() != "id") product[it.key()] = it.value();
      }
    }
    // Set after the merge, so an "updated_at" sent in the edit does not stay.
    product["updated_at"] = QDateTime::currentSecsSinceEpoch();
    dirtyCatalogs_.insert(caller->slug);
    save();
    // An edit answers with the whole product as it now stands, a removal only with the id.
    return productOk(remove ? Json{{"id", id}, {"deleted", true}} : product);
  }
  return productRefused(404, "not_found", "No such product");
}

std::optional<ApiStandin::Json> ApiStandin::product(const QString &slug, const QString &productId) {
  for (const Json &known : productsOf(slug)) {
    if (api_standin_products_detail::productText(known, "id") == productId.toStdString()) return known;
  }
  return std::nullopt;
}

// Applies an edit given as "product_id" and "fields", outside the PATCH route. It looks at neither
// rights nor PIN, so the caller has to settle those first. False means that no product has the id,
// and then nothing is marked or saved.
bool ApiStandin::applyProductUpdate(const QString &slug, const Json &payload) {
  using namespace api_standin_products_detail;
  const std::string id = productText(payload, "product_id");
  const Json fields = payload.value("fields", Json::object());
  for (Json &product : productsOf(slug)) {
    if (productText(product, "id") != id) continue;
    // With "fields" of another type no value changes, yet the product is still stamped as updated
    // and the answer is true.
    if (fields.is_object()) {
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        // The attestation goes with the change; it is no field of the product.
        if (it.key() == "id" || it.key() == "manager_pin_hash" || it.key() == "manager_user_id") continue;
        product[it.key()] = it.value();
      }
    }
    product["updated_at"] = QDateTime::currentSecsSinceEpoch();
    dirtyCatalogs_.insert(slug);
    save();
    return true;
  }
  return false;
}

// A product's photos: POST ".../image" (one photo uploaded, added to the gallery), PATCH ".../images" (the
// gallery's order, or photos taken off it: only keys it holds) and GET ".../image/<key>" (the photo itself,
// where the gallery's links point).
std::optional<LoopbackHttpResponse> ApiStandin::answerProductImagePath(const LoopbackHttpRequest &request, const QStringList &segments) {
  using namespace api_standin_products_detail;
  // The three forms cannot overlap: they differ in method, and the read has one more segment for
  // the photo's key.
  const bool upload = request.method == QLatin1String("POST") && segments.size() == 5 && segments.at(4) == QLatin1String("image");
  const bool order = request.method == QLatin1String("PATCH") && segments.size() == 5 && segments.at(4) == QLatin1String("images");
  const bool read = request.method == QLatin1String("GET") && segments.size() == 6 && segments.at(4) == QLatin1String("image");
  if (!upload && !order && !read) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return productRefused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(3).toStdString();
  Json *product = nullptr;
  for (Json &candidate : productsOf(caller->slug)) {
    if (productText(candidate, "id") == id) product = &candidate;
  }
  if (!product) return productRefused(404, "not_found", "No such product");
  // The photos' bytes are kept per workspace, apart from the products, which carry only a key and
  // a link; catalogue answers would otherwise hold whole images. Before the first upload this is
  // null.
  Json &files = state_["workspaces"][caller->slug.toStdString()]["product_image_files"];
  if (read) {
    const std::string key = segments.at(5).toStdString();
    // The null of a workspace without photos is caught by the first test. The last one ties the
    // key to the product in the path, so a key of another product's photo is not found here.
    if (!files.is_object() || !files.contains(key) || productText(files[key], "product_id") != id) {
      return productRefused(404, "not_found", "No such photo");
    }
    LoopbackHttpResponse photo;
    photo.status = 200;
    photo.headers.add(QByteArrayLiteral("Content-Type"), QByteArray::fromStdString(productText(files[key], "content_type")));
    // The bytes are stored as base64, because a JSON string holds text and raw image data is not
    // valid UTF-8.
    photo.body = QByteArray::fromBase64(QByteArray::fromStdString(productText(files[key], "data")));
    return photo;
  }
  // Placed after the read has returned: seeing a photo needs only a session, changing the gallery
  // needs the right.
  if (!changesProducts(caller->user)) return productRefused(403, "forbidden", "Changing a product's photos needs the right to manage the inventory");
  // A working copy. It goes back into the product only after the checks of either branch have
  // passed, so a refused request leaves the gallery as it was.
  Json images = product->value("images", Json::array());
  if (upload) {
    const QList<FormPart> parts = formParts(request);
    // The photo is the first form part named "file"; other parts are ignored.
    const auto file = std::find_if(parts.begin(), parts.end(), [](const FormPart &part) { return part.name == QLatin1String("file"); });
    if (file == parts.end() || file->data.isEmpty()) return productRefused(400, "file_missing", "No photo was sent");
    static const QList<QByteArray> kinds{QByteArrayLiteral("image/jpeg"), QByteArrayLiteral("image/png"), QByteArrayLiteral("image/webp")};
    // Judged by the type the form part declares, which must equal one of the three.
    if (!kinds.contains(file->contentType)) return productRefused(415, "invalid_media_type", "A photo is a JPEG, PNG or WebP image");
    // The limit is 5,242,880 bytes, and a photo of exactly that size is still taken.
    if (file->data.size() > 5 * 1024 * 1024) return productRefused(413, "file_too_large", "A photo is at most 5 MB");
    // Checked before the new photo is added: with seven held the eighth goes in, with eight held
    // the upload is refused.
    if (images.size() >= 8) return productRefused(422, "gallery_full", "A product has at most 8 photos");
    const std::string key = "img_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
    files[key] = Json{{"product_id", id}, {"content_type", file->contentType.toStdString()}, {"data", file->data.toBase64().toStdString()}};
    images.push_back(Json{{"key", key}, {"url", origin().toStdString() + "/api/products/" + id + "/image/" + key}});
  } else {
    const Json body = request.bodyJson();
    if (!body.contains("keys") || !body["keys"].is_array()) return productRefused(422, "validation_failed", "keys must be a list");
    // The list sent becomes the gallery: with a, b and c held, the keys c, a leave c first, then
    // a, and take b off. An empty list takes all photos off. The bytes of b are not removed from
    // the stored files.
    Json ordered = Json::array();
    for (const Json &key : body["keys"]) {
      const auto held = std::find_if(images.begin(), images.end(), [&](const Json &image) { return image.value("key", Json()) == key; });
      // One unknown key refuses the whole order, so photos cannot be added this way.
      if (held == images.end()) return productRefused(422, "unknown_image", "The gallery holds no photo with that key");
      ordered.push_back(*held);
    }
    // The first photo of the new order also becomes the product's "image_url" below, which turns
    // null when the gallery is empty.
    images = std::move(ordered);
  }
  (*product)["images"] = images;
  (*product)["image_url"] = images.empty() ? Json() : images.front()["url"];
  (*product)["updated_at"] = QDateTime::currentSecsSinceEpoch();
  // Both branches end here, so an upload and a new order are marked and saved in the same way.
  dirtyCatalogs_.insert(caller->slug);
  save();
  return productOk(Json{{"images", images}});
}

}  // namespace tavro::test
