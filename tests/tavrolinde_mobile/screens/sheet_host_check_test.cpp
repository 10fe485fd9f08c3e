// Every sheet and dialog staff open, in the panel that really hosts it, in a 1280x720 window, with long
// content: its primary button shows whole or can be scrolled into view whole, and no row in it is shorter
// than what its own layout asks for (a squeezed row cuts its icon and its text in half).
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"
#include "tests/tavrolinde_mobile/screens/stock/stock_correction_test_support.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <string>

namespace tavro::sheet_host_check_test {
namespace {

const QSize kHostWindow{1280, 720};

QString hostCheckName(const QWidget *widget) {
  QStringList path;
  for (const QWidget *at = widget; at; at = at->parentWidget()) {
    if (!at->objectName().isEmpty()) {
      path.prepend(at->objectName());
      if (path.size() == 2) break;
    }
  }
  return QStringLiteral("%1 <%2>").arg(path.join(QStringLiteral(" / ")), QString::fromLatin1(widget->metaObject()->className()));
}

// The height a widget's own layout asks for at the width it was given: the height for that width where its
// content wraps, else its least height.
int hostCheckNeededHeight(const QWidget *widget) {
  if (QLayout *layout = widget->layout()) {
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(widget->width()) : layout->totalMinimumSize().height();
  }
  return widget->minimumSizeHint().height();
}

// Every shown widget under `root` that carries a layout (a row, a card, a field with its label) or is a
// button, and is shorter than it asks for.
QStringList squeezedRows(QWidget *window, QWidget *root) {
  QStringList faults;
  for (QWidget *widget : root->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(window)) continue;
    if (!widget->layout() && !qobject_cast<QAbstractButton *>(widget)) continue;
    // A panel's height is its host's to give (bounded by the window); scrollingWhileRoomLeft judges it.
    if (widget->objectName() == QLatin1String("app-modal-panel")) continue;
    // A column holding a scroll view may be shorter than everything it holds: the view scrolls the rest.
    const QList<QAbstractScrollArea *> views = widget->findChildren<QAbstractScrollArea *>();
    if (std::any_of(views.begin(), views.end(), [window](QAbstractScrollArea *view) { return view->isVisibleTo(window); })) continue;
    // A field's own sub-controls (a line edit's clear button) are placed by the field.
    if (qobject_cast<QLineEdit *>(widget->parentWidget()) || qobject_cast<QComboBox *>(widget->parentWidget())) continue;
    // A scroll view's viewport and the content it holds are sized by the view; what they hold is checked.
    if (qobject_cast<QAbstractScrollArea *>(widget) || (widget->parentWidget() && qobject_cast<QAbstractScrollArea *>(widget->parentWidget()->parentWidget())))
      continue;
    const int needed = hostCheckNeededHeight(widget);
    if (widget->height() + 1 < needed) {
      faults.append(QStringLiteral("%1 is %2 px high against %3 needed").arg(hostCheckName(widget)).arg(widget->height()).arg(needed));
    }
  }
  return faults;
}

// Scrolls every view around `target` to it, then whether all of it shows inside the window.
bool shownWholeAfterScroll(QWidget *window, QWidget *target) {
  if (!target || !target->isVisibleTo(window)) return false;
  QList<QScrollArea *> views;
  for (QWidget *at = target->parentWidget(); at; at = at->parentWidget()) {
    if (auto *view = qobject_cast<QScrollArea *>(at)) views.append(view);
  }
  for (QScrollArea *view : views) view->ensureWidgetVisible(target, 0, 0);
  QCoreApplication::processEvents();
  const QRect inWindow(target->mapTo(window, QPoint(0, 0)), target->size());
  return window->rect().contains(inWindow) && target->visibleRegion().boundingRect() == target->rect();
}

// The panel that hosts the open sheet: the modal panel shown last, or the inventory's side panel.
QWidget *openPanel(QWidget *window) {
  QWidget *found = nullptr;
  for (const char *name : {"app-modal-panel", "inventory-operation-panel"}) {
    for (QWidget *panel : test::findAllNamed<QWidget>(window, QString::fromLatin1(name))) {
      // The innermost shown one: a sheet opened from a sheet lies inside the first one's window.
      if (panel->isVisibleTo(window) && (!found || found->isAncestorOf(panel))) found = panel;
    }
    if (found) return found;
  }
  return nullptr;
}

// A modal panel is as tall as its content asks, up to 90 % of the window (less 24 pixels each side): a view
// in it that scrolls while the panel could still grow has been squeezed.
QStringList scrollingWhileRoomLeft(QWidget *window, QWidget *panel) {
  QStringList faults;
  if (panel->objectName() != QLatin1String("app-modal-panel")) return faults;
  const int most = std::min(int(window->height() * 0.9), window->height() - 48);
  if (panel->height() + 1 >= most) return faults;
  for (QScrollArea *view : panel->findChildren<QScrollArea *>()) {
    if (!view->isVisibleTo(window) || !view->widget()) continue;
    const int asks = view->widget()->hasHeightForWidth() ? view->widget()->heightForWidth(view->viewport()->width())
                                                         : view->widget()->sizeHint().height();
    if (asks > view->viewport()->height() + 1) {
      faults.append(QStringLiteral("%1 shows %2 px of the %3 its content asks, in a panel %4 px high that may grow to %5")
                        .arg(hostCheckName(view))
                        .arg(view->viewport()->height())
                        .arg(asks)
                        .arg(panel->height())
                        .arg(most));
    }
  }
  return faults;
}

// The check itself, for the panel shown in `window`; `primary` is the key of its primary control.
void expectPanelWorks(QWidget *window, const QString &primary) {
  QWidget *panel = openPanel(window);
  ASSERT_NE(panel, nullptr) << "no sheet is open";
  // A side panel slides in from the window's edge: judged where it comes to rest.
  test::processEventsUntil([&] { return window->rect().contains(QRect(panel->mapTo(window, QPoint(0, 0)), panel->size())); });
  QWidget *target = nullptr;
  for (QWidget *candidate : test::findAllNamed<QWidget>(window, primary)) {
    if (candidate->isVisibleTo(window) && panel->isAncestorOf(candidate)) target = candidate;
  }
  ASSERT_NE(target, nullptr) << primary.toStdString() << " is not in the sheet";
  const QStringList squeezed = squeezedRows(window, panel) + scrollingWhileRoomLeft(window, panel);
  EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(shownWholeAfterScroll(window, target))
      << primary.toStdString() << " can not be brought into view; the panel is " << panel->height() << " px high";
}

const QString kLongBengaliModel = QStringLiteral("স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা ৫জি ডুয়াল সিম টাইটানিয়াম গ্রে");

TEST(SheetHostCheck, BulkVariantSerializeShowsItsFormAndSubmit) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    receiving_test::RigOptions options;
    options.vertical = BusinessVertical::gadget;
    receiving_test::ReceivingRig rig(options);
    const QStringList ids{QStringLiteral("va"), QStringLiteral("vb"), QStringLiteral("vc"), QStringLiteral("vd")};
    for (const QString &id : ids) {
      rig.addProduct(id, kLongBengaliModel + QLatin1Char(' ') + id,
                     {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"selling_price_minor", 14999900}});
    }
    QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, kHostWindow, bengali);
    fireAndForget(showBulkVariantSerializeSheet(host, *rig.container, kLongBengaliModel, QStringLiteral("vg1")), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-submit")) != nullptr; }));
    for (const QString &id : ids) {
      rig.visible<QPlainTextEdit>(QStringLiteral("bulk-variant-serialize-serials-") + id)
          ->setPlainText(QStringLiteral("356938035643809\nSN-A1B2C3D4\nSN-A1B2C3D5\nSN-A1B2C3D6"));
    }
    rig.settle(30);
    expectPanelWorks(rig.window(), QStringLiteral("bulk-variant-serialize-submit"));
    EXPECT_TRUE(rig.shoot(QStringLiteral("sheet-host-bulk-variant-serialize"), bengali, Brightness::light));
  }
}

TEST(SheetHostCheck, TradeInModelPickerRowsKeepTheirHeightAndTheLastCanBeReached) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    trade_in_test::TradeInRig rig;
    rig.openDatabase();
    for (int i = 0; i < 30; ++i) {
      rig.addProduct(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Samsung Galaxy S%1 Ultra 512GB (used)").arg(i),
                     QStringLiteral("serialized"));
    }
    rig.showForm(bengali, Brightness::light, kHostWindow);
    rig.click(QStringLiteral("tradein-pick-model-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-search-field")) != nullptr; }));
    rig.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("samsung"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-option-m00")) != nullptr; }));
    rig.settle(30);
    const QList<QWidget *> options = rig.visibleNamed(QStringLiteral("tradein-model-option-"));
    ASSERT_EQ(options.size(), 30);
    expectPanelWorks(rig.window(), options.last()->objectName());
    EXPECT_TRUE(rig.shoot(QStringLiteral("sheet-host-tradein-model-picker"), bengali, Brightness::light));
  }
}

TEST(SheetHostCheck, StockAdjustAndWriteOffShowTheirSubmit) {
  for (const bool bengali : {false, true}) {
    for (const bool writeOff : {false, true}) {
      SCOPED_TRACE(std::string(writeOff ? "write-off" : "stock adjust") + (bengali ? " bn" : " en"));
      stock_correction_test::CorrectionRig c;
      c.open(writeOff, kHostWindow.width(), bengali);
      c.rig.window()->resize(kHostWindow);
      c.rig.settle(30);
      c.pick("b1");
      const QString prefix = writeOff ? QStringLiteral("write-off") : QStringLiteral("stock-adjust");
      c.setText(writeOff ? QStringLiteral("write-off-qty") : QStringLiteral("stock-adjust-new-qty"), QStringLiteral("3"));
      c.rig.settle(30);
      expectPanelWorks(c.rig.window(), prefix + QStringLiteral("-submit"));
      // The count of the note's letters is written in the digits of the sheet's language.
      const QString counter = writeOff ? (bengali ? QStringLiteral("০/২০০") : QStringLiteral("0/200"))
                                       : (bengali ? QStringLiteral("০/৫০০") : QStringLiteral("0/500"));
      EXPECT_TRUE(test::shownTextsIn(c.rig.window()).contains(counter)) << counter.toStdString();
      EXPECT_TRUE(c.rig.shoot(QStringLiteral("sheet-host-") + prefix, bengali, Brightness::light));
      // Closed as a cashier closes it, before its window goes.
      QTest::keyClick(c.rig.find(QStringLiteral("inventory-operation-barrier")), Qt::Key_Escape);
      c.rig.settleUntil([&] { return c.closed(); });
      c.rig.closeWindow();
    }
  }
}

TEST(SheetHostCheck, CollectDueShowsItsSubmit) {
  customer_money_test::MoneyRig rig;
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, kHostWindow);
  fireAndForget([](QCoro::Task<std::optional<SettlementResult>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                    showCollectDueSheet(host, *rig.container, QStringLiteral("cus_1"), QStringLiteral("01711000101"), 99999999,
                                        QStringLiteral("anwar.hossain.chowdhury@example.com"))),
                QStringLiteral("test.collect_due"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; }));
  expectPanelWorks(rig.window(), QStringLiteral("collect-due-submit"));
  rig.closeWindow();
  rig.settle(30);
}

TEST(SheetHostCheck, CashReceiptShowsItsSave) {
  cash_receipts_test::ReceiptsRig rig;
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, kHostWindow);
  CashReceiptSheetInputs inputs;
  inputs.purposes = {QStringLiteral("owner_capital"), QStringLiteral("supplier_rebate"), QStringLiteral("other")};
  fireAndForget([](QCoro::Task<std::optional<bool>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                    openCashReceiptSheet(host, *rig.container, inputs)),
                QStringLiteral("test.cash_receipt"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("cash-receipt-sheet-save")) != nullptr; }));
  expectPanelWorks(rig.window(), QStringLiteral("cash-receipt-sheet-save"));
}

TEST(SheetHostCheck, PaymentSheetWithManyTendersShowsConfirm) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    pos_sell_test::PosSellRig rig;
    rig.openScreen(kHostWindow, bengali);
    pos_pay_test::signInAs(rig, QStringLiteral("cashier"));
    for (int i = 0; i < 6; ++i) {
      pos_pay_test::addLine(rig, QStringLiteral("p%1").arg(i), kLongBengaliModel, 1234567 + i);
    }
    pos_pay_test::Opened<PosPaymentResult> sheet = pos_pay_test::payOpen(showPosPaymentSheet(rig.window(), *rig.container));
    ASSERT_TRUE(rig.settleUntil([&] { return pos_pay_test::payVisible(rig, QStringLiteral("pos-payment-confirm")); }));
    for (int added = 0; added < 5; ++added) pos_pay_test::payClick(rig, QStringLiteral("pos-add-tender"));
    rig.settle(30);
    expectPanelWorks(rig.window(), QStringLiteral("pos-payment-confirm"));
    EXPECT_TRUE(rig.shoot(QStringLiteral("sheet-host-pos-payment"), bengali, Brightness::light));
  }
}

// Not a sheet, but the same fault: the results of a search in the 250-wide list of the settings page.
TEST(SheetHostCheck, SettingsSearchResultsAt1280KeepTheirHeight) {
  const struct {
    bool bengali;
    QString typed;
  } cases[] = {{false, QStringLiteral("sign")}, {false, QStringLiteral("pay")}, {false, QStringLiteral("a")},
               {true, QStringLiteral("সে")}, {true, QStringLiteral("প")}};
  for (const auto &c : cases) {
    SCOPED_TRACE((c.bengali ? "bn " : "en ") + c.typed.toStdString());
    settings_test::SettingsSetup setup;
    setup.bengali = c.bengali;
    setup.size = kHostWindow;
    settings_test::SettingsFixture f(setup);
    f.open();
    // Key by key, as a user types: each keystroke shows and hides result cards.
    for (const QChar letter : c.typed) {
      auto *field = f.shown<QLineEdit>("settings-search");
      ASSERT_NE(field, nullptr);
      QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(letter), Qt::NoModifier);
      f.settle(30);
      QWidget *list = f.shown<QWidget>("settings-nav-list");
      ASSERT_NE(list, nullptr);
      if (f.shownNamed(QStringLiteral("settings-result-")).isEmpty()) continue;
      // The list lays its cards out again after each keystroke, later on a busy machine: a row squeezed for good
      // stays squeezed to the end of the wait.
      QStringList squeezed;
      f.settleUntil([&] {
        squeezed = squeezedRows(&f.window, list);
        return squeezed.isEmpty();
      });
      EXPECT_TRUE(squeezed.isEmpty()) << field->text().toStdString() << "\n" << squeezed.join(QLatin1Char('\n')).toStdString();
    }
  }
}

}  // namespace
}  // namespace tavro::sheet_host_check_test
