// Where the program finds a module of its own (a shared library it loads at first use):
// beside the program in a build folder, otherwise in the folder the install puts modules
// in, found from the program's own folder.
#pragma once

#include <QString>

namespace tarvik {

QString modulePath(const char* fileName);

}  // namespace tarvik
