// Program Manager as a DDE server: service and topic PROGMAN, commands by
// WM_DDE_EXECUTE. Executing commands only changes groups and their files;
// nothing is run meanwhile.
#include <algorithm>
#include <cstring>
#include <string>

#include "orvanta/scoped.h"
#include "progman/dde_commands.h"
#include "progman/progman_state.h"

namespace orvanta::progman {
namespace {

constexpr const char* kService = "PROGMAN";

// An atom of the initiate names PROGMAN; 0 stands for any name.
bool NamesUs(ATOM atom) {
  if (atom == 0) return true;
  char name[64] = "";
  GlobalGetAtomName(atom, name, sizeof name);
  return lstrcmpi(name, kService) == 0;
}

bool IsPartner(HWND client) {
  const auto& talking = g_ProgmanState.conversations;
  return std::find(talking.begin(), talking.end(), client) != talking.end();
}

// The commands' text, at most the block's size (a block without its
// terminating zero is read to its end); nothing when it cannot be read.
std::optional<std::string> CommandsText(HGLOBAL commands) {
  const DWORD size = GlobalSize(commands);
  if (size == 0 || size > kMaxExecuteBytes + 1) return std::nullopt;
  const GlobalLockGuard<const char> text(commands);
  if (!text) return std::nullopt;
  return std::string(text.Get(), strnlen(text.Get(), size));
}

WORD Execute(const std::string& text) {
  const auto commands = ParseDdeCommands(text);
  if (!commands) return 0;
  Changes changes;
  bool done = true;
  for (const DdeCommand& command : *commands) {
    if (!ExecuteCommand(g_ProgmanState.set, command, changes)) {
      done = false;
      break;
    }
  }
  const bool kept = KeepChanges(changes);
  return done && kept ? DDE_FACK : 0;
}

}  // namespace

bool HandleDdeMessage(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      if (client == frame || !IsWindow(client)) return true;
      if (!NamesUs(LOWORD(static_cast<DWORD>(lParam))) ||
          !NamesUs(HIWORD(static_cast<DWORD>(lParam))))
        return true;
      if (!IsPartner(client)) g_ProgmanState.conversations.push_back(client);
      // The atoms of the answer are the client's to delete.
      const ATOM service = GlobalAddAtom(kService);
      const ATOM topic = GlobalAddAtom(kService);
      SendMessage(client, WM_DDE_ACK, frame, static_cast<LPARAM>(MAKELONG(service, topic)));
      return true;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL commands = HIWORD(static_cast<DWORD>(lParam));
      WORD status = 0;
      if (IsPartner(client)) {
        if (const auto text = CommandsText(commands)) status = Execute(*text);
      }
      // The block stays the client's: it frees it once it has the answer.
      PostMessage(client, WM_DDE_ACK, frame, static_cast<LPARAM>(MAKELONG(status, commands)));
      return true;
    }
    case WM_DDE_TERMINATE: {
      auto& talking = g_ProgmanState.conversations;
      if (!IsPartner(client)) return true;
      talking.erase(std::remove(talking.begin(), talking.end(), client), talking.end());
      PostMessage(client, WM_DDE_TERMINATE, frame, 0);
      return true;
    }
    case WM_DDE_ACK:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_DATA:
    case WM_DDE_POKE:
    case WM_DDE_REQUEST: {
      // Nothing else is served: a request is refused, anything else left.
      if (message != WM_DDE_ACK && message != WM_DDE_DATA && IsPartner(client))
        PostMessage(client, WM_DDE_ACK, frame,
                    static_cast<LPARAM>(MAKELONG(0, HIWORD(static_cast<DWORD>(lParam)))));
      return true;
    }
    default: return false;
  }
}

void TerminateConversations(HWND frame) {
  for (HWND client : g_ProgmanState.conversations)
    if (IsWindow(client)) PostMessage(client, WM_DDE_TERMINATE, frame, 0);
  g_ProgmanState.conversations.clear();
}

}  // namespace orvanta::progman
