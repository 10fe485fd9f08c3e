// The Data & privacy paths as the stand-in keeps them: the export manifest ("/api/exports/data/manifest")
// listing each table of the shop with its row count and a relative download address, each table as a CSV
// file built from what the stand-in holds (its scalar fields as columns, in the order they first appear), and
// the owner's deletion request ("/api/tenants/me/self-delete"), checked against the owner's own password and
// remembered, so a second request is told the account is already scheduled.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/util/csv.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

namespace tavro::test {

namespace api_standin_exports_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

QVariant cellOf(const Json &value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return QVariant::fromValue<qlonglong>(value.get<qint64>());
  if (value.is_number()) return value.get<double>();
  return QVariant();
}

// Rows of objects as CSV: every key holding a scalar is a column, in the order the keys first appear.
QByteArray rowsAsCsv(const std::vector<Json> &rows) {
  std::vector<std::string> columns;
  for (const Json &row : rows) {
    if (!row.is_object()) continue;
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (it->is_structured()) continue;
      if (std::find(columns.begin(), columns.end(), it.key()) == columns.end()) columns.push_back(it.key());
    }
  }
  QVariantList header;
  for (const std::string &column : columns) header.append(QString::fromStdString(column));
  QList<QVariantList> lines;
  for (const Json &row : rows) {
    if (!row.is_object()) continue;
    QVariantList cells;
    for (const std::string &column : columns) cells.append(row.contains(column) ? cellOf(row[column]) : QVariant());
    lines.append(cells);
  }
  return csvBytes(csvDocument(header, lines));
}

std::vector<Json> arrayRows(const Json &value) {
  std::vector<Json> rows;
  if (value.is_array()) {
    for (const Json &row : value) rows.push_back(row);
  }
  return rows;
}

}  // namespace api_standin_exports_detail

void ApiStandin::routeExports() {
  using namespace api_standin_exports_detail;
  // The tables a shop can take out, each read afresh from what the stand-in holds now.
  struct Table {
    const char *key;
    std::function<std::vector<Json>(const QString &slug)> rows;
  };
  const std::vector<Table> tables = {
      {"products", [this](const QString &slug) { return productsOf(slug); }},
      {"batches", [this](const QString &slug) { return batchesOf(slug); }},
      {"product_units", [this](const QString &slug) { return unitsOf(slug); }},
      {"customers", [this](const QString &slug) { return arrayRows(state_["workspaces"][slug.toStdString()]["customers"]); }},
      {"sales", [this](const QString &slug) {
         const QList<Json> list = sales(slug);
         return std::vector<Json>(list.begin(), list.end());
       }},
      {"sale_items", [this](const QString &slug) {
         std::vector<Json> items;
         for (const Json &sale : sales(slug)) {
           for (const Json &line : arrayRows(sale.value("lines", Json::array()))) items.push_back(line);
         }
         return items;
       }},
      {"expenses", [this](const QString &slug) { return arrayRows(expenseStateOf(slug)["expenses"]); }},
      {"stock_movements", [this](const QString &slug) { return arrayRows(stockMovementsOf(slug)); }},
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), [tables](const Caller &caller, const LoopbackHttpRequest &) {
    const std::string role = textOf(caller.user, "role");
    if (role != "owner" && role != "admin") return refused(403, "forbidden", "Only owners and admins export data");
    Json entities = Json::array();
    for (const Table &table : tables) {
      entities.push_back(Json{{"entity", table.key},
                              {"row_count", qint64(table.rows(caller.slug).size())},
                              {"download_url", std::string("/api/exports/data/") + table.key + ".csv"}});
    }
    return okData(Json{{"entities", entities}, {"note", "UTF-8 CSV; money in poisha"}});
  });
  for (const Table &table : tables) {
    const auto rows = table.rows;
    routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/exports/data/%1.csv").arg(QLatin1String(table.key)),
                  [rows](const Caller &caller, const LoopbackHttpRequest &) {
                    const std::string role = textOf(caller.user, "role");
                    if (role != "owner" && role != "admin") return refused(403, "forbidden", "Only owners and admins export data");
                    return LoopbackHttpResponse::text(200, rowsAsCsv(rows(caller.slug)), "text/csv; charset=utf-8");
                  });
  }
  // The owner's own password schedules the deletion once; the account keeps working in the stand-in, so the
  // page can be walked again (and is then told it is already scheduled).
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/tenants/me/self-delete"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (textOf(caller.user, "role") != "owner") return refused(403, "forbidden", "Only the owner can delete the account");
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    if (workspace.contains("deletion_scheduled_at")) {
      return refused(409, "already_archived", "This account is already scheduled for deletion");
    }
    const Json body = request.bodyJson();
    if (!body.is_object() || !body.contains("password") || !body["password"].is_string() ||
        body["password"].get<std::string>() != textOf(caller.user, "password")) {
      return refused(422, "invalid_password", "Password is incorrect");
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    workspace["deletion_scheduled_at"] = now.toString(Qt::ISODateWithMs).toStdString();
    save();
    return okData(Json{{"scheduled", true}, {"purge_after", now.addDays(30).toString(Qt::ISODateWithMs).toStdString()}});
  });
}

}  // namespace tavro::test
