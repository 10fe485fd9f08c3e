/*
 * Maps a connection status to an icon, two texts and a colour pair, and shows them through the
 * TokenPill base. The constructor, setStatus() and a change of language all lead to refresh(),
 * which works out the whole look again from status_.
 */
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

StatusPillStyle statusPillStyle(ConnectionStatus status) {
  using T = ColorToken;
  switch (status) {
    case ConnectionStatus::online:
      return {QStringLiteral("cloud-check"), QStringLiteral("Online"), QStringLiteral("অনলাইন"), T::success,
              T::successSubtle};
    case ConnectionStatus::offline:
      return {QStringLiteral("wifi-off"), QStringLiteral("Offline"), QStringLiteral("অফলাইন"), T::danger,
              T::dangerSubtle};
    case ConnectionStatus::syncing:
      return {QStringLiteral("arrow-repeat"), QStringLiteral("Syncing…"), QStringLiteral("সিঙ্ক হচ্ছে…"), T::info,
              T::infoSubtle};
    case ConnectionStatus::mock:
      // A laboratory pipette stands for sample data.
      return {QStringLiteral("eyedropper"), QStringLiteral("Mock data"), QStringLiteral("নমুনা ডেটা"), T::warning,
              T::warningSubtle};
    case ConnectionStatus::cached:
      return {QStringLiteral("wifi-off"), QStringLiteral("Offline · cached"), QStringLiteral("অফলাইন · ক্যাশড"),
              T::info, T::infoSubtle};
  }
  // Reached when the value matches no enumerator; the strings are then empty.
  return {};
}

StatusPill::StatusPill(ConnectionStatus status, QWidget *parent) : TokenPill(parent), status_(status) {
  setObjectName(QStringLiteral("status-pill"));
  refresh();
  watchLocale(this, [this] { refresh(); });
}

void StatusPill::setStatus(ConnectionStatus status) {
  status_ = status;
  refresh();
}

// Both languages travel in the style and one is picked here, so a language change needs no more
// than another refresh. Offline and cached share an icon and differ in text and colours.
void StatusPill::refresh() {
  const StatusPillStyle style = statusPillStyle(status_);
  setLook({style.icon, style.foreground, style.background});
  setText(trEnBn(this, style.english, style.bengali));
}

}  // namespace tavro
