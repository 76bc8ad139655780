// The serial ports the system lists, for the connect dialog. The source of the list
// (PortLister.h) is loaded at the first listing: on Linux it lives in the ports module,
// so that Qt Serial Port and libudev stay out of a program that never lists the ports.
// Where the module is missing or does not load, the listing says why instead of giving
// an empty list; on Windows the source is built into the program.
#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

#include "ui/platform/PortLister.h"

namespace tarvik {

// The ports listed, or why there is no list.
struct PortListing {
    QList<SystemPort> ports;
    // No text when the system's list was read, even a list of no port.
    QString failure;
};

class PortList {
  public:
    // The ports module is looked for beside the program and where it is installed.
    PortList();
#ifndef _WIN32
    // The ports module at `modulePath`.
    explicit PortList(QString modulePath);
#endif
    ~PortList();
    PortList(const PortList&) = delete;
    PortList& operator=(const PortList&) = delete;

    // The ports the system lists now. The module is loaded at the first call; one that
    // did not load gives the same failure at every call after.
    PortListing list();

    // Whether the source of the list is there (the module loaded and gave one).
    bool listerLoaded() const {
        return lister_ != nullptr;
    }

#ifndef _WIN32
    // Where the program's ports module is: beside the program in a build tree, under the
    // library folder once installed.
    static QString defaultModulePath();
#endif

  private:
    void load();

    const QString modulePath_;
    bool tried_ = false;
    QLibrary module_;
    std::unique_ptr<PortLister> lister_;
    QString failure_;
};

}  // namespace tarvik
