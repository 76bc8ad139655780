// Apart from the tests' other files: the kernel's termios2 clashes with <termios.h>.
#include "LineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace tarvik::testing {

std::uint32_t LineSpeedOf(int fd) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}

}  // namespace tarvik::testing
