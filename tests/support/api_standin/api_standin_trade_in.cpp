// The trade-in paths the buyback form and the sellers registry call, with demo data for the gadget shop: the
// gadget, mobile and laptop catalogue searches (matched on any word of the name) and a device's variants,
// the sellers registry paged by cursor and narrowed by free text or an exact national-ID number, and the
// buybacks of one seller looked up by phone. Other shops have no sellers or catalogue devices. Any shop can
// verify a seller's phone (no SMS goes out: the code is printed to the stand-in's log), open a phone-capture
// session for a buyback (nothing is staged, as no phone uploads here) and upload a buyback's identity media.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/multipart_parts.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

#include <string>

namespace tavro::test {

namespace api_standin_trade_in_detail {

using Json = ApiStandin::Json;

// Wraps a payload as ok and data with status 200; refusedWith is its counterpart for failures.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// A missing key, a JSON null and a value that isn't a string all read as the empty string. Callers
// can then test empty() alone, as with the null seller_name of the walk-in row or a request body
// that lacks the field.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An empty needle is contained in everything, so callers rule out empty search text before asking.
bool containsFolded(const std::string &haystack, const QString &needle) {
  return QString::fromStdString(haystack).contains(needle, Qt::CaseInsensitive);
}

// The id prefix matters: variantsOf picks the set of variants from it.
Json device(const char *id, const char *name, const char *brand, const char *model, const char *category, bool accessory = false) {
  return Json{{"id", id},           {"name", name},         {"brand_name", brand}, {"model_no", model},
              {"category_name_en", category}, {"is_accessory", accessory}};
}

// Each list is built once and lives until the program ends, so the returned reference stays good.
// A name that is neither "mobile" nor "laptop" falls through to the gadget list, so callers must
// check the source first.
const Json &catalogueOf(const QString &source) {
  static const Json gadget = Json::array({
      device("gc_s21", "Samsung Galaxy S21 Ultra 5G", "Samsung", "SM-G998B", "Smartphone"),
      device("gc_a54", "Samsung Galaxy A54", "Samsung", "SM-A546E", "Smartphone"),
      device("gc_watch6", "Samsung Galaxy Watch 6", "Samsung", "SM-R940", "Wearable"),
      device("gc_s21case", "Galaxy S21 Silicone Case", "Samsung", "EF-PG991", "Mobile Accessories", true),
      device("gc_iphone13", "Apple iPhone 13", "Apple", "A2633", "Smartphone"),
  });
  static const Json mobile = Json::array({
      device("mc_redmi12", "Xiaomi Redmi Note 12", "Xiaomi", "23021RAAEG", "Smartphone"),
      device("mc_s21", "Samsung Galaxy S21 FE", "Samsung", "SM-G990E", "Smartphone"),
      device("mc_tab", "Samsung Galaxy Tab S9", "Samsung", "SM-X710", "Tablet"),
  });
  // The IdeaPad row carries an empty category name, so a client also meets a device without one.
  static const Json laptop = Json::array({
      device("lc_ideapad", "Lenovo IdeaPad Slim 3", "Lenovo", "15IAH8", ""),
      device("lc_mba", "Apple MacBook Air M2", "Apple", "MLY33", "Laptop"),
  });
  if (source == QLatin1String("mobile")) return mobile;
  if (source == QLatin1String("laptop")) return laptop;
  return gadget;
}

// Variants hang on the id prefix, not on the device: "lc_" ids get two RAM and SSD pairs, and
// other ids get two sets of colour, storage and RAM.
Json variantsOf(const QString &id) {
  if (id.startsWith(QLatin1String("lc_"))) {
    return Json::array({Json{{"option1_label", "RAM"}, {"option1_value", "8GB"}, {"option2_label", "SSD"}, {"option2_value", "256GB"}},
                        Json{{"option1_label", "RAM"}, {"option1_value", "16GB"}, {"option2_label", "SSD"}, {"option2_value", "512GB"}}});
  }
  return Json::array({Json{{"option1_label", "Color"}, {"option1_value", "Phantom Black"}, {"option2_label", "Storage"},
                           {"option2_value", "128GB"}, {"option3_label", "RAM"}, {"option3_value", "8GB"}},
                      Json{{"option1_label", "Color"}, {"option1_value", "Phantom Silver"}, {"option2_label", "Storage"},
                           {"option2_value", "256GB"}, {"option3_label", "RAM"}, {"option3_value", "12GB"}}});
}

// Name, phone and nid may be null pointers. A null name or phone becomes a JSON null under its
// key, while a null nid leaves the key out. The first intake is set 40 days before the last, so
// 1765756800 gives 1762300800.
Json seller(const char *key, const char *name, const char *phone, const char *nid, int count, qint64 paid, qint64 last) {
  Json row{{"seller_key", key}, {"intake_count", count}, {"total_payout_minor", paid}, {"last_intake_at", last},
           {"first_intake_at", last - 86400 * 40}, {"id_hmac_status", "ok"}};
  // The pointer is tested first because a JSON string can't be built from a null char pointer.
  row["seller_name"] = name ? Json(name) : Json();
  row["seller_phone"] = phone ? Json(phone) : Json();
  if (nid) row["nid"] = nid;  // the stand-in's own: the server matches the hash, never sends it
  return row;
}

// Rows stand newest intake first, and the registry route slices them in this order without
// sorting, so a new row belongs at its place by last_intake_at. Five named rows and sixty
// generated ones make 65, enough to need a second page at 50 a page.
const Json &sellersOf(const QString &slug) {
  static const Json none = Json::array();
  static const Json gadgets = [] {
    Json rows = Json::array({
        seller("sk_rahim", "Rahim Uddin", "01711000001", "1990123456789", 3, 8450000, 1765756800),
        seller("sk_nasrin", "নাসরিন আক্তার চৌধুরী", "01811000002", "1985987654321", 1, 3200000, 1765584000),
        seller("sk_karim", "Karim Bhuiyan", "01911000003", nullptr, 2, 5600000, 1764979200),
        seller("sk_walkin", nullptr, nullptr, nullptr, 1, 950000, 1764374400),
        seller("sk_phoneonly", nullptr, "01611000004", nullptr, 1, 1200000, 1763769600),
    });
    // A long tail so the registry pages.
    for (int i = 1; i <= 60; ++i) {
      const std::string key = "sk_regular_" + std::to_string(i);
      const std::string name = "Regular Seller " + std::to_string(i);
      // Adding i to 1000000 keeps seven digits after the prefix, so each phone is unique and 11
      // digits long: i = 7 gives 01551000007.
      const std::string phone = "0155" + std::to_string(1000000 + i);
      // These rows have no nid, so a national-ID search passes them by. The intake count cycles
      // through 1 to 4, and the last intake moves back a day per row, which keeps the newest-first
      // order.
      Json row{{"seller_key", key}, {"seller_name", name}, {"seller_phone", phone}, {"intake_count", 1 + i % 4},
               {"total_payout_minor", 1500000 + 25000 * i}, {"last_intake_at", 1760000000 - 86400 * i}, {"id_hmac_status", "ok"}};
      rows.push_back(std::move(row));
    }
    return rows;
  }();
  return slug == QLatin1String(ApiStandin::kGadgets) ? gadgets : none;
}

// Rows tie to sellersOf by phone, and the figures agree: Rahim's 4500000, 2700000 and 1250000 add
// up to his 8450000 over three intakes, and Nasrin's single 3200000 is her total. Change both
// lists together. Some rows lack intake_id, imei, serial_no or acquired_at, so readers must cope
// with absent keys.
const Json &intakesOf(const QString &slug) {
  static const Json none = Json::array();
  static const Json gadgets = Json::array({
      Json{{"id", "tin_101"}, {"intake_id", "int_101"}, {"model_name", "Samsung Galaxy S21 Ultra"}, {"variant_label", "256GB · Phantom Black"},
           {"imei", "356938035643809"}, {"serial_no", "R58N123ABC"}, {"payout_minor", 4500000}, {"acquired_at", 1765756800},
           {"seller_name", "Rahim Uddin"}, {"seller_phone", "01711000001"}},
      Json{{"id", "tin_102"}, {"intake_id", "int_102"}, {"model_name", "Apple iPhone 12"}, {"serial_no", "F2LX9ABCDE"},
           {"payout_minor", 2700000}, {"acquired_at", 1765152000}, {"seller_name", "Rahim Uddin"}, {"seller_phone", "01711000001"}},
      Json{{"id", "tin_103"}, {"model_name", "Lenovo IdeaPad 3"}, {"payout_minor", 1250000}, {"seller_name", "Rahim Uddin"},
           {"seller_phone", "01711000001"}},
      Json{{"id", "tin_201"}, {"intake_id", "int_201"}, {"model_name", "Xiaomi Redmi Note 12"}, {"imei", "490154203237518"},
           {"payout_minor", 3200000}, {"acquired_at", 1765584000}, {"seller_name", "নাসরিন আক্তার চৌধুরী"}, {"seller_phone", "01811000002"}},
  });
  return slug == QLatin1String(ApiStandin::kGadgets) ? gadgets : none;
}

// The error code is a plain string here. The details key appears only when a non-null value is
// passed.
LoopbackHttpResponse refusedWith(int status, const char *code, const char *message, Json details = Json()) {
  Json body{{"ok", false}, {"error", code}, {"message", message}};
  if (!details.is_null()) body["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, body);
}

// A Bangladesh mobile number in its 11-digit local form, else empty.
std::string localMobile(const std::string &phone) {
  // Separators go first, then the plus, then the country code, since each later test looks at the
  // start of what is left. "+880 1711-000001" becomes "8801711000001" and then "01711000001".
  QString digits = QString::fromStdString(phone);
  digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
  if (digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
  // Only two of the three matched digits are removed, because the 0 of 880 is also the leading 0
  // of the local form.
  if (digits.startsWith(QLatin1String("880"))) digits.remove(0, 2);
  // The anchors make this a check of the whole string: 01, one digit from 3 to 9 and eight more
  // make 11. Any other character left in the input fails the match.
  static const QRegularExpression mobile(QStringLiteral("^01[3-9][0-9]{8}$"));
  return mobile.match(digits).hasMatch() ? digits.toStdString() : std::string();
}

constexpr qint64 kOtpResendSeconds = 60;
constexpr qint64 kOtpLifeSeconds = 10 * 60;
constexpr int kOtpTries = 5;
// Read only by the request route, which skips sending while the last verification is younger than
// this.
constexpr qint64 kVerifiedFreshSeconds = 24 * 60 * 60;

}  // namespace api_standin_trade_in_detail

void ApiStandin::routeTradeIn() {
  using namespace api_standin_trade_in_detail;
  for (const char *source : {"gadget", "mobile", "laptop"}) {
    // Each handler captures its own copy of this name, as it runs long after the loop variable is
    // gone.
    const QString name = QString::fromLatin1(source);
    routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/") + name + QStringLiteral("-catalog/search"),
                  [name](const Caller &, const LoopbackHttpRequest &request) {
                    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
                    const QStringList words = q.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    Json items = Json::array();
                    for (const Json &item : catalogueOf(name)) {
                      // Every word must occur in the name, in any order, and an empty query
                      // matches nothing. Among the gadgets, "s21 galaxy" finds the S21 Ultra and
                      // the silicone case, but "samsung s21" finds only the Ultra, since the case
                      // has Samsung as its brand and not in its name.
                      bool all = !words.isEmpty();
                      for (const QString &word : words) all = all && containsFolded(textOf(item, "name"), word);
                      if (all) items.push_back(item);
                    }
                    return okData(Json{{"items", items}});
                  });
  }
  // The registry, 50 a page unless asked for fewer; the cursor is the offset of the next page.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), [](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    const QString nid = request.query.queryItemValue(QStringLiteral("nid"), QUrl::FullyDecoded).trimmed();
    // A missing or unreadable cursor converts to 0 and a negative one is raised to 0, so both
    // start at the first row.
    const int offset = qMax(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt());
    const int limit = qBound(1, request.query.queryItemValue(QStringLiteral("limit")).toInt(), 50);
    Json matching = Json::array();
    for (const Json &row : sellersOf(caller.slug)) {
      // A national ID must match in full. Rows without one read as empty and so drop out.
      if (!nid.isEmpty() && QString::fromStdString(textOf(row, "nid")) != nid) continue;
      // Free text counts only when no national ID was given; it may match either the name or the
      // phone.
      if (nid.isEmpty() && !q.isEmpty() && !containsFolded(textOf(row, "seller_name"), q) && !containsFolded(textOf(row, "seller_phone"), q)) continue;
      // The shared row is const, so the nid is taken off a copy; erasing a key that isn't there
      // does nothing.
      Json shown = row;
      shown.erase("nid");
      matching.push_back(std::move(shown));
    }
    Json items = Json::array();
    // An offset past the end gives an empty page rather than an error.
    for (int i = offset; i < int(matching.size()) && int(items.size()) < limit; ++i) items.push_back(matching[size_t(i)]);
    // With 65 matches and a limit of 50, the first page has more and its cursor is "50"; the
    // second holds 15 rows, reaches 65 and carries no next_cursor.
    const bool more = offset + int(items.size()) < int(matching.size());
    // The count covers all matches, not just this page.
    Json data{{"items", items}, {"has_more", more}, {"totals", Json{{"count", matching.size()}}}};
    if (more) data["next_cursor"] = std::to_string(offset + items.size());
    return okData(data);
  });
  // A seller's phone verification: a fresh six-digit code a minute apart, good for ten minutes and five
  // tries; a number verified in the last day needs no new code.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/request"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // The normalised number is the key for the stored code, so asking with +880 and verifying with
    // the local form reach the same entry.
    const std::string phone = localMobile(textOf(request.bodyJson(), "phone"));
    if (phone.empty()) return refusedWith(400, "invalid_phone", "Not a Bangladesh mobile number");
    Json &otp = state_["workspaces"][caller.slug.toStdString()]["phone_otps"][phone];
    // A first request finds a null here, and value() throws on anything but an object, so the
    // entry is made an object before it is read.
    if (!otp.is_object()) otp = Json::object();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 verifiedAt = otp.value("verified_at", qint64(0));
    if (verifiedAt > 0 && now - verifiedAt < kVerifiedFreshSeconds) return okData(Json{{"already_verified", true}, {"verified_at", verifiedAt}});
    const qint64 sentAt = otp.value("sent_at", qint64(0));
    // A code sent 20 seconds ago gives 429 with 40 seconds to wait; at 60 seconds exactly a new
    // one is allowed.
    if (sentAt > 0 && now - sentAt < kOtpResendSeconds) {
      return refusedWith(429, "resend_too_soon", "Wait before asking again", Json{{"retry_after_seconds", kOtpResendSeconds - (now - sentAt)}});
    }
    // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits with no
    // leading zero.
    const std::string code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000)).toStdString();
    // Replacing the whole entry ends the previous code, restores the five tries and drops an old
    // verified_at.
    otp = Json{{"code", code}, {"sent_at", now}, {"tries_left", kOtpTries}};
    qInfo("trade-in phone code for %s: %s", phone.c_str(), code.c_str());
    return okData(Json{{"resend_after_seconds", kOtpResendSeconds}, {"delivery", "log_only"}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/verify"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string phone = localMobile(textOf(body, "phone"));
    if (phone.empty()) return refusedWith(400, "invalid_phone", "Not a Bangladesh mobile number");
    Json &otps = state_["workspaces"][caller.slug.toStdString()]["phone_otps"];
    // The contains test comes first so that an unknown phone leaves no empty entry behind. A
    // verified entry holds no code, so sending the same code twice ends here.
    if (!otps.contains(phone) || textOf(otps[phone], "code").empty()) return refusedWith(400, "otp_not_found", "No active code");
    Json &otp = otps[phone];
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Expiry and lock are tested before the code is compared, so even the right code fails once
    // either applies. A code exactly 600 seconds old still passes.
    if (now - otp.value("sent_at", qint64(0)) > kOtpLifeSeconds) return refusedWith(400, "otp_expired", "The code expired");
    if (otp.value("tries_left", 0) <= 0) return refusedWith(400, "otp_locked", "Too many wrong codes");
    if (textOf(body, "code") != textOf(otp, "code")) {
      // Wrong codes report 4, 3, 2 and 1 tries left, and the fifth answers otp_locked. The lock
      // lasts until a new code is requested.
      const int left = otp.value("tries_left", 0) - 1;
      otp["tries_left"] = left;
      if (left <= 0) return refusedWith(400, "otp_locked", "Too many wrong codes");
      return refusedWith(400, "otp_mismatch", "Wrong code", Json{{"tries_left", left}});
    }
    // The code is dropped with the rest of the entry, which makes it single-use; the time kept is
    // what the request route reads to answer already_verified.
    otp = Json{{"verified_at", now}};
    return okData(Json{{"verified_at", now}});
  });
  // The phone-as-camera session of a buyback: one per draft id, live for ten minutes or until revoked.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/kyc-handoff/mint"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string draft = textOf(request.bodyJson(), "draft_id");
    if (draft.empty()) return refusedWith(400, "validation_error", "draft_id is required");
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 10 * 60;
    // Minting again for the same draft overwrites its entry, which renews the expiry and undoes an
    // earlier revoke.
    state_["workspaces"][caller.slug.toStdString()]["kyc_handoffs"][draft] = Json{{"expires_at", expires}, {"live", true}};
    return okData(Json{{"token", QUuid::createUuid().toString(QUuid::Id128).toStdString()},
                       {"capture_url", http().origin().toStdString() + "/capture/kyc"}, {"expires_at", expires}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/kyc-handoff/revoke"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string draft = textOf(request.bodyJson(), "draft_id");
    Json &handoffs = state_["workspaces"][caller.slug.toStdString()]["kyc_handoffs"];
    // An unknown draft is left uncreated, and the answer is still revoked, so revoking twice or
    // too early does no harm.
    if (handoffs.is_object() && handoffs.contains(draft)) handoffs[draft]["live"] = false;
    return okData(Json{{"revoked", true}});
  });
  // The buybacks list: pushed purchases and the demo buybacks, filtered and paged.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return answerTradeInList(caller, request);
  });
}

// Handles paths with an id in them, giving recorded intakes the first chance. An empty result
// means the request isn't one of these, which differs from a 404 reply. These paths don't pass
// through routeSignedIn, so each branch checks the session itself.
std::optional<LoopbackHttpResponse> ApiStandin::answerTradeInPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_trade_in_detail;
  if (std::optional<LoopbackHttpResponse> intake = answerTradeInIntake(request)) return intake;
  // The leading slash yields an empty segment 0, so "api" is segment 1 and the resource name is
  // segment 2. "/api/trade-ins/int_101/media" therefore has five segments, with the intake at 3.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  // "/api/trade-ins/staging/<draft>/media" and ".../media/<kind>/object": the phone-capture staging area.
  const bool staging = segments.size() >= 6 && segments.at(2) == QLatin1String("trade-ins") && segments.at(3) == QLatin1String("staging") &&
                       segments.at(5) == QLatin1String("media");
  // "/api/trade-ins/<intake>/media": one identity photo or the consent video of a recorded buyback.
  const bool media = segments.size() == 5 && segments.at(2) == QLatin1String("trade-ins") && segments.at(4) == QLatin1String("media") &&
                     segments.at(3) != QLatin1String("staging");
  if (staging || media) {
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return refusedWith(401, "unauthenticated", "Session expired");
    if (media) {
      if (request.method != QLatin1String("POST") && request.method != QLatin1String("PUT")) return std::nullopt;
      QString kind;
      // Starting at -1 lets one test below refuse both a missing file part and an empty one.
      qsizetype bytes = -1;
      for (const test::FormPart &part : test::formParts(request)) {
        if (part.name == QLatin1String("kind")) kind = QString::fromUtf8(part.data);
        if (part.name == QLatin1String("file")) bytes = part.data.size();
      }
      if (kind.isEmpty() || bytes <= 0) return refusedWith(400, "validation_error", "kind and file are required");
      Json &stored = state_["workspaces"][caller->slug.toStdString()]["trade_in_media"][segments.at(3).toStdString()];
      // Only the size and time are kept, not the content. Entries are keyed by kind, so a second
      // upload of a kind replaces the first.
      stored[kind.toStdString()] = Json{{"bytes", bytes}, {"uploaded_at", QDateTime::currentSecsSinceEpoch()}};
      return okData(Json{{"kind", kind.toStdString()}, {"bytes", bytes}});
    }
    if (request.method != QLatin1String("GET")) return std::nullopt;
    const Json &handoffs = state_["workspaces"][caller->slug.toStdString()]["kyc_handoffs"];
    const std::string draft = segments.at(4).toStdString();
    // The const lookup needs an existing key, hence the contains test. A draft that was never
    // minted reads as a session that isn't live, with expiry 0, rather than an error.
    const Json session = handoffs.is_object() && handoffs.contains(draft) ? handoffs[draft] : Json{{"live", false}};
    const bool live = session.value("live", false) && session.value("expires_at", qint64(0)) > QDateTime::currentSecsSinceEpoch();
    // Six segments ask for the listing, which is always empty; a longer path asks for one staged
    // object and gets the 404.
    if (segments.size() == 6) {
      return okData(Json{{"staged", Json::array()}, {"session", {{"live", live}, {"expires_at", session.value("expires_at", qint64(0))}}}});
    }
    return refusedWith(404, "not_found", "Nothing staged under that kind");
  }
  if (request.method != QLatin1String("GET")) return std::nullopt;
  // "/api/<source>-catalog/product/<id>": the device's variants.
  if (segments.size() != 5 || segments.at(3) != QLatin1String("product") || !segments.at(2).endsWith(QLatin1String("-catalog"))) return std::nullopt;
  const QString source = segments.at(2).chopped(int(qstrlen("-catalog")));
  // Needed because catalogueOf would answer an unknown source with the gadget list.
  if (source != QLatin1String("gadget") && source != QLatin1String("mobile") && source != QLatin1String("laptop")) return std::nullopt;
  // Here error is an object with code and message, while refusedWith sends a plain string.
  if (!callerOf(request)) return LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "Session expired"}}}});
  for (const Json &item : catalogueOf(source)) {
    if (QString::fromStdString(textOf(item, "id")) == segments.at(4)) {
      // Variants go on a copy, as the catalogue row is shared and const.
      Json product = item;
      product["variants"] = variantsOf(segments.at(4));
      return okData(product);
    }
  }
  // Only the named catalogue is searched, so "mc_s21" under the gadget path ends here.
  return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", "No such product"}}}});
}

}  // namespace tavro
