// The widgets behind printer_settings_sections.h (ActivePrinterCard, PaperWidthSection, SunmiPrinterSection,
// NetworkPrinterSection, BluetoothPrinterSection, UsbPrinterSection, PrintStationSection, ScannerSection,
// CashDrawerSection), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections.h"

#include "tavrolinde_mobile/src/hardware/printer/bt_printer_scan.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class PrinterActionButton;
class PrinterSectionFrame;
class TonePanel;

class ActivePrinterCard final : public QWidget {
  Q_OBJECT
 public:
  ActivePrinterCard(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> testPrint();
  bool printing() const { return printing_; }

 private:
  void refresh();
  ProviderContainer &container_;
  bool printing_ = false;
  TonePanel *tile_;
  QLabel *icon_;
  QLabel *status_;
  PrinterActionButton *test_;
};

class PaperWidthSection final : public QWidget {
  Q_OBJECT
 public:
  PaperWidthSection(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();
  ProviderContainer &container_;
  QPushButton *mm58_;
  QPushButton *mm80_;
};

class SunmiPrinterSection final : public QWidget {
  Q_OBJECT
 public:
  SunmiPrinterSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> testPrint();

 private:
  void refresh();
  ProviderContainer &container_;
  bool printing_ = false;
  QCheckBox *toggle_;
  PrinterActionButton *test_;
};

class NetworkPrinterSection final : public QWidget {
  Q_OBJECT
 public:
  NetworkPrinterSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> setEnabledTo(bool enabled);
  QCoro::Task<void> save();
  QCoro::Task<void> clear();
  QCoro::Task<void> testPrint();

  // A port the page accepts: the trimmed text all ASCII digits, from 1 to 65535.
  static std::optional<int> parsePort(const QString &text);
  // A host the page accepts: trimmed, not empty, with no white space inside.
  static std::optional<QString> parseHost(const QString &text);

 private:
  void refresh();
  ProviderContainer &container_;
  bool busy_ = false;
  std::optional<PrinterNetworkSettings> synced_;
  QCheckBox *enable_;
  QLineEdit *host_;
  QLineEdit *port_;
  QPushButton *save_;
  QPushButton *clear_;
  QPushButton *test_;
  QLabel *status_;
};

class BluetoothPrinterSection final : public QWidget {
  Q_OBJECT
 public:
  BluetoothPrinterSection(ProviderContainer &container, QWidget *parent = nullptr);
  ~BluetoothPrinterSection() override;
  void scan();
  QCoro::Task<void> testPrint();
  // For a section made again in a language switched while the page is open: the scan that runs and the printers
  // found so far move over from `before`.
  void takeOver(BluetoothPrinterSection &before);

 private:
  void follow(BtPrinterScan *running);
  void refresh();
  void endScan();
  ProviderContainer &container_;
  bool scanning_ = false;
  bool testing_ = false;
  QList<BtPrinterCandidate> results_;
  std::optional<BtScanError> error_;
  std::unique_ptr<BtPrinterScan> subscription_;
  std::shared_ptr<BtAdapter> adapter_;
  QLabel *selected_;
  PrinterActionButton *scanButton_;
  QPushButton *test_;
  QLabel *error_line_;
  QLabel *hint_;
  QVBoxLayout *rows_;
};

class UsbPrinterSection final : public QWidget {
  Q_OBJECT
 public:
  UsbPrinterSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> list();
  // For a section made again in a language switched while the page is open: the printers listed by `before`, and
  // a listing it had under way asked for again.
  void takeOver(const UsbPrinterSection &before);

 private:
  void refresh();
  // Asks the system whether the chosen printer is still installed.
  QCoro::Task<void> checkChosen();
  ProviderContainer &container_;
  bool listing_ = false;
  QList<UsbPrinterCandidate> candidates_;
  // Whether the chosen printer was installed when last asked, for that address; none before an answer.
  std::optional<std::pair<QString, bool>> chosenInstalled_;
  PrinterActionButton *list_;
  QLabel *hint_;
  QLabel *missing_;
  QVBoxLayout *rows_;
};

class PrintStationSection final : public QWidget {
  Q_OBJECT
 public:
  PrintStationSection(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();
  ProviderContainer &container_;
  QCheckBox *toggle_;
  QLabel *subtitle_;
  QLabel *status_;
  QLabel *revoked_;
};

class ScannerSection final : public QWidget {
  Q_OBJECT
 public:
  ScannerSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> testScan();

 private:
  void refresh();
  ProviderContainer &container_;
  bool scanning_ = false;
  PrinterActionButton *test_;
};

class CashDrawerSection final : public QWidget {
  Q_OBJECT
 public:
  CashDrawerSection(ProviderContainer &container, QWidget *parent = nullptr);
  QCoro::Task<void> testKick();

 private:
  void refresh();
  ProviderContainer &container_;
  bool sending_ = false;
  PrinterActionButton *test_;
};

}  // namespace tavro
