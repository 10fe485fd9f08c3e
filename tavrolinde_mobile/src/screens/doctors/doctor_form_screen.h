// A doctor of the register added ("/home/doctors/new") or edited ("/home/doctors/<id>"): name, phone,
// registration number, specialty and chamber. An edit loads the doctor first and fills the fields once; the
// notes, which have no field, travel on unchanged.
#pragma once

#include <QString>

namespace tavro {

// A blank phone, or 8 to 32 characters each a digit, "+", "-" or white space (the text trimmed).
bool isValidDoctorPhone(const QString &phone);

}  // namespace tavro
