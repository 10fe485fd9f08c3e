// The shop's expenses as the stand-in keeps them: "/api/expenses" lists a range (newest first, filtered by
// category), "/api/expense-categories" lists, adds, renames and deletes the shop's own categories, and the
// pushed "expense.*" outbox rows change the list. The pharmacy starts with a month of demo expenses and two
// categories of its own; the other shops start with none.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace tavro::test {

namespace api_standin_expenses_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Missing, null and non-string values all read as "", which lets the code below compare fields
// without checking their type.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Anything that is not a number reads as 0, and a fraction is cut off by the conversion.
qint64 numberOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// Midnight UTC of the day `daysAgo` before today.
qint64 dayStart(int daysAgo) {
  // The date is taken in UTC as well, so the demo days do not depend on the machine's time zone.
  const QDate day = QDateTime::currentDateTimeUtc().date().addDays(-daysAgo);
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

// categoryName, description and method may be null pointers and become JSON null; id and category
// may not.
Json expense(const char *id, const char *category, const char *categoryName, qint64 amount, int daysAgo,
             const char *description, const char *method) {
  return Json{{"id", id},
              {"category", category},
              {"category_name", categoryName ? Json(categoryName) : Json()},
              {"amount_minor", amount},
              {"spent_at", dayStart(daysAgo)},
              {"description", description ? Json(description) : Json()},
              {"branch_id", nullptr},
              {"created_by_user_id", "usr_owner"},
              {"paid_from_method", method ? Json(method) : Json()}};
}

// An expense holds its category's id and a copy of the name. Categories such as "rent" have no
// entry in "expense_categories", so their expenses carry a null name.
void seedPharmacy(Json &workspace) {
  workspace["expense_categories"] = Json::array({
      Json{{"id", "exc_tea"}, {"name", "চা ও নাস্তা"}, {"sort_order", 1}},
      Json{{"id", "exc_cleaning"}, {"name", "Cleaning service"}, {"sort_order", 2}},
  });
  workspace["expenses"] = Json::array({
      expense("exp_demo_rent", "rent", nullptr, 4'500'000, 1, "December shop rent, Dhanmondi", "bank"),
      expense("exp_demo_power", "utility", nullptr, 1'284'050, 3, "DESCO electricity bill", "bkash"),
      expense("exp_demo_tea", "exc_tea", "চা ও নাস্তা", 35'000, 4, "অতিথিদের জন্য চা", "cash"),
      expense("exp_demo_salary", "salary", nullptr, 2'200'000, 6, "Salesman salary — Rahim", "cash"),
      expense("exp_demo_net", "internet", nullptr, 150'000, 8, nullptr, "nagad"),
      expense("exp_demo_clean", "exc_cleaning", "Cleaning service", 80'000, 10, nullptr, nullptr),
  });
  // New ids are "exc_" and a number, which cannot meet "exc_tea" or "exc_cleaning".
  workspace["next_expense_category"] = 1;
}

}  // namespace api_standin_expenses_detail

// Returns the whole workspace, not only the expenses, because callers need the categories and the
// counter too. It is a reference into state_, so edits through it are kept.
ApiStandin::Json &ApiStandin::expenseStateOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // The "expenses" key stands for all three entries, which are created together. An empty list
  // still counts as set up, so deleted demo expenses do not come back.
  if (!workspace.contains("expenses")) {
    if (slug == QLatin1String(kPharmacy)) {
      api_standin_expenses_detail::seedPharmacy(workspace);
    } else {
      workspace["expenses"] = Json::array();
      workspace["expense_categories"] = Json::array();
      workspace["next_expense_category"] = 1;
    }
    save();
  }
  return workspace;
}

void ApiStandin::routeExpenses() {
  using namespace api_standin_expenses_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/expenses"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Reading a key with [] from a const Json requires that it exists. expenseStateOf makes sure
    // "expenses" does.
    const Json &workspace = expenseStateOf(caller.slug);
    bool hasFrom = false;
    bool hasTo = false;
    const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong(&hasFrom);
    const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong(&hasTo);
    const std::string category = request.query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded).toStdString();
    // The limit is held between 1 and 200: 500 becomes 200 and -5 becomes 1.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 200);
    std::vector<Json> kept;
    for (const Json &known : workspace["expenses"]) {
      const qint64 at = numberOf(known, "spent_at");
      // Both ends are included here, unlike in the doctors' sales report: an expense spent exactly
      // at `to` is listed. A bound that is missing or not a number is not applied.
      if ((hasFrom && at < from) || (hasTo && at > to)) continue;
      if (!category.empty() && textOf(known, "category") != category) continue;
      kept.push_back(known);
    }
    // Demo expenses are stamped at midnight, so equal times are likely once more are filed for a
    // day. The id, compared as text in descending order, then decides and keeps the order the same
    // between requests.
    std::sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
      const qint64 left = numberOf(a, "spent_at");
      const qint64 right = numberOf(b, "spent_at");
      return left != right ? left > right : textOf(a, "id") > textOf(b, "id");
    });
    // The cut comes after the sort, so it drops the oldest expenses rather than the last ones
    // filed.
    if (int(kept.size()) > limit) kept.resize(limit);
    return okData(Json{{"items", kept}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"),
                [this](const Caller &caller, const LoopbackHttpRequest &) {
                  return okData(Json{{"items", expenseStateOf(caller.slug)["expense_categories"]}});
                });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/expense-categories"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  Json &workspace = expenseStateOf(caller.slug);
                  const Json body = request.bodyJson();
                  // A body that is not an object, a missing name and a name of spaces all end up
                  // empty and get the same refusal.
                  const QString name = QString::fromStdString(body.is_object() ? textOf(body, "name") : std::string()).trimmed();
                  if (name.isEmpty()) return refused(400, "invalid_name", "Enter a category name");
                  Json &categories = workspace["expense_categories"];
                  for (const Json &known : categories) {
                    // Case is ignored, so "cleaning SERVICE" is refused while "Cleaning service"
                    // exists.
                    if (QString::fromStdString(textOf(known, "name")).compare(name, Qt::CaseInsensitive) == 0) {
                      return refused(409, "category_exists", "A category with that name already exists");
                    }
                  }
                  // Tested after the duplicate check, so repeating a name in a full list answers
                  // category_exists, not category_limit_reached.
                  if (categories.size() >= 20) return refused(409, "category_limit_reached", "Too many categories");
                  // The counter only goes up, so the id of a deleted category is not given out
                  // again and old expenses that still carry it do not slip into a new category.
                  const int next = workspace.value("next_expense_category", 1);
                  workspace["next_expense_category"] = next + 1;
                  // The size is read before the push: the first category added to the pharmacy's
                  // two gets sort_order 3.
                  Json made{{"id", "exc_" + std::to_string(next)}, {"name", name.toStdString()},
                            {"sort_order", int(categories.size()) + 1}};
                  categories.push_back(made);
                  save();
                  return okData(Json{{"category", made}});
                });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerExpenseCategoryPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_expenses_detail;
  const QString prefix = QStringLiteral("/api/expense-categories/");
  const QString path = request.decodedPath();
  // No value tells the caller that this is not a rename or a deletion of a category, so the
  // request can be answered elsewhere.
  if (!path.startsWith(prefix) || (request.method != QLatin1String("PATCH") && request.method != QLatin1String("DELETE"))) {
    return std::nullopt;
  }
  // The session is checked here because this path does not pass through routeSignedIn.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  // Everything after the prefix is the id. An empty one matches no category and ends in the 404
  // below.
  const std::string id = path.mid(prefix.size()).toStdString();
  Json &workspace = expenseStateOf(caller->slug);
  Json &categories = workspace["expense_categories"];
  const auto found = std::find_if(categories.begin(), categories.end(), [&](const Json &known) { return textOf(known, "id") == id; });
  if (found == categories.end()) return refused(404, "not_found", "No such category");
  if (request.method == QLatin1String("DELETE")) {
    // Only the category goes. Expenses filed under it keep its id and their copy of the name.
    // `found` is invalid after the erase and is not used again.
    categories.erase(found);
    save();
    return okData(Json{{"deleted", true}});
  }
  const Json body = request.bodyJson();
  const QString name = QString::fromStdString(body.is_object() ? textOf(body, "name") : std::string()).trimmed();
  if (name.isEmpty()) return refused(400, "invalid_name", "Enter a category name");
  (*found)["name"] = name.toStdString();
  // The server renames the expenses filed under it too.
  for (Json &known : workspace["expenses"]) {
    // Matching is by id, since the name is only a copy; without this loop the list would go on
    // showing the old name.
    if (textOf(known, "category") == id) known["category_name"] = name.toStdString();
  }
  // One save covers the category and its expenses, so both renames are stored together.
  save();
  return okData(Json{{"category", *found}});
}

// Applies one pushed change and keeps the cash drawer in step with it. A create for an id already
// present, an update or delete for an unknown one, and any other kind do nothing, so a create or
// delete that arrives twice books its cash once.
void ApiStandin::applyExpenseChange(const QString &slug, const std::string &kind, const Json &payload) {
  using namespace api_standin_expenses_detail;
  Json &workspace = expenseStateOf(slug);
  Json &expenses = workspace["expenses"];
  // A create names the new expense in "id"; the other kinds point to an existing one with
  // "expense_id".
  const std::string id = kind == "expense.create" ? textOf(payload, "id") : textOf(payload, "expense_id");
  const auto found = std::find_if(expenses.begin(), expenses.end(), [&](const Json &known) { return textOf(known, "id") == id; });
  if (kind == "expense.create" && found == expenses.end()) {
    // Stays empty when the category is not one of the shop's own, as with "rent", and is then
    // stored as null.
    std::string categoryName;
    for (const Json &category : workspace["expense_categories"]) {
      if (textOf(category, "id") == textOf(payload, "category")) categoryName = textOf(category, "name");
    }
    expenses.push_back(Json{{"id", id},
                            {"category", payload.value("category", Json())},
                            {"category_name", categoryName.empty() ? Json() : Json(categoryName)},
                            {"amount_minor", payload.value("amount_minor", Json(0))},
                            {"spent_at", payload.value("spent_at", Json(0))},
                            {"description", payload.value("description", Json())},
                            {"branch_id", nullptr},
                            {"paid_from_method", payload.value("paid_from_method", Json())},
                            {"created_by_user_id", payload.value("created_by_user_id", Json())}});
    // Only cash touches the drawer. Spending 35'000 books -35'000; an expense paid by "bank" or
    // "bkash" books nothing.
    if (textOf(payload, "paid_from_method") == "cash") bookCash(slug, std::string(), -numberOf(payload, "amount_minor"), "expense", id);
  } else if (kind == "expense.update" && found != expenses.end()) {
    const Json fields = payload.value("fields", Json::object());
    // Reads the expense as it stands at the moment of the call, so the same lambda gives the
    // drawer's share before and after the edit.
    const auto drawerPart = [&] { return textOf(*found, "paid_from_method") == "cash" ? numberOf(*found, "amount_minor") : 0; };
    // Must be taken before the fields change. If a cash expense goes from 35'000 to 50'000, the
    // difference is 15'000 and -15'000 is booked; if it moves to "bkash" instead, the difference
    // is -35'000 and 35'000 returns to the drawer.
    const qint64 before = drawerPart();
    // Only fields present in the change are copied, so the rest keep their values. A field present
    // as null does overwrite.
    for (const char *key : {"category", "spent_at", "description", "paid_from_method"}) {
      if (fields.contains(key)) (*found)[key] = fields[key];
    }
    // The update carries the amount as "amount_paisa", while the stored expense calls it
    // "amount_minor".
    if (fields.contains("amount_paisa")) (*found)["amount_minor"] = fields["amount_paisa"];
    // A changed amount or source moves the drawer by the difference.
    if (const qint64 change = drawerPart() - before; change != 0) bookCash(slug, std::string(), -change, "expense", id);
  } else if (kind == "expense.delete" && found != expenses.end()) {
    // The method and amount are copied out first because the erase invalidates `found`.
    const bool fromDrawer = textOf(*found, "paid_from_method") == "cash";
    const qint64 amount = numberOf(*found, "amount_minor");
    expenses.erase(found);
    // The sign is positive here: deleting a cash expense puts its full amount back in the drawer.
    if (fromDrawer) bookCash(slug, std::string(), amount, "expense", id);
  }
}

}  // namespace tavro::test
