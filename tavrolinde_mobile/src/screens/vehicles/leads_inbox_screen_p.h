// The widget classes of leads_inbox_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen.h"
#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class LazyRowFiller;
class Router;
class VehicleLeadsList;
class VehicleTabButton;

// One lead: who and how to reach them, type and source, the offer (with the below-floor mark), the message,
// when it came, who has it and the actions that apply.
class VehicleLeadCard final : public QWidget {
  Q_OBJECT

 public:
  // `vehicle`: how the unit the lead is about is named (its model or VIN), none when it names none.
  VehicleLeadCard(const VehicleLeadRow &lead, const std::optional<QString> &vehicle, bool canManage, const QList<User> &staff,
                  bool canBook, bool bn, VehicleLeadCardActions actions, QWidget *parent = nullptr);
  const VehicleLeadRow &lead() const { return lead_; }

 private:
  VehicleLeadRow lead_;
};

// The list of one tab for one assignee; it lives as long as its key, and a new key makes a new body that
// loads from scratch.
class VehicleLeadsTabBody final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 240;

  struct Setup {
    QString status;
    std::optional<QString> assignee;
    QList<User> staff;
    bool canManage = false;
    bool canBook = false;
    // After each assign or move: the inbox refreshes the alert counts.
    std::function<void()> onChanged;
  };

  VehicleLeadsTabBody(ProviderContainer &container, Setup setup, bool bn, QWidget *parent = nullptr);

  VehicleLeadsList *list() const { return list_; }
  bool canManage() const { return setup_.canManage; }
  bool canBook() const { return setup_.canBook; }
  // The staff list arrived after the body was made: the cards are drawn again with it.
  void setStaff(QList<User> staff);
  // The cards made again in the language now in force, where the list was scrolled.
  void retranslate();
  QCoro::Task<void> assignToMe(VehicleLeadRow lead);
  QCoro::Task<void> assignTo(VehicleLeadRow lead);
  QCoro::Task<void> transition(VehicleLeadRow lead, QString status);
  QCoro::Task<void> createBooking(VehicleLeadRow lead);

 private:
  void showRows();
  void remakeCards();
  // Puts the card of shown row `index` (kept from the last redraw or made) and the rule above it into the column.
  QWidget *placeCard(int index);
  void onScrolled();
  // The local write of an assign or a move; false (and the snack bar) when it failed.
  bool write(const QString &leadId, const std::optional<QString> &status, const std::optional<QString> &assignee);
  QCoro::Task<void> afterWrite();

  ProviderContainer &container_;
  Setup setup_;
  bool bn_ = false;
  VehicleLeadsList *list_ = nullptr;
  ListRowsArea area_;
  LazyRowFiller *filler_ = nullptr;
  // The rows of the last redraw; their cards made so far by lead id, each kept while its lead reads the same;
  // during a redraw, the cards of the one before not placed again yet; the rules between the cards.
  QList<VehicleLeadRow> shownRows_;
  QHash<QString, VehicleLeadCard *> cards_;
  QHash<QString, VehicleLeadCard *> spare_;
  QList<QWidget *> rules_;
};

class VehicleLeadsInboxScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  static const QStringList &statuses();

  VehicleLeadsInboxScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  VehicleLeadsTabBody *body() const { return body_; }
  const QString &filter() const { return filter_; }
  const QList<User> &staff() const { return staff_; }
  int position() const { return position_; }
  QMenu *filterMenu() const { return filterMenu_; }

 protected:
  void refreshList() override;
  void languageChanged() override;

 private:
  QWidget *buildNotMotors();
  void tell();
  void showAccess();
  void rebuildBody();
  void rebuildFilter();
  void selectTab(int position);
  void setFilter(const QString &value);
  std::optional<QString> effectiveAssignee() const;
  QCoro::Task<void> loadStaff();
  QCoro::Task<void> newLead();

  ProviderContainer &container_;
  QPointer<Router> router_;
  int position_ = 0;
  int reloads_ = 0;
  QString filter_ = QStringLiteral("all");
  QList<User> staff_;
  QVBoxLayout *bodyColumn_ = nullptr;
  VehicleLeadsTabBody *body_ = nullptr;
  QPushButton *filterButton_ = nullptr;
  QMenu *filterMenu_ = nullptr;
  QPushButton *fab_ = nullptr;
  QList<VehicleTabButton *> tabs_;
};

}  // namespace tavro
