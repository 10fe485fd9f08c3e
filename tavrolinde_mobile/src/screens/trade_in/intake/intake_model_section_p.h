// The buyback form's model: its name typed, matched against the three device catalogues as it is typed (after
// a short pause, at most eight real phones and computers), linked to the match picked (with that device's
// colours, storages and RAM sizes to suggest), or an existing model of the shop reused instead.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class CatalogResultsList;
class IntakeFormTexts;
class ProviderContainer;
class Timer;
class TimerFactory;

class IntakeModelSection final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSearchDelayMs = 300;
  static constexpr int kMaxMatches = 8;

  struct Hooks {
    // Anything shown changed.
    std::function<void()> onChanged;
    // A catalogue device was linked: the draft is due a save.
    std::function<void()> onLinked;
    // The linked device says which type it is (before onChanged).
    std::function<void(trade_in::FormFactor)> onFormFactor;
  };
  // `model` is the form's model field; the section puts it under its caption.
  IntakeModelSection(ProviderContainer &container, IntakeFormTexts &texts, TimerFactory &timers, QLineEdit *model, Hooks hooks,
                     QWidget *parent);
  ~IntakeModelSection() override;

  const std::optional<trade_in::FederatedCatalogDevice> &linkedCatalogDevice() const { return linked_; }
  const std::optional<Product> &reusedModel() const { return reused_; }
  const QList<trade_in::FederatedCatalogDevice> &catalogResults() const { return results_; }
  const DeviceAxisOptions &axisOptions() const { return axisOptions_; }

  void refresh();
  // No link, reuse or search: a fresh form's.
  void clear();
  // The linked device's card is made again at the next refresh (in a new language).
  void forgetLinkedCard();

 private:
  void onNameEdited(const QString &text);
  QCoro::Task<void> runSearch(QString query);
  void pick(const trade_in::FederatedCatalogDevice &device);
  QCoro::Task<void> loadAxisOptions(trade_in::FederatedCatalogDevice device);
  void unlink();
  QCoro::Task<void> pickExisting();

  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  TimerFactory &timers_;
  QLineEdit *model_;
  Hooks hooks_;
  std::optional<Product> reused_;
  std::optional<trade_in::FederatedCatalogDevice> linked_;
  QList<trade_in::FederatedCatalogDevice> results_;
  bool searching_ = false;
  bool resultsShown_ = false;
  DeviceAxisOptions axisOptions_;
  std::unique_ptr<Timer> searchTimer_;

  QLabel *support_ = nullptr;
  CatalogResultsList *catalogList_ = nullptr;
  QVBoxLayout *linkedHolder_ = nullptr;
  QWidget *linkedCard_ = nullptr;
  QLabel *reuseLine_ = nullptr;
};

}  // namespace tavro
