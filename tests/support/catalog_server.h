// A workspace's catalog served over the loopback HTTP server the way the cloud API pages it: products
// ("/api/products", paged by "page"/"limit", or changed-since by "updated_since"/"after" with "next_cursor"),
// batches ("/api/batches") and serialized units ("/api/product-units"), each in the response envelope.
//
// The catalog is plain JSON items the test builds (or generates in any size) and may change at any time,
// also between two pages of one pull: a hook runs before each page is answered, and can replace the answer
// (an error status, a malformed body).
#pragma once

#include "tests/support/loopback_http_server.h"

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace tavro::test {

class CatalogServer {
 public:
  using Json = nlohmann::ordered_json;

  enum class List { products, batches, units, productsDelta };

  struct PageRequest {
    List list;
    int page = 0;  // 1-based; for a delta the position in the run (1 for the first request)
    const LoopbackHttpRequest *request = nullptr;
  };

  // Runs before a page is answered; an answer given replaces the catalog's page.
  using Hook = std::function<std::optional<LoopbackHttpResponse>(const PageRequest &)>;

  CatalogServer();

  LoopbackHttpServer &http() { return http_; }
  QString origin() const { return http_.origin(); }

  // The catalog, in server order. Products are also ordered by ("updated_at", "id") for delta answers.
  std::vector<Json> products;
  std::vector<Json> batches;
  std::vector<Json> units;

  // A product item with every field the pull reads, named "Product <n>" with id "prd_<n, 6 digits>".
  static Json makeProduct(int n, qint64 updatedAt = 1'700'000'000);
  // A batch of product "prd_<n>" with id "bat_<n>_<k>".
  static Json makeBatch(int n, int k, qint64 stock = 10);
  // A serialized unit of product "prd_<n>" with id "unit_<n>_<k>", in stock.
  static Json makeUnit(int n, int k);
  // `count` products, with `batchesPerProduct` batches and `unitsPerProduct` units each.
  void generate(int count, int batchesPerProduct = 0, int unitsPerProduct = 0);

  void setHook(Hook hook) { hook_ = std::move(hook); }

  // Requests that reached each list, in order.
  QList<LoopbackHttpRequest> requestsTo(List list) const;
  int requestCount(List list) const { return int(requestsTo(list).size()); }

 private:
  LoopbackHttpResponse answer(List list, const LoopbackHttpRequest &request);
  LoopbackHttpResponse answerProducts(const LoopbackHttpRequest &request);
  LoopbackHttpResponse answerDelta(const LoopbackHttpRequest &request);
  static LoopbackHttpResponse envelope(const Json &data);

  LoopbackHttpServer http_;
  Hook hook_;
  int deltaSequence_ = 0;
  QSet<QString> issuedCursors_;
};

}  // namespace tavro::test
