// The leads inbox and the test drives over the vehicles rig: leads, drives and units stored in the real
// mirror as the server would send them, the screens shown in the themed window, the staff list served by
// the loopback server.
#pragma once

#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen_p.h"

#include <QAction>
#include <QMenu>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {

// Inline, so the test files that include this header share one object for each path.
inline const QString kLeadsPath = QStringLiteral("/api/vehicles/leads");
inline const QString kDrivesPath = QStringLiteral("/api/vehicles/test-drives");
inline const QString kUsersPath = QStringLiteral("/api/users");
inline const QString kAlertsPath = QStringLiteral("/api/vehicles/alerts");

// A server lead, created `hoursAgo` hours before the rig's now.
inline Json serverLead(const QString &id, const char *status = "new", int hoursAgo = 1, const Json &extra = Json::object()) {
  // A fixed instant and not the clock, so the ages shown are the same on every run. Tests that
  // need the same now have to use this date and time.
  const QDateTime created = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).addSecs(-3600LL * hoursAgo);
  Json lead{{"id", id.toStdString()}, {"lead_type", "message"}, {"name", "Shahidul Alam"}, {"phone", "01712345678"},
            {"source", "marketplace"},  {"status", status},       {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
  // Keys in extra replace the defaults or add to them, so a test names just what differs. A
  // default can be overwritten this way but not removed.
  for (const auto &item : extra.items()) lead[item.key()] = item.value();
  return lead;
}

// Lead i is firstHour + i hours old. With the default of 1, twelve leads are 2 to 13 hours old,
// newest first, and a second page that goes on from them takes 13 as its firstHour. It also needs
// another prefix, since the numbers in the ids start at 1 again. Without a cursor the key is left
// out altogether.
inline Json leadPage(const QString &prefix, int count, std::optional<std::string> cursor = std::nullopt, int firstHour = 1) {
  Json items = Json::array();
  for (int i = 1; i <= count; ++i) items.push_back(serverLead(prefix + QString::number(i), "new", firstHour + i));
  Json data{{"items", items}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

inline Json staffUser(const char *id, const char *name, const char *email) {
  return Json{{"id", id}, {"email", email}, {"name", name}, {"role", "pharmacist"}, {"status", "active"}};
}

// Refers to lead vld_1 and unit veh_1 unless extra says otherwise; a test that wants their details
// on the row has to store both.
inline Json serverDrive(const QString &id, const char *status, const QDateTime &at, const Json &extra = Json::object()) {
  Json drive{{"id", id.toStdString()}, {"vehicle_lead_id", "vld_1"}, {"vehicle_unit_id", "veh_1"},
             {"scheduled_at", at.toString(Qt::ISODateWithMs).toStdString()}, {"status", status}};
  for (const auto &item : extra.items()) drive[item.key()] = item.value();
  return drive;
}

// Signed in as "usr_1".
inline VehicleRigOptions pipelineUser(VehicleRigOptions options = {}) {
  options.userId = QStringLiteral("usr_1");
  return options;
}

class PipelineRig : public SheetsRig {
 public:
  explicit PipelineRig(VehicleRigOptions options = pipelineUser()) : SheetsRig(std::move(options)) {}

  std::shared_ptr<VehicleLeadsRepository> leads() { return container->read(vehicleLeadsRepositoryProvider); }
  std::shared_ptr<VehicleTestDrivesRepository> drives() { return container->read(vehicleTestDrivesRepositoryProvider); }
  // Takes the same path as a lead from a server list, through the DTO and upsertFromList(), and
  // returns the row as the mirror reads it back. The JSON must carry an id, because the row found
  // by it is dereferenced.
  VehicleLeadRow storeLead(const Json &lead) {
    leads()->upsertFromList(VehicleLeadDto::fromJson(lead));
    return *leads()->findById(QString::fromStdString(lead.value("id", "")));
  }
  void storeDrive(const Json &drive) { drives()->upsertFromList(TestDriveBookingDto::fromJson(drive)); }

  // Keeps the screen in inbox, which inboxIdle() and the filter helpers work on; opening again
  // makes them work on the new one.
  VehicleLeadsInboxScreen *openInbox(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    inbox = show([this](QWidget *parent) { return new VehicleLeadsInboxScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return inbox;
  }
  VehicleTestDrivesScreen *openDrives(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    drivesScreen = show([this](QWidget *parent) { return new VehicleTestDrivesScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return drivesScreen;
  }
  // The inbox's body has finished its loads.
  bool inboxIdle() {
    return settleAdvancing([this] {
      // Both flags are needed: a list still waiting for its first load doesn't count as idle even
      // when nothing is in flight. A missing screen or body also keeps the wait going until it
      // times out.
      return inbox && inbox->body() && !inbox->body()->list()->isInFlight() && !inbox->body()->list()->isFirstLoad();
    });
  }
  bool drivesIdle() {
    return settleAdvancing([this] { return drivesScreen && drivesScreen->body() && !drivesScreen->body()->isLoading(); });
  }
  QWidget *card(const QString &id) const { return visible(QStringLiteral("vehicle-lead-") + id); }
  // The text of a named line of a shown card or row, "<none>" when it has none.
  QString lineOf(QWidget *shown, const char *line) const {
    // A missing row and a missing line give different texts, so a failed comparison tells which of
    // the two it was.
    if (!shown) return QStringLiteral("<no row>");
    for (QLabel *label : shown->findChildren<QLabel *>(QString::fromLatin1(line))) {
      // isVisibleTo() asks whether the label would show if its row did, so a hidden line is passed
      // over even when the row itself isn't on the screen.
      if (label->isVisibleTo(shown)) return label->text();
    }
    return QStringLiteral("<none>");
  }
  // The keys of the shown buttons whose key starts with `prefix`, in layout order.
  QStringList buttonsNamed(const QString &prefix) const {
    QStringList keys;
    for (QPushButton *button : visibleNamed<QPushButton>(prefix)) keys.append(button->objectName());
    return keys;
  }
  QStringList filterEntries() const {
    QStringList keys;
    for (QAction *action : inbox->filterMenu()->actions()) keys.append(action->objectName());
    return keys;
  }
  // Triggers the entry as a click would, found by its key and not its label, so it works in both
  // languages. The inbox must be open.
  void chooseFilter(const QString &value) {
    const QList<QAction *> entries = inbox->filterMenu()->actions();
    for (QAction *action : entries) {
      if (action->objectName() != QStringLiteral("vehicle-leads-assignee-") + value) continue;
      action->trigger();
      // Returns straight after the trigger, so the loop doesn't go on over entries that the choice
      // may have changed.
      return;
    }
    // Reached when no entry matched. The failure is recorded here, so a wrong value doesn't pass
    // as a filter that had no effect.
    ADD_FAILURE() << "no filter entry " << value.toStdString();
  }
  QUrlQuery lastLeadsQuery() const { return lastRequest(QStringLiteral("GET"), kLeadsPath).query; }
  // The outbox rows of one kind, oldest first.
  QList<Json> queuedOf(const char *kind) {
    QList<Json> rows;
    for (const auto &[queuedKind, payload] : queued()) {
      if (queuedKind == QLatin1String(kind)) rows.append(payload);
    }
    return rows;
  }

  // Null until openInbox() has run; the filter helpers use it without a check, while inboxIdle()
  // tests it first.
  VehicleLeadsInboxScreen *inbox = nullptr;
  VehicleTestDrivesScreen *drivesScreen = nullptr;
};

}  // namespace tavro::vehicles_test
