// The result card's variants and report tree, and the two history screens over a loopback server: rows,
// badges, amounts, paging, the failed first page, the non-gadget panel and where back and a row lead.
#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"

#include "tests/tavrolinde_mobile/screens/imei_checker/imei_checker_test_support.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tests/support/live_language_check.h"

#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace tavro::imei_checker_test {
namespace {

// Sets only the four fields that choose a variant. A missing result differs from an empty object,
// and a missing error from an empty one, which is why both are optional and moved in as given.
ImeiCheckOrderDetail detail(ImeiPaymentStatus payment, ImeiCheckStatus check, std::optional<Json> result = std::nullopt,
                            std::optional<QString> error = std::nullopt) {
  ImeiCheckOrderDetail order;
  order.paymentStatus = payment;
  order.checkStatus = check;
  order.result = std::move(result);
  order.errorMessage = std::move(error);
  return order;
}

// Comparing the whole list checks the number of labels as well as their texts, so an empty list
// means that no label of that name exists.
QStringList labelTexts(QWidget *root, const QString &name) {
  QStringList texts;
  for (QLabel *label : test::findAllNamed<QLabel>(root, name)) texts.append(label->text());
  return texts;
}

TEST(ImeiCheckResultCardTest, TheFirstMatchingVariantShows) {
  // The order of the variants is what these rows pin down. A successful check without a result
  // still reads as processing, since there is nothing to show. A failed check wins over a failed
  // payment. Expired and failed payments share one panel but differ in their text. A null text
  // means the panel must have no text label.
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
    // The failed row carries an empty error message, which must leave the label out altogether and
    // not show a blank line.
    EXPECT_EQ(labelTexts(card, QStringLiteral("imei-result-text")), c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
  }
  auto *failed = rig.show([&](QWidget *parent) {
    return new ImeiCheckResultCard(detail(ImeiPaymentStatus::paid, ImeiCheckStatus::failed, std::nullopt, QStringLiteral("IMEI not found")),
                                   false, parent);
  });
  EXPECT_EQ(labelTexts(failed, QStringLiteral("imei-result-title")), QStringList{QStringLiteral("Check failed")});
  EXPECT_EQ(labelTexts(failed, QStringLiteral("imei-result-text")), QStringList{QStringLiteral("IMEI not found")});
  // An empty object is still a result, unlike the missing one in the table, so the success variant
  // shows. Its tree then holds a single muted dash, so the card is not left blank.
  auto *empty = rig.show([&](QWidget *parent) {
    return new ImeiCheckResultCard(detail(ImeiPaymentStatus::paid, ImeiCheckStatus::success, Json::object()), false, parent);
  });
  EXPECT_NE(test::findNamed<QWidget>(empty, QStringLiteral("imei-result-success")), nullptr);
  auto *tree = test::findNamed<ImeiResultTree>(empty, QStringLiteral("imei-result-tree"));
  ASSERT_NE(tree, nullptr);
  const QList<ImeiResultTree::Entry> entries = tree->entries();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].value, QStringLiteral("—"));
  EXPECT_EQ(entries[0].valueTone, ColorToken::fgMuted);
}

// The pointer leads into the list passed in, so the caller must keep that list alive and unchanged
// while using it. That is why the test below stores the entries in a local first. A name that
// occurs twice gives its first entry, and an unknown one gives null.
const ImeiResultTree::Entry *entryNamed(const QList<ImeiResultTree::Entry> &entries, const QString &name) {
  for (const ImeiResultTree::Entry &entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

TEST(ImeiResultTreeTest, KeysValuesNestingAndProviderLines) {
  test::ScreenRig rig;
  // The keys are expected in the order written here, not sorted, so the tree follows the report's
  // own order. The values cover coloured markup, a key made only of separators, two levels of
  // nesting, breaks with an empty line between them, and a tag that alone does not count as
  // markup.
  const Json report{{"blacklist_status", "<font color=\"green\">Clean</font>"},
                    {"__", true},
                    {"carrier", {{"locked", false}, {"network", {{"name", "T-Mobile"}}}}},
                    {"notes", "a<br><br/>b<BR>c"},
                    {"bold", "<b>only</b>"}};
  auto *tree = rig.show([&](QWidget *parent) { return new ImeiResultTree(report, 0, false, parent); }, {600, 600});
  const QList<ImeiResultTree::Entry> entries = tree->entries();
  QStringList keys;
  QStringList values;
  QList<ImeiResultTree::Entry> provided;
  for (const ImeiResultTree::Entry &entry : entries) {
    keys.append(entry.name);
    // Lines must be looked at first: an entry made from provider markup also has a value, its
    // plain text, and would otherwise be counted among the ordinary values. Headings have neither
    // lines nor a value and are collected in neither list.
    if (!entry.lines.isEmpty()) {
      provided.append(entry);
    } else if (!entry.value.isEmpty()) {
      values.append(entry.value);
    }
  }
  EXPECT_EQ(keys, (QStringList{QStringLiteral("Blacklist status"), QStringLiteral("__"), QStringLiteral("Carrier"), QStringLiteral("Locked"),
                               QStringLiteral("Network"), QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Bold")}));
  // The bold tag is shown literally here, because a text without a break or a font tag is not read
  // as markup.
  EXPECT_EQ(values, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("T-Mobile"), QStringLiteral("<b>only</b>")}));
  ASSERT_EQ(provided.size(), 2);
  EXPECT_EQ(provided[0].lines.at(0).at(0).color, std::optional(ColorToken::success));
  // The value joins the lines with newlines, and the empty line between the two breaks is gone:
  // three lines, not four.
  EXPECT_EQ(provided[1].value, QStringLiteral("a\nb\nc"));

  // Headings over their entries, names muted beside their values; a heading has no value.
  const ImeiResultTree::Entry *carrier = entryNamed(entries, QStringLiteral("Carrier"));
  const ImeiResultTree::Entry *locked = entryNamed(entries, QStringLiteral("Locked"));
  const ImeiResultTree::Entry *name = entryNamed(entries, QStringLiteral("Name"));
  ASSERT_TRUE(carrier && locked && name);
  EXPECT_EQ(carrier->nameTone, ColorToken::fg);
  EXPECT_TRUE(carrier->valueRect.isEmpty());
  EXPECT_EQ(locked->nameTone, ColorToken::fgMuted);
  EXPECT_EQ(locked->valueTone, ColorToken::fg);
  // Each level is 12 more from the left, and the texts follow one another down the tree.
  EXPECT_EQ(locked->nameRect.x() - carrier->nameRect.x(), 12);
  EXPECT_EQ(name->nameRect.x() - locked->nameRect.x(), 12);
  for (qsizetype i = 1; i < entries.size(); ++i) {
    // A heading's value box is empty, and uniting with an empty rectangle gives back the other
    // one, so headings need no case of their own.
    const QRect before = entries[i - 1].nameRect.united(entries[i - 1].valueRect);
    // An entry without a name is measured by its value box.
    const QRect now = entries[i].nameRect.isEmpty() ? entries[i].valueRect : entries[i].nameRect;
    // QRect's bottom is the last row inside the box, so adding 4 leaves at least three clear rows
    // between neighbours.
    EXPECT_GE(now.top(), before.bottom() + 4) << entries[i].name.toStdString();
  }
  // A value sits right of its name, 8 further on, and the two share the width 4 : 5.
  EXPECT_EQ(locked->valueRect.left(), locked->nameRect.right() + 1 + 8);
  EXPECT_EQ(locked->valueRect.right(), tree->width() - 1);
  // The indent of 12 and the gap of 8 come off before the split. In a tree 600 wide that leaves
  // 580, and 580 * 4 / 9 gives 257 for the name. The multiplication must come first, as 4 / 9
  // alone is 0 in integers.
  EXPECT_EQ(locked->nameRect.width(), (tree->width() - 12 - 8) * 4 / 9);
  // A heading stands alone on its line, while an entry reads as its name, a colon and its value.
  EXPECT_TRUE(tree->accessibleName().contains(QStringLiteral("Network\nName: T-Mobile")));
  EXPECT_TRUE(tree->accessibleName().contains(QStringLiteral("Notes: a\nb\nc")));
}

// What a word-wrapping plain label of the text's box paints, for comparing the tree's pixels with.
QImage asLabel(QWidget *parent, const QString &text, const QFont &font, QColor color, Qt::Alignment alignment, const QRect &box) {
  QLabel label(text, parent);
  // With the default format, a text that looks like markup would be laid out as rich text and no
  // longer be comparable.
  label.setTextFormat(Qt::PlainText);
  label.setWordWrap(true);
  label.setFont(font);
  label.setAlignment(alignment);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, color);
  label.setPalette(palette);
  label.setGeometry(QRect(QPoint(0, 0), box.size()));
  // The box must be as tall as a label needs at that width. A difference here explains a pixel
  // mismatch later, so the text is named. This is an EXPECT because the ASSERT macros cannot be
  // used in a function that returns a value.
  EXPECT_EQ(label.heightForWidth(box.width()), box.height()) << text.toStdString();
  return label.grab().toImage();
}

TEST(ImeiResultTreeTest, TextsTakeTheSizeAndPixelsOfWrappedLabels) {
  // Short and wrapping texts in Latin letters and in Bengali, and a text with its own line break, as
  // names, values and headings.
  const Json report{{"model", "iPhone 13 Pro Max"},
                    {"sold_by_country_of_the_original_purchase_record", "United States of America, then resold in Bangladesh by a dealer"},
                    {"registration", "নিবন্ধিত"},
                    {"warranty_note", "স্যামসাং ওয়ারেন্টি, নক্স ও দেশের তথ্য — বাংলাদেশের অফিসিয়াল ইউনিট যাচাই করা হয়েছে"},
                    {"remarks", "first line\nsecond line"},
                    {"parts", {{"display", "Original"}}}};
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    test::ScreenRig rig;
    ImeiResultTree *tree = nullptr;
    // The tree goes inside a plain host so that the test sets its size: 420 wide and as tall as
    // the tree asks for at that width. The outer variable takes the tree's pointer, since show
    // returns only the host.
    auto *page = rig.show([&](QWidget *parent) {
      auto *host = new QWidget(parent);
      tree = new ImeiResultTree(report, 0, false, host);
      tree->setGeometry(0, 0, 420, tree->heightForWidth(420));
      return host;
    }, {600, 900}, false, brightness);
    // Colours are looked up through the tree itself, so the reference labels follow the brightness
    // of the current round.
    const ViraroziColors &colors = ViraroziColors::of(tree);
    const QImage painted = tree->grab().toImage();
    const QFont body = kitFont(kitTextTheme().bodyMedium);
    const QFont valueFont = kitFont(kitTextTheme().bodyMedium, QFont::Medium);
    const QFont heading = kitFont(kitTextTheme().bodyMedium, QFont::DemiBold);
    int compared = 0;
    for (const ImeiResultTree::Entry &entry : tree->entries()) {
      SCOPED_TRACE(entry.name.toStdString());
      // An empty value box marks a heading, which is drawn in the heavier font, centred
      // vertically, and has no value to compare.
      const bool isHeading = entry.valueRect.isEmpty();
      const QImage name = asLabel(page, entry.name, isHeading ? heading : body, colors.get(entry.nameTone),
                                  isHeading ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop, entry.nameRect);
      // The box is used directly as image pixels, so the comparison relies on a device pixel ratio
      // of 1.
      EXPECT_EQ(painted.copy(entry.nameRect), name);
      ++compared;
      if (isHeading) continue;
      const QImage value = asLabel(page, entry.value, valueFont, colors.get(entry.valueTone), Qt::AlignRight | Qt::AlignTop, entry.valueRect);
      EXPECT_EQ(painted.copy(entry.valueRect), value);
      ++compared;
    }
    // Five plain entries give a name and a value each, the parts heading gives one, and the entry
    // under it two: 10 + 1 + 2 = 13. Without the count, a tree with no entries would pass.
    EXPECT_EQ(compared, 13);
    // The long texts did wrap: their boxes are taller than the short ones'.
    const QList<ImeiResultTree::Entry> entries = tree->entries();
    // Entries come in the report's order: 0 and 2 are the short texts, 1 has the long name and 3
    // the long value.
    EXPECT_GT(entries[1].nameRect.height(), entries[0].nameRect.height());
    EXPECT_GT(entries[3].valueRect.height(), entries[2].valueRect.height());
  }
}

TEST(ImeiResultTreeTest, AHeightDoesNotDependOnTheWidthsAskedBefore) {
  // What is kept from one width (texts found on one line, lines laid out) must not leak into another:
  // each answer equals that of a tree asked about that width alone.
  const Json report{{"model", "iPhone 13 Pro Max 256GB Graphite"},
                    {"notes", "Replaced part: Display<br><font color=\"red\">Locked</font> to T-Mobile US — contact the carrier<br/>মেরামত: অনুমোদিত সার্ভিস সেন্টার"},
                    {"registration", "নিবন্ধিত"},
                    {"parts", Json::array({Json{{"part", "Display assembly with the original frame"}}, Json::array()})}};
  test::ScreenRig rig;
  auto *host = rig.show([&](QWidget *parent) { return new QWidget(parent); }, {600, 400});
  // This one tree answers every width in turn, while a new one is made for each round. Both are
  // locals with the host as parent, so they must be destroyed before it; declaring them after the
  // rig ensures that.
  ImeiResultTree asked(report, 0, host);
  // The widths go down and up again, and 900 and 130 come twice, so a kept layout is tried against
  // narrower, wider and repeated questions.
  for (const int width : {900, 130, 420, 900, 200, 130}) {
    SCOPED_TRACE(width);
    ImeiResultTree fresh(report, 0, host);
    EXPECT_EQ(asked.heightForWidth(width), fresh.heightForWidth(width));
  }
  ImeiResultTree narrow(report, 0, host);
  // Guards the loop above: if the height never changed with the width, every comparison there
  // would hold without proving anything.
  EXPECT_GT(narrow.heightForWidth(130), narrow.heightForWidth(900));
}

// The id also ends up in the row's widget name, "imei-order-" followed by the id, which is how the
// tests find it. IMEI and price are the same in all rows, and a creation time of 0 leaves the date
// out of the subtitle.
Json orderRow(const std::string &id, const char *payment, const char *check, qint64 created,
              const char *service = "Apple Carrier + SIM-Lock") {
  return Json{{"id", id}, {"service_name_snapshot", service}, {"imei", "490154203237518"},
              {"tenant_price_minor", 15000}, {"payment_status", payment}, {"check_status", check}, {"created_at", created}};
}

TEST(ImeiHistoryScreens, CheckRowsBadgesAndWhereARowLeads) {
  ImeiRig rig;
  // The answer has to be in place before the screen is shown, because the screen asks for its list
  // by itself.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                   okData(Json{{"items", Json::array({orderRow("o1", "expired", "pending", 0), orderRow("o2", "paid", "success", 1765700000)})},
                               {"has_more", false}}));
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); });
  // Waiting for the last row means that the first can be looked up without a wait of its own.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-o2")); }));
  auto *first = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-order-o1"));
  EXPECT_EQ(first->subtitle(), QStringLiteral("490154203237518"));
  EXPECT_EQ(first->badgeText(), QStringLiteral("Incomplete"));
  EXPECT_EQ(first->endText(), QStringLiteral("Tk 150.00"));
  // Painted, so a screen reader hears the row's texts from the row itself.
  EXPECT_EQ(first->accessibleName(), QStringLiteral("Apple Carrier + SIM-Lock"));
  EXPECT_EQ(first->accessibleDescription(), QStringLiteral("490154203237518 · Tk 150.00 · Incomplete"));
  auto *second = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-order-o2"));
  // With a real creation time something follows the IMEI after a dot. Only the start is compared,
  // which leaves the date's wording free.
  EXPECT_TRUE(second->subtitle().startsWith(QStringLiteral("490154203237518 · ")));
  EXPECT_EQ(second->badgeText(), QStringLiteral("Done"));
  rig.click(QStringLiteral("imei-order-o2"));
  // The wait ends at any change of location, and the comparison after it then shows where the row
  // really led.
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
      // Without the ellipsis, and without a space the cut may have left before it, the rest must
      // be the true beginning of the name.
      EXPECT_TRUE(row->title().startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
      EXPECT_LT(shown.size(), row->title().size());
    } else {
      EXPECT_EQ(shown, row->title());
    }
    // The point is 24 in from the right edge and 16 up from the bottom, in the corner with the
    // badge and far from the title.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 24, row->height() - 16));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/imei-checker"); }));
    // The slash in the id must be escaped as %2F, so that the id stays one query value.
    EXPECT_EQ(rig.router->location(), QStringLiteral("/home/imei-checker?order=o%2F1"));
  }
}

TEST(ImeiHistoryScreens, WalletEntriesAndBackWithNothingToPop) {
  ImeiRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                   okData(Json{{"items", Json::array({Json{{"id", "e1"}, {"delta_minor", -5000}, {"reason", "charge"}, {"created_at", 0}},
                                                      Json{{"id", "e2"}, {"delta_minor", 0}, {"reason", ""}, {"created_at", 1765700000}}})},
                               {"has_more", false}}));
  // Going straight to this address leaves no page underneath, so back cannot pop and has to lead
  // to the checker by its address.
  rig.router->go(QStringLiteral("/home/imei-checker/wallet-history"));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-entry-e2")); }));
  auto *charge = rig.visible<ImeiHistoryRow>(QStringLiteral("imei-wallet-entry-e1"));
  EXPECT_EQ(charge->endText(), QString(QChar(0x2212)) + QStringLiteral("Tk 50.00"));
  // A creation time of 0 gives no date, and a wallet entry has nothing else to put in its
  // subtitle.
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
  // Twenty rows are one full page, matching the limit=20 in the request checked below.
  for (int i = 0; i < 20; ++i) first.push_back(orderRow("a" + std::to_string(i), "paid", "success", 0));
  Json second = Json::array({orderRow("b0", "paid", "failed", 0)});
  // The queued answers are used up in order: the first page names a cursor for the next, and the
  // second says that there is no more.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                     QList<LoopbackHttpResponse>{okData(Json{{"items", first}, {"has_more", true}, {"next_cursor", "c2"}}),
                                                 okData(Json{{"items", second}, {"has_more", false}})});
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); }, {700, 500});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-a19")); }));
  // The pointer is kept to tell after paging whether this is still the same widget or a rebuilt
  // one.
  QWidget *keptRow = rig.visible<QWidget>(QStringLiteral("imei-order-a0"));
  auto *list = rig.visible<QScrollArea>(QStringLiteral("imei-history-list"));
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-b0")); }));
  // Requests count from 0, so this is the second one, and its cursor must be the one that the
  // first answer gave.
  EXPECT_EQ(rig.server.request(1).target, QByteArray("/api/gadget/imei-checker/orders?limit=20&cursor=c2"));
  EXPECT_EQ(rig.visible<QWidget>(QStringLiteral("imei-order-a0")), keptRow) << "the shown rows stay when a page is appended";
  // The appended row stands right under the last one, as tall as it.
  QWidget *last = rig.visible<QWidget>(QStringLiteral("imei-order-a19"));
  QWidget *appended = rig.visible<QWidget>(QStringLiteral("imei-order-b0"));
  // Both positions are mapped into the scrolled content, so the current scroll offset does not
  // affect them.
  EXPECT_EQ(appended->mapTo(list->widget(), QPoint(0, 0)).y(), last->mapTo(list->widget(), QPoint(0, last->height())).y());
  EXPECT_EQ(appended->height(), last->height());
  // The bar goes to the top first because setting a scroll bar to the value it already has signals
  // no change, and the end would not be reached anew.
  list->verticalScrollBar()->setValue(0);
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  // Here the wait is meant to run out: a wrong third request gets 150 ms to arrive before the
  // count is read.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 2; }, 150)) << "the last page asked for more";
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
  // The result of this wait is ignored on purpose: the expectations after it name exactly which
  // part did not come true. The old rows may go a little later than the new ones appear.
  rig.settleUntil([&] {
    return screen->rowCount() == 2 && !rig.shows(QStringLiteral("imei-order-old0")) && !rig.shows(QStringLiteral("imei-order-old1")) &&
           !rig.shows(QStringLiteral("imei-order-old2"));
  });
  EXPECT_EQ(screen->rowCount(), 2);
  for (const char *gone : {"imei-order-old0", "imei-order-old1", "imei-order-old2"}) EXPECT_FALSE(rig.shows(QString::fromLatin1(gone))) << gone;
  auto *list = rig.visible<QScrollArea>(QStringLiteral("imei-history-list"));
  QWidget *first = rig.visible<QWidget>(QStringLiteral("imei-order-new0"));
  QWidget *second = rig.visible<QWidget>(QStringLiteral("imei-order-new1"));
  // The first new row must start at 0; a gap here would mean that space is still kept for the old
  // rows.
  EXPECT_EQ(first->mapTo(list->widget(), QPoint(0, 0)).y(), 0);
  EXPECT_EQ(second->mapTo(list->widget(), QPoint(0, 0)).y(), first->height());
}

TEST(ImeiHistoryScreens, AFailedFirstPageShowsTheErrorAndRetries) {
  ImeiRig rig;
  // The two queued refusals answer the first load and the first retry. Once they are used up, the
  // route below answers the third request with an empty list.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                     QList<LoopbackHttpResponse>{refusal(400, "bad_cursor", "The list could not be read"),
                                                 refusal(400, "bad_cursor", "The list could not be read")});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                   okData(Json{{"items", Json::array()}, {"has_more", false}}));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-error")); }));
  // The panel shows the message that the server sent.
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("imei-wallet-history-error"))->setup().message,
            std::optional<QString>(QStringLiteral("The list could not be read")));
  QTest::keyClick(rig.screen<QWidget>(), Qt::Key_F5);  // the pull's stand-in does what Retry does
  // The wait is on the request count and not on the error panel, which may still be there from the
  // first failure and would end the wait at once.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() == 2; }));
  // The retry fails too: its spinner gives way to the error again.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-error")); }));
  QTest::mouseClick(rig.visible<EmptyState>(QStringLiteral("imei-wallet-history-error"))->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-empty")); }));
}

TEST(ImeiHistoryScreens, NotAGadgetShopOnBoth) {
  // False makes this a shop that is not a gadget shop. No answer is prepared for either screen, as
  // both should show their panel instead of a list.
  ImeiRig rig(false);
  rig.show([&](QWidget *parent) { return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent); });
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-history-not-gadget")); }));
  rig.show([&](QWidget *parent) { return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent); });
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-history-not-gadget")); }));
}

// What the history pages say: their labels and buttons, and what their painted rows hold.
QSet<QString> historyTexts(QWidget *root) {
  QSet<QString> texts = test::settledTextsIn(root);
  for (ImeiHistoryRow *row : root->findChildren<ImeiHistoryRow *>()) {
    if (!row->isVisibleTo(root)) continue;
    for (const QString &text : {row->title(), row->subtitle(), row->endText(), row->badgeText()}) {
      if (!text.isEmpty()) texts.insert(text);
    }
  }
  return texts;
}

// A language switched while either history is open (rows taller than the window, an empty one, a failed one,
// outside a gadget shop): no English text is left where the page has a Bengali one, its painted rows read as
// they do opened in Bengali, the list stays where it was scrolled and nothing is asked of the server again.
TEST(ImeiHistoryScreens, ALanguageSwitchTurnsTheOpenHistoryBengali) {
  // The locale belongs to the whole application, so it is put back by a destructor, which also
  // runs when a test ends early. It would otherwise leak into the tests that follow.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const QString orders = QStringLiteral("/api/gadget/imei-checker/orders");
  const QString wallet = QStringLiteral("/api/gadget/imei-checker/wallet/history");
  Json checks = Json::array();
  Json entries = Json::array();
  const char *reasons[] = {"topup", "charge", "refund"};
  // The remainders mix the rows: 0 is expired and pending, 1 is paid and successful, 3 is paid and
  // pending, which gives the Incomplete, Done and Processing badges. Twelve rows do not fit a
  // window 420 high.
  for (int i = 0; i < 12; ++i) {
    checks.push_back(orderRow("o" + std::to_string(i), i % 2 ? "paid" : "expired", i % 3 ? "success" : "pending", 1765700000 + i * 60));
    entries.push_back(Json{{"id", "e" + std::to_string(i)}, {"delta_minor", i % 2 ? -15000 : 50000}, {"reason", reasons[i % 3]}, {"created_at", 1765700000}});
  }
  const struct {
    const char *page;
    bool gadget;
    QString path;
    LoopbackHttpResponse answer;
    bool wallet;
    const char *shown;
    bool scrolls;
  } cases[] = {
      {"checks", true, orders, okData(Json{{"items", checks}, {"has_more", false}}), false, "imei-order-o11", true},
      {"wallet", true, wallet, okData(Json{{"items", entries}, {"has_more", false}}), true, "imei-wallet-entry-e11", true},
      {"no checks", true, orders, okData(Json{{"items", Json::array()}, {"has_more", false}}), false, "imei-history-empty", false},
      {"a failed wallet", true, wallet, refusal(500, "internal", "Down"), true, "imei-wallet-history-error", false},
      {"not a gadget shop", false, wallet, okData(Json{{"items", Json::array()}}), true, "imei-wallet-history-not-gadget", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Opens the row's page in a given rig and returns its texts. All three rigs go through here,
    // so they differ only in language. The shown widget tells when loading is over.
    const auto opened = [&](ImeiRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), c.path, c.answer);
      rig.show(
          [&](QWidget *parent) -> QWidget * {
            if (c.wallet) return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent);
            return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent);
          },
          {700, 420}, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QString::fromLatin1(c.shown)); }));
      rig.settle(60);
      return historyTexts(rig.window());
    };
    ImeiRig english(c.gadget);
    const QSet<QString> englishTexts = opened(english, false);
    ImeiRig bengali(c.gadget);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    // The first two rigs give the texts of the page opened in each language. This third one opens
    // in English and is the one that lives through the switch.
    ImeiRig rig(c.gadget);
    opened(rig, false);
    const QString listKey = QString::fromLatin1(c.wallet ? "imei-wallet-history-list" : "imei-history-list");
    int scrolled = 0;
    if (c.scrolls) {
      QScrollBar *bar = rig.visible<QScrollArea>(listKey)->verticalScrollBar();
      // Halfway down, both a jump to the top and a jump to the end would be noticed.
      bar->setValue(bar->maximum() / 2);
      scrolled = bar->value();
      EXPECT_GT(scrolled, 0) << "the list is taller than its window";
    }
    // The count is taken after loading and before the switch, so any request beyond it was caused
    // by the switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = historyTexts(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the helper itself: given the English texts as if they were the switched page, it must
    // find something left. Otherwise the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    EXPECT_TRUE(rig.shows(QString::fromLatin1(c.shown)));
    if (c.scrolls) {
      EXPECT_EQ(rig.visible<QScrollArea>(listKey)->verticalScrollBar()->value(), scrolled);
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next row's first rig must open in English again.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::imei_checker_test
