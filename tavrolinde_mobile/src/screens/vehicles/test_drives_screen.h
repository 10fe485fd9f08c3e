// The test drives of the dealer's buyer leads ("/home/vehicles/test-drives", motors shops only), in four tabs:
// upcoming (requested and confirmed, soonest first, past ones too), done, no-show and cancelled. Staff who
// manage customers confirm a requested drive, propose another time, mark a confirmed one done or no-show,
// cancel one, and propose a new drive. Every tab reads the device's mirror, which a refresh from the server
// updates; every change is a local change and an outbox row, so the page works offline.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_test_drive_rows.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavro {

// The statuses a drive may move to from `status`: "confirmed" and "cancelled" from "requested"; "done",
// "no_show" and "cancelled" from "confirmed"; none from any other.
QStringList vehicleTestDriveMoves(const QString &status);

struct VehicleTestDriveRowActions {
  std::function<void()> confirm;
  std::function<void()> counterPropose;
  std::function<void(QString status)> setStatus;
};

}  // namespace tavro
