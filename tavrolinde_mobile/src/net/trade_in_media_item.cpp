#include "tavrolinde_mobile/src/net/trade_in_media_item.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace tavro {

QCoro::Task<QString> sha256HexOfFileStreamed(QString path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot open the file to hash: " + file.errorString().toStdString());
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  constexpr qint64 kPieceBytes = 1024 * 1024;
  QByteArray piece(kPieceBytes, Qt::Uninitialized);
  for (;;) {
    const qint64 read = file.read(piece.data(), kPieceBytes);
    if (read < 0) throw std::runtime_error("cannot read the file to hash: " + file.errorString().toStdString());
    if (read == 0) break;
    hash.addData(QByteArrayView(piece.constData(), read));
  }
  co_return QString::fromLatin1(hash.result().toHex());
}

}  // namespace tavro
