#include "ui/session/TransferFlow.h"

#include "ui/session/Session.h"

namespace tarvik {

TransferFlow::TransferFlow(Session& session) : session_(session) {}

void TransferFlow::toggleCapture() {}

void TransferFlow::stopCapture() {}

bool TransferFlow::capturing() const {
    return session_.logging();
}

void TransferFlow::pasteFromClipboard() {}

void TransferFlow::pasteFromFile() {}

void TransferFlow::cancelPaste() {
    session_.paste().cancel();
}

bool TransferFlow::pasting() const {
    return session_.pasting();
}

}  // namespace tarvik
