/*
 * Checks the customer cache: batches are written with `upsertAll`, read back with `search`, and
 * compared with lists written by hand or worked out in memory by a plain scan. Rows belong to a
 * workspace, and customers of a second shop are planted to show that searches do not cross over.
 * The longest test keeps a list in step with the table through renames, a removal and a reopened
 * file, and repeats the same queries after each stage. The remaining ones cover defaults for
 * sparse rows and the rollback of a batch that fails halfway.
 */
#include "tavrolinde_mobile/src/db/customer_repository.h"

#include "tests/tavrolinde_mobile/db/operations_test_support.h"

#include <QDir>

#include <algorithm>

namespace tavro::customer_repository_test {

// `updatedSecs` decides the place in search results, latest first. The balance and creation time
// are fixed values that let a comparison of whole customers cover those fields too.
Customer customer(const QString &id, const QString &name, const QString &phone, qint64 updatedSecs) {
  Customer c;
  c.id = id;
  c.name = name;
  c.phone = phone;
  c.onAccountBalanceMinor = 1500;
  c.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
  c.updatedAt = QDateTime::fromSecsSinceEpoch(updatedSecs, QTimeZone::utc());
  return c;
}

class CustomerRepositoryTest : public operations_test::OperationsTest {
 protected:
  CustomerRepository repo() { return CustomerRepository(database_, clock_); }
  // Always searches "shop-a", so an id stored under another workspace must not turn up in the
  // result.
  QStringList idsFor(const QString &query) {
    QStringList ids;
    for (const Customer &c : repo().search(QStringLiteral("shop-a"), query)) ids.append(c.id);
    return ids;
  }
};

TEST_F(CustomerRepositoryTest, SearchMatchesWildcardsLiterallyAndNamesInAnyCase) {
  Customer karim = customer(QStringLiteral("c-1"), QStringLiteral("Karim 100%"), QStringLiteral("01711000001"), 10);
  // A Bengali name and an inactive status are set so that the whole-object comparison below also
  // covers these fields. The customer is still found by search, so inactive customers are not
  // filtered out.
  karim.nameBn = QStringLiteral("করিম");
  karim.status = CustomerStatus::inactive;
  repo().upsertAll(QStringLiteral("shop-a"),
                   {karim, customer(QStringLiteral("c-2"), QStringLiteral("Rahim_Store"), QStringLiteral("01711000002"), 30),
                    customer(QStringLiteral("c-3"), QStringLiteral("Back\\slash"), QStringLiteral("01811000003"), 20),
                    customer(QStringLiteral("c-4"), QStringLiteral("Rahim1Store"), QStringLiteral("01911000004"), 40)});
  repo().upsertAll(QStringLiteral("shop-b"), {customer(QStringLiteral("c-9"), QStringLiteral("Karim"), QStringLiteral("1"), 1)});

  struct Case {
    const char *query;
    QStringList ids;
  };
  // Results follow the update times 40, 30, 20, 10, that is c-4, c-2, c-3, c-1. Taken as LIKE
  // wildcards, "%" and "_" would match all four customers; taken literally, "_" finds
  // "Rahim_Store" but not "Rahim1Store".
  const QList<Case> cases = {
      {"%", {QStringLiteral("c-1")}},
      {"_", {QStringLiteral("c-2")}},
      {"\\", {QStringLiteral("c-3")}},
      {"RAHIM", {QStringLiteral("c-4"), QStringLiteral("c-2")}},
      {"করি", {QStringLiteral("c-1")}},
      {"01711", {QStringLiteral("c-2"), QStringLiteral("c-1")}},
      {"", {QStringLiteral("c-4"), QStringLiteral("c-2"), QStringLiteral("c-3"), QStringLiteral("c-1")}},
      {" ", {QStringLiteral("c-1")}},  // a space is a query too
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(idsFor(QString::fromUtf8(c.query)), c.ids);
  }
  const Customer read = repo().search(QStringLiteral("shop-a"), QStringLiteral("%")).first();
  EXPECT_EQ(read, karim);
  EXPECT_EQ(repo().count(QStringLiteral("shop-a")), 4);
  EXPECT_EQ(repo().count(QStringLiteral("shop-none")), 0);
}

// What the search must find, worked out here from the customers themselves: the text anywhere in the name
// (ASCII letters in any case), the Bengali name or the phone; latest updated first, at most the limit.
QStringList expectedIds(const QList<Customer> &all, const QString &query) {
  // Folds A to Z and nothing else, for example K (75) to k (107), as SQLite's LIKE does by
  // default. `QString::toLower` would also fold "É", and the expected lists would then hold rows
  // the search does not find.
  const auto fold = [](QString text) {
    for (QChar &c : text) {
      if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    }
    return text;
  };
  QList<Customer> hits;
  for (const Customer &c : all) {
    // A missing name is treated as empty text, which contains none of the non-empty queries. The
    // Bengali name and the phone are compared without folding.
    if (fold(c.name.value_or(QString())).contains(fold(query)) || c.nameBn.value_or(QString()).contains(query) ||
        c.phone.contains(query)) {
      hits.append(c);
    }
  }
  // Sorting comes before the cut to the limit, so the newest hits are the ones kept.
  std::stable_sort(hits.begin(), hits.end(), [](const Customer &a, const Customer &b) { return a.updatedAt > b.updatedAt; });
  QStringList ids;
  for (const Customer &c : hits.mid(0, CustomerRepository::kSearchLimit)) ids.append(c.id);
  return ids;
}

// Texts of three characters or more are narrowed by the trigram index; they must find what a reading of every
// row finds, through renames, removals, quotes, wildcards, Bengali and non-ASCII case, and in a file made
// before the index existed.
TEST_F(CustomerRepositoryTest, LongerTextsFindWhatAReadingOfEveryRowFinds) {
  const QStringList given{QStringLiteral("Rahim"), QStringLiteral("KARIM"), QStringLiteral("Nasrin \"Apa\""),
                          QStringLiteral("Shirin 50%"), QStringLiteral("Anwar_Store"), QStringLiteral("Émile")};
  const QStringList givenBn{QStringLiteral("রহিম"), QStringLiteral("করিম"), QStringLiteral("নাসরিন"), QStringLiteral("শিরিন")};
  QList<Customer> all;
  for (int i = 0; i < 120; ++i) {
    // The update times are all different, because 37 and 500 share no factor and i stays below
    // 500. The order is therefore fully determined, with no ties for the search and the scan to
    // settle differently.
    Customer c = customer(QStringLiteral("c-%1").arg(i), given[i % given.size()] + QStringLiteral(" Uddin %1").arg(i),
                          QStringLiteral("017%1").arg(11000000 + i * 7), 1000 + (i * 37) % 500);
    // Every third customer has no Bengali name and every eleventh no name. Those at 0, 33, 66 and
    // 99 have neither and can be found by phone alone.
    if (i % 3 != 0) c.nameBn = givenBn[i % givenBn.size()] + QStringLiteral(" উদ্দিন");
    if (i % 11 == 0) c.name.reset();
    all.append(c);
  }
  repo().upsertAll(QStringLiteral("shop-a"), all);
  // Has the phone of c-1, a matching name and the latest update time, so it would head several
  // results if the workspace were ignored.
  repo().upsertAll(QStringLiteral("shop-b"), {customer(QStringLiteral("b-1"), QStringLiteral("Rahim Uddin 1"), QStringLiteral("01711000007"), 9999)});
  // "ra" is too short for trigrams and must work without the index. Quotes, "*" and AND, OR, NOT
  // have a meaning in full-text query syntax and must be searched as plain text. "émile" finds
  // nobody, while "Émi" does.
  const QStringList queries{QStringLiteral("rahim"),  QStringLiteral("RaH"),         QStringLiteral("uddin 1"),
                            QStringLiteral("\"Apa\""), QStringLiteral("50%"),        QStringLiteral("_St"),
                            QStringLiteral("রহিম"),    QStringLiteral("উদ্দিন"),       QStringLiteral("0171100"),
                            QStringLiteral("nobody"), QStringLiteral("émile"),      QStringLiteral("Émi"),
                            QStringLiteral("ra"),     QStringLiteral("n \"A"),      QStringLiteral("AND OR NOT"),
                            QStringLiteral("Uddin 119"), QStringLiteral("*"),       QStringLiteral("in U")};
  const auto check = [&](const char *when) {
    for (const QString &query : queries) {
      SCOPED_TRACE(std::string(when) + ": " + query.toStdString());
      EXPECT_EQ(idsFor(query), expectedIds(all, query));
    }
  };
  check("stored");

  // Renamed, given a new phone, and removed through the cache's own writes.
  for (int i : {0, 6, 12}) {
    // All three positions are multiples of six; c-0 had no name before and now gains one, while
    // the other two were called Rahim. `updatedAt` stays as it was, so their place in the order
    // does not change.
    all[i].name = QStringLiteral("Zahir Uddin %1").arg(i);
    all[i].phone = QStringLiteral("01999%1").arg(i);
  }
  repo().upsertAll(QStringLiteral("shop-a"), {all[0], all[6], all[12]});
  // Deletes directly in the table, past the repository, so the index has to follow changes without
  // the repository's help.
  db().execute(QStringLiteral("DELETE FROM customers WHERE workspace_id = 'shop-a' AND id = 'c-7'"));
  // Position and id number still agree because nothing has been removed before, so index 7 is c-7.
  all.removeAt(7);
  check("rewritten");
  EXPECT_EQ(idsFor(QStringLiteral("zahir")).size(), 3);

  // A file from before the index: the next open fills it from the rows already there.
  db().exec(QStringLiteral("DROP TABLE customers_search; DROP TRIGGER IF EXISTS customers_search_ai;"
                           " DROP TRIGGER IF EXISTS customers_search_ad; DROP TRIGGER IF EXISTS customers_search_au;"));
  // `repo()` builds on `database_`, so the reopened database must be stored there for the next
  // check to read through it.
  database_ = dir_.reopen();
  check("reopened");
}

TEST_F(CustomerRepositoryTest, StoredRowsMapWithTheirDefaults) {
  // The row is written by hand to hold what `upsertAll` is not given here: no name, no creation
  // time and a status text of "blocked". These read back as an absent name, the epoch and active.
  db().execute(QStringLiteral("INSERT INTO customers (workspace_id, id, phone, name, status, cached_at)"
                              " VALUES ('shop-a', 'c-raw', '', NULL, 'blocked', 'x')"));
  const Customer read = repo().search(QStringLiteral("shop-a"), QString()).first();
  EXPECT_EQ(read.phone, QString());
  EXPECT_FALSE(read.name);
  EXPECT_EQ(read.status, CustomerStatus::active);
  EXPECT_EQ(read.createdAt, QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()));
}

TEST_F(CustomerRepositoryTest, ABatchThatFailsLeavesTheCacheAsItWas) {
  repo().upsertAll(QStringLiteral("shop-a"), {customer(QStringLiteral("c-1"), QStringLiteral("Karim"), QStringLiteral("1"), 1)});
  const QString before = tablesSnapshot() + idsFor(QString()).join(',');
  // The trigger is temporary, so it belongs to this connection and leaves the stored schema alone.
  // RAISE(ABORT) undoes just the failing statement, so earlier writes of the batch disappear only
  // if the batch runs in a transaction.
  db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON main.customers WHEN NEW.id = 'c-bad'"
                           " BEGIN SELECT RAISE(ABORT, 'simulated failure'); END;"));
  // The valid change comes first in the batch, so it has already been written when "c-bad" fails.
  // The old name can then be back only through a rollback of the whole batch.
  Customer changed = customer(QStringLiteral("c-1"), QStringLiteral("Karim Changed"), QStringLiteral("1"), 2);
  EXPECT_ANY_THROW(repo().upsertAll(QStringLiteral("shop-a"),
                                    {changed, customer(QStringLiteral("c-bad"), QStringLiteral("X"), QStringLiteral("2"), 3)}));
  EXPECT_EQ(tablesSnapshot() + idsFor(QString()).join(','), before);
  EXPECT_EQ(repo().search(QStringLiteral("shop-a"), QString()).first().name, QStringLiteral("Karim"));
  // An empty batch must return without running a statement.
  const qint64 statements = db().statementCount();
  repo().upsertAll(QStringLiteral("shop-a"), {});
  EXPECT_EQ(db().statementCount(), statements);
}

}  // namespace tavro::customer_repository_test
