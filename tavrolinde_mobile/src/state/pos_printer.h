// The receipt printer everything prints to (sale receipts, reprints, the Z report, statements, vouchers,
// slips, the print station, test prints), chosen from the device's printer preferences in this order: a
// configured network printer, the installed system printer, the last Bluetooth printer, the built-in
// printer when the terminal has one and it is switched on, else the placeholder printer that prints
// nowhere. The choice is made again whenever a preference it consulted changes; a printer that is replaced
// or dropped is released.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <functional>
#include <memory>

namespace tavro {

extern const Provider<std::shared_ptr<Printer>> posPrinterProvider;
// Whether any real receipt printer is set up (the same order of preferences).
extern const Provider<bool> printerConfiguredProvider;
// Makes a new built-in printer: the one receipts go to when it is chosen, and the one its own test prints on.
extern const Provider<std::function<std::shared_ptr<Printer>()>> builtInPrinterFactoryProvider;
// Whether the terminal has a built-in printer; asked once.
extern const FutureProvider<bool> sunmiAvailableProvider;

}  // namespace tavro
