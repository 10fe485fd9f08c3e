// The result card's variants and report tree, and the two history screens over a loopback server: rows,
// badges, amounts, paging, the failed first page, the non-gadget panel and where back and a row lead.
#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card.h"

#include "tests/tavrolinde_mobile/screens/imei_checker/imei_checker_test_support.h"

#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace tavro::imei_checker_test {
namespace {

ImeiCheckOrderDetail detail(ImeiPaymentStatus payment, ImeiCheckStatus check, std::optional<Json> result = std::nullopt,
                            std::optional<QString> error = std::nullopt) {
  ImeiCheckOrderDetail order;
  order.paymentStatus = payment;
  order.checkStatus = check;
  order.result = std::move(result);
  order.errorMessage = std::move(error);
  return order;
}

QStringList labelTexts(QWidget *root, const QString &name) {
  QStringList texts;
  for (QLabel *label : test::findAllNamed<QLabel>(root, name)) texts.append(label->text());
  return texts;
}

TEST(ImeiCheckResultCardTest, TheFirstMatchingVariantShows) {
  struct Case {
    ImeiCheckOrderDetail order;
    const char *key;
    const char *text;
  } cases[] = {
      {detail(ImeiPaymentStatus::paid, ImeiCheckStatus::success), "imei-result-processing", "We are checking — refresh in a moment."},
      {detail(ImeiPaymentStatus::failed, ImeiCheckStatus::failed, std::nullopt, QString()), "imei-result-failed", nullptr},
      {detail(ImeiPaymentStatus::expired, ImeiCheckStatus::pending), "imei-result-payment-failed", "The payment session expired — please try again."},
      {detail(ImeiPaymentStatus::failed, ImeiCheckStatus::pending), "imei-result-payment-failed", "Payment failed — no charge was made."},
      {detail(ImeiPaymentStatus::unknown, ImeiCheckStatus::unknown), "imei-result-pending", "Waiting for payment confirmation…"},
  };
  test::ScreenRig rig;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    auto *card = rig.show([&](QWidget *parent) { return new ImeiCheckResultCard(c.order, false, parent); });
    EXPECT_NE(test::findNamed<QWidget>(card, QString::fromLatin1(c.key)), nullptr);
    EXPECT_EQ(labelTexts(card, QStringLiteral("imei-result-text")), c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
  }
  auto *failed = rig.show([&](QWidget *parent) {
    return new ImeiCheckResultCard(detail(ImeiPaymentStatus::paid, ImeiCheckStatus::failed, std::nullopt, QStringLiteral("IMEI not found")),
                                   false, parent);
  });
  EXPECT_EQ(labelTexts(failed, QStringLiteral("imei-result-title")), QStringList{QStringLiteral("Check failed")});
  EXPECT_EQ(labelTexts(failed, QStringLiteral("imei-result-text")), QStringList{QStringLiteral("IMEI not found")});
  auto *empty = rig.show([&](QWidget *parent) {
    return new ImeiCheckResultCard(detail(ImeiPaymentStatus::paid, ImeiCheckStatus::success, Json::object()), false, parent);
  });
  EXPECT_NE(test::findNamed<QWidget>(empty, QStringLiteral("imei-result-success")), nullptr);
  EXPECT_TRUE(labelTexts(empty, QStringLiteral("imei-result-value")).contains(QStringLiteral("—")));
}

TEST(ImeiResultTreeTest, KeysValuesNestingAndProviderLines) {
  test::ScreenRig rig;
  const Json report{{"blacklist_status", "<font color=\"green\">Clean</font>"},
                    {"__", true},
                    {"carrier", {{"locked", false}, {"network", {{"name", "T-Mobile"}}}}},
                    {"notes", "a<br><br/>b<BR>c"},
                    {"bold", "<b>only</b>"}};
  auto *tree = rig.show([&](QWidget *parent) { return new ImeiResultTree(report, 0, parent); }, {600, 600});
  const QStringList keys = labelTexts(tree, QStringLiteral("imei-result-key"));
  EXPECT_EQ(keys, (QStringList{QStringLiteral("Blacklist status"), QStringLiteral("__"), QStringLiteral("Carrier"), QStringLiteral("Locked"),
                               QStringLiteral("Network"), QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Bold")}));
  const QStringList values = labelTexts(tree, QStringLiteral("imei-result-value"));
  EXPECT_EQ(values, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("T-Mobile"), QStringLiteral("<b>only</b>")}));
  const QList<ProviderLinesView *> lines = test::findAllNamed<ProviderLinesView>(tree, QStringLiteral("imei-result-lines"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0]->lines().at(0).at(0).color, std::optional(ColorToken::success));
  EXPECT_EQ(lines[1]->plainText(), QStringLiteral("a\nb\nc"));

  // Each level is 12 more from the left.
  auto xOf = [&](const QString &text) {
    for (QLabel *label : test::findAllNamed<QLabel>(tree, QStringLiteral("imei-result-key"))) {
      if (label->text() == text) return label->mapTo(tree, QPoint(0, 0)).x();
    }
    return -1;
  };
  EXPECT_EQ(xOf(QStringLiteral("Locked")) - xOf(QStringLiteral("Carrier")), 12);
  EXPECT_EQ(xOf(QStringLiteral("Name")) - xOf(QStringLiteral("Locked")), 12);
}

Json orderRow(const std::string &id, const char *payment, const char *check, qint64 created,
              const char *service = "Apple Carrier + SIM-Lock") {
  return Json{{"id", id}, {"service_name_snapshot", service}, {"imei", "490154203237518"},
              {"tenant_price_minor", 15000}, {"payment_status", payment}, {"check_status", check}, {"created_at", created}};
}

TEST(ImeiHistoryScreens, CheckRowsBadgesAndWhereARowLeads) {
  ImeiRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                   okData(Json{{"items", Json::array({orderRow("o1", "expired", "pending", 0), orderRow("o2", "paid", "success", 1765700000)})},
                               {"has_more", false}}));
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-o2")); }));
  auto *first = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-order-o1"));
  EXPECT_EQ(first->subtitle(), QStringLiteral("490154203237518"));
  EXPECT_EQ(first->badgeText(), QStringLiteral("Incomplete"));
  EXPECT_EQ(first->endText(), QStringLiteral("Tk 150.00"));
  // Painted, so a screen reader hears the row's texts from the row itself.
  EXPECT_EQ(first->accessibleName(), QStringLiteral("Apple Carrier + SIM-Lock"));
  EXPECT_EQ(first->accessibleDescription(), QStringLiteral("490154203237518 · Tk 150.00 · Incomplete"));
  auto *second = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-order-o2"));
  EXPECT_TRUE(second->subtitle().startsWith(QStringLiteral("490154203237518 · ")));
  EXPECT_EQ(second->badgeText(), QStringLiteral("Done"));
  rig.click(QStringLiteral("imei-order-o2"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/imei-checker"); }));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/imei-checker?order=o2"));
}

// A service name too long for the row is cut to one line that ends in an ellipsis; a wide row shows it whole.
// A tap anywhere on the row, its badge too, opens the order.
TEST(ImeiHistoryScreens, ALongServiceNameIsCutToOneLineAndTheBadgeOpensTheOrder) {
  const char *longName = "Samsung Warranty, Knox and Carrier Lock Check for Bangladesh Official Units (long name)";
  const struct {
    int width;
    bool cut;
  } cases[] = {{420, true}, {1400, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    ImeiRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                     okData(Json{{"items", Json::array({orderRow("o/1", "paid", "success", 1765700000, longName)})}, {"has_more", false}}));
    rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); }, {c.width, 400});
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-o/1")); }));
    auto *row = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-order-o/1"));
    EXPECT_EQ(row->title(), QString::fromUtf8(longName));
    const QString shown = row->shownTitle();
    if (c.cut) {
      EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
      EXPECT_TRUE(row->title().startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
      EXPECT_LT(shown.size(), row->title().size());
    } else {
      EXPECT_EQ(shown, row->title());
    }
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 24, row->height() - 16));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/imei-checker"); }));
    EXPECT_EQ(rig.router->location(), QStringLiteral("/home/imei-checker?order=o%2F1"));
  }
}

TEST(ImeiHistoryScreens, WalletEntriesAndBackWithNothingToPop) {
  ImeiRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                   okData(Json{{"items", Json::array({Json{{"id", "e1"}, {"delta_minor", -5000}, {"reason", "charge"}, {"created_at", 0}},
                                                      Json{{"id", "e2"}, {"delta_minor", 0}, {"reason", ""}, {"created_at", 1765700000}}})},
                               {"has_more", false}}));
  rig.router->go(QStringLiteral("/home/imei-checker/wallet-history"));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-entry-e2")); }));
  auto *charge = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-wallet-entry-e1"));
  EXPECT_EQ(charge->endText(), QString(QChar(0x2212)) + QStringLiteral("Tk 50.00"));
  EXPECT_EQ(charge->subtitle(), QString());
  auto *other = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-wallet-entry-e2"));
  EXPECT_EQ(other->endText(), QStringLiteral("+Tk 0.00"));
  EXPECT_EQ(other->title(), QStringLiteral("Adjustment"));
  EXPECT_EQ(charge->accessibleDescription(), QString(QChar(0x2212)) + QStringLiteral("Tk 50.00")) << "no subtitle, no badge";
  rig.click(QStringLiteral("imei-wallet-history-back"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/imei-checker"));
}

TEST(ImeiHistoryScreens, PagingNearTheEndAndNoRequestWithoutAFurtherPage) {
  ImeiRig rig;
  Json first = Json::array();
  for (int i = 0; i < 20; ++i) first.push_back(orderRow("a" + std::to_string(i), "paid", "success", 0));
  Json second = Json::array({orderRow("b0", "paid", "failed", 0)});
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                     QList<LoopbackHttpResponse>{okData(Json{{"items", first}, {"has_more", true}, {"next_cursor", "c2"}}),
                                                 okData(Json{{"items", second}, {"has_more", false}})});
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); }, {700, 500});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-a19")); }));
  QWidget *keptRow = rig.visible<QWidget>(QStringLiteral("imei-order-a0"));
  auto *list = rig.visible<QScrollArea>(QStringLiteral("imei-history-list"));
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-b0")); }));
  EXPECT_EQ(rig.server.request(1).target, QByteArray("/api/gadget/imei-checker/orders?limit=20&cursor=c2"));
  EXPECT_EQ(rig.visible<QWidget>(QStringLiteral("imei-order-a0")), keptRow) << "the shown rows stay when a page is appended";
  // The appended row stands right under the last one, as tall as it.
  QWidget *last = rig.visible<QWidget>(QStringLiteral("imei-order-a19"));
  QWidget *appended = rig.visible<QWidget>(QStringLiteral("imei-order-b0"));
  EXPECT_EQ(appended->mapTo(list->widget(), QPoint(0, 0)).y(), last->mapTo(list->widget(), QPoint(0, last->height())).y());
  EXPECT_EQ(appended->height(), last->height());
  list->verticalScrollBar()->setValue(0);
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  rig.settle(150);
  EXPECT_EQ(rig.server.requestCount(), 2);
}

// A refresh that brings other orders replaces the rows shown: none of the old ones stay, and the new ones
// stack from the top.
TEST(ImeiHistoryScreens, ARefreshWithOtherOrdersReplacesTheList) {
  ImeiRig rig;
  Json before = Json::array();
  for (int i = 0; i < 3; ++i) before.push_back(orderRow("old" + std::to_string(i), "paid", "success", 0));
  Json after = Json::array({orderRow("new0", "paid", "failed", 0), orderRow("new1", "paid", "success", 0)});
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                     QList<LoopbackHttpResponse>{okData(Json{{"items", before}, {"has_more", false}}),
                                                 okData(Json{{"items", after}, {"has_more", false}})});
  auto *screen = rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-old2")); }));
  EXPECT_EQ(screen->rowCount(), 3);
  QTest::keyClick(screen, Qt::Key_F5);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-new1")); }));
  rig.settle(60);
  EXPECT_EQ(screen->rowCount(), 2);
  for (const char *gone : {"imei-order-old0", "imei-order-old1", "imei-order-old2"}) EXPECT_FALSE(rig.shows(QString::fromLatin1(gone))) << gone;
  auto *list = rig.visible<QScrollArea>(QStringLiteral("imei-history-list"));
  QWidget *first = rig.visible<QWidget>(QStringLiteral("imei-order-new0"));
  QWidget *second = rig.visible<QWidget>(QStringLiteral("imei-order-new1"));
  EXPECT_EQ(first->mapTo(list->widget(), QPoint(0, 0)).y(), 0);
  EXPECT_EQ(second->mapTo(list->widget(), QPoint(0, 0)).y(), first->height());
}

TEST(ImeiHistoryScreens, AFailedFirstPageShowsTheErrorAndRetries) {
  ImeiRig rig;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                     QList<LoopbackHttpResponse>{refusal(400, "bad_cursor", "The list could not be read"),
                                                 refusal(400, "bad_cursor", "The list could not be read")});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                   okData(Json{{"items", Json::array()}, {"has_more", false}}));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-error")); }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("imei-wallet-history-error"))->setup().message,
            std::optional<QString>(QStringLiteral("The list could not be read")));
  QTest::keyClick(rig.screen<QWidget>(), Qt::Key_F5);  // the pull's stand-in does what Retry does
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() == 2; }));
  rig.settle(60);
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-wallet-history-error")));
  QTest::mouseClick(rig.visible<EmptyState>(QStringLiteral("imei-wallet-history-error"))->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-empty")); }));
}

TEST(ImeiHistoryScreens, NotAGadgetShopOnBoth) {
  ImeiRig rig(false);
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); });
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-history-not-gadget")); }));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-not-gadget")); }));
}

}  // namespace
}  // namespace tavro::imei_checker_test
