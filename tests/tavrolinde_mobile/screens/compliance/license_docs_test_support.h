// The licence vault's pages in a themed window offscreen, against a loopback server for the pharmacy "shop"
// (or signed out), with fake time on 14 May 2026 (noon in Dhaka), a router that records where the pages
// send the user, a file dialog that hands over the file the test names, and an owner "usr_1" with a PIN.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen_p.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views_p.h"
#include "tavrolinde_mobile/src/screens/compliance/license_docs_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace tavro::license_docs_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Wraps the data in the success envelope: `ok` true with the payload under `data`.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}
// A refusal has `ok` false and an `error` object. The code is what a page can choose by, and the
// message is text it may show, as the collect sheet's "Settlement failed" line does.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message = "Refused") {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}
// A list without any counts beside it, so the expiring feed served this way has neither an expired
// nor an expiring count.
inline LoopbackHttpResponse items(const Json &list) { return okData(Json{{"items", list}}); }

// Midnight of a Dhaka day, as the form sends a picked day.
inline qint64 dhakaMidnight(QDate day) { return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 6 * 3600; }

// `days` counts from 14 May 2026, the day the rig's clock stands on, so the date and the day count
// agree. A null title is left out of the object while "" is sent as it is, and no days leaves out
// both expiry fields.
inline Json doc(const char *id, const char *type, const char *title, std::optional<qint64> days, bool file = false) {
  Json object{{"id", id}, {"branch_id", "brn_a"}, {"doc_type", type}, {"doc_number", "DL-DHK-2019-04512"}, {"has_file", file}};
  if (title) object["title"] = title;
  if (days) {
    // With 61 days this is midnight of 14 July in Dhaka, which is 18:00 on 13 July in UTC. A page
    // that formatted it in UTC would show the day before.
    object["expires_at"] = dhakaMidnight(QDate(2026, 5, 14).addDays(*days));
    object["days_to_expiry"] = *days;
  }
  return object;
}

// The stripe covers rows 20 to 39 and stops 20 pixels short of both sides, so the height has to be
// at least 40. A width of 40 or less gives an image without a stripe.
inline QByteArray pngBytes(int width = 240, int height = 160) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels; the fill gives every pixel outside the stripe a known
  // colour.
  image.fill(qRgb(240, 236, 220));
  for (int y = 20; y < 40; ++y) {
    for (int x = 20; x < width - 20; ++x) image.setPixel(x, y, qRgb(22, 101, 52));
  }
  QByteArray png;
  // QBuffer writes straight into `png`, so the bytes are there as soon as the save returns.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Build the rig, route any answers that differ from its defaults, open a page, then press and
// wait. Pages borrow the container and the router, so both have to outlive the window.
class LicenseDocsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit LicenseDocsRig(bool signedIn = true) : ScreenRig(60) {
    registerBundledFonts();
    // 06:00 UTC is noon in Dhaka, so the UTC day and the Dhaka day are the same and `doc` can
    // count its days from that date.
    clock.setNow(QDateTime(QDate(2026, 5, 14), QTime(6, 0), Qt::UTC));
    // The rig and the container share this one object, so a file queued by the test is what a
    // page's pick returns.
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    AuthUser owner;
    owner.id = QStringLiteral("usr_1");
    owner.email = QStringLiteral("owner@shop.test");
    owner.role = QStringLiteral("owner");
    owner.hasPin = true;
    // Overrides are handed over as the container is made, so they are gathered before it.
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::shared_ptr<MediaDialogs>(dialogs))};
    // Signed out the pages still know the owner (a sign-in without a workspace the program cannot make),
    // but no workspace gives them a client.
    if (!signedIn) overrides.push_back(overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)));
    makeContainer(std::move(overrides));
    if (signedIn) signIn(Workspace{QStringLiteral("shop"), server.origin()}, owner);
    std::vector<Route> routes;
    // "/licenses/new" also fits the pattern "/licenses/:id"; the literal one is listed first.
    for (const char *pattern : {"/home/compliance", "/home/compliance/licenses", "/home/compliance/licenses/new",
                                "/home/compliance/licenses/:id", "/home/compliance/licenses/:id/edit"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // Puts the compliance home at the bottom of the stack, so that a pushed page has somewhere to
    // go back to.
    router->go(QStringLiteral("/home/compliance"));
    // Empty answers for the loads a test does not care about; a test routes or queues its own over
    // them.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), items(Json::array()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"), items(Json::array()));
    // The default branch is brn_b, while `doc` files its documents under brn_a, so taking the
    // default in place of a document's own branch would show.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 items(Json::array({Json{{"id", "brn_a"}, {"name", "Dhanmondi"}, {"is_active", true}},
                                    Json{{"id", "brn_b"}, {"name", "মিরপুর শাখা"}, {"is_default", true}, {"is_active", true}}})));
  }
  // The order matters: the pages use the router and the container, and the router was built on the
  // container, so the window goes first and the container last.
  ~LicenseDocsRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  LicenseDocsScreen *openList(QSize size = {760, 820}, bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/compliance/licenses"));
    return show([&](QWidget *parent) { return new LicenseDocsScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  LicenseDocDetailScreen *openDetail(const QString &id, bool pushed = true, QSize size = {760, 900}, bool bengali = false,
                                     Brightness brightness = Brightness::light) {
    // A pushed page has the earlier location below it to pop to; `go` opens it with nothing below,
    // like a page reached directly.
    if (pushed) {
      router->push(QStringLiteral("/home/compliance/licenses/") + id);
    } else {
      router->go(QStringLiteral("/home/compliance/licenses/") + id);
    }
    return show([&](QWidget *parent) { return new LicenseDocDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }
  LicenseDocFormScreen *openForm(std::optional<QString> id, QSize size = {760, 980}, bool bengali = false,
                                 Brightness brightness = Brightness::light) {
    // No id means a new document. With "d2" the location is /home/compliance/licenses/d2/edit, and
    // the same id goes to the screen.
    router->push(id ? QStringLiteral("/home/compliance/licenses/") + *id + QStringLiteral("/edit")
                    : QStringLiteral("/home/compliance/licenses/new"));
    return show([&](QWidget *parent) { return new LicenseDocFormScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }

  // A file of `bytes` named `name` in the rig's folder, handed over by the next pick.
  QString offerFile(const QString &name, const QByteArray &bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // A file that cannot be written stops the test here, where the cause is plain, and not later
    // as a puzzling failure of the page.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("cannot write " + path.toStdString());
    // Closing flushes the bytes to disk before the path is offered to a page.
    file.close();
    dialogs->queueFile(path);
    return path;
  }

  // A widget given to `deleteLater` can still be found by name until its delete event runs.
  // Sending those events now keeps the lookups below from returning one that has already been
  // replaced.
  void flush() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Settles until `name` shows.
  bool waitFor(const QString &name) {
    return settleUntil([&] {
      flush();
      return visible(name) != nullptr;
    });
  }
  bool waitGone(const QString &name) {
    return settleUntil([&] {
      flush();
      return visible(name) == nullptr;
    });
  }
  QString textOf(const QString &name) const {
    flush();
    if (auto *label = visible<QLabel>(name)) return label->text();
    return QStringLiteral("<none>");
  }
  // Throws when the button is not showing, so a press cannot silently do nothing. It does not
  // settle afterwards: the caller waits for what the press should bring.
  void press(const QString &name) {
    flush();
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A load with a query such as `doc_type` counts under the same path.
  int requestsTo(const char *method, const QString &path) const { return server.requestCount(QString::fromLatin1(method), path); }

  // Deleted with the rig, so an offered file lasts as long as the pages that may read it.
  QTemporaryDir folder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::license_docs_test
