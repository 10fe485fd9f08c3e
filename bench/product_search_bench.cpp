// Search-as-you-type over a generated catalog of 100,000 products: the 95th percentile of the time the
// product repository takes to answer each of 20 prefixes a cashier types on the way to five products (one
// to four letters each), with the counter's limit of 40 rows. The answer must fit in one frame (16 ms).
//
// The catalog is loaded the way the reference catalog load does it (full-text triggers disarmed, one rebuild
// at the end) into a real database file opened through AppDatabase.
//
// Ranking by relevance costs time in proportion to the rows that match: one or two letters match tens of
// thousands of products ("m" matches every "mg" and "ml"). BM_ProductSearchAlternatives measures what else
// answers within the frame, with the same prefixes and row mapping, so the choice can be made on numbers:
//   ranked_prefix_index       the same ranked query over an index that also stores 1- to 4-letter prefixes;
//   capped_rank               ranked while at most 5,000 rows match, else by name among the matches;
//   capped_rank_prefix_index  the same over the prefix index;
//   ranked_index_first        ranked inside the index alone, the product rows read for the best 400 only
//                             (the ranking itself, not the rows, is what costs).
// Each reports its p95 and the size of the database file. BM_CounterSearchAfterWrite measures what the
// counter runs, with its kept answers: the first search after a write, and the same search again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>


#include "bench/bench_application.h"
#include "bench/bench_kept.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/fts_query.h"

namespace tavro::product_search_bench {

constexpr int kCatalogSize = 100000;
constexpr int kCounterSearchLimit = 40;

// What a cashier types on the way to Napa, Seclo, Paracetamol, Amoxicillin and Metformin.
const char *const kTypedPrefixes[] = {"n",   "na",   "nap", "napa", "s",   "se",   "sec", "secl", "p",   "pa",
                                      "par", "para", "a",   "am",   "amo", "amox", "m",   "me",   "met", "metf"};

const char *const kSyllables[] = {"na",  "pa", "se", "clo", "ce", "fe", "xo", "mo",  "ri",  "ta", "lo",  "zi",
                                  "ver", "ma", "de", "sol", "ne", "ra", "to", "bi",  "cal", "vi", "mon", "fa",
                                  "ro",  "te", "li", "ga",  "ka", "po", "me", "tro", "ni",  "sa", "do",  "ze"};
const char *const kGenerics[] = {
    "Paracetamol",   "Amoxicillin",   "Metformin",   "Omeprazole", "Esomeprazole", "Cetirizine",  "Fexofenadine",
    "Azithromycin",  "Ciprofloxacin", "Losartan",    "Amlodipine", "Atorvastatin", "Montelukast", "Pantoprazole",
    "Ranitidine",    "Diclofenac",    "Ibuprofen",   "Naproxen",   "Levofloxacin", "Cefixime",    "Cefuroxime",
    "Metronidazole", "Domperidone",   "Ondansetron", "Salbutamol", "Prednisolone", "Gliclazide",  "Sitagliptin",
    "Rosuvastatin",  "Bisoprolol",    "Vitamin D3",  "Calcium",    "Zinc",         "Iron",        "Folic Acid"};
const char *const kManufacturers[] = {"Square Pharmaceuticals",
                                      "Beximco Pharma",
                                      "Incepta",
                                      "Renata",
                                      "ACI",
                                      "Eskayef",
                                      "Opsonin",
                                      "Healthcare Pharmaceuticals",
                                      "Aristopharma",
                                      "Drug International",
                                      "Popular Pharmaceuticals",
                                      "Radiant",
                                      "Ibn Sina",
                                      "General Pharmaceuticals",
                                      "Navana",
                                      "Acme Laboratories",
                                      "Sanofi",
                                      "Novartis"};
const char *const kForms[] = {"Tablet", "Capsule", "Syrup", "Suspension", "Injection", "Cream", "Drops", "Inhaler"};
// Every 25th product carries a Bengali brand name, as a shop's own entries often do.
const char16_t *const kBengaliBrands[] = {u"নাপা", u"সেকলো", u"প্যারাসিটামল", u"অ্যামোক্সিসিলিন", u"মেটফরমিন", u"ফেক্সো"};
const char *const kStrengths[] = {"5 mg", "10 mg", "20 mg", "40 mg", "250 mg", "500 mg", "665 mg", "1 g", "120 ml"};

template <class T, std::size_t N>
const T &pick(const T (&items)[N], std::mt19937 &random) {
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// A catalog loaded once per process (one with the product's own index, one with a prefix index too); every
// benchmark reads them.
class GeneratedCatalog {
 public:
  static GeneratedCatalog &instance(bool prefixIndex) {
    if (prefixIndex) {
      static GeneratedCatalog &withPrefixes = bench::keep(std::unique_ptr<GeneratedCatalog>(new GeneratedCatalog(true)));
      return withPrefixes;
    }
    static GeneratedCatalog &plain = bench::keep(std::unique_ptr<GeneratedCatalog>(new GeneratedCatalog(false)));
    return plain;
  }

  ProductRepository repository() const { return ProductRepository(database_, StockBranchScope::unscoped()); }
  const std::shared_ptr<AppDatabase> &database() const { return database_; }
  SqliteDatabase &db() const { return database_->connection(); }
  const bench::BenchStore &store() const { return store_; }
  double fileMegabytes() const {
    const auto row =
        db().queryOne(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size"));
    return double(row->at(0).asInt()) / (1024.0 * 1024.0);
  }

 private:
  explicit GeneratedCatalog(bool prefixIndex) {
    SqliteDatabase &db = database_->connection();
    std::mt19937 random(20250101);
    bench::seedProducts(db, {
        .count = kCatalogSize,
        .id = [](int i) { return QStringLiteral("prd_%1").arg(i); },
        .product = [&random](int i) -> bench::SeedColumns {
          QString brand;
          const int syllables = std::uniform_int_distribution<int>(2, 3)(random);
          for (int s = 0; s < syllables; ++s) brand += QString::fromLatin1(pick(kSyllables, random));
          brand[0] = brand[0].toUpper();
          const QString strength = QString::fromLatin1(pick(kStrengths, random));
          const QString form = QString::fromLatin1(pick(kForms, random));
          const qint64 price = std::uniform_int_distribution<qint64>(200, 250000)(random);
          if (i % 25 == 7) brand = QString::fromUtf16(kBengaliBrands[(i / 25) % std::size(kBengaliBrands)]);
          // The maker is drawn before the generic name: the catalogue every figure so far was read over.
          const QString manufacturer = QString::fromLatin1(pick(kManufacturers, random));
          const QString generic = QString::fromLatin1(pick(kGenerics, random));
          return {{"sku", QStringLiteral("SKU%1").arg(i, 6, 10, QLatin1Char('0'))},
                  {"name", brand + QLatin1Char(' ') + strength + QLatin1Char(' ') + form},
                  {"generic_name", generic},
                  {"strength", strength},
                  {"form", form},
                  {"manufacturer", manufacturer},
                  {"storage_location", QStringLiteral("Rack %1%2").arg(QChar(u'A' + i % 12)).arg(i % 40 + 1)},
                  {"mrp_minor", price},
                  {"selling_price_minor", price},
                  {"pack_size", 10},
                  {"status", i % 50 == 0 ? "archived" : "active"},
                  {"is_catalog_ref", i % 10 == 0 ? 1 : 0}};
        },
    });
    if (prefixIndex) {
      // Only for the comparison: the same index, also storing every 1- to 4-letter prefix of each word.
      db.exec(QStringLiteral(
          "DROP TRIGGER IF EXISTS products_fts_ai; DROP TRIGGER IF EXISTS products_fts_ad;"
          " DROP TRIGGER IF EXISTS products_fts_au; DROP TABLE products_fts;"
          " CREATE VIRTUAL TABLE products_fts USING fts5(name, generic_name, manufacturer, storage_location,"
          " content='products', content_rowid='rowid', prefix='1 2 3 4');"
          " INSERT INTO products_fts(products_fts) VALUES('rebuild');"));
    }
    db.exec(QStringLiteral("ANALYZE; VACUUM"));
  }

  bench::BenchStore store_;
  std::shared_ptr<AppDatabase> database_ = store_.database();
};

// Runs every typed prefix through `search` once per iteration and reports the spread of single answers.
template <class Search>
void measureTypedPrefixes(benchmark::State &state, Search &&search, const char *targetName = nullptr) {
  std::vector<QString> prefixes;
  for (const char *prefix : kTypedPrefixes) prefixes.push_back(QString::fromLatin1(prefix));
  std::vector<double> millis;
  qint64 rows = 0;
  for (auto _ : state) {
    for (const QString &prefix : prefixes) {
      const auto start = std::chrono::steady_clock::now();
      const QList<Product> found = search(prefix);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(found.size());
      rows += found.size();
      millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  state.counters["rows/query"] = double(rows) / double(std::max<std::size_t>(millis.size(), 1));
  // A target belongs to the counter's own search; the alternatives are figures to compare it with.
  if (targetName) {
    bench::reportTarget(state, targetName, millis, 16);
  } else {
    bench::reportBaseline(state, millis);
  }
}

// The repository's search, every answer computed afresh (no kept answer of the statement).
void BM_ProductSearchTypedPrefixes(benchmark::State &state) {
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  const ProductRepository repository = catalog.repository();
  measureTypedPrefixes(state, [&](const QString &prefix) {
    ProductSearchCache::instance().clear();
    return repository.search(prefix, kCounterSearchLimit);
  }, "counter search, 20 typed prefixes over 100,000 products, every answer afresh");
  state.counters["db_MB"] = catalog.fileMegabytes();
}
BENCHMARK(BM_ProductSearchTypedPrefixes)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Alternative { rankedPrefixIndex, cappedRank, cappedRankPrefixIndex, rankedIndexFirst };

// Above this many matching rows the capped variants order by name instead of by rank.
constexpr int kRankCap = 5000;

QList<Product> runProductQuery(SqliteDatabase &db, const QString &sql, const QString &match) {
  QList<Product> products;
  for (const SqlRow &row : db.query(sql, match, kCounterSearchLimit))
    products.append(product_rows::productFromRow(row));
  return products;
}

void BM_ProductSearchAlternatives(benchmark::State &state) {
  const auto alternative = Alternative(state.range(0));
  const bool prefixIndex = alternative != Alternative::cappedRank && alternative != Alternative::rankedIndexFirst;
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(prefixIndex);
  SqliteDatabase &db = catalog.db();
  const QString ranked = QStringLiteral(
                             "SELECT %1 FROM products p INNER JOIN products_fts f ON p.rowid = f.rowid"
                             " WHERE products_fts MATCH ? AND p.status != 'archived' AND p.is_catalog_ref = 0"
                             " ORDER BY f.rank ASC LIMIT ?")
                             .arg(product_rows::productColumns(QStringLiteral("p")));
  const QString byName = QStringLiteral(
                             "SELECT %1 FROM products p INDEXED BY idx_products_owned_name"
                             " WHERE p.rowid IN (SELECT rowid FROM products_fts WHERE products_fts MATCH ?)"
                             " AND p.status != 'archived' AND p.is_catalog_ref = 0 ORDER BY p.name LIMIT ?")
                             .arg(product_rows::productColumns(QStringLiteral("p")));
  const QString countUpToCap =
      QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM products_fts WHERE products_fts MATCH ? LIMIT ?)");

  // Ranked inside the index alone (no product row read until the best 400 are known), then the filters.
  const QString indexFirst = QStringLiteral(
                                 "WITH best AS (SELECT rowid, rank FROM products_fts WHERE products_fts MATCH ?"
                                 " ORDER BY rank LIMIT 400)"
                                 " SELECT %1 FROM best INNER JOIN products p ON p.rowid = best.rowid"
                                 " WHERE p.status != 'archived' AND p.is_catalog_ref = 0 ORDER BY best.rank LIMIT ?")
                                 .arg(product_rows::productColumns(QStringLiteral("p")));
  measureTypedPrefixes(state, [&](const QString &prefix) {
    const QString match = *buildFtsMatchExpression(prefix);
    if (alternative == Alternative::rankedPrefixIndex) return runProductQuery(db, ranked, match);
    if (alternative == Alternative::rankedIndexFirst) return runProductQuery(db, indexFirst, match);
    const qint64 matches = db.queryOne(countUpToCap, match, kRankCap + 1)->at(0).asInt();
    return runProductQuery(db, matches <= kRankCap ? ranked : byName, match);
  });
  state.counters["db_MB"] = catalog.fileMegabytes();
  const char *const labels[] = {"ranked_prefix_index", "capped_rank", "capped_rank_prefix_index", "ranked_index_first"};
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_ProductSearchAlternatives)
    ->DenseRange(0, 3)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The ranked statement of the counter's search, run directly: what every answer must equal.
QList<Product> rankedReference(SqliteDatabase &db, const QString &query, int limit = kCounterSearchLimit) {
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM products p INNER JOIN products_fts f ON p.rowid = f.rowid"
                          " WHERE products_fts MATCH ? AND p.status != 'archived' AND p.is_catalog_ref = 0"
                          " ORDER BY f.rank ASC LIMIT ?")
                          .arg(product_rows::productColumns(QStringLiteral("p")));
  QList<Product> products;
  for (const SqlRow &row : db.query(sql, *buildFtsMatchExpression(query), limit))
    products.append(product_rows::productFromRow(row));
  return products;
}

// The typed prefixes and 40 seeded random queries (1 to 4 letters of a brand syllable or a generic, some with
// a second word).
std::vector<QString> checkedQueries() {
  std::vector<QString> queries;
  for (const char *prefix : kTypedPrefixes) queries.push_back(QString::fromLatin1(prefix));
  std::mt19937 random(4242);
  for (int i = 0; i < 40; ++i) {
    const QString word = QString::fromLatin1(i % 2 ? pick(kGenerics, random) : pick(kSyllables, random)).toLower();
    QString query = word.left(std::uniform_int_distribution<int>(1, 4)(random));
    if (i % 5 == 0) query += QLatin1Char(' ') + QString::fromLatin1(pick(kManufacturers, random)).left(3);
    queries.push_back(query);
  }
  return queries;
}

// What the counter runs, the repository's search, first after a write to a product (range 0: the in-memory
// index reads the changed row again) and again without a write (range 1). Every answer is
// checked against the ranked statement; a difference stops the benchmark with an error.
void BM_CounterSearchAfterWrite(benchmark::State &state) {
  const bool warm = state.range(0) == 1;
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  SqliteDatabase &db = catalog.db();
  const ProductRepository repository = catalog.repository();
  const std::vector<QString> queries = checkedQueries();
  for (const QString &query : queries) {
    const QList<Product> answer = repository.search(query, kCounterSearchLimit);
    const QList<Product> reference = rankedReference(db, query);
    QStringList got, want;
    for (const Product &p : answer) got.append(p.id);
    for (const Product &p : reference) want.append(p.id);
    if (got != want) {
      state.SkipWithError(("answer differs from the ranked statement for " + query.toStdString()).c_str());
      return;
    }
  }
  std::vector<double> millis;
  qint64 tick = 0;
  for (auto _ : state) {
    for (const QString &query : queries) {
      if (!warm) {
        state.PauseTiming();
        db.execute(QStringLiteral("UPDATE products SET updated_at = ? WHERE rowid = 1"),
                   QStringLiteral("2025-01-01T00:00:%1.000Z").arg(++tick % 60, 2, 10, QLatin1Char('0')));
        state.ResumeTiming();
      } else {
        repository.search(query, kCounterSearchLimit);  // the answer is kept from here on
      }
      const auto start = std::chrono::steady_clock::now();
      const QList<Product> found = repository.search(query, kCounterSearchLimit);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(found.size());
      millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  state.counters["db_MB"] = catalog.fileMegabytes();
  bench::reportTarget(state,
                      warm ? "counter search again, its answer kept" : "counter search, the first after a write",
                      millis, 16);
}
BENCHMARK(BM_CounterSearchAfterWrite)->DenseRange(0, 1)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The counter in use: writes between searches ---
//
// BM_CounterSearchBetweenSales: before every search the counter records a sale through the outbox writer and
// a push marks its rows sent, as at a busy till; then one typed text is searched (today's prefixes, a SKU, a
// Bengali name). BM_CounterSearchAfterRenames: a catalogue delta renames 50 products, then the first search
// of one typed text; each answer is checked against the ranked statement. BM_LineSheetKeystrokeBetweenSales:
// the receipt line sheet's keystroke (the exact code first, then the search of 30 rows) with a sale between.
// Each prints its p95 beside the frame's 16 ms. Range 0 runs the ranked statement instead of the search,
// which is what every search after a write cost while the kept answers went with any change of the
// database; range 1 runs the repository's search.

// What the cashier types between customers: today's typed prefixes, a SKU and a Bengali name.
std::vector<QString> counterTypedTexts() {
  std::vector<QString> texts;
  for (const char *prefix : kTypedPrefixes) texts.push_back(QString::fromLatin1(prefix));
  texts.push_back(QStringLiteral("SKU0123"));
  texts.push_back(QString::fromUtf16(u"নাপা"));
  return texts;
}

// The shop's till: one stocked batch to sell from and the outbox writer the counter records sales with.
class CounterTill {
 public:
  explicit CounterTill(const GeneratedCatalog &catalog) : writer_(catalog.database()) {
    catalog.db().execute(QStringLiteral(
        "INSERT OR IGNORE INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
        " VALUES ('bench_batch', 'prd_1', 'B1', '2030-01-01', 1000000000, '2025-01-01T00:00:00.000Z')"));
  }

  // One cash sale of one line, then the status update a push brings back for its outbox rows.
  void sellOne() {
    SaleInput sale;
    sale.workspaceId = QStringLiteral("shop-a");
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_1");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-%1").arg(++sold_);
    CartLine line;
    line.product.id = QStringLiteral("prd_1");
    line.product.name = QStringLiteral("Bench product");
    line.product.packSize = 10;
    line.batch.id = QStringLiteral("bench_batch");
    line.qty = 1;
    line.unitPrice = Money(1000);
    sale.cart.lines.append(line);
    Payment cash;
    cash.amount = Money(1000);
    sale.tenders = {cash};
    writer_.enqueueSale(sale);
    OutboxMarks marks;
    for (const OutboxRecord &record : writer_.pending(50, sale.workspaceId)) marks.sent.append(record.id);
    writer_.applyMarks(marks);
  }

 private:
  OutboxWriter writer_;
  qint64 sold_ = 0;
};

// Range 0 is the ranked statement alone, printed to compare with: no target. Range 1 is the counter's search.
void reportFrameTarget(benchmark::State &state, const char *name, const std::vector<double> &millis) {
  if (state.range(0) == 0) {
    state.SetLabel("ranked statement, for comparison");
    bench::reportBaseline(state, millis);
    return;
  }
  bench::reportTarget(state, name, millis, 16);
}

template <class Work>
double millisOf(Work &&work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

QStringList idsOf(const QList<Product> &products) {
  QStringList ids;
  for (const Product &product : products) ids.append(product.id);
  return ids;
}

// The search measured: the repository's, or (range 0) the ranked statement alone.
std::function<QList<Product>(const QString &, int)> measuredSearch(benchmark::State &state, const GeneratedCatalog &catalog) {
  const bool statement = state.range(0) == 0;
  return [statement, &catalog, repository = catalog.repository()](const QString &text, int limit) {
    return statement ? rankedReference(catalog.db(), text, limit) : repository.search(text, limit);
  };
}

void BM_CounterSearchBetweenSales(benchmark::State &state) {
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  const auto search = measuredSearch(state, catalog);
  CounterTill till(catalog);
  const std::vector<QString> texts = counterTypedTexts();
  for (const QString &text : texts) search(text, kCounterSearchLimit);  // the counter has searched before
  std::vector<double> millis;
  for (auto _ : state) {
    for (const QString &text : texts) {
      state.PauseTiming();
      till.sellOne();
      state.ResumeTiming();
      millis.push_back(millisOf([&] { benchmark::DoNotOptimize(search(text, kCounterSearchLimit).size()); }));
    }
  }
  reportFrameTarget(state, "counter search between sales", millis);
}
// The first search after the database opens: the database opened again as at the program's start, the
// in-memory index built from it a slice at a time between the event loop's other work (as the catalogue
// pull's start asks for it), then the first search a cashier types. Two figures with the frame's target:
// the first search, and the longest slice of the build (the longest the event loop waited for it); beside
// them the build's whole time from the open to the index ready and the memory the index keeps.
double residentMegabytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? double(fields[1].toLongLong()) * 4096.0 / (1024.0 * 1024.0) : 0;
}

void BM_SearchIndexBuild(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  std::vector<double> firstSearch, longestSlice, buildMillis;
  double residentGrowth = 0;
  double indexMegabytes = 0;
  for (auto _ : state) {
    ProductSearchCache &cache = ProductSearchCache::instance();
    cache.reset();
    const double before = residentMegabytes();
    const std::shared_ptr<AppDatabase> opened = catalog.store().openAnother();
    const auto started = std::chrono::steady_clock::now();
    cache.prepare(opened);
    while (cache.preparing()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    buildMillis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    longestSlice.push_back(double(cache.longestSliceMicros()) / 1000.0);
    const ProductRepository repository(opened, StockBranchScope::unscoped());
    QList<Product> found;
    firstSearch.push_back(millisOf([&] { found = repository.search(QStringLiteral("n"), kCounterSearchLimit); }));
    residentGrowth = std::max(residentGrowth, residentMegabytes() - before);
    QStringList got, want;
    for (const Product &p : found) got.append(p.id);
    for (const Product &p : rankedReference(opened->connection(), QStringLiteral("n"))) want.append(p.id);
    if (got != want) {
      state.SkipWithError("the first search differs from the ranked statement");
      break;
    }
    indexMegabytes = double(cache.indexBytes()) / (1024.0 * 1024.0);
    cache.reset();
    opened->close();
  }
  state.counters["build_ms"] = bench::median(buildMillis);
  state.counters["index_MB"] = indexMegabytes;
  state.counters["rss_growth_MB"] = residentGrowth;
  bench::reportTarget(state, "the longest slice of the search index's build after the database opens", longestSlice, 16);
  bench::reportTarget(state, "the first counter search after the database opens", firstSearch, 16);
}
BENCHMARK(BM_SearchIndexBuild)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_CounterSearchBetweenSales)->DenseRange(0, 1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CounterSearchAfterRenames(benchmark::State &state) {
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  SqliteDatabase &db = catalog.db();
  const auto search = measuredSearch(state, catalog);
  const std::vector<QString> texts = counterTypedTexts();
  for (const QString &text : texts) search(text, kCounterSearchLimit);
  std::mt19937 random(777);
  std::vector<double> millis;
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A catalogue delta: 50 products renamed, the way a pulled page writes them.
    db.transaction([&] {
      SqliteStatement rename = db.prepare(QStringLiteral("UPDATE products SET name = ?, updated_at = ? WHERE rowid = ?"));
      for (int i = 0; i < 50; ++i) {
        QString brand;
        for (int s = 0; s < 3; ++s) brand += QString::fromLatin1(pick(kSyllables, random));
        brand[0] = brand[0].toUpper();
        rename.execute(brand + QStringLiteral(" 500 mg Tablet"), QStringLiteral("2025-02-01T00:00:00.000Z"),
                       std::uniform_int_distribution<qint64>(1, kCatalogSize)(random));
      }
    });
    const QString text = texts[next++ % texts.size()];
    state.ResumeTiming();
    QList<Product> found;
    millis.push_back(millisOf([&] { found = search(text, kCounterSearchLimit); }));
    state.PauseTiming();
    if (idsOf(found) != idsOf(rankedReference(db, text))) {
      state.SkipWithError(("answer differs from the ranked statement for " + text.toStdString()).c_str());
      return;
    }
    state.ResumeTiming();
  }
  reportFrameTarget(state, "counter search after 50 products renamed", millis);
}
BENCHMARK(BM_CounterSearchAfterRenames)->DenseRange(0, 1)->Iterations(66)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LineSheetKeystrokeBetweenSales(benchmark::State &state) {
  const GeneratedCatalog &catalog = GeneratedCatalog::instance(false);
  const ProductRepository repository = catalog.repository();
  const auto search = measuredSearch(state, catalog);
  CounterTill till(catalog);
  std::vector<QString> texts = counterTypedTexts();
  texts.push_back(QStringLiteral("SKU000042"));  // a whole code: the exact look-up answers
  const auto keystroke = [&](const QString &typed) {
    const QString query = typed.trimmed();
    if (const std::optional<Product> exact = repository.findByScan(query)) return QList<Product>{*exact};
    return search(query, 30);  // the line sheet's default
  };
  for (const QString &text : texts) keystroke(text);
  std::vector<double> millis;
  for (auto _ : state) {
    for (const QString &text : texts) {
      state.PauseTiming();
      till.sellOne();
      state.ResumeTiming();
      millis.push_back(millisOf([&] { benchmark::DoNotOptimize(keystroke(text).size()); }));
    }
  }
  reportFrameTarget(state, "receipt line sheet keystroke between sales", millis);
}
BENCHMARK(BM_LineSheetKeystrokeBetweenSales)->DenseRange(0, 1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::product_search_bench
