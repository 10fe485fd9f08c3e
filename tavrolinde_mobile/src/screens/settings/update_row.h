// The state of the program's own updater in the About card: the phase with what it means, the release notes
// of an available update, the hint when the program cannot update itself where it runs, a button that
// checks now, and when the last check finished. Nothing shows where the platform has no updater.
#pragma once

#include "tavrolinde_mobile/src/update/update_state.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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

class UpdateRow final : public QWidget {
  Q_OBJECT

 public:
  UpdateRow(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();
  // Grows or shrinks the section from its old height to its new one over 180 ms (at once when motion is
  // reduced).
  void animateSection(int fromHeight);

  ProviderContainer &container_;
  QVBoxLayout *column_;
  QWidget *section_ = nullptr;
  QVBoxLayout *sectionLayout_ = nullptr;
};

}  // namespace tavro
