// The workspace's branches as the stand-in keeps them beyond the list: the pharmacy's licence numbers and
// expiry days, one branch's read ("/api/branches/<id>"), and the branch rows the outbox pushes (created,
// edited, archived, made the default), so a walk through the program finds what it saved.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QStringList>

namespace tavro::test {

namespace api_standin_branches_detail {

using Json = ApiStandin::Json;

// Wraps the payload under "data" beside "ok": true, while branchRefused puts a code and message
// under "error" beside "ok": false, so a client can tell the two apart by "ok" alone.
LoopbackHttpResponse branchOk(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse branchRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Yields an empty string when the key is absent or holds something other than a string, such as
// null, so callers can compare or test the result without checking the type first.
std::string branchText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The pointer refers to the element inside the workspace's own array, so writes through it change
// the stored row. Adding to or removing from that array can invalidate it. Null means no branch
// has the id.
Json *branchById(Json &workspace, const std::string &id) {
  for (Json &branch : workspace["branches"]) {
    if (branchText(branch, "id") == id) return &branch;
  }
  return nullptr;
}

// The keys a pushed row may set. Create copies just these and update ignores others, so "id",
// "is_default" and "is_active" can't be changed through an edit's fields.
constexpr const char *kBranchFields[] = {"name", "address", "license_grade", "branch_kind", "phone", "dgda_drug_license_no",
                                         "dgda_license_expiry", "trade_license_no", "trade_license_expiry", "ncd_permit_no",
                                         "ncd_permit_expiry"};

}  // namespace api_standin_branches_detail

void ApiStandin::seedBranchLicences() {
  using namespace api_standin_branches_detail;
  Json &pharmacy = state_["workspaces"][kPharmacy];
  // A branch missing from the seeded list is skipped rather than created.
  if (Json *main = branchById(pharmacy, "brn_dhanmondi")) {
    (*main)["phone"] = "+8801711000100";
    (*main)["branch_kind"] = "retail";
  }
  if (Json *second = branchById(pharmacy, "brn_mirpur")) {
    (*second)["phone"] = "+8801711000200";
    (*second)["branch_kind"] = "retail";
  }
  licenseDocsOf(QString::fromLatin1(kPharmacy));  // seeded before its branches are read against it
  for (Json &branch : pharmacy["branches"]) branch = branchWithLicences(QString::fromLatin1(kPharmacy), branch);
}

// A branch's licence numbers and dates are those of its documents in the licence vault (the newest of each
// kind), so the branch list and the vault tell the same licence, and a renewal filed in the vault shows on
// the branch.
ApiStandin::Json ApiStandin::branchWithLicences(const QString &slug, const Json &branch) {
  using namespace api_standin_branches_detail;
  const struct {
    const char *docType;
    const char *numberField;
    const char *expiryField;
  } licenceFields[] = {{"drug_license", "dgda_drug_license_no", "dgda_license_expiry"},
                       {"trade_license", "trade_license_no", "trade_license_expiry"},
                       {"ncd_permit", "ncd_permit_no", "ncd_permit_expiry"}};
  // Works on a copy, so the caller's row stays as it was unless it assigns the result back, as the
  // seeding does.
  Json shown = branch;
  for (const auto &field : licenceFields) {
    const Json *newest = nullptr;
    for (const Json &doc : licenseDocsOf(slug)) {
      if (branchText(doc, "branch_id") != branchText(branch, "id") || branchText(doc, "doc_type") != field.docType) continue;
      // The greatest "issued_at" wins and a missing one counts as 0. With documents issued at 100,
      // 300 and 300, the first of the two at 300 is kept, because the comparison is strict.
      if (!newest || doc.value("issued_at", Json(0)) > newest->value("issued_at", Json(0))) newest = &doc;
    }
    // Without a document of this kind the branch keeps the number and expiry already in its row.
    if (!newest) continue;
    // The document overrides the row even where it lacks a value: a missing number or expiry
    // becomes null.
    shown[field.numberField] = newest->value("doc_number", Json());
    shown[field.expiryField] = newest->value("expires_at", Json());
  }
  return shown;
}

// An empty optional means the request is not a single-branch read and was left unanswered; a
// refusal is still an answer.
std::optional<LoopbackHttpResponse> ApiStandin::answerBranchPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_branches_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "branches", id
  // "/api/branches/brn_mirpur" splits into four segments, while "/api/branches" gives three and is
  // passed over. This check comes before the session check, so unrelated requests don't get a 401
  // here.
  if (request.method != QLatin1String("GET") || segments.size() != 4 || segments.at(2) != QLatin1String("branches")) {
    return std::nullopt;
  }
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return branchRefused(401, "unauthenticated", "Session expired");
  // The lookup is confined to the caller's own workspace, so another workspace's branch id gives a
  // 404.
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  if (const Json *branch = branchById(workspace, segments.at(3).toStdString())) {
    return branchOk(Json{{"branch", branchWithLicences(caller->slug, *branch)}});
  }
  return branchRefused(404, "not_found", "No such branch");
}

// Applies one pushed change to the workspace; an empty optional means success, otherwise the pair
// holds an error code and its message. Each refusal returns before any branch row is altered.
std::optional<std::pair<std::string, std::string>> ApiStandin::applyBranchChange(Json &workspace, const std::string &kind,
                                                                                 const Json &payload, const std::string &serverId) {
  using namespace api_standin_branches_detail;
  if (!payload.is_object()) return std::pair{std::string("invalid"), std::string("The payload is not an object")};
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (kind == "branch.create") {
    // Trimming first means a name of spaces alone is refused as well.
    if (QString::fromStdString(branchText(payload, "name")).trimmed().isEmpty()) {
      return std::pair{std::string("validation_error"), std::string("A branch needs a name")};
    }
    Json made{{"id", serverId}};
    // Fields the payload leaves out are stored as null, so a created row has every known key.
    for (const char *key : kBranchFields) made[key] = payload.value(key, Json());
    made["is_default"] = false;
    made["is_active"] = true;
    made["created_at"] = now;
    workspace["branches"].push_back(std::move(made));
    // Remembers which server id replaced the client's temporary one. If "tmp_1" was created as
    // "brn_9", a later edit naming "tmp_1" is applied to "brn_9".
    workspace["branch_temp_ids"][branchText(payload, "client_temp_id")] = serverId;
    return std::nullopt;
  }
  // A row queued before its branch's create was pushed names the temporary id.
  std::string id = branchText(payload, "branch_id");
  // An id without a mapping is used as it stands, which covers rows that already name the server's
  // id.
  if (const auto mapped = workspace["branch_temp_ids"].find(id); mapped != workspace["branch_temp_ids"].end()) {
    id = mapped->get<std::string>();
  }
  Json *branch = branchById(workspace, id);
  if (!branch) return std::pair{std::string("not_found"), std::string("No such branch")};
  if (kind == "branch.update") {
    const Json fields = payload.value("fields", Json::object());
    // Fields not sent keep their value, and one sent as null is overwritten with null.
    for (const auto &[key, value] : fields.items()) {
      for (const char *known : kBranchFields) {
        if (key == known) (*branch)[key] = value;
      }
    }
    (*branch)["updated_at"] = now;
  } else if (kind == "branch.archive") {
    // Another branch must be made the default before this one can be archived. Archiving only
    // marks the row, which stays in the list and can still be found by id.
    if (branch->value("is_default", false)) return std::pair{std::string("default_branch"), std::string("The default branch stays")};
    (*branch)["is_active"] = false;
    (*branch)["deleted_at"] = now;
  } else if (kind == "branch.set_default") {
    // Comparing addresses works because branchById points into this same array. One pass sets the
    // chosen branch and clears the rest, leaving a single default.
    for (Json &other : workspace["branches"]) other["is_default"] = &other == branch;
  } else {
    // Reached only once the branch is found, so an unknown kind naming an unknown branch reports
    // "not_found" instead.
    return std::pair{std::string("unknown_kind"), std::string("Unknown branch change")};
  }
  return std::nullopt;
}

}  // namespace tavro::test
