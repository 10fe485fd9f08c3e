// The label screens in a themed window offscreen, against a loopback server as the labels API of workspace
// "shop" (or signed out), with fake time and timers, a print dialog that keeps the job's name and writes what
// it is given to a PDF file, and helpers to read that file back and decode its codes.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include <memory>
#include <stdexcept>

namespace tavro::labels_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// The code ZXing reads on a page, as "<format>:<text>"; none when it reads none.
inline QStringList decodedCodes(const QImage &page) {
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN13);
  hints.setTryHarder(true);
  // One code per label page; the single read also avoids merging a tall linear code's rows.
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return {};
  return {QString::fromStdString(ZXing::ToString(result.format())) + QLatin1Char(':') + QString::fromStdString(result.text())};
}

// The print dialog accepts every job, drawing it into one PDF file in `folder`, which printedLabels reads.
inline void acceptPrints(test::FakeMediaDialogs &dialogs, const QString &folder) {
  dialogs.printTo = QDir(folder).filePath(QStringLiteral("printed.pdf"));
}
// The last job as printed.
inline test::ReadPdf printedLabels(const test::FakeMediaDialogs &dialogs, int dpi = 200) {
  QFile file(dialogs.printTo.value_or(QString()));
  return test::readPdf(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), dpi);
}

struct LabelsRigOptions {
  bool signedIn = true;
  BusinessVertical vertical = BusinessVertical::virarozi;
};

class LabelsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit LabelsRig(LabelsRigOptions options = {}) : ScreenRig(60, {1000, 900}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    acceptPrints(*dialogs, folder.path());
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))};
    // Signed out there is no workspace to carry the vertical.
    if (!options.signedIn) overrides.push_back(overrideWithValue(businessTypeProvider, options.vertical));
    makeContainer(std::move(overrides));
    // Signed in as the shop's owner: the labels page is behind the inventory right, which an owner holds.
    if (options.signedIn) {
      Workspace workspace{QStringLiteral("shop"), server.origin()};
      workspace.businessType = businessVerticalWireName(options.vertical);
      AuthUser user;
      user.id = QStringLiteral("usr_owner");
      user.role = QStringLiteral("owner");
      signIn(workspace, user);
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/more", "/home/labels"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/labels"));
  }
  ~LabelsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  void routeTemplates(const Json &templates) { server.route(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), okData(Json{{"templates", templates}})); }
  void routeProducts(const Json &items) { server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), okData(Json{{"items", items}})); }
  void routeAssigned(const Json &results) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"), okData(Json{{"results", results}}));
  }
  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // Moves the fake time on and lets the timers that came due fire.
  void advance(int ms) {
    timers.advance(std::chrono::milliseconds(ms));
    settle(20);
  }
  void deferred() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QTemporaryDir folder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;
};

inline Json templateJson(const char *id, const char *name, const Json &extra = Json::object()) {
  Json label{{"id", id}, {"name", name}, {"media_kind", "roll"}, {"width_mm", 50}, {"height_mm", 30},
             {"fields", {{"fields", Json::array({"name", "price", "barcode"})}}}};
  for (const auto &[key, value] : extra.items()) label[key] = value;
  return label;
}

inline Json productJson(const char *id, const char *name, const Json &extra = Json::object()) {
  Json product{{"id", id}, {"name", name}, {"price_paisa", 1250}, {"mrp_paisa", 1500}};
  for (const auto &[key, value] : extra.items()) product[key] = value;
  return product;
}

}  // namespace tavro::labels_test
