/*
 * Tells whether a path still names the plain file open as fd, by comparing device and inode
 * numbers.
 */
#include "files/OutputFile.h"

#include <sys/stat.h>

namespace outputfile {

bool removable(const char* path, int fd) {
  struct stat opened {};
  struct stat named {};
  // lstat does not follow a link, so a link gives its own inode and the answer is false, as it is
  // when either call fails.
  return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::lstat(path, &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace outputfile
