// The stock adjust and write-off sheets inside the real operation panel, over the receiving rig's database
// file and loopback server: the batch list the picker shows, the local rows the answers change, and the
// manager PIN typed into the shared dialog.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet_p.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tavro::stock_correction_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using Json = nlohmann::ordered_json;

inline Json batchJson(const char *id, const char *name, qint64 stock, qint64 cost = 0, const char *batchNo = nullptr) {
  return Json{{"id", id},       {"product_id", std::string("p_") + id}, {"batch_no", batchNo ? batchNo : (std::string("LOT-") + id)},
              {"expiry_date", "2027-06-30"}, {"stock_qty", stock}, {"cost_minor", cost}, {"brand_name", name}, {"generic_name", "Paracetamol"}};
}

struct CorrectionRig {
  explicit CorrectionRig(RigOptions options = {}) : rig(std::move(options)) {
    for (const auto &[id, stock, cost] : {std::tuple{"b1", 12, 1250}, std::tuple{"b2", 0, 0}, std::tuple{"b3", 40, 1205}}) {
      rig.addProduct(QStringLiteral("p_") + QString::fromLatin1(id), QStringLiteral("Napa ") + QString::fromLatin1(id));
      rig.addBatch(QString::fromLatin1(id), QStringLiteral("p_") + QString::fromLatin1(id), stock, cost);
    }
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                     okData(Json{{"items", Json::array({batchJson("b1", "Napa Extra", 12, 1250), batchJson("b2", "Seclo 20", 0, 0),
                                                        batchJson("b3", "", 40, 1205)})}}));
  }

  // Shows a blank page `width` wide in `brightness` and opens the sheet over it.
  // Without `withRows` (a picker that has no batches to list) it waits for the sheet alone.
  void open(bool writeOff, int width = 1000, bool bengali = false, bool withRows = true, Brightness brightness = Brightness::light) {
    host = rig.show([](QWidget *parent) {
      auto *page = new QWidget(parent);
      page->setObjectName(QStringLiteral("correction-host"));
      return page;
    }, {width, 800}, bengali, brightness);
    closed_ = std::make_shared<bool>(false);
    // The flag is shared with the wait: a sheet still open when its test ends finishes as the rig goes, after
    // the test's own variables are gone.
    auto watchTask = [](QCoro::Task<void> task, std::shared_ptr<bool> done) -> QCoro::Task<void> {
      co_await std::move(task);
      *done = true;
    };
    fireAndForget(watchTask(writeOff ? showWriteOffSheet(host, *rig.container) : showStockAdjustSheet(host, *rig.container), closed_),
                  QStringLiteral("test"));
    if (withRows) {
      rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-picker-row-b1")) != nullptr; });
    } else {
      rig.settleUntil([&] { return rig.visible(writeOff ? QStringLiteral("write-off-sheet") : QStringLiteral("stock-adjust-sheet")) != nullptr; });
    }
  }
  void pick(const char *id) {
    QTest::mouseClick(rig.visible(QStringLiteral("batch-picker-row-") + QString::fromLatin1(id)), Qt::LeftButton);
    rig.settle(30);
  }
  QLineEdit *field(const QString &key) const { return rig.visible<QLineEdit>(key); }
  void setText(const QString &key, const QString &text) {
    QLineEdit *edit = field(key);
    edit->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(edit, text);
    }
  }
  bool enabled(const QString &key) const {
    auto *button = rig.visible<QPushButton>(key);
    return button && button->isEnabled();
  }
  // Presses submit, waits for the PIN dialog and confirms `pin`.
  bool confirmPin(const QString &prefix, const QString &pin = QStringLiteral("1234")) {
    rig.click(prefix + QStringLiteral("-submit"));
    if (!rig.settleUntil([&] { return rig.visible(prefix + QStringLiteral("-pin")) != nullptr; })) return false;
    QTest::keyClicks(rig.visible<QLineEdit>(prefix + QStringLiteral("-pin")), pin);
    rig.click(prefix + QStringLiteral("-pin-confirm"));
    return true;
  }
  QString text(const QString &key) const { return rig.textOf(key); }
  QJsonObject lastBody(const QString &path) const {
    const auto requests = rig.server.requestsTo(QStringLiteral("POST"), path);
    return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
  }
  qint64 localStock(const char *id) {
    return rig.db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), QString::fromLatin1(id))->at(0).asInt();
  }
  static QString pinHash(const QString &pin = QStringLiteral("1234")) { return sha256Hex(receiving_test::kRigUser + QLatin1Char(':') + pin); }

  bool closed() const { return *closed_; }

  ReceivingRig rig;
  QWidget *host = nullptr;

 private:
  std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

}  // namespace tavro::stock_correction_test
