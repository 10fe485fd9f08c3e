// The widget classes of shift_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/shift_screen.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class TonePanel;

class ShiftScreen final : public QWidget {
  Q_OBJECT

 public:
  ShiftScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void buildHeader();
  void render(const ShiftLifecycleState &state);
  void renderBanner(bool required);
  QWidget *openPanel();
  QWidget *openStatus(const Shift &shift);
  QWidget *reconciliation(const ShiftCloseResult &result);
  void setBusy(bool busy);
  QCoro::Task<void> runOpen();
  QCoro::Task<void> runClose(Shift shift);
  QCoro::Task<void> runCashOut(Shift shift);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool required_ = false;
  // The state last drawn, drawn again when the language changes.
  std::optional<ShiftLifecycleState> shown_;
  QWidget *header_ = nullptr;
  // The key of the close in flight or left unanswered, and the shift and count it closes.
  std::optional<IntentKey> closeIntent_;
  std::pair<QString, qint64> closeIntentFor_;
  TonePanel *banner_ = nullptr;
  QLabel *bannerIcon_ = nullptr;
  QLabel *bannerText_ = nullptr;
  QVBoxLayout *slot_ = nullptr;
  QWidget *view_ = nullptr;
  QString viewKey_;
  QLineEdit *floatField_ = nullptr;
  QPushButton *openButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
  QPushButton *cashOutButton_ = nullptr;
};

}  // namespace tavro
