// The compliance screens in a themed window offscreen, against a loopback server for the pharmacy "shop"
// (or signed out), with fake time in May 2026, a router that records where the screens send the user, a
// print and save dialog that answers as the test says, and a temporary folder standing for the system's
// and for the home whose documents folder receives the exports.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/compliance/audit_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::compliance_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}
inline LoopbackHttpResponse failure(int status, const char *code = "boom") {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", "Broken"}}}});
}
inline LoopbackHttpResponse items(const Json &list) { return okData(Json{{"items", list}}); }

inline Json ncdEntry(const char *id, const char *cls, const char *brand, qint64 at) {
  Json entry{{"id", id}, {"qty", 10}, {"dispensed_at", at}, {"drug_brand", brand}, {"drug_generic", "Clonazepam"},
             {"customer_name", "Kamrul Hasan"}, {"prescriber_name", "Dr. Shahana Parvin"}, {"prescriber_bmdc", "A-38904"},
             {"pharmacist_on_duty", "Sabina Yasmin"}};
  if (cls) entry["ncd_class"] = cls;
  return entry;
}

inline Json summaryJson() {
  return Json{{"license_alerts", Json::array()},
              {"recall_batch_count", 0},
              {"ncd_quarter_usage", Json::array({Json{{"ncd_class", "A"}, {"dispenses", 3}}, Json{{"ncd_class", "B"}, {"dispenses", 7}},
                                                 Json{{"ncd_class", "C"}, {"dispenses", 21}}})},
              {"active_branches", 2},
              {"pharmacist_on_duty", "Sabina Yasmin"}};
}

class ComplianceRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ComplianceRig(bool signedIn = true, std::optional<AuthUser> user = std::nullopt) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 5, 14), QTime(6, 0), Qt::UTC));
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", systemTemp.path().toUtf8());
    // Exports are saved in the documents folder of this home.
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", systemTemp.path().toUtf8());
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    makeContainer({overrideWithValue(mediaDialogsProvider, std::shared_ptr<MediaDialogs>(dialogs))});
    // Signed in the shop's workspace is active (its client talks to the loopback server), with `user`
    // authenticated in it when one is given; signed out there is neither client nor user.
    if (signedIn) {
      const Workspace shop{QStringLiteral("shop"), server.origin()};
      if (user) {
        signIn(shop, *user);
      } else {
        test::activateWorkspace(*container, shop);
      }
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/compliance", "/home/compliance/audit/:tab", "/home/compliance/licenses"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/compliance"));
    serveHome();
  }
  ~ComplianceRig() {
    closeWindow();
    router.reset();
    container.reset();
    qputenv("TMPDIR", savedTmp_);
    qputenv("HOME", savedHome_);
  }

  // Every path of the home answers: a summary, no recalls, two NCD entries, empty registers, two branches.
  void serveHome() {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), okData(summaryJson()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"), okData(Json{{"recalls", Json::array()}}));
    const qint64 may = QDateTime(QDate(2026, 5, 3), QTime(4, 30), Qt::UTC).toSecsSinceEpoch();
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"),
                 items(Json::array({ncdEntry("n1", "A", "Rivotril 0.5", may), ncdEntry("n2", nullptr, "Codecon", may)})));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/rx-register"), items(Json::array()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), items(Json::array()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 items(Json::array({Json{{"id", "brn_a"}, {"name", "Dhanmondi"}}, Json{{"id", "brn_b"}, {"name", "Mirpur"}}})));
  }

  ComplianceScreen *openHome(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new ComplianceScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  ComplianceAuditScreen *openAudits(ComplianceAuditTab tab, QSize size = {900, 760}, bool bengali = false,
                                    Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/compliance/audit/") + complianceAuditSlug(tab));
    return show([&](QWidget *parent) { return new ComplianceAuditScreen(*container, router.get(), tab, parent); }, size, bengali,
                brightness);
  }

  bool waitForRequests(int count) {
    return settleUntil([&] { return server.requestCount() >= count; }) && (settle(60), true);
  }
  // Settles until nothing shows the loading cards.
  void waitLoaded() {
    settleUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return visible(QStringLiteral("compliance-loading")) == nullptr && visible(QStringLiteral("compliance-summary-loading")) == nullptr;
    });
    settle(40);
  }
  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *capped = visible<LineCappedLabel>(name)) return capped->text();
    return QStringLiteral("<none>");
  }
  QStringList textsOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (QWidget *widget : visibleNamed<QWidget>(name)) {
      if (widget->objectName() != name) continue;
      if (auto *label = qobject_cast<QLabel *>(widget)) texts.append(label->text());
      if (auto *capped = qobject_cast<LineCappedLabel *>(widget)) texts.append(capped->text());
    }
    return texts;
  }
  // The register rows named `key` that show, in order.
  QList<RegisterRowCard *> rows(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<RegisterRowCard *> shown;
    for (RegisterRowCard *row : visibleNamed<RegisterRowCard>(key)) {
      if (row->objectName() == key) shown.append(row);
    }
    return shown;
  }
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The app-bar actions that show, in their order.
  QStringList shownActions() const {
    QStringList keys;
    for (const char *key : {"help-action-compliance", "compliance-inspector-toggle", "ncd-export-csv", "ncd-print",
                            "compliance-audit-link", "compliance-licenses-link"}) {
      if (visible(QString::fromLatin1(key))) keys.append(QString::fromLatin1(key));
    }
    return keys;
  }

  QTemporaryDir folder;
  QTemporaryDir systemTemp;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;

 private:
  QByteArray savedTmp_;
  QByteArray savedHome_;
};

}  // namespace tavro::compliance_test
