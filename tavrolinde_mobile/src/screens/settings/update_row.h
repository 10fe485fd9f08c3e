// The state of the program's own updater in the About card: the phase with what it means, the release notes
// of an available update, the hint when the program cannot update itself where it runs, a button that
// checks now, and when the last check finished. Nothing shows where the platform has no updater.
#pragma once

#include "tavrolinde_mobile/src/update/update_state.h"

#include <QString>

#include <optional>

namespace tavro {

enum class UpdateTone { neutral, info, success, warning, accent };

// How one phase looks: its icon, tone, pill label and detail text (`product` is the build's product name).
struct UpdatePhaseVisual {
  QString icon;
  UpdateTone tone;
  QString pill;
  QString detail;
};
UpdatePhaseVisual updatePhaseVisual(UpdatePhase phase, const std::optional<QString> &version, const QString &product,
                                    bool bengali);
// "Version 2.1 is available — downloading now. …", or "A newer version is available — …" without a version.
QString updateAvailableDetail(const std::optional<QString> &version, bool bengali);

}  // namespace tavro
