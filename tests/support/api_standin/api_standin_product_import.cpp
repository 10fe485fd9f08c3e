// The stand-in's bulk product import: every row of a file in one request, all created or none. A row is
// refused for what the server refuses (no name, a money figure that is not a whole amount within the cap,
// both prices or neither, an SKU that another product or an earlier row holds); a refused request names each
// row by its position and the products whose SKUs were taken. What it creates lands in the caller's
// catalogue, so the next pull brings the products to the device.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUuid>

#include <set>

namespace tavro::test {

namespace standin_product_import_detail {

using Json = nlohmann::ordered_json;

constexpr qint64 kMoneyCapMinor = 1'000'000'000'000;

bool isAmount(const Json &value) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(kMoneyCapMinor);
  const qint64 amount = value.get<qint64>();
  return amount >= 0 && amount <= kMoneyCapMinor;
}

std::string textOf(const Json &row, const char *key) {
  const auto found = row.find(key);
  return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string trimmedLower(const std::string &text) { return QString::fromStdString(text).trimmed().toLower().toStdString(); }

LoopbackHttpResponse importRefused(int status, const char *code, const std::string &message, Json details = Json()) {
  Json answer{{"ok", false}, {"error", Json{{"code", code}, {"message", message}}}};
  if (!details.is_null()) answer["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, answer);
}

// Why the server refuses one row, or nothing.
std::optional<std::pair<const char *, std::string>> rowProblem(const Json &row) {
  if (!row.is_object()) return std::pair{"invalid", std::string("A row must be an object")};
  if (trimmedLower(textOf(row, "name")).empty()) return std::pair{"name_required", std::string("Name is required")};
  for (const char *key : {"mrp_minor", "selling_price_minor", "selling_price_per_piece_minor", "reorder_level"}) {
    if (row.contains(key) && !isAmount(row[key])) {
      return std::pair{"invalid_amount", std::string(key) + " must be a whole amount from 0 to " + std::to_string(kMoneyCapMinor)};
    }
  }
  const bool packPrice = row.contains("selling_price_minor");
  const bool piecePrice = row.contains("selling_price_per_piece_minor");
  if (packPrice == piecePrice) {
    return std::pair{"price_required", std::string("Send exactly one of selling_price_minor and selling_price_per_piece_minor")};
  }
  if (row.contains("pack_size") && (!row["pack_size"].is_number_integer() || row["pack_size"].get<qint64>() < 1)) {
    return std::pair{"invalid_pack", std::string("pack_size must be a whole number of pieces")};
  }
  return std::nullopt;
}

// The product the server keeps for a row: its pack's price, whichever price the row gave.
Json productOf(const Json &row) {
  Json product = Json::object();
  product["id"] = "prd_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
  const std::string sku = textOf(row, "sku");
  product["sku"] = sku.empty() ? product["id"] : Json(sku);
  for (const char *key : {"name", "name_bn", "generic_name", "strength", "dosage_form", "manufacturer", "base_uom",
                          "ncd_class", "uom_hierarchy_json"}) {
    if (row.contains(key)) product[key] = row[key];
  }
  const qint64 packSize = row.value("pack_size", qint64(1));
  product["pack_size"] = packSize;
  const qint64 price = row.contains("selling_price_minor") ? row["selling_price_minor"].get<qint64>()
                                                           : row["selling_price_per_piece_minor"].get<qint64>() * packSize;
  product["selling_price_minor"] = price;
  product["mrp_minor"] = row.value("mrp_minor", price);
  if (row.contains("reorder_level")) product["reorder_level"] = row["reorder_level"];
  product["is_antibiotic"] = row.value("is_antibiotic", false);
  product["rx_required"] = row.value("rx_required", false);
  product["status"] = "active";
  product["inventory_mode"] = "pooled";
  product["updated_at"] = QDateTime::currentSecsSinceEpoch();
  return product;
}

}  // namespace standin_product_import_detail

void ApiStandin::routeProductImport() {
  using namespace standin_product_import_detail;
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/import"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!holds(caller.user, "inventory.manage")) {
      return importRefused(403, "forbidden", "You may not add products");
    }
    const Json body = request.bodyJson();
    if (!body.is_object() || !body.contains("rows") || !body["rows"].is_array() || body["rows"].empty()) {
      return importRefused(400, "validation_error", "rows must be a non-empty list");
    }
    const Json &rows = body["rows"];
    if (rows.size() > 500) return importRefused(400, "too_many_rows", "At most 500 rows in one import");
    std::vector<Json> &products = productsOf(caller.slug);
    Json errors = Json::array();
    Json existing = Json::array();
    std::set<std::string> skusInFile;
    for (std::size_t index = 0; index < rows.size(); ++index) {
      const Json &row = rows[index];
      if (const auto problem = rowProblem(row)) {
        errors.push_back(Json{{"index", index}, {"error", problem->first}, {"message", problem->second}});
        continue;
      }
      const std::string sku = trimmedLower(textOf(row, "sku"));
      if (sku.empty()) continue;
      if (!skusInFile.insert(sku).second) {
        errors.push_back(Json{{"index", index}, {"error", "duplicate_sku"}, {"message", "This SKU is on an earlier row"}});
        continue;
      }
      for (const Json &product : products) {
        if (trimmedLower(product.value("sku", std::string())) != sku) continue;
        errors.push_back(Json{{"index", index}, {"error", "sku_taken"}, {"message", "Another product has this SKU"}});
        existing.push_back(product.value("name", std::string()));
        break;
      }
    }
    if (!errors.empty()) {
      return importRefused(422, "validation_failed", "Some rows were refused; nothing was imported",
                           Json{{"errors", errors}, {"existing", existing}});
    }
    for (const Json &row : rows) products.push_back(productOf(row));
    save();
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"created", rows.size()}}}});
  });
}

}  // namespace tavro::test
