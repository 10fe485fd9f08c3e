// Receiving by scanner ("/home/inventory/rapid-receive"): every code on the hardware's scan stream adds a
// line, each line is completed with its batch number, quantity, expiry and (in a pharmacy) MRP, and
// "Finalize all" queues every line as one offline write. Lines end with the screen.
//
// Codes come only from the scan stream. A keyboard-wedge scanner types into whichever field has the
// focus, so the characters of a burst that reached one of the line fields are taken out of it again
// when its code arrives.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;
struct RapidReceiveLine;

namespace rapid_receive_detail {
class LineTile;
}

class RapidReceiveScreen final : public QWidget {
 public:
  RapidReceiveScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~RapidReceiveScreen() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct KeyRecord;

  void subscribe();
  void handleScan(const QString &code);
  QCoro::Task<void> onTapScan();
  void onTapFinalize();
  void render(const QList<RapidReceiveLine> &lines);
  void watchField(QLineEdit *field, const QString &lineId);
  // Puts back the field a burst of `code` was typed into, as it was before the burst.
  void undoBurst(const QString &code);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  bool gadget_ = false;
  bool hasExpiry_ = true;
  bool pharmacy_ = true;
  bool finalizing_ = false;
  bool subscribed_ = false;
  QPushButton *discard_ = nullptr;
  QLabel *panelTitle_ = nullptr;
  QLabel *panelHint_ = nullptr;
  QPushButton *scanNow_ = nullptr;
  QLabel *count_ = nullptr;
  QWidget *empty_ = nullptr;
  QWidget *linesBox_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  QPushButton *finalize_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  QHash<QString, rapid_receive_detail::LineTile *> tiles_;
  QList<KeyRecord> keys_;
};

}  // namespace tavro
