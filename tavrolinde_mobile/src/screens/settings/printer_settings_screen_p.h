// This device's printers and counter hardware: which printer receipts go to, the printers the platform
// offers (built-in, network, Bluetooth, USB), the paper width, the print station, the scanner and the cash
// drawer. Every control acts at once on the device's own preferences; nothing goes to the server. Setting
// them up is for the people who run the shop (owners and admins): where receipts and another counter's
// jobs go, and the drawer. Anyone else sees which printer receipts go to, can print a test page and try
// the scanner.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class Router;

class PrinterSettingsScreen final : public QWidget {
  Q_OBJECT
 public:
  PrinterSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  // Shows the sections whose platform or setting is there now, made the first time they are.
  void placeSections();
  void build(bool bn);

  ProviderContainer &container_;
  QPointer<Router> router_;
  // The signed-in user runs the shop and may set the hardware up.
  bool manages_ = false;
  QVBoxLayout *column_;
  QPointer<QWidget> builtIn_;
  QPointer<QWidget> bluetooth_;
  QPointer<QWidget> usb_;
  QPointer<QWidget> drawer_;
  bool bn_ = false;
};

}  // namespace tavro
