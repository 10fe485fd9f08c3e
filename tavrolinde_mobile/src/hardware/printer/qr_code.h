// QR codes as modules: receipts, invoices and vouchers draw them their own way (printer commands, PDF
// squares, screen pixels) from this one encoding.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A square of dark and light modules, row after row from the top, without a quiet zone.
struct QrModules {
  int size = 0;
  QList<bool> dark;

  bool isDark(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size && dark[y * size + x]; }
  bool operator==(const QrModules &other) const = default;
};

// The text as a QR code with error correction M: byte mode in ISO-8859-1 when every character fits (as a
// receipt printer stores its payload), else UTF-8. None for an empty text or one too long for any symbol.
std::optional<QrModules> qrModules(const QString &text);

}  // namespace tavro
