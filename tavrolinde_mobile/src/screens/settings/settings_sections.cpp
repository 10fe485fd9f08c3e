#include "tavrolinde_mobile/src/screens/settings/settings_sections.h"

#include "tavrolinde_mobile/src/screens/settings/settings_view_kit.h"

namespace tavro {

SettingsPendingSection::SettingsPendingSection(const char *name, QWidget *parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setSettingsCardEmpty(this, true);
}

}  // namespace tavro
