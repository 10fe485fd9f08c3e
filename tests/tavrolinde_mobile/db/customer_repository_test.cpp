#include "tavrolinde_mobile/src/db/customer_repository.h"

#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::customer_repository_test {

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
  QStringList idsFor(const QString &query) {
    QStringList ids;
    for (const Customer &c : repo().search(QStringLiteral("shop-a"), query)) ids.append(c.id);
    return ids;
  }
};

TEST_F(CustomerRepositoryTest, SearchMatchesWildcardsLiterallyAndNamesInAnyCase) {
  Customer karim = customer(QStringLiteral("c-1"), QStringLiteral("Karim 100%"), QStringLiteral("01711000001"), 10);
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

TEST_F(CustomerRepositoryTest, StoredRowsMapWithTheirDefaults) {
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
  db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON main.customers WHEN NEW.id = 'c-bad'"
                           " BEGIN SELECT RAISE(ABORT, 'simulated failure'); END;"));
  Customer changed = customer(QStringLiteral("c-1"), QStringLiteral("Karim Changed"), QStringLiteral("1"), 2);
  EXPECT_ANY_THROW(repo().upsertAll(QStringLiteral("shop-a"),
                                    {changed, customer(QStringLiteral("c-bad"), QStringLiteral("X"), QStringLiteral("2"), 3)}));
  EXPECT_EQ(tablesSnapshot() + idsFor(QString()).join(','), before);
  EXPECT_EQ(repo().search(QStringLiteral("shop-a"), QString()).first().name, QStringLiteral("Karim"));
  const qint64 statements = db().statementCount();
  repo().upsertAll(QStringLiteral("shop-a"), {});
  EXPECT_EQ(db().statementCount(), statements);
}

}  // namespace tavro::customer_repository_test
