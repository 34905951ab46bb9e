#include "support/WindowManagerRequests.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace testsupport {

namespace {

// A connection to the display DISPLAY names, closed with the object.
struct TConnection {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  ~TConnection() { xcb_disconnect(connection); }
  bool Usable() const { return xcb_connection_has_error(connection) == 0; }
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }
  xcb_atom_t Atom(const char* name) const {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
  }
};

// A request of the window manager's protocol about the window, from a source that stands for the
// person (2), sent to the root window where the manager listens; answered once the server took it.
bool Request(const TConnection& x, xcb_window_t window, const char* message) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = x.Atom(message);
  if (event.type == XCB_ATOM_NONE) return false;
  event.data.data32[0] = message == std::string("_NET_CLOSE_WINDOW") ? XCB_CURRENT_TIME : 2;
  event.data.data32[1] = message == std::string("_NET_CLOSE_WINDOW") ? 2 : XCB_CURRENT_TIME;
  xcb_send_event(x.connection, 0, x.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  std::free(xcb_get_input_focus_reply(x.connection, xcb_get_input_focus(x.connection), nullptr));
  return true;
}

}  // namespace

bool ActivateThroughWindowManager(unsigned long window) {
  const TConnection x;
  return x.Usable() && Request(x, static_cast<xcb_window_t>(window), "_NET_ACTIVE_WINDOW");
}

bool CloseByTitleBarCross(unsigned long window) {
  const TConnection x;
  const auto client = static_cast<xcb_window_t>(window);
  return x.Usable() && Request(x, client, "_NET_ACTIVE_WINDOW") && Request(x, client, "_NET_CLOSE_WINDOW");
}

}  // namespace testsupport
