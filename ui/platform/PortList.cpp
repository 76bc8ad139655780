#include "ui/platform/PortList.h"

#include <QFileInfo>

#ifdef _WIN32
#include "ui/platform/SerialPortLister.h"
#else
#include "ui/platform/ModulePath.h"
#endif

namespace tarvik {

#ifdef _WIN32

PortList::PortList() = default;

#else

PortList::PortList() : PortList(defaultModulePath()) {}

PortList::PortList(QString modulePath) : modulePath_(std::move(modulePath)) {}

QString PortList::defaultModulePath() {
    return modulePath(kPortsModuleName);
}

#endif

PortList::~PortList() {
    // The lister's code is in the module, which stays loaded until the process ends.
    lister_.reset();
}

PortListing PortList::list() {
    if (!tried_) {
        tried_ = true;
        load();
    }
    if (lister_ == nullptr) return {{}, failure_};
    return {lister_->ports(), {}};
}

void PortList::load() {
#ifdef _WIN32
    lister_ = std::make_unique<SerialPortLister>();
#else
    if (!QFileInfo::exists(modulePath_)) {
        failure_ = modulePath_ + QStringLiteral(" is missing");
        return;
    }
    module_.setFileName(modulePath_);
    if (!module_.load()) {
        // QLibrary names the file and what the loader said of it (a library it needs that
        // is missing, for one).
        failure_ = module_.errorString();
        return;
    }
    const auto make = reinterpret_cast<MakePortLister>(module_.resolve(kMakePortListerSymbol));
    if (make != nullptr) lister_.reset(make());
    if (lister_ == nullptr) {
        failure_ = modulePath_ + QStringLiteral(" is not the ports module (no ") +
                   QLatin1String(kMakePortListerSymbol) + QStringLiteral(" in it)");
    }
#endif
}

}  // namespace tarvik
