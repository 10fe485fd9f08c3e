// What the detail pages of the stock documents (a batch receipt, a branch transfer, a stock take) share, over
// a real database file: a read of the document that fails (its lines' table out of reach) says so with
// "Retry", which shows the document once it reads again, and the draft shown before the failure can no longer
// be acted on from the failed page.
#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavro::stock_document_detail_test {

using stock_operations_test::StockOpsRig;

struct DocumentPage {
  const char *key;    // the page's keys: "<key>-body", "<key>-load-error", "<key>-retry"
  const char *lines;  // the table its read needs
  const char *draftAction;
  // Stores a draft; its local id.
  std::function<QString(StockOpsRig &)> draft;
  std::function<QWidget *(StockOpsRig &, const QString &, QWidget *)> make;
  std::function<void(StockOpsRig &, const QString &)> readAgain;
  // The draft's own step (finalize, send), started from the page.
  std::function<QCoro::Task<void>(QWidget *)> act;
  // The figure that shows the document's lines once it reads.
  const char *linesKey;
  const char *linesText;
};

QList<DocumentPage> pages() {
  return {
      {"batch-receipt", "batch_receipt_items", "batch-receipt-finalize-button",
       [](StockOpsRig &rig) {
         BatchReceiptLineInput line;
         line.productId = QStringLiteral("p1");
         line.batchNo = QStringLiteral("NX-1");
         line.qtyReceived = 10;
         line.expiryDate = QDateTime(QDate(2027, 3, 31), QTime(0, 0), Qt::UTC);
         const auto made = test::awaitTask(rig.container->read(batchReceiptActionsControllerProvider)->create({line}, std::nullopt));
         if (made.isErr()) throw std::runtime_error("no receipt");
         return made.value().localId;
       },
       [](StockOpsRig &rig, const QString &id, QWidget *parent) -> QWidget * {
         return new BatchReceiptDetailScreen(*rig.container, rig.router.get(), id, parent);
       },
       [](StockOpsRig &rig, const QString &id) { rig.container->invalidate(batchReceiptProvider(id)); },
       [](QWidget *page) { return static_cast<BatchReceiptDetailScreen *>(page)->finalize(); }, "batch-receipt-summary",
       "1 batch · 10 total units"},
      {"stock-transfer", "stock_transfer_items", "stock-transfer-send-button",
       [](StockOpsRig &rig) { return rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 5}}).localId; },
       [](StockOpsRig &rig, const QString &id, QWidget *parent) -> QWidget * {
         return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent);
       },
       [](StockOpsRig &rig, const QString &id) { rig.container->invalidate(stockTransferProvider(id)); },
       [](QWidget *page) { return static_cast<StockTransferDetailScreen *>(page)->send(); }, "stock-transfer-counts",
       "1 line(s) · 5 units"},
      {"stock-take", "stock_take_items", "stock-take-finalize-button", [](StockOpsRig &rig) { return rig.newTake().localId; },
       [](StockOpsRig &rig, const QString &id, QWidget *parent) -> QWidget * {
         return new StockTakeDetailScreen(*rig.container, rig.router.get(), id, parent);
       },
       [](StockOpsRig &rig, const QString &id) { rig.container->invalidate(stockTakeProvider(id)); },
       [](QWidget *page) { return static_cast<StockTakeDetailScreen *>(page)->finalize(); }, "stock-take-progress",
       "0 of 1 lines counted"},
  };
}

TEST(StockDocumentDetailTest, AFailedReadOffersRetryAndTheDocumentShowsOnceItReadsAgain) {
  for (const DocumentPage &page : pages()) {
    const QString key = QString::fromLatin1(page.key);
    SCOPED_TRACE(page.key);
    StockOpsRig rig;
    rig.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 8, QStringLiteral("brn_a"));
    rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
    const QString id = page.draft(rig);
    rig.router->go(QStringLiteral("/home/inventory"));
    QWidget *screen = rig.show([&](QWidget *parent) { return page.make(rig, id, parent); });
    ASSERT_TRUE(rig.waitFor(QString::fromLatin1(page.draftAction)));

    const QString lines = QString::fromLatin1(page.lines);
    rig.db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(lines));
    page.readAgain(rig, id);
    ASSERT_TRUE(rig.waitFor(key + QStringLiteral("-load-error")));
    EXPECT_EQ(rig.visible(key + QStringLiteral("-body")), nullptr);
    EXPECT_EQ(rig.visible(QString::fromLatin1(page.draftAction)), nullptr);
    // The draft is not on the page: its step ends at once, asking for no PIN.
    const QCoro::Task<void> step = page.act(screen);
    EXPECT_TRUE(step.isReady());

    // Still out of reach: "Retry" reads again and a failure stands again.
    const QPointer<QWidget> failed = rig.visible(key + QStringLiteral("-load-error"));
    rig.click(key + QStringLiteral("-retry"));
    ASSERT_TRUE(rig.settleUntil([&] {
      QWidget *now = rig.visible(key + QStringLiteral("-load-error"));
      return now && now != failed.data();
    }));
    EXPECT_EQ(rig.visible(key + QStringLiteral("-body")), nullptr);

    rig.db().execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(lines));
    rig.click(key + QStringLiteral("-retry"));
    ASSERT_TRUE(rig.waitFor(key + QStringLiteral("-body")));
    EXPECT_EQ(rig.visible(key + QStringLiteral("-load-error")), nullptr);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QString::fromLatin1(page.linesKey)) == QString::fromUtf8(page.linesText); }))
        << rig.textOf(QString::fromLatin1(page.linesKey)).toStdString();
    EXPECT_NE(rig.visible(QString::fromLatin1(page.draftAction)), nullptr);
  }
}

}  // namespace tavro::stock_document_detail_test
