// The widget classes of test_drives_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drive_rows.h"
#include "tavrolinde_mobile/src/state/vehicle_test_drives.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;
class VehicleTabButton;

// One drive: the unit (its VIN/chassis number, else its id) with the status badge, the lead's name and phone
// when the lead is known, the time, the note and the buttons its status allows.
class VehicleTestDriveRowWidget final : public QWidget {
  Q_OBJECT

 public:
  VehicleTestDriveRowWidget(const TestDriveBookingRow &drive, const QString &unitTitle, const std::optional<QString> &leadLine,
                            bool canManage, bool bn, VehicleTestDriveRowActions actions, QWidget *parent = nullptr);

  // Whether the row already shows exactly this.
  bool shows(const TestDriveBookingRow &drive, const QString &unitTitle, const std::optional<QString> &leadLine) const {
    return drive_ == drive && unitTitle_ == unitTitle && leadLine_ == leadLine;
  }

 private:
  TestDriveBookingRow drive_;
  QString unitTitle_;
  std::optional<QString> leadLine_;
};

// One tab: made fresh on each change of tab; it asks the server once, then draws what the mirror holds.
class VehicleTestDriveTabBody final : public QWidget {
  Q_OBJECT

 public:
  VehicleTestDriveTabBody(ProviderContainer &container, QString tab, bool canManage, bool bn, QWidget *parent = nullptr);

  const QString &tab() const { return tab_; }
  bool canManage() const { return canManage_; }
  bool isLoading() const { return loading_; }
  // The rows of the tab as the mirror holds them now.
  QList<TestDriveBookingRow> rows() const;
  // Reads the mirror again and draws it.
  void redraw();
  // The rows made again in the language now in force, where the tab was scrolled.
  void retranslate();
  QCoro::Task<void> refresh();
  void setStatus(const TestDriveBookingRow &drive, const QString &status);
  QCoro::Task<void> counterPropose(TestDriveBookingRow drive);

 private:
  // The local write of a row's change; false (and the snack bar) when it failed.
  bool write(const QString &id, const std::optional<QDateTime> &scheduledAt, const std::optional<QString> &status);

  ProviderContainer &container_;
  QString tab_;
  bool canManage_ = false;
  bool bn_ = false;
  bool loading_ = true;
  ListRowsArea area_;
  QWidget *list_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
  // The rows shown, by drive id: a redraw keeps those whose drive, unit and lead have not changed.
  QHash<QString, VehicleTestDriveRowWidget *> rows_;
};

// Proposes a new test drive: a lead, a unit, a moment and an optional note.
class VehicleProposeTestDriveSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPickerLimit = 100;

  VehicleProposeTestDriveSheet(ProviderContainer &container, std::function<void()> onProposed, QWidget *parent = nullptr);

  const std::optional<QDateTime> &moment() const { return moment_; }
  // Sets the moment as the pickers would (a Dhaka wall-clock date and time).
  void setMoment(const QDateTime &wallClock);

 private:
  void refresh();
  void fail(const QString &message);
  void fillChoices(const TestDriveChoices &choices);
  QCoro::Task<void> loadChoices();
  QCoro::Task<void> pickDateTime();
  void submit();

  ProviderContainer &container_;
  std::function<void()> onProposed_;
  bool bn_ = false;
  bool busy_ = false;
  bool picking_ = false;
  bool filling_ = false;
  std::optional<QString> leadId_;
  std::optional<QString> unitId_;
  std::optional<QDateTime> moment_;
  QComboBox *leads_ = nullptr;
  QComboBox *units_ = nullptr;
  QPushButton *pick_ = nullptr;
  QPlainTextEdit *note_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *submit_ = nullptr;
  QLabel *submitLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

class VehicleTestDrivesScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  static const QStringList &tabs();

  VehicleTestDrivesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  VehicleTestDriveTabBody *body() const { return body_; }
  int index() const { return index_; }

 protected:
  void refreshList() override;
  void languageChanged() override;

 private:
  QWidget *buildNotMotors();
  void tell();
  void showAccess();
  void selectTab(int index);
  void rebuildBody();
  QCoro::Task<void> openProposeSheet();

  ProviderContainer &container_;
  QPointer<Router> router_;
  int index_ = 0;
  QVBoxLayout *bodyColumn_ = nullptr;
  VehicleTestDriveTabBody *body_ = nullptr;
  QPushButton *fab_ = nullptr;
  QList<VehicleTabButton *> tabButtons_;
};

}  // namespace tavro
