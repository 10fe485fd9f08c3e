// The widget classes of doctors_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/doctors/doctors_screen.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavro {

namespace doctors_screen_detail {
class DoctorCard;
struct DoctorCardIcons;
}  // namespace doctors_screen_detail

class ProviderContainer;
class ProviderWatch;
class Router;
class BusinessPageHeader;
class StatusPill;

class DoctorsScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  DoctorsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Every doctor with "Show archived", else the active ones; the stored (trimmed) search.
  DoctorsQuery activeQuery() const;
  // Loads the list again and waits for it; a failure stays for the body to show.
  QCoro::Task<void> refresh();

 protected:
  void refreshList() override;
  void languageChanged() override;
  void searchChanged() override;

 private:
  void retranslate(bool bn);
  void followList();
  void showList(const AsyncValue<DoctorsSnapshot> &value);
  // Puts the answer into the list of cards, keeping the card of each doctor that stands unchanged.
  void showCards(const QList<Doctor> &doctors);
  doctors_screen_detail::DoctorCardIcons cardIcons() const;
  doctors_screen_detail::DoctorCard *newCard(const Doctor &doctor, const doctors_screen_detail::DoctorCardIcons &icons,
                                             QWidget *cards);
  QCoro::Task<void> archiveOrRestore(Doctor doctor);
  void push(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  StatusPill *mockPill_ = nullptr;
  QToolButton *report_ = nullptr;
  QLabel *archivedLabel_ = nullptr;
  QPushButton *fab_ = nullptr;
  bool bengali_ = false;
  QCheckBox *showArchived_ = nullptr;
  QScrollArea *body_ = nullptr;
  QWidget *holder_ = nullptr;
  QWidget *cards_ = nullptr;
  QPointer<QWidget> stateView_;
  ProviderWatch *listWatch_ = nullptr;
};

}  // namespace tavro
