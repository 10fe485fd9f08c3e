// The record a queued row waits behind because it names what another unsent row of the device makes: a
// batch a receipt's finalize or a transfer's receive made here, a unit a buy-in or a stock-in took in. Once
// that row is sent, a row naming the same thing goes on its own.
#include "tavrolinde_mobile/src/db/outbox_row_keys.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tests/support/temp_database.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {


TEST(OutboxRowKeys, ARowNamingWhatAnUnsentRowMakesWaitsBehindThatRowsRecordUntilItIsSent) {
  test::TempAppDatabase file;
  SqliteDatabase &db = file.open()->connection();
  const QString now = QStringLiteral("2026-05-01T08:00:00.000Z");
  const QString shop = QStringLiteral("shop");
  // The makers: a receipt's finalize whose goods made "brl_p1_N1@brn_a", a transfer's receive whose goods
  // made "brl_p1_N2@brn_b", and a buy-in of unit "pun_1".
  ASSERT_TRUE(insertOperationOutboxRow(db, shop, QStringLiteral("breceipt-finalize-r1"), QStringLiteral("batch_receipt.finalize"),
                                       Json{{"local_id", "r1"}}, now));
  ASSERT_TRUE(insertOperationOutboxRow(db, shop, QStringLiteral("xfer-receive-t1"), QStringLiteral("stock_transfer.receive"),
                                       Json{{"local_id", "t1"}}, now));
  ASSERT_TRUE(insertOperationOutboxRow(db, shop, QStringLiteral("buyin-1"), QStringLiteral("product_unit.receive"),
                                       Json{{"product_unit_id", "pun_1"}}, now));
  // A stock receipt recorded here and not sent: an invoice for it goes after it.
  ASSERT_TRUE(insertOperationOutboxRow(db, shop, QStringLiteral("grn-create-1"), QStringLiteral("grn.create"),
                                       Json{{"client_temp_id", "grn_tmp_1"}, {"supplier_id", "sup_1"}}, now));
  for (const auto &[batch, row] : {std::pair{"brl_p1_N1@brn_a", "breceipt-finalize-r1"}, std::pair{"brl_p1_N2@brn_b", "xfer-receive-t1"}}) {
    db.execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, reason, created_at, "
                              "outbox_local_id) VALUES ('shop', ?, ?, 'p1', 5, 'receipt', ?, ?)"),
               QString::fromLatin1(row) + QStringLiteral("-m"), QString::fromLatin1(batch), now, QString::fromLatin1(row));
  }
  const struct Case {
    const char *name;
    const char *kind;
    Json payload;
    const char *after;
  } cases[] = {
      {"a sale's movement of a received lot", "stock_movements", Json{{"sale_local_id", "s1"}, {"batch_id", "brl_p1_N1@brn_a"}},
       "batch_receipt:r1"},
      {"a sale's header listing the lot among its items", "sales",
       Json{{"items", Json::array({Json{{"batch_id", "bat_server"}}, Json{{"batch_id", "brl_p1_N1@brn_a"}}})}}, "batch_receipt:r1"},
      {"a transfer of a lot a transfer brought in", "stock_transfer.create",
       Json{{"local_id", "t2"}, {"items", Json::array({Json{{"batch_id", "brl_p1_N2@brn_b"}}})}}, "transfer:t1"},
      {"a count of the received lot", "stock_take.update_count", Json{{"stock_take_id", "k1"}, {"batch_id", "brl_p1_N1@brn_a"}},
       "batch_receipt:r1"},
      {"a sale line of the bought-in unit", "sale_lines", Json{{"sale_local_id", "s2"}, {"unit_id", "pun_1"}}, "buyin-1"},
      {"an invoice for the receipt made here", "invoice.create", Json{{"client_temp_id", "sin_tmp_1"}, {"grn_id", "grn_tmp_1"}},
       "grn:grn_tmp_1"},
      {"an invoice for a receipt the server has", "invoice.create", Json{{"client_temp_id", "sin_tmp_2"}, {"grn_id", "grn_000004"}}, ""},
      {"the receipt's own finalize", "grn.finalize", Json{{"id", "grn_tmp_1"}, {"grn_id", "grn_tmp_1"}}, ""},
      {"a sale of a server batch", "stock_movements", Json{{"sale_local_id", "s3"}, {"batch_id", "bat_server"}}, ""},
      {"the receive's own record never waits behind itself", "stock_transfer.cancel",
       Json{{"local_id", "t1"}, {"items", Json::array({Json{{"batch_id", "brl_p1_N2@brn_b"}}})}}, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(outboxRowKeys(db, shop, QString::fromLatin1(c.kind), QStringLiteral("row"), c.payload).after, QString::fromLatin1(c.after))
        << c.name;
  }
  // Sent, the makers no longer hold anything back.
  db.execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  for (const Case &c : cases) {
    EXPECT_EQ(outboxRowKeys(db, shop, QString::fromLatin1(c.kind), QStringLiteral("row"), c.payload).after, QString()) << c.name;
  }
}

}  // namespace
}  // namespace tavro
