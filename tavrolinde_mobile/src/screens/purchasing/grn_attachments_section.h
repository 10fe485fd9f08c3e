// The photos and documents of one stock receipt, kept on the server (at most 5): the list, a file picked on
// the computer or a photo a phone sends through the hand-off panel uploaded, a file opened (saved where the
// user says), and one deleted after a question. Every operation is online; without a connection the list
// says so and the actions refuse with a message.
#pragma once

namespace tavro {

inline constexpr int kGrnAttachmentLimit = 5;

}  // namespace tavro
