// The menu of the analytics dashboards ("/home/reports/analytics"): one tile per dashboard the workspace's
// business vertical can use, in a fixed order; a tap pushes the dashboard's route. It loads nothing and
// follows the vertical, so a workspace switch redraws it at once.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"

#include <QList>
#include <QString>

namespace tavro {

struct AnalyticsHubEntry {
  QString routeName;
  QString icon;
  QString title, titleBn;
  QString subtitle, subtitleBn;
  bool viraroziOnly = false;
  bool hideOnGadget = false;
  bool hideOnMotors = false;
  bool needsExpiry = false;
  bool gadgetOnly = false;
};

// The tiles a vertical shows, in order, with the motors and non-pharmacy wordings chosen.
QList<AnalyticsHubEntry> analyticsHubEntries(BusinessVertical vertical);

}  // namespace tavro
