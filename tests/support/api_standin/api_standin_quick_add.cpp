// The stand-in's central product catalogue look-up by barcode and the online product create behind the
// counter's quick-add: a few packaged goods the demo supermarket does not stock yet, each found by its code;
// a create stores the product in the caller's catalogue (so the next pull brings it to the device) and
// refuses a second product of the same name or barcode as the server does.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUuid>

namespace tavro::test {

namespace standin_quick_add_detail {

using Json = nlohmann::ordered_json;

// A row holds bare pointers to string literals, so the table can be constexpr and nothing owns or
// frees them. Only packUom may be nullptr: centralItemJson tests that one and hands the other
// texts on unchecked.
struct CentralItem {
  const char *barcode;
  const char *name;
  const char *nameBn;
  const char *brand;
  const char *category;
  int packQty;  // 0: none known
  const char *packUom;
  qint64 mrpMinor;  // 0: no printed price
};

// Codes a cashier can type at the demo supermarket's counter to walk the quick-add.
constexpr CentralItem kCentralItems[] = {
    {"8941000012346", "Cocola Egg Noodles Family Pack 496 g", "কোকোলা এগ নুডলস ফ্যামিলি প্যাক ৪৯৬ গ্রাম", "Cocola",
     "noodles", 8, "pack", 16000},
    {"8941100600013", "Pran Mango Juice 250 ml", "প্রাণ ম্যাঙ্গো জুস ২৫০ মিলি", "Pran", "juice", 0, nullptr, 3000},
    {"8941200700010", "Radhuni Turmeric Powder 200 g", "রাঁধুনী হলুদ গুঁড়া ২০০ গ্রাম", "Radhuni", "spices", 0, nullptr, 0},
};

// An unknown pack is left out while an unknown price is sent as 0. The turmeric therefore answers
// mrp_minor 0 with no pack_qty or pack_uom, and the noodles answer pack_qty 8 and pack_uom "pack".
Json centralItemJson(const CentralItem &item) {
  Json json{{"id", std::string("gc_") + item.barcode}, {"name", item.name}, {"name_bn", item.nameBn},
            {"brand_name", item.brand}, {"category_slug", item.category}, {"barcode", item.barcode},
            {"mrp_minor", item.mrpMinor}};
  if (item.packQty > 0) json["pack_qty"] = item.packQty;
  if (item.packUom) json["pack_uom"] = item.packUom;
  return json;
}

// The default details are a null Json, which leaves the key out altogether. When given, they stand
// beside "error" and not inside it.
LoopbackHttpResponse refusal(int status, const char *code, const std::string &message, Json details = Json()) {
  Json answer{{"ok", false}, {"error", Json{{"code", code}, {"message", message}}}};
  if (!details.is_null()) answer["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, answer);
}

// The lowering goes through QString so that it covers letters beyond ASCII. Only the ends are
// trimmed: " pran mango juice 250 ML " becomes "pran mango juice 250 ml", but a doubled space
// inside a name still makes it a different name.
std::string lowerTrimmed(const std::string &text) {
  return QString::fromStdString(text).trimmed().toLower().toStdString();
}

}  // namespace standin_quick_add_detail

ApiStandin::Json ApiStandin::groceryCatalogueItems() {
  Json items = Json::array();
  for (const standin_quick_add_detail::CentralItem &item : standin_quick_add_detail::kCentralItems) {
    items.push_back(standin_quick_add_detail::centralItemJson(item));
  }
  return items;
}

void ApiStandin::routeQuickAdd() {
  using namespace standin_quick_add_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/lookup"), [](const Caller &, const LoopbackHttpRequest &request) {
    const std::string code = request.query.queryItemValue(QStringLiteral("barcode")).toStdString();
    for (const CentralItem &item : kCentralItems) {
      // Codes are compared as text, so leading zeros count. A request without the parameter gives
      // an empty code, which equals no row and ends in the 404.
      if (code == item.barcode) return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", centralItemJson(item)}});
    }
    return refusal(404, "not_found", "No catalogue item has this barcode");
  });

  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The order of these tests matters: body is const, and indexing a const json by a key it lacks
    // is undefined, so contains() has to come first. A name of blanks only counts as no name.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string() ||
        lowerTrimmed(body["name"].get<std::string>()).empty()) {
      return refusal(400, "validation_error", "A product needs a name");
    }
    const std::string name = body["name"].get<std::string>();
    const std::string barcode = body.value("barcode", std::string());
    const bool allowDuplicate = body.value("allow_duplicate", false);
    // This has to stay a reference, since the push_back below must reach the workspace's stored
    // list and not a copy.
    std::vector<Json> &products = productsOf(caller.slug);
    for (const Json &product : products) {
      // An empty barcode skips this test, so many products may go without one. allow_duplicate
      // does not lift it, and the first product in list order that matches by code or name decides
      // which refusal is sent.
      if (!barcode.empty() && product.value("barcode", std::string()) == barcode) {
        return refusal(409, "barcode_conflict", "This barcode is already on another product");
      }
      if (!allowDuplicate && lowerTrimmed(product.value("name", std::string())) == lowerTrimmed(name)) {
        return refusal(409, "duplicate_product", "A matching product already exists",
                       Json{{"reason", "name"}, {"existing_product_id", product.value("id", std::string())},
                            {"existing_product_name", product.value("name", std::string())}});
      }
    }
    Json created = body;
    // The stored product starts as a copy of the whole body, so fields not named here, such as
    // selling_price_minor, are kept. The flag only steers this request and must not become part of
    // the product.
    created.erase("allow_duplicate");
    // Id128 gives 32 hex digits without braces or dashes, of which 12 are kept, so an id is 16
    // characters long. Any id or sku in the body is overwritten.
    created["id"] = "prd_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    created["sku"] = created["id"];
    created["status"] = "active";
    created["inventory_mode"] = body.value("inventory_mode", std::string("pooled"));
    created["pack_size"] = body.value("pack_size", qint64(1));
    created["updated_at"] = QDateTime::currentSecsSinceEpoch();
    // The product goes in before save(), so that the saved state includes it.
    products.push_back(created);
    save();
    return LoopbackHttpResponse::json(201, Json{{"ok", true},
                                                {"data", Json{{"product", Json{{"id", created["id"]}, {"name", name},
                                                                               {"inventory_mode", created["inventory_mode"]}}}}}});
  });
}

}  // namespace tavro::test
