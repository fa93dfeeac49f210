#pragma once

namespace vk {

// Keeps the ALSA library's own messages off the terminal ("ALSA lib confmisc.c: cannot find
// card '0'" and the like, eight lines on a machine without a sound device): the game says in
// one line of its own that it plays without sound. Loads the library the way SDL does, at run
// time, and does nothing where it is not installed.
void quietAlsaLibrary();

} // namespace vk
