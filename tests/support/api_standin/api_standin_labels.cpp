// The stand-in's label templates, kept per workspace: the built-in shelf label every shop has, a template
// made for the shop's own catalogue (medicine strips, grocery shelves, phone boxes, parts tags), and the
// templates the shop saves, changes and deletes from the labels screen.
#include "tests/support/api_standin/api_standin.h"

#include <QUuid>

namespace tavro::test {

namespace api_standin_labels_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse labelsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The same envelope as a success, with "ok" false and "error" in place of "data"; the status
// repeats the refusal at HTTP level.
LoopbackHttpResponse labelsRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// The list keeps the order in which the keys are given. The large-price flag is off unless asked
// for, as the grocery sheet does.
Json labelFields(std::initializer_list<const char *> keys, bool large = false) {
  Json list = Json::array();
  for (const char *key : keys) list.push_back(key);
  return Json{{"fields", std::move(list)}, {"show_price_large", large}};
}

// The templates a workspace of `businessType` starts with; the shelf label stays first, as the print
// button of the stock receipts expects.
Json seededTemplates(const std::string &businessType) {
  // The shelf label starts as the default and each template below starts with the flag off, so a
  // new workspace has exactly one default.
  Json shelf{{"id", "lbt_shelf_50x30"}, {"name", "Shelf label 50 × 30"}, {"media_kind", "roll"}, {"width_mm", 50}, {"height_mm", 30},
             {"gap_mm", 2}, {"symbology", "code128"}, {"is_default", true}, {"is_system", true},
             {"fields", labelFields({"name", "batch", "expiry", "sku", "barcode"})}};
  Json own;
  // One extra template is picked by business type. A type that is not named here, including the
  // fallback "virarozi" of labelTemplatesOf, ends in the last branch and gets the medicine strip.
  if (businessType == "gadget") {
    own = Json{{"id", "lbt_phone_box"}, {"name", "Phone box 40 × 30"}, {"media_kind", "roll"}, {"width_mm", 40}, {"height_mm", 30},
               {"gap_mm", 2}, {"symbology", "qr"}, {"catalog_source", "gadget"}, {"is_default", false}, {"is_system", true},
               {"fields", labelFields({"name", "variant", "imei", "condition", "price"})}};
  } else if (businessType == "supermarket") {
    // The one seeded template on sheets, and so the one with a grid: 3 columns × 8 rows make 24
    // labels a sheet. Its catalogue source is "supershop", although the business type is
    // "supermarket".
    own = Json{{"id", "lbt_grocery_sheet"}, {"name", "Grocery shelf A4"}, {"media_kind", "sheet"}, {"width_mm", 50}, {"height_mm", 30},
               {"sheet_cols", 3}, {"sheet_rows", 8}, {"gap_mm", 2}, {"symbology", "ean13"}, {"catalog_source", "supershop"},
               {"is_default", false}, {"is_system", true}, {"fields", labelFields({"name", "plu", "price", "barcode"}, true)}};
  } else if (businessType == "motors") {
    own = Json{{"id", "lbt_parts_tag"}, {"name", "Parts tag 60 × 40"}, {"media_kind", "roll"}, {"width_mm", 60}, {"height_mm", 40},
               {"gap_mm", 2}, {"symbology", "code128"}, {"catalog_source", "motors"}, {"is_default", false}, {"is_system", true},
               {"fields", labelFields({"name", "sku", "price", "barcode"})}};
  } else {
    own = Json{{"id", "lbt_medicine_strip"}, {"name", "Medicine strip 40 × 25"}, {"media_kind", "roll"}, {"width_mm", 40}, {"height_mm", 25},
               {"gap_mm", 2}, {"symbology", "ean13"}, {"catalog_source", "drug"}, {"is_default", false}, {"is_system", true},
               {"fields", labelFields({"name", "generic", "strength", "mrp", "batch", "expiry", "barcode"})}};
  }
  return Json::array({shelf, own});
}

// The saved copy of a template body: what the labels client sends, with an id and the system flag off.
Json savedTemplate(const Json &body, const std::string &id) {
  // Built from nothing, not merged into an older copy: a key missing from the body is missing from
  // the result. A PATCH therefore has to send the whole template, not just what changed.
  Json saved = Json::object();
  saved["id"] = id;
  // The keys a client may set. An "id" or "is_system" in the body is ignored, so a saved template
  // can neither take another's id nor pass for a built-in one.
  for (const char *key : {"name", "media_kind", "width_mm", "height_mm", "sheet_cols", "sheet_rows", "gap_mm", "symbology", "fields",
                          "catalog_source", "is_default"}) {
    if (body.contains(key)) saved[key] = body[key];
  }
  saved["is_system"] = false;
  return saved;
}

bool validTemplateBody(const Json &body) {
  // The object test must stay first, since the lookups after it need an object. A missing size
  // reads as null and fails, and so does a fraction such as 40.5.
  return body.is_object() && body.contains("name") && body["name"].is_string() && !body["name"].get<std::string>().empty() &&
         body.value("width_mm", Json()).is_number_integer() && body.value("height_mm", Json()).is_number_integer();
}

// A new default takes the flag from every other template of the workspace.
void keepOneDefault(Json &templates, const std::string &id) {
  // Clears the flag on the others but does not set it on `id`, so the template must be stored with
  // its own flag before this is called.
  for (Json &label : templates) {
    if (label.value("id", std::string()) != id) label["is_default"] = false;
  }
}

}  // namespace api_standin_labels_detail

ApiStandin::Json &ApiStandin::labelTemplatesOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // Templates are seeded on first use, by whichever request comes first, and saved at once. The
  // key's presence marks it as done, so later changes are not overwritten. The returned reference
  // points into the state, and callers edit it in place and then save.
  if (!workspace.contains("label_templates")) {
    workspace["label_templates"] = api_standin_labels_detail::seededTemplates(workspace.value("business_type", std::string("virarozi")));
    save();
  }
  return workspace["label_templates"];
}

void ApiStandin::routeLabels() {
  using namespace api_standin_labels_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return labelsOk(Json{{"templates", labelTemplatesOf(caller.slug)}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // Refused before the templates are touched, so a bad body changes nothing.
    if (!validTemplateBody(body)) return labelsRefused(422, "validation_error", "A template needs a name and a size");
    // The Id128 form is 32 hex digits without dashes, of which twelve are kept. A random id,
    // unlike a count, is not handed out again after a template has been deleted.
    const std::string id = "lbt_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    Json &templates = labelTemplatesOf(caller.slug);
    templates.push_back(savedTemplate(body, id));
    // Runs after the append, when the new template already carries its flag and the older default
    // can give it up.
    if (body.value("is_default", false)) keepOneDefault(templates, id);
    save();
    return labelsOk(Json{{"template", templates.back()}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerLabelPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_labels_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "labels", "templates", id
  // Five segments mean a path with an id. The four-segment list path falls through to the handlers
  // set up in routeLabels.
  if (segments.size() != 5 || segments.at(2) != QLatin1String("labels") || segments.at(3) != QLatin1String("templates")) return std::nullopt;
  if (request.method != QLatin1String("PATCH") && request.method != QLatin1String("DELETE")) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return labelsRefused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(4).toStdString();
  // This may seed the templates, so a built-in id is found even when the shop has not listed its
  // labels before.
  Json &templates = labelTemplatesOf(caller->slug);
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    if (it->value("id", std::string()) != id) continue;
    // Stands before the split by method, so it shields built-in templates from both change and
    // deletion.
    if (it->value("is_system", false)) return labelsRefused(403, "forbidden", "Built-in templates cannot be changed");
    if (request.method == QLatin1String("DELETE")) {
      // Erasing invalidates `it` and the loop's end, so the branch must return without another
      // step of the loop.
      templates.erase(it);
      save();
      return labelsOk(Json{{"deleted", true}});
    }
    const Json body = request.bodyJson();
    if (!validTemplateBody(body)) return labelsRefused(422, "validation_error", "A template needs a name and a size");
    *it = savedTemplate(body, id);
    // This changes flags inside the templates without adding or removing one, so `it` still points
    // at the changed template for the answer.
    if (body.value("is_default", false)) keepOneDefault(templates, id);
    save();
    return labelsOk(Json{{"template", *it}});
  }
  // Reached when no template of the caller's own workspace has the id; another shop's template is
  // also "not found".
  return labelsRefused(404, "not_found", "Template not found");
}

}  // namespace tavro::test
