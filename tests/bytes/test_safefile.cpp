// The writer of whole files, through the real system calls: a file size
// limit fails the writes part way, as a full disk does.
#include "files/SafeFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Tries safefile's writer on plain files, links, devices, pipes and closed folders, and checks the
// error, the way taken, the contents and often the inode. The fixture gives a test its own folder
// and makes and reads files by plain system calls, so the writer is not judged by itself. Failures
// come from a file size limit, from the modes of files and folders, or from a device that is full.
// Listing the folder at the end of a test shows whether a temporary was left behind.
struct SafeFile : ::testing::Test {
  SafeFile() {
    char name[] = "/tmp/test_safefile-XXXXXX";
    dir = ::mkdtemp(name) ? name : "";
  }
  // A test may leave a folder closed to writing, and nothing can be removed from such a folder by
  // its ordinary owner, so the modes are opened before the removal.
  ~SafeFile() override {
    ::chmod(dir.c_str(), 0700);
    std::system(("chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'").c_str());
  }
  std::string path(const std::string& name) const { return dir + '/' + name; }
  // The mode given to open is cut by the umask and ignored for a file that exists, so chmod sets
  // it exactly: 0666 under a umask of 022 would otherwise become 0644.
  std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    const std::string p = path(name);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    EXPECT_GE(fd, 0) << p;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    ::chmod(p.c_str(), mode);
    return p;
  }
  static std::string read(const std::string& p) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    // Tells a file that is absent or closed to reading from an empty one; the tests of failed
    // writes compare with this text.
    if (fd < 0) return "<unreadable>";
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    ::close(fd);
    return out;
  }
  // Every name in a folder, hidden ones too, sorted.
  static std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
      while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.emplace_back(e->d_name);
      ::closedir(d);
    }
    // readdir promises no order, so the names are sorted to be compared with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // stat follows links, so for a link this tells of the file it ends at.
  static struct stat statOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
  }

  std::string dir;
};

using Names = std::vector<std::string>;

// The same size gives the same bytes, so a test can build them again to compare. The i / 251 term
// shifts the letters as it goes: byte 251 is q, where i * 7 alone would give p, so a lost or
// repeated stretch is likelier to show.
std::string pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = char('a' + (i * 7 + i / 251) % 26);
  return s;
}

// The umask can be read only by setting it, so it is put back at once. It belongs to the whole
// process: a file made by another thread in between would be made without it.
mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Runs checks as nobody when the test runs as root, to whom every folder
// takes new files and every file may be written; the report is empty when
// they all held.
std::string asNobody(const std::function<std::string()>& checks) {
  // The checks return text instead of using EXPECT, because a failure recorded in the forked child
  // would not reach the parent's test run.
  if (::geteuid() != 0) return checks();
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(out[0]);
    // The group is changed first, since nobody has no right to change it afterwards. The child
    // leaves by _exit, so the fixture's destructor does not remove the folder while the parent
    // still needs it.
    const std::string report =
        ::setgid(65534) == 0 && ::setuid(65534) == 0 ? checks() : std::string("could not become nobody");
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buf[4096];
  // The read ends only when no write end is open, so the parent has closed its own first. It reads
  // before waiting, as a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) report.append(buf, std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return report;
}

}  // namespace

TEST_F(SafeFile, WritesTheWholeFileNewOrOverAnOldOneWhoseBitsItKeeps) {
  struct Case {
    const char* name;
    bool exists;
    mode_t mode;
    std::size_t size;
  };
  // Sizes held in the buffer, and more than it holds.
  const Case cases[] = {{"new-small", false, 0, 4096},  {"new-large", false, 0, 300000},
                        {"kept-0640", true, 0640, 10},  {"kept-0604", true, 0604, 100000},
                        {"kept-0755", true, 0755, 0},   {"kept-0600", true, 0600, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path(c.name);
    ino_t old = 0;
    // The old text is longer than the 10 and 0 bytes of two cases, so any rest of it would show in
    // the comparison.
    if (c.exists) old = statOf(write(c.name, "the old contents, longer than some new ones", c.mode)).st_ino;
    const std::string bytes = pattern(c.size);
    const safefile::Result r = safefile::writeFile(p, bytes);
    EXPECT_EQ(r.error, 0) << safefile::reason(r.error);
    EXPECT_EQ(r.way, safefile::Way::Replace);
    EXPECT_EQ(read(p), bytes);
    const struct stat st = statOf(p);
    // A file that existed keeps its own bits; a new one gets 0666 less the umask, so 0644 under
    // 022.
    EXPECT_EQ(st.st_mode & 07777, c.exists ? c.mode : 0666 & ~currentUmask());
    EXPECT_TRUE(!c.exists || st.st_ino != old) << "replaced, not written over";
  }
  Names all;
  for (const Case& c : cases) all.emplace_back(c.name);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(names(dir), all) << "no temporary left";
}

TEST_F(SafeFile, AWriteThatFailsPartWayLeavesTheFileAsItWasAndSaysWhy) {
  struct Case {
    const char* name;
    bool exists;
    std::size_t size;
    std::size_t piece;  // 0: all at once
  };
  // A small file fails only as the buffer is written out, at commit; a
  // large one as it is written.
  const Case cases[] = {{"small-new", false, 4096, 0},    {"small-old", true, 4096, 0},
                        {"pieces-old", true, 4096, 100},  {"large-new", false, 200000, 0},
                        {"large-old", true, 200000, 0},   {"large-pieces", true, 200000, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path(c.name);
    if (c.exists) write(c.name, "the old picture");
    const std::string bytes = pattern(c.size);
    int error = 0;
    {
      const FileSizeLimit limit(1000);
      ASSERT_TRUE(limit.set());
      safefile::Writer file(p);
      bool whole = file.open();
      // A piece of 0 makes the step the whole size, so the loop runs once. With 100, 4096 bytes go
      // in as 41 pieces, the last of 96.
      for (std::size_t at = 0; whole && at < bytes.size(); at += c.piece ? c.piece : bytes.size())
        whole = file.write(std::string_view(bytes).substr(at, c.piece ? c.piece : bytes.size()));
      whole = whole && file.commit();
      EXPECT_FALSE(whole);
      EXPECT_EQ(file.way(), safefile::Way::Replace);
      // Taken before the block ends, as the writer goes with it. The folder is looked at only
      // after that, when the writer has had its chance to clear up.
      error = file.error();
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(safefile::reason(error), "File too large");
    EXPECT_EQ(read(p), c.exists ? "the old picture" : "<unreadable>") << "as it was, or still absent";
  }
  Names left;
  for (const Case& c : cases)
    if (c.exists) left.emplace_back(c.name);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(names(dir), left) << "no temporary left";
}

TEST_F(SafeFile, AWriteGivenUpLeavesTheFileAsItWas) {
  const std::string p = write("pic.txt", "old");
  {
    // Leaving this block without commit is what gives the write up.
    safefile::Writer file(p);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(pattern(100000)));
  }
  EXPECT_EQ(read(p), "old");
  EXPECT_EQ(names(dir), Names{"pic.txt"});
}

TEST_F(SafeFile, ALinkStaysALinkAndTheFileItEndsAtIsReplaced) {
  ASSERT_EQ(::mkdir(path("real").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(path("links").c_str(), 0755), 0);
  const std::string file = write("real/pic.txt", "old", 0640);
  struct Case {
    const char* link;
    std::string to;  // the link's text
  };
  // The order matters: chained goes through relative, which must have been made by then. Relative
  // texts start from the links folder, so dangling makes its new file in real.
  const Case cases[] = {{"absolute", file},
                        {"relative", "../real/pic.txt"},
                        {"chained", "relative"},  // a link to a link
                        {"dangling", "../real/new.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = path("links/") + c.link;
    ASSERT_EQ(::symlink(c.to.c_str(), link.c_str()), 0);
    const std::string bytes = std::string("through ") + c.link;
    const safefile::Result r = safefile::writeFile(link, bytes);
    EXPECT_EQ(r.error, 0) << safefile::reason(r.error);
    struct stat st {};
    // lstat looks at the link itself; stat would report the file behind it and miss a link that
    // had been replaced.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read(link), bytes);
    // Failing through the link leaves the file it ends at whole.
    {
      const FileSizeLimit limit(10);
      EXPECT_EQ(safefile::writeFile(link, pattern(5000)).error, EFBIG);
    }
    EXPECT_EQ(read(link), bytes);
  }
  // The mode has come through three replacements, by absolute, relative and chained.
  EXPECT_EQ(statOf(file).st_mode & 0777, 0640u);
  EXPECT_EQ(names(path("real")), (Names{"new.txt", "pic.txt"}));
  EXPECT_EQ(names(path("links")), (Names{"absolute", "chained", "dangling", "relative"}));
}

TEST_F(SafeFile, WhatIsNoPlainFileIsWrittenStraightIntoAndStays) {
  // A device that takes everything, and one that takes nothing.
  safefile::Result r = safefile::writeFile("/dev/null", pattern(100000));
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.way, safefile::Way::Straight);
  // Still a character device: a replacement would have left a plain file under this name.
  EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
  if (::access("/dev/full", W_OK) == 0) {
    r = safefile::writeFile("/dev/full", "small");
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(safefile::reason(r.error), "No space left on device");
    EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
  }

  // A folder is refused, and stays.
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  EXPECT_EQ(safefile::writeFile(path("folder"), "x").error, EISDIR);
  EXPECT_TRUE(S_ISDIR(statOf(path("folder")).st_mode));

  // A pipe, read by another.
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening a pipe for writing waits for a reader, and 300,000 bytes are more than a pipe holds by
  // default, so the reading must go on in another thread. got may be looked at only after the
  // join.
  std::thread reader([&] { got = read(fifo); });
  r = safefile::writeFile(fifo, pattern(300000));
  reader.join();
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(got, pattern(300000));
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

  // A file another holds open, named as /dev/stdout names it: written
  // through, so the holder's file is the one that changes.
  const std::string held = write("held.txt", "old");
  const int fd = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const ino_t inode = statOf(held).st_ino;
  // The descriptor is open for reading only, but opening its name under /proc opens the file anew,
  // so writing is possible. The unchanged inode below shows the file was not replaced.
  r = safefile::writeFile("/proc/self/fd/" + std::to_string(fd), "through the open file");
  ::close(fd);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.way, safefile::Way::Straight);
  EXPECT_EQ(read(held), "through the open file");
  EXPECT_EQ(statOf(held).st_ino, inode);

  EXPECT_EQ(names(dir), (Names{"folder", "held.txt", "pipe"}));
}

TEST_F(SafeFile, WritesInterruptedBySignalsAndCutShortAreCarriedOn) {
  // A pipe read slowly, and a signal every millisecond that restarts no
  // call: writes into it come back short or interrupted.
  static std::atomic<int> alarms{0};
  // The handler captures nothing, as sigaction needs a plain function pointer, so the count has to
  // be static and is set back here.
  alarms = 0;
  struct sigaction action {};
  action.sa_handler = [](int) { ++alarms; };
  sigemptyset(&action.sa_mask);
  struct sigaction old {};
  ASSERT_EQ(::sigaction(SIGALRM, &action, &old), 0);
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes = pattern(4 << 20);
  std::string got;
  std::thread reader([&] {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    // A process's alarm may go to any thread that does not block it. Blocked here, it falls on the
    // writing thread, and this plain read loop is not ended early by an interrupted call.
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    int reads = 0;
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
      got.append(buf, std::size_t(n));
      // A pause after every 16 reads, at most 64 KiB, lets the pipe fill up so the writer has to
      // wait.
      if (++reads % 16 == 0) ::usleep(200);
    }
    ::close(fd);
  });
  // The first pair is the interval and the second the first delay, both in seconds and
  // microseconds: 1000 is one millisecond.
  itimerval every{{0, 1000}, {0, 1000}};
  ::setitimer(ITIMER_REAL, &every, nullptr);
  safefile::Writer file(fifo);
  bool whole = file.open();
  for (std::size_t at = 0; whole && at < bytes.size(); at += 1 << 20)
    whole = file.write(std::string_view(bytes).substr(at, 1 << 20));
  whole = whole && file.commit();
  // All zeros stops the timer. That must come before the old handler is put back, because an alarm
  // under the default action would end the process.
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  // A writer that gave up before opening would leave the reader waiting for one.
  if (!whole) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  reader.join();
  ::sigaction(SIGALRM, &old, nullptr);
  EXPECT_TRUE(whole) << safefile::reason(file.error());
  // Without a single alarm the test would have shown nothing about interrupted writes.
  EXPECT_GT(alarms.load(), 0);
  // Compared inside EXPECT_TRUE so that a failure prints two lengths and not 4 MiB of text twice.
  EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size() << " bytes, in order";
}

TEST_F(SafeFile, ANameOfTheLongestLengthStillHasATemporary) {
  // 255 bytes is the longest name common Linux file systems take, so a temporary named by adding
  // to it would be refused.
  const std::string name(255, 'n');
  const std::string p = write(name, "old");
  EXPECT_EQ(safefile::writeFile(p, "new").error, 0);
  EXPECT_EQ(read(p), "new");
  EXPECT_EQ(names(dir), Names{name});
}

TEST_F(SafeFile, WhereNothingCanBeWrittenTheReasonIsTheSystems) {
  write("plain", "a file");
  struct Case {
    std::string target;
    int error;
  };
  // One parent folder does not exist and the other is a plain file, and each gives its own error.
  const Case cases[] = {{path("missing/out.txt"), ENOENT}, {path("plain/under.txt"), ENOTDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(safefile::writeFile(c.target, "x").error, c.error);
  }
  EXPECT_EQ(read(path("plain")), "a file");
  EXPECT_EQ(names(dir), Names{"plain"});
}

TEST_F(SafeFile, AFolderThatTakesNoNewFilesHasItsWritableFilesWrittenInPlaceAndNoOtherFileIsWrittenAround) {
  // mkdtemp makes the folder for its owner alone; nobody must be able to enter it and make files
  // in it.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(path("closed").c_str(), 0755), 0);
  const std::string file = write("closed/pic.txt", "the old picture, longer", 0666);
  const std::string fixed = write("closed/fixed.txt", "not to be written", 0444);
  const std::string openFixed = write("fixed.txt", "not to be written", 0444);
  const ino_t inode = statOf(file).st_ino;
  // Closed only now, as the files above had to be made in it first.
  ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);

  const std::string report = asNobody([&] {
    std::string r;
    const auto check = [&r](bool ok, const char* what) {
      if (!ok) r += std::string(what) + "; ";
    };
    // A writable file: in place, its rest cut off.
    safefile::Result w = safefile::writeFile(file, "new");
    check(w.error == 0 && w.way == safefile::Way::InPlace, "the file not written in place");
    check(read(file) == "new", "the file's contents");
    // Not when it must stay whole: it is left as it was.
    w = safefile::writeFile(file, "not in place", {.inPlace = false});
    check(w.error == EACCES, "in place refused: not EACCES");
    check(read(file) == "new", "in place refused: the file changed");
    // No new file, and no file that may not be written.
    check(safefile::writeFile(path("closed/new.txt"), "x").error == EACCES, "a new file: not EACCES");
    check(safefile::writeFile(fixed, "x").error == EACCES, "a read-only file: not EACCES");
    check(read(fixed) == "not to be written", "the read-only file changed");
    // Nor is one replaced in a folder that would take the replacement.
    check(safefile::writeFile(openFixed, "x").error == EACCES, "a read-only file in an open folder: not EACCES");
    check(read(openFixed) == "not to be written", "the read-only file in an open folder changed");
    // A write in place that fails says so.
    {
      const FileSizeLimit limit(10);
      w = safefile::writeFile(file, pattern(5000));
    }
    // Only the error and the way are checked, not the contents, since a write in place works on
    // the only copy.
    check(w.error == EFBIG && w.way == safefile::Way::InPlace, "a failed write in place");
    return r;
  });
  EXPECT_EQ(report, "");
  // The child's writes are on the disk, so the parent can see that the file was never exchanged
  // for another.
  EXPECT_EQ(statOf(file).st_ino, inode);
  EXPECT_EQ(names(path("closed")), (Names{"fixed.txt", "pic.txt"}));
  EXPECT_EQ(names(dir), (Names{"closed", "fixed.txt"}));
}

// Both files are empty, so equal contents do not make them the same; a link and a path spelled
// with /./ do reach the same one. A name that does not exist is the same as none. This test has no
// fixture, so it makes and removes its own folder.
TEST(SameFile, NamesReachingOneFileThroughLinksAreTheSame) {
  char name[] = "/tmp/test_samefile-XXXXXX";
  const std::string dir = ::mkdtemp(name);
  const std::string a = dir + "/a";
  const std::string b = dir + "/b";
  ::close(::open(a.c_str(), O_WRONLY | O_CREAT, 0644));
  ::close(::open(b.c_str(), O_WRONLY | O_CREAT, 0644));
  ASSERT_EQ(::symlink("a", (dir + "/link").c_str()), 0);
  EXPECT_TRUE(safefile::sameFile(a.c_str(), (dir + "/link").c_str()));
  EXPECT_TRUE(safefile::sameFile(a.c_str(), (dir + "/./a").c_str()));
  EXPECT_FALSE(safefile::sameFile(a.c_str(), b.c_str()));
  EXPECT_FALSE(safefile::sameFile(a.c_str(), (dir + "/missing").c_str()));
  std::system(("rm -rf '" + dir + "'").c_str());
}
