// Prescriptions attached before their pictures were uploaded carried the path the cashier typed as
// "image_path" in their outbox row, and the server was sent that path of the device as the picture. This
// step takes the path out of the rows still to be sent, once; what reached the server already is left as the
// history it is, and the device's own log keeps the text it showed.
#pragma once

namespace tavro {

class SqliteDatabase;

// The user version of a file whose unsent prescriptions name no path of the device.
inline constexpr int kPrescriptionPathsWithheldVersion = 39;

// On a file below that version, in one transaction with the version itself: "image_path" removed from the
// payload of every "prescription" row that is not sent. Changes nothing on a file at that version or above.
void applyPrescriptionPathMigration(SqliteDatabase &db, int fromVersion);

}  // namespace tavro
