// What the link reports to the terminal it serves: the moments that pace the status line
// and the paste, and the failures the user is told about.
//
// Threads: onReceived, onSent and onConnected come from the calls the window makes (open,
// read, write), on its thread. onFailure and onClosing may also come from the unplug
// watch's thread, so whatever receives them must be safe to call from there.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

class LinkEvents {
  public:
    virtual ~LinkEvents() = default;

    // A read delivered bytes; `tick` is the clock's count when it did.
    virtual void onReceived(std::uint32_t tick) = 0;

    // A write went out whole.
    virtual void onSent(std::uint32_t tick) = 0;

    // The port opened and the link is Online; one reading of the clock for the moment of
    // receiving, sending and sync alike.
    virtual void onConnected(std::uint32_t tick) = 0;

    // A call on the port failed, or the unplug check found the port gone: the port is
    // closed, the link is Offline, and `message` is for the user.
    virtual void onFailure(std::string message) = 0;

    // The open port is about to be closed, on whatever thread closes it: whatever watches
    // its descriptor lets go of it now, while it is still the port's. The port is locked
    // meanwhile, so this must not call the link.
    virtual void onClosing() {}
};

}  // namespace tarvik
