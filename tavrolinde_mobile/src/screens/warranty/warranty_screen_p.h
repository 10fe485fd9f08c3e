// The shop's warranty and repair claims ("/home/warranty"): a status filter whose chips carry the count of
// claims per status, a card per claim (the first 50 of the filter), and the ways in to a new claim and to a
// claim's detail. The summary and the list load together and the view changes once both have answered; a
// failed summary keeps the chips' last counts. Only the latest load is applied, so a slow answer for an
// earlier filter never replaces the claims of the filter now chosen. Coming back from a claim or a new
// claim shows the list as it was; refresh (the button, F5), "Retry" and every chip tap load again.
#pragma once

#include "tavrolinde_mobile/src/state/warranty.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class CardColumn;
class FilterChip;
class LazyRowFiller;
class LineCappedLabel;
class ProviderContainer;
class Router;
class TappableRow;
class TonePanel;
class WarrantyStatusPill;

class WarrantyScreen final : public QWidget {
  Q_OBJECT

 public:
  WarrantyScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const QString &filter() const { return filter_; }
  bool isLoading() const { return loading_; }
  const QList<WarrantyClaimDto> &claims() const { return claims_; }

  // Reloads the summary and the claims of the current filter.
  QCoro::Task<void> load();
  // Sets the filter (the current one too) and reloads.
  void setFilter(const QString &filter);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // A claim's card and the parts of it that change with the claim it shows.
  struct ClaimCard {
    TappableRow *row = nullptr;
    QWidget *surface = nullptr;
    QVBoxLayout *lines = nullptr;
    QLabel *number = nullptr;
    QLabel *customer = nullptr;
    LineCappedLabel *device = nullptr;  // made once a claim has a device
    QLabel *opened = nullptr;           // made once a claim has an opening date
    WarrantyStatusPill *pill = nullptr;
    QString id;
  };

  void render();
  void renderChips();
  void renderList();
  // The card at `index` of the list, made or kept from an earlier list, showing `claim`.
  QWidget *showCard(int index, const WarrantyClaimDto &claim);
  ClaimCard makeCard(QWidget *parent);
  void showClaim(ClaimCard &card, const WarrantyClaimDto &claim);
  void openNew();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_;
  QString filter_ = QStringLiteral("all");
  bool loading_ = true;
  std::optional<QString> error_;
  QList<WarrantyClaimDto> claims_;
  std::optional<WarrantySummaryDto> summary_;
  quint64 generation_ = 0;

  QList<FilterChip *> chips_;
  QWidget *body_ = nullptr;
  QVBoxLayout *bodyLayout_ = nullptr;
  // The list and its cards outlive a load, the spinner, the empty and the error views: the next list shows its
  // claims in the cards already made (a filter change, a refresh) and makes only the ones past them.
  QScrollArea *list_ = nullptr;
  TonePanel *listCards_ = nullptr;
  LazyRowFiller *filler_ = nullptr;
  QList<CardColumn *> columns_;
  QList<ClaimCard> cards_;
  int shownCards_ = 0;
};

}  // namespace tavro
