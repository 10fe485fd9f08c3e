// The product edit page over a real database file (products, outbox) and a loopback server that answers
// the product's detail (the four server-only fields and the photos) and its Facebook channel. The page is
// opened on top of the product page, so that a save or a discard has somewhere to go back to.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit_screen_p.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QTest>

#include <deque>

namespace tavro::product_edit_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Hands out the photos the test queues, one per pick; nothing (a cancel) when none is queued.
class QueuedPhotoSource final : public PhotoSource {
 public:
  std::deque<std::optional<CapturedPhoto>> queued;
  bool fails = false;
  int picks = 0;

  QCoro::Task<std::optional<CapturedPhoto>> pick() override {
    ++picks;
    if (fails) throw std::runtime_error("no file dialog");
    if (queued.empty()) co_return std::nullopt;
    std::optional<CapturedPhoto> next = queued.front();
    queued.pop_front();
    co_return next;
  }
};

inline RigOptions withPhotos(RigOptions options, const std::shared_ptr<QueuedPhotoSource> &photos) {
  options.extra.push_back(overrideWithValue(photoSourceProvider, std::shared_ptr<PhotoSource>(photos)));
  return options;
}

inline Json okData(Json data) { return Json{{"ok", true}, {"data", std::move(data)}}; }

// What the server holds of a product beyond the device's row.
inline Json serverDetail(qint64 reorder = 10, bool recall = false, qint64 warranty = 365,
                         const char *category = "Phones") {
  return Json{{"reorder_level", reorder}, {"recall_flag", recall},       {"warranty_days", warranty},
              {"device_category", category}, {"images", Json::array()}, {"catalog_images", Json::array()}};
}

class EditRig : public ReceivingRig {
 public:
  explicit EditRig(RigOptions options = {}, std::shared_ptr<QueuedPhotoSource> source = std::make_shared<QueuedPhotoSource>())
      : ReceivingRig(withPhotos(std::move(options), source)), photos(std::move(source)) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/products/channels"),
                 LoopbackHttpResponse::json(200, okData(Json{{"channels", Json::object()}})));
  }

  void serveDetail(const QString &id, const Json &data, int status = 200) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/products/") + id + QStringLiteral("/detail"),
                 LoopbackHttpResponse::json(status, status == 200 ? okData(data) : Json{{"ok", false}, {"error", "server_error"}}));
  }

  // The edit page of `id`, pushed over its product page, once the form (or its absence) shows and the
  // server's detail has been asked for.
  ProductEditScreen *open(const QString &id, QSize size = {1000, 900}, bool bengali = false,
                          Brightness brightness = Brightness::light) {
    router->go(QStringLiteral("/home/inventory/products/") + id);
    router->push(QStringLiteral("/home/inventory/products/") + id + QStringLiteral("/edit"));
    screen = show([&](QWidget *parent) { return new ProductEditScreen(*container, router.get(), id, parent); }, size, bengali,
                  brightness);
    settleUntil([&] { return screen->isHydrated() || find(QStringLiteral("product-edit-not-found")); });
    // The server's answer for the fields only it holds comes after the form: on a busy machine well after any
    // set time, so the form is read once it was applied (or failed).
    settleUntil([&] { return find(QStringLiteral("product-edit-not-found")) || screen->onlineFieldsSettled(); });
    settle(20);
    return screen;
  }

  QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
  // Replaces a field's text as a user would: select all, erase, type.
  void type(const QString &name, const QString &text) {
    QLineEdit *edit = field(name);
    if (!edit) throw std::runtime_error("no field " + name.toStdString());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(edit, text);
    settle(20);
  }
  void toggle(const QString &name) {
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no visible switch " + name.toStdString());
    button->click();
    settle(20);
  }
  void save() {
    click(QStringLiteral("product-edit-save"));
    settle(60);
  }
  bool saveEnabled() const {
    auto *button = visible<QAbstractButton>(QStringLiteral("product-edit-save"));
    return button && button->isEnabled();
  }
  QString inlineError() const {
    QWidget *box = visible(QStringLiteral("product-edit-inline-error"));
    if (!box) return QString();
    auto *label = box->findChild<QLabel *>();
    return label ? label->text() : QString();
  }
  QString snack() const {
    QWidget *notice = AppSnackBarMessenger::of(window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  // The "fields" of every queued product update, in order.
  QList<Json> updates() {
    QList<Json> fields;
    for (const Json &payload : outbox(QStringLiteral("product.update"))) fields.append(payload["fields"]);
    return fields;
  }

  std::shared_ptr<QueuedPhotoSource> photos;
  ProductEditScreen *screen = nullptr;
};

}  // namespace tavro::product_edit_test
