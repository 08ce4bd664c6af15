#pragma once
// What a command that failed may remove of the file it was writing. Needs
// no Qt, so the program and its library judge alike.

namespace outputfile {

// Whether path itself, not a link to it, names the plain file open as fd:
// only then is a half-written output removed, so that a failed command
// never deletes a device (/dev/full), a link (/dev/stdout) or a file it
// reached through one.
bool removable(const char* path, int fd);

}  // namespace outputfile
