// A photo the user gave the program: picked from the file system on the desktop, taken with a camera where
// one exists. The same record goes up to the server as a unit photo, so the picker's result is uploaded as
// it stands.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro {

struct CapturedPhoto {
  QByteArray bytes;
  QString filename;
  // The MIME type, from the file name's extension.
  QString contentType;

  bool operator==(const CapturedPhoto &) const = default;
};

}  // namespace tavro
