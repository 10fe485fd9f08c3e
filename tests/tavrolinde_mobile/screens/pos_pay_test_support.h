// The money side of a sale as a cashier meets it: the sell rig (real database file, loopback server, fake
// time, themed window offscreen) with cart lines put in through the cart's own notifier, a signed-in user of
// any role, and helpers that open a sheet or dialog, find its controls by name and type into them.
#pragma once

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tests/support/await_task.h"
#include "tests/support/find_named.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::pos_pay_test {

using pos_sell_test::PosSellRig;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// A product line of `priceMinor` for one pack, with its own VAT rate when given.
inline CartLine addLine(PosSellRig &rig, const QString &id, const QString &name, qint64 priceMinor, qint64 qty = 1,
                        std::optional<qint64> vatBps = std::nullopt) {
  Product product;
  product.id = id;
  product.sku = QStringLiteral("SKU-") + id;
  product.name = name;
  product.mrpMinor = Money(priceMinor);
  product.sellingPriceMinor = Money(priceMinor);
  product.packSize = 1;
  product.uom = QStringLiteral("piece");
  Batch batch;
  batch.id = QStringLiteral("b-") + id;
  batch.productId = id;
  batch.batchNo = QStringLiteral("NO-") + id;
  batch.expiryDate = QDateTime(QDate(2030, 1, 31), QTime(0, 0), Qt::UTC);
  batch.stockQty = 1000;
  PosCartNotifier &cart = rig.container->notifier(posCartProvider);
  cart.addLine(product, batch, {1000});
  const qsizetype index = rig.cart().lines.size() - 1;
  if (qty != 1) cart.setQty(index, qty);
  if (vatBps) {
    // Lines carry their own rate from the catalog; set it on the stored line.
    Cart next = rig.cart();
    next.lines[index].vatRateBps = vatBps;
    cart.hydrateFromDraft(next);
  }
  return rig.cart().lines.at(index);
}

inline void signInAs(PosSellRig &rig, const QString &role, const QString &id = QStringLiteral("u-cashier")) {
  AuthUser user;
  user.id = id;
  user.role = role;
  rig.container->notifier(authNotifierProvider)
      .setAuthState(Authenticated{*rig.container->read(pos_sell_test::rigWorkspaceProvider), user, false});
}

// A task started now whose answer is read later.
template <class T>
struct Opened {
  std::shared_ptr<std::optional<std::optional<T>>> outcome = std::make_shared<std::optional<std::optional<T>>>();
  std::optional<QCoro::Task<void>> task;
  bool done() const { return outcome->has_value(); }
  const std::optional<T> &answer() const { return **outcome; }
};

template <class T>
Opened<T> payOpen(QCoro::Task<std::optional<T>> task) {
  Opened<T> opened;
  opened.task.emplace([](QCoro::Task<std::optional<T>> inner, std::shared_ptr<std::optional<std::optional<T>>> out)
                          -> QCoro::Task<void> { *out = co_await std::move(inner); }(std::move(task), opened.outcome));
  return opened;
}

// The shown control of that name (a closing sheet may still hold a hidden one).
template <class W = QWidget>
W *payFind(PosSellRig &rig, const QString &name) {
  return rig.visible<W>(name);
}

template <class W = QWidget>
W *payWait(PosSellRig &rig, const QString &name, int ms = test::waitDeadlineMs()) {
  rig.settleUntil([&] { return payFind<W>(rig, name) != nullptr; }, ms);
  return payFind<W>(rig, name);
}

inline bool payVisible(PosSellRig &rig, const QString &name) { return payFind(rig, name) != nullptr; }

inline QString payText(PosSellRig &rig, const QString &name) {
  if (auto *label = payFind<QLabel>(rig, name)) return label->text();
  if (auto *button = payFind<QAbstractButton>(rig, name)) return button->text();
  if (auto *edit = payFind<QLineEdit>(rig, name)) return edit->text();
  return {};
}

inline void payClick(PosSellRig &rig, const QString &name) {
  QWidget *target = payWait(rig, name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  QTest::mouseClick(target, Qt::LeftButton);
  rig.settle(30);
}

// Replaces the field's text as typed keys (Bengali and symbols through key events), at a person's pace: the
// clock moves 150 ms before each key (the payment sheet takes keys that come faster, closed by Enter, for a
// scanner's). Only the clock moves: no timer falls due on the way.
inline void payType(PosSellRig &rig, const QString &field, const QString &text) {
  auto *edit = payWait<QLineEdit>(rig, field);
  ASSERT_NE(edit, nullptr) << field.toStdString();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  for (const QChar c : text) {
    rig.clock.advance(std::chrono::milliseconds(150));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  rig.settle(20);
}

inline void payChoose(PosSellRig &rig, const QString &combo, const QString &itemText) {
  auto *box = payWait<QComboBox>(rig, combo);
  ASSERT_NE(box, nullptr) << combo.toStdString();
  const int index = box->findText(itemText);
  ASSERT_GE(index, 0) << itemText.toStdString();
  box->setCurrentIndex(index);
  emit box->activated(index);
  rig.settle(20);
}

inline QByteArray pngBytes(QSize size = QSize(8, 8)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

inline Json okData(const Json &data) {
  Json body = Json::object();
  body["ok"] = true;
  body["data"] = data;
  return body;
}

}  // namespace tavro::pos_pay_test
