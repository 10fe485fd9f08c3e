// Win32 form of the link pipe's safety: pipe names are shared by every account of the machine, so the pipe
// carries the user's SID in its name, the running program takes the name only as its first instance, and a
// later start writes a link only to a server that runs as the same user. The decisions are plain functions
// (tested on every platform). Standard C++ and Windows headers only.
#pragma once

#include <string>
#include <string_view>

namespace tavro::win32 {

// The pipe of the program that receives this user's links; empty without the user's SID.
inline std::wstring appLinkPipeName(std::wstring_view userSid) {
  if (userSid.empty()) return {};
  return L"tavrolinde-app-links-" + std::wstring(userSid);
}

// A link goes only to a server whose user is known and is this user.
inline bool mayWriteToPipeServer(std::wstring_view serverSid, std::wstring_view ownSid) {
  return !ownSid.empty() && serverSid == ownSid;
}

// The signed-in user's SID as text ("S-1-5-21-…"); empty when it cannot be read.
std::wstring CurrentUserSid();

// The SID, as text, of the user whose process serves the connected pipe `pipe` (a HANDLE); empty when it
// cannot be read.
std::wstring PipeServerUserSid(void *pipe);

// Creates the first instance of the pipe `\\.\pipe\<name>`, open to this user alone and refusing remote
// clients; null when an instance of that name exists already (another program, perhaps of another
// account, holds the name) or it cannot be made. Held until the program's own server listens beside it.
void *ClaimFirstPipeInstance(const std::wstring &name);
void ReleasePipeClaim(void *claim);

}  // namespace tavro::win32
