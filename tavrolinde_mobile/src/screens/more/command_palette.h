// The command palette: a keyboard-first jump list over the program's main destinations, four common
// actions and every More module the user may see. Typing filters in either language whatever the
// interface language; the arrows move the selection (wrapping), Enter opens it, Escape closes.
#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavro {

class ProviderContainer;

struct PaletteCommand {
  QString icon;
  QString label;
  QString description;
  QStringList keywords;  // lower case
  QString group;
  std::function<void(QWidget *opener)> run;
};

// The commands of one language, in display order.
std::vector<PaletteCommand> paletteCommandsInLocale(ProviderContainer &container, bool bengali);
// The interface language's commands, each with the keywords of both languages.
std::vector<PaletteCommand> paletteCommands(ProviderContainer &container, bool bengali);
// The commands with a keyword containing the trimmed, lower-cased query; all of them for a blank query.
std::vector<const PaletteCommand *> filterPaletteCommands(const std::vector<PaletteCommand> &commands,
                                                          const QString &query);

// Opens the palette over `context` (a view inside the home shell); ends when it closes.
QCoro::Task<void> showCommandPalette(QWidget *context);

// Makes the shell's chords, search box and "All destinations" open the palette.
void installCommandPaletteOpener();

}  // namespace tavro
