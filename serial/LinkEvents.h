// What the link reports to whoever it serves: a port opened, a port about to close, and the
// failures the user is told about. The moments of the last read, write and open are the
// link's own (SerialLink::lastReceivedTick and the others).
//
// Threads: onConnected comes from the open the window calls, on its thread. onFailure and
// onClosing may also come from the unplug watch's thread, so whatever receives them must
// be safe to call from there.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

class LinkEvents {
  public:
    virtual ~LinkEvents() = default;

    // The port opened and the link is Online.
    virtual void onConnected() = 0;

    // A call on the port failed, or the unplug check found the port gone: the port is
    // closed, the link is Offline, and `message` is for the user.
    virtual void onFailure(std::string message) = 0;

    // The open port is about to be closed, on whatever thread closes it: whatever watches
    // its descriptor lets go of it now, while it is still the port's. The port is locked
    // meanwhile, so this must not call the link.
    virtual void onClosing() {}
};

}  // namespace tarvik
