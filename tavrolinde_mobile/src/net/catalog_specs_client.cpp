/*
 * Fetches the specifications of a product and reads them into a CatalogSpecs. For a shop product
 * the product record is requested first; if it names a catalogue entry, a second request reads
 * that entry, otherwise the shop's own rows are decoded from the record already at hand. The
 * catalogue path is chosen by source and then by vertical, and both kinds of record share one
 * reader for their sections. A missing API client, a refused path, a failed request and an answer
 * without the expected data all end as none, so callers cannot tell them apart.
 */
#include "tavrolinde_mobile/src/net/catalog_specs_client.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

// Reads the sections for catalogue entries and shop rows alike. A missing title, label or value
// becomes an empty string instead of dropping the row.
QList<CatalogSpecSection> specSectionsOf(const Json &list) {
  QList<CatalogSpecSection> sections;
  for (const Json &element : list) {
    if (!element.is_object()) continue;
    CatalogSpecSection section;
    section.title = readString(element, "section").value_or(QString());
    if (const Json *rows = asArray(element, "rows")) {
      for (const Json &row : *rows) {
        if (!row.is_object()) continue;
        section.rows.append({readString(row, "label").value_or(QString()), readString(row, "value").value_or(QString())});
      }
    }
    // Keeps the rule that a section has at least one row; a title alone is not enough.
    if (!section.rows.isEmpty()) sections.append(std::move(section));
  }
  return sections;
}

ApiCallOptions specsAttempt() {
  ApiCallOptions options;
  options.retry = false;
  return options;
}

}  // namespace

bool CatalogSpecSection::isProse() const {
  // std::all_of is true for an empty list, so a section without rows would count as prose;
  // specSectionsOf does not produce one.
  return std::all_of(rows.cbegin(), rows.cend(), [](const CatalogSpecRow &row) { return trimText(row.label).isEmpty(); });
}

bool CatalogSpecs::isEmpty() const {
  return keyFeatures.isEmpty() && sections.isEmpty() && !description && !warranty;
}

CatalogSpecs CatalogSpecs::fromProductJson(const Json &product) {
  CatalogSpecs specs;
  if (const Json *features = asArray(product, "key_features")) {
    for (const Json &feature : *features) {
      const std::optional<QString> text = readString(feature);
      // Trimming only decides whether the feature is blank; the text is stored with its outer
      // spaces, unlike the questions and answers below.
      if (text && !trimText(*text).isEmpty()) specs.keyFeatures.append(*text);
    }
  }
  if (const Json *list = asArray(product, "specifications")) specs.sections = specSectionsOf(*list);
  if (const Json *faq = asArray(product, "faq")) {
    for (const Json &entry : *faq) {
      if (!entry.is_object()) continue;
      const QString question = trimText(readString(entry, "q").value_or(QString()));
      const QString answer = trimText(readString(entry, "a").value_or(QString()));
      // An entry needs both parts: a question without an answer is left out, and so is the
      // reverse.
      if (!question.isEmpty() && !answer.isEmpty()) specs.faq.append({question, answer});
    }
  }
  specs.description = trimmedNonBlank(readString(product, "description"));
  specs.warranty = trimmedNonBlank(readString(product, "warranty"));
  specs.fromCatalog = true;
  return specs;
}

std::optional<CatalogSpecs> tenantSpecsFromDetailJson(const Json &detail) {
  const std::optional<QString> text = readString(detail, "specs_json");
  if (!text || trimText(*text).isEmpty()) return std::nullopt;
  // The field is a string that itself contains JSON, so it needs a second parse after the one that
  // read the record.
  const std::optional<Json> decoded = parseJson(*text);
  if (!decoded || !decoded->is_array()) return std::nullopt;
  CatalogSpecs specs;
  specs.sections = specSectionsOf(*decoded);
  specs.fromCatalog = false;
  // Only the sections were filled above, so this is true exactly when no section had a row.
  if (specs.isEmpty()) return std::nullopt;
  return specs;
}

// A recognised source wins over the vertical: "laptop" gives the laptop path even for a
// supermarket.
WorkerPath specsPathFor(const std::optional<QString> &catalogSource, const QString &catalogProductId,
                        BusinessVertical vertical) {
  const QString source = catalogSource.value_or(QString());
  if (source == QLatin1String("gadget")) return WorkerPaths::gadgetCatalogProduct(catalogProductId);
  if (source == QLatin1String("mobile")) return WorkerPaths::mobileCatalogProduct(catalogProductId);
  if (source == QLatin1String("laptop")) return WorkerPaths::laptopCatalogProduct(catalogProductId);
  if (source == QLatin1String("supershop")) return WorkerPaths::groceryCatalogProduct(catalogProductId);
  if (source == QLatin1String("surgical")) return WorkerPaths::surgicalCatalogProduct(catalogProductId);
  // Reached when the source is none or not one of the names above. Verticals without a catalogue
  // path of their own here leave the switch for the general specs path.
  switch (vertical) {
    case BusinessVertical::gadget: return WorkerPaths::gadgetCatalogProduct(catalogProductId);
    case BusinessVertical::supermarket: return WorkerPaths::groceryCatalogProduct(catalogProductId);
    case BusinessVertical::virarozi:
    case BusinessVertical::motors: break;
  }
  return WorkerPaths::catalogSpecs(catalogProductId);
}

QCoro::Task<std::optional<CatalogSpecs>> CatalogSpecsClient::fetchForCatalogPointer(QString catalogProductId,
                                                                                    std::optional<QString> catalogSource,
                                                                                    BusinessVertical vertical) {
  if (!api_) co_return std::nullopt;
  const WorkerPath path = specsPathFor(catalogSource, catalogProductId, vertical);
  if (path.isErr()) co_return std::nullopt;
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), specsAttempt());
  if (answer.isErr()) co_return std::nullopt;
  const Json *product = asObject(answer.value(), "product");
  if (!product) co_return std::nullopt;
  // The result is not checked with isEmpty(), so an entry without any specifications gives an
  // empty CatalogSpecs, not none.
  co_return CatalogSpecs::fromProductJson(*product);
}

QCoro::Task<std::optional<CatalogSpecs>> CatalogSpecsClient::fetchForProduct(QString productId,
                                                                             BusinessVertical vertical) {
  if (!api_) co_return std::nullopt;
  const WorkerPath path = WorkerPaths::productDetail(productId);
  if (path.isErr()) co_return std::nullopt;
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), specsAttempt());
  if (answer.isErr()) co_return std::nullopt;
  const std::optional<QString> catalogProductId = readString(answer.value(), "catalog_product_id");
  if (catalogProductId && !catalogProductId->isEmpty()) {
    // Once the product names an entry, the result of that request is final: if it fails the answer
    // is none, and the shop's rows are not tried. This call uses the client's own api_ after a
    // wait, so the CatalogSpecsClient must outlive the first request.
    co_return co_await fetchForCatalogPointer(*catalogProductId, readString(answer.value(), "catalog_source"), vertical);
  }
  co_return tenantSpecsFromDetailJson(answer.value());
}

const Provider<std::shared_ptr<CatalogSpecsClient>> catalogSpecsClientProvider{
    QStringLiteral("catalogSpecsClientProvider"),
    [](Ref &ref) { return std::make_shared<CatalogSpecsClient>(ref.watch(apiClientProvider)); }};

}  // namespace tavro
