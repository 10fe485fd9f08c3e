// Whether a page follows a switch of the language or the brightness made while it is open. Staff switch both
// from the settings while a page shows; a page that reads its texts or colours only when it is built keeps the
// old ones until it is opened again.
//
// Every gallery render goes through it: the window that showed a name's render is switched to the other language,
// read, switched back; then to the other brightness, read, switched back. What it read is
// compared with the render of the same name opened fresh in that language or brightness (the gallery makes it,
// before or after): the texts each widget shows and, for a brightness switch, the ink and ground each text is
// drawn in. The text the person typed into a field is not read: both pages were typed into alike, and a field's
// own text is not the page's to translate.
#pragma once

#include "tavrolinde_shared/src/tokens/preset.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QRgb>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavro::test {

// What a page shows, read in a way two pages built apart can be compared: the texts each widget shows (a
// widget is told by its object name, or by its class under its nearest named ancestor), and the ink and
// ground of each text drawn in a render.
struct PageLook {
  QMap<QString, QStringList> texts;  // widget → its texts, sorted
  QHash<QString, QPair<QRgb, QRgb>> colours;  // widget "text" → ink, ground
};

PageLook pageLookOf(QWidget *window, const QImage &shot);

// The differences of a page switched to a language or brightness from the same page opened fresh in it, one
// line each: a widget whose texts differ, a text drawn in other colours (those are compared only when
// `compareColours`).
QStringList pageLookDifferences(const PageLook &switched, const PageLook &fresh, bool compareColours);

// Reads the render `name` of `window` (shown in `bengali` and `brightness`, `shot` its grab) as a fresh page, and
// reports the differences of any switched page read before that was waiting for it.
void readFreshLook(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot);
// readFreshLook, then, where the name has not been switched yet, switches the window to the other language and to
// the other brightness (each apart, put back after) and reports the differences found once both sides of a
// switch were read. For windows made for one render and closed after it.
void checkSwitches(QWidget *window, const QString &name, bool bengali, Brightness brightness, const QImage &shot);
// For a window its test goes on using after the render: a switch may rebuild a page and so take away what the
// test holds or has opened, so the window's last render is switched only when the window is about to close
// (checkSwitchesBeforeClose), and only if it still shows what it showed then.
void switchWhenClosed(QWidget *window, const QString &name, bool bengali, Brightness brightness);
void checkSwitchesBeforeClose(QWidget *window);

}  // namespace tavro::test
