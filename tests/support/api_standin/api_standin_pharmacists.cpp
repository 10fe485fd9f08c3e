// The pharmacists a counter may seat on duty, as the server serves them to anyone working the counter (a
// cashier included, who may not read the staff records): the shop's active members who hold the pharmacist
// role with a grade ("/api/users/pharmacists"), and the check of one of them's PIN before they are seated
// ("/api/users/pharmacists/check-pin", the PIN attested as the hash of their id, ":" and the PIN), answered
// with their grade. A wrong PIN, a member without a PIN, grade or active account, and a sixth wrong PIN in a
// row are refused.
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>

#include <string>

namespace tavro::test {

namespace api_standin_pharmacists_detail {

using Json = ApiStandin::Json;

constexpr qint64 kWrongPinsBeforeLockout = 5;

LoopbackHttpResponse pharmacistsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse pharmacistsRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string pharmacistText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool worksTheCounter(const Json &user) {
  if (pharmacistText(user, "role") == "owner") return true;
  for (const Json &key : ApiStandin::rolePermissions(pharmacistText(user, "role"))) {
    if (key == "pos.operate") return true;
  }
  return false;
}

bool holdsPharmacistGrade(const Json &user) {
  const std::string grade = pharmacistText(user, "pharmacist_grade");
  return pharmacistText(user, "role") == "pharmacist" && (grade == "A" || grade == "B" || grade == "C");
}

// What the counter is told of a pharmacist: who they are and their grade, nothing of their sign-in secrets.
Json pharmacistView(const Json &user) {
  return Json{{"id", user.value("id", Json(""))},
              {"name", user.value("name", Json(""))},
              {"email", user.value("email", Json(""))},
              {"role", user.value("role", Json(""))},
              {"pharmacist_grade", user.value("pharmacist_grade", Json())},
              {"pharmacist_reg_no", user.value("pharmacist_reg_no", Json())}};
}

}  // namespace api_standin_pharmacists_detail

void ApiStandin::routePharmacistsOnDuty() {
  using namespace api_standin_pharmacists_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/users/pharmacists"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    if (!worksTheCounter(caller.user)) return pharmacistsRefused(403, "forbidden", "Your role does not allow this");
    Json pharmacists = Json::array();
    for (const Json &known : staffOf(caller.slug)["users"]) {
      if (pharmacistText(known, "status") == "active" && holdsPharmacistGrade(known)) pharmacists.push_back(pharmacistView(known));
    }
    return pharmacistsOk(Json{{"pharmacists", pharmacists}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/users/pharmacists/check-pin"), [this](const Caller &caller,
                                                                                                  const LoopbackHttpRequest &request) {
    if (!worksTheCounter(caller.user)) return pharmacistsRefused(403, "forbidden", "Your role does not allow this");
    const Json body = request.bodyJson();
    const std::string userId = pharmacistText(body, "user_id");
    Json *member = nullptr;
    for (Json &known : staffOf(caller.slug)["users"]) {
      if (!userId.empty() && pharmacistText(known, "id") == userId) member = &known;
    }
    if (!member) return pharmacistsRefused(404, "not_found", "User not found");
    if (pharmacistText(*member, "status") != "active") return pharmacistsRefused(403, "user_inactive", "This staff member is not active");
    if (!holdsPharmacistGrade(*member)) return pharmacistsRefused(422, "not_a_pharmacist", "This staff member has no pharmacist grade");
    if (!member->contains("pin")) return pharmacistsRefused(403, "pin_not_set", "This staff member has no PIN yet");
    const qint64 wrong = member->value("pharmacist_pin_misses", qint64(0));
    if (wrong >= kWrongPinsBeforeLockout) return pharmacistsRefused(429, "too_many_attempts", "Too many wrong PINs; ask the owner to reset it");
    const std::string expected =
        QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pharmacistText(*member, "pin")), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    if (pharmacistText(body, "manager_pin_hash") != expected) {
      (*member)["pharmacist_pin_misses"] = wrong + 1;
      save();
      return pharmacistsRefused(403, "invalid_pin", "The PIN is not right");
    }
    if (wrong != 0) {
      member->erase("pharmacist_pin_misses");
      save();
    }
    return pharmacistsOk(Json{{"user", pharmacistView(*member)}});
  });
}

}  // namespace tavro::test
