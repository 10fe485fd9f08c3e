// The length of a recorded video, read from its container's own header: MP4 and MOV from the movie header
// box ("mvhd": timescale and duration), WebM and Matroska from the Segment's Info (TimecodeScale and
// Duration). Every size the file states is checked against the bytes that are there: a box or element that
// claims more than its parent (or the file) holds ends the reading with no answer, never a read past it.
#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace tavro {

// The length in whole milliseconds, none when the container is not one of these, is cut short, states
// sizes it does not hold, or carries no usable length (no timescale, an unknown or negative duration).
std::optional<qint64> readVideoDurationMs(QIODevice &device);
std::optional<qint64> readVideoFileDurationMs(const QString &path);

}  // namespace tavro
