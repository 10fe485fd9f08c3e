// The units screens over the receiving rig of a gadget shop: a real database file with serialized products
// and their unit rows, the loopback server for the unit calls (PATCH, DELETE, purge, bulk, dossier, photo
// upload), a fake photo source and a fake save dialog, and the window offscreen.
#pragma once

#include "tests/support/event_loop.h"
#include "tests/support/fake_media_dialogs.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <deque>

namespace tavro::units_test {

using receiving_test::Json;
using receiving_test::kRigUser;
using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

class FakePhotoSource final : public PhotoSource {
 public:
  QCoro::Task<std::optional<CapturedPhoto>> pick() override {
    if (throwNext) throw std::runtime_error("unreadable");
    if (queue.empty()) co_return std::nullopt;
    std::optional<CapturedPhoto> next = queue.front();
    queue.pop_front();
    co_return next;
  }
  std::deque<std::optional<CapturedPhoto>> queue;
  bool throwNext = false;
};

// A PNG photo of one pixel, named as picked.
inline CapturedPhoto tinyPhoto(const QString &name) {
  static const QByteArray png = QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
  return CapturedPhoto{png, name, QStringLiteral("image/png")};
}

inline RigOptions gadgetOptions(std::optional<QStringList> permissions = std::nullopt,
                                std::vector<Override> extra = {}, BusinessVertical vertical = BusinessVertical::gadget) {
  RigOptions options;
  options.vertical = vertical;
  // An owner may do everything whatever the list says: a list of rights belongs to a lesser role.
  if (permissions) options.role = QStringLiteral("viewer");
  options.permissions = std::move(permissions);
  options.extra = std::move(extra);
  return options;
}

// Made before the rig, whose container takes them as overrides.
struct UnitsFakes {
  std::shared_ptr<FakePhotoSource> photos = std::make_shared<FakePhotoSource>();
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();

  std::vector<Override> overrides(std::vector<Override> more) const {
    more.push_back(overrideWithValue(photoSourceProvider, std::static_pointer_cast<PhotoSource>(photos)));
    more.push_back(overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)));
    more.push_back(overrideWithValue(activeViraroziIdProvider, std::optional<QString>(QStringLiteral("vz_shop"))));
    return more;
  }
};

class UnitsRig : public UnitsFakes, public ReceivingRig {
 public:
  explicit UnitsRig(std::optional<QStringList> permissions = std::nullopt, BusinessVertical vertical = BusinessVertical::gadget,
                    std::vector<Override> more = {})
      : UnitsFakes(), ReceivingRig(gadgetOptions(std::move(permissions), overrides(std::move(more)), vertical)) {}

  // A unit of the product with the columns given (text or integer), received `receivedOrder` minutes after
  // the first unit: a later one lists first.
  void addUnit(const QString &id, const QString &productId, const std::vector<std::pair<QString, QVariant>> &columns = {},
               int receivedOrder = 0) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, received_at, updated_at)"
                                " VALUES ('shop', ?, ?, 'in_stock', ?, '2026-01-01T00:00:00.000Z')"),
                 id, productId,
                 QDateTime(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC).addSecs(60 * receivedOrder).toString(Qt::ISODateWithMs));
    for (const auto &[column, value] : columns) {
      const QString sql = QStringLiteral("UPDATE product_units SET %1 = ? WHERE id = ?").arg(column);
      if (value.typeId() == QMetaType::QString) db().execute(sql, value.toString(), id);
      else db().execute(sql, value.toLongLong(), id);
    }
  }
  void addPhone(const QString &id, const QString &name = QStringLiteral("Galaxy S23 Ultra")) {
    addProduct(id, name, {{"inventory_mode", "serialized"}, {"selling_price_minor", 9999900}});
  }

  QString snack() const {
    QWidget *notice = AppSnackBarMessenger::of(window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  bool waitSnack(const QString &text, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return snack() == text; }, ms);
  }
  void clickButton(const QString &key) {
    auto *button = visible<QAbstractButton>(key);
    if (!button) throw std::runtime_error("no button " + key.toStdString());
    // A click as one step: a sheet that rebuilds between a synthetic press and release would free the button.
    button->click();
    settle(20);
  }
  // A tap on a tile that reacts to its release, sent as one event.
  void tap(QWidget *widget) {
    const QPointF at(widget->width() / 2.0, 6);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    settle(20);
  }
  // Types the PIN and reason into the dialog of `prefix` and confirms.
  bool confirmPin(const QString &prefix, const QString &pin = QStringLiteral("1234"), const QString &reason = QStringLiteral("Damaged")) {
    if (!settleUntil([&] { return visible(prefix + QStringLiteral("pin")) != nullptr; })) return false;
    QTest::keyClicks(visible<QLineEdit>(prefix + QStringLiteral("pin")), pin);
    if (auto *why = visible<QLineEdit>(prefix + QStringLiteral("reason"))) QTest::keyClicks(why, reason);
    clickButton(prefix + QStringLiteral("confirm"));
    return true;
  }
  QList<LoopbackHttpRequest> calls(const QString &method, const QString &path) const { return server.requestsTo(method, path); }
  static QString pinHash(const QString &pin = QStringLiteral("1234")) { return sha256Hex(kRigUser + QLatin1Char(':') + pin); }
};

}  // namespace tavro::units_test
