// The writer of whole files, through the real system calls: a file size
// limit fails the writes part way, as a full disk does.
#include "core/SafeFile.h"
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
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Gives a test a fresh folder of its own under /tmp and removes it afterwards. The helpers go to
// the system calls directly, so what a test finds on disk does not depend on the code being
// tested. Many tests end by comparing names(dir) with an exact list, which is how a forgotten
// temporary or copy shows up, hidden or not.
struct SafeFile : ::testing::Test {
  SafeFile() {
    char name[] = "/tmp/test_safefile-XXXXXX";
    // mkdtemp writes the final name over the X's in the array itself, so it has to be a writable
    // local array, copied into dir before it goes out of scope.
    dir = ::mkdtemp(name) ? name : "";
  }
  ~SafeFile() override {
    ::chmod(dir.c_str(), 0700);
    // The permissions come back first because rm cannot empty a folder that lacks write
    // permission, and one test leaves a folder at 0555.
    std::system(("chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'").c_str());
  }
  std::string path(const std::string& name) const { return dir + '/' + name; }
  // Makes a file with exactly the given bits. The mode passed to open is cut down by the umask and
  // ignored for a file that exists, so the chmod afterwards settles it: 0666 under a umask of 022
  // would otherwise come out as 0644.
  std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    const std::string p = path(name);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    EXPECT_GE(fd, 0) << p;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    ::chmod(p.c_str(), mode);
    return p;
  }
  // Returns a marker when the file cannot be opened, so a test can tell an absent file from an
  // empty one. On a named pipe the open waits for a writer, and the loop ends once the writing
  // side is closed.
  static std::string read(const std::string& p) {
    const int fd = ::open(p.c_str(), O_RDONLY);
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
    std::sort(out.begin(), out.end());
    return out;
  }
  // Follows links, so the result describes the file a link ends at; a test that asks about the
  // link itself calls lstat instead.
  static struct stat statOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
  }

  std::string dir;
};

using Names = std::vector<std::string>;

// Bytes that show up a lost, repeated or misplaced piece, and are the same on each call for a
// given size. The letters cycle every 26 places, and the i / 251 term shifts the cycle by one each
// 251 bytes: index 0 gives 'a', index 1 gives 'h', and index 251 gives 'q' where the plain cycle
// would give 'p'.
std::string pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = char('a' + (i * 7 + i / 251) % 26);
  return s;
}

// The mask can be read through umask only by setting it, so it is zero for a moment and then put
// back. It belongs to the whole process: a file made by another thread in between would get
// unmasked bits.
mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Runs checks in a child process that an alarm ends should they hang, as
// an open that waits for a pipe's reader would; the report is empty when
// they all held.
std::string apart(const std::function<std::string()>& checks) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(out[0]);
    ::alarm(20);
    // A failed expectation in the child would be recorded in the child's copy of the test state
    // and lost, so checks hand back text, which travels through the pipe. The _exit that follows
    // skips destructors, which keeps the child from running the fixture's removal of the folder.
    const std::string report = checks();
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buf[4096];
  // Reads until the last writing end is closed, which is why the parent closes its own one first.
  // Reading before waitpid matters too: a report larger than the pipe holds would block the child
  // while the parent waited for it to end.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) report.append(buf, std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that hung is ended by its alarm after 20 seconds, and this makes the report non-empty
  // even though the child never wrote one.
  if (WIFSIGNALED(status)) report += "ended by signal " + std::to_string(WTERMSIG(status));
  return report;
}

// Runs checks as nobody when the test runs as root, to whom every folder
// takes new files and every file may be written; the report is empty when
// they all held.
std::string asNobody(const std::function<std::string()>& checks) {
  // An ordinary user is already bound by permissions, so the checks run directly in this process.
  if (::geteuid() != 0) return checks();
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(out[0]);
    // The group goes first, since a process that has given up root may no longer change it. This
    // happens in a child because the step cannot be undone, and the parent needs root afterwards
    // to look at and remove the files.
    const std::string report =
        ::setgid(65534) == 0 && ::setuid(65534) == 0 ? checks() : std::string("could not become nobody");
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buf[4096];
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
  // Synced, the new file is renamed over the old; unsynced, the two swap
  // names and the old goes.
  for (const bool sync : {true, false})
    for (const Case& c : cases) {
      const std::string name = std::string(sync ? "synced-" : "unsynced-") + c.name;
      SCOPED_TRACE(name);
      const std::string p = path(name);
      ino_t old = 0;
      // The inode number is noted while the old file is there. The replacement is made while the
      // old one still exists, so the two cannot share a number, and a different number afterwards
      // proves a new file took the name.
      if (c.exists) old = statOf(write(name, "the old contents, longer than some new ones", c.mode)).st_ino;
      const std::string bytes = pattern(c.size);
      const safefile::Result r = safefile::writeFile(p, bytes, {.sync = sync});
      EXPECT_EQ(r.error, 0) << safefile::reason(r.error);
      EXPECT_EQ(r.way, safefile::Way::Replace);
      EXPECT_EQ(read(p), bytes);
      const struct stat st = statOf(p);
      // A new file gets what a plain creation would give, 0666 less the umask, so 0644 under 022;
      // an old one keeps its own bits whatever the umask says.
      EXPECT_EQ(st.st_mode & 07777, c.exists ? c.mode : 0666 & ~currentUmask());
      EXPECT_TRUE(!c.exists || st.st_ino != old) << "replaced, not written over";
    }
  Names all;
  for (const bool sync : {true, false})
    for (const Case& c : cases) all.emplace_back(std::string(sync ? "synced-" : "unsynced-") + c.name);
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
      // Declared before the writer, so it is destroyed after it: the writer's own cleaning up also
      // happens under the limit. The block ends both before the file is looked at.
      const FileSizeLimit limit(1000);
      ASSERT_TRUE(limit.set());
      safefile::Writer file(p);
      bool whole = file.open();
      // A piece of 0 steps by the whole size and so writes once. With 4096 bytes in pieces of 100
      // the offsets run 0, 100, up to 4000, and substr cuts the last piece to 96. The loop stops
      // at the first write that fails.
      for (std::size_t at = 0; whole && at < bytes.size(); at += c.piece ? c.piece : bytes.size())
        whole = file.write(std::string_view(bytes).substr(at, c.piece ? c.piece : bytes.size()));
      // Commit is tried only when the writes all reported success, so the error read below belongs
      // to whichever step failed first.
      whole = whole && file.commit();
      EXPECT_FALSE(whole);
      EXPECT_EQ(file.way(), safefile::Way::Replace);
      error = file.error();
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(safefile::reason(error), "File too large");
    EXPECT_EQ(read(p), c.exists ? "the old picture" : "<unreadable>") << "as it was, or still absent";
  }
  // Cases that began without a file must leave nothing at all, so just the names that existed
  // beforehand are expected.
  Names left;
  for (const Case& c : cases)
    if (c.exists) left.emplace_back(c.name);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(names(dir), left) << "no temporary left";
}

TEST_F(SafeFile, AWriteGivenUpLeavesTheFileAsItWas) {
  const std::string p = write("pic.txt", "old");
  {
    // No commit follows, so leaving the block destroys a writer with its work unfinished; the
    // destructor has to drop the new bytes along with the temporary.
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
  // The order counts: "chained" points at the link "relative" made one round earlier, and
  // "dangling" points at a file that does not exist until the first write through it makes it.
  // Relative text is resolved from the folder that holds the link, hence the "../".
  const Case cases[] = {{"absolute", file},
                        {"relative", "../real/pic.txt"},
                        {"chained", "relative"},  // a link to a link
                        {"dangling", "../real/new.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = path("links/") + c.link;
    ASSERT_EQ(::symlink(c.to.c_str(), link.c_str()), 0);
    const std::string bytes = std::string("through ") + c.link;
    // The synced write comes last, so the file holds plain bytes, without the suffix, when the
    // failing write below is checked against it.
    for (const bool sync : {false, true}) {
      const safefile::Result r = safefile::writeFile(link, bytes + (sync ? "" : ", unsynced"), {.sync = sync});
      EXPECT_EQ(r.error, 0) << safefile::reason(r.error);
      struct stat st {};
      ASSERT_EQ(::lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(read(link), bytes + (sync ? "" : ", unsynced"));
    }
    // Failing through the link leaves the file it ends at whole.
    {
      const FileSizeLimit limit(10);
      EXPECT_EQ(safefile::writeFile(link, pattern(5000)).error, EFBIG);
    }
    EXPECT_EQ(read(link), bytes);
  }
  // The bits have come through six successful replacements, two through each of the three links
  // that end here.
  EXPECT_EQ(statOf(file).st_mode & 0777, 0640u);
  EXPECT_EQ(names(path("real")), (Names{"new.txt", "pic.txt"}));
  EXPECT_EQ(names(path("links")), (Names{"absolute", "chained", "dangling", "relative"}));
}

TEST_F(SafeFile, WhatIsNoPlainFileIsWrittenStraightIntoAndStaysWhereThatIsAllowed) {
  const safefile::Options straight{.straight = true};
  // A device that takes everything, and one that takes nothing.
  safefile::Result r = safefile::writeFile("/dev/null", pattern(100000), straight);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.way, safefile::Way::Straight);
  EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
  // Not every system has this device or lets the user write to it, so its absence skips the checks
  // instead of failing them.
  if (::access("/dev/full", W_OK) == 0) {
    r = safefile::writeFile("/dev/full", "small", straight);
    // Five bytes fit in the buffer, so the device refuses them only when the buffer is written
    // out; writeFile must still report that late failure.
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(safefile::reason(r.error), "No space left on device");
    EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
  }

  // A folder is refused, and stays.
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  EXPECT_EQ(safefile::writeFile(path("folder"), "x", straight).error, EISDIR);
  EXPECT_TRUE(S_ISDIR(statOf(path("folder")).st_mode));

  // A pipe, read by another.
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // The reader needs its own thread: opening a pipe for writing waits until someone opens it for
  // reading, and 300000 bytes are more than a pipe holds by default, so the writer would stall
  // without a reader emptying it.
  std::thread reader([&] { got = read(fifo); });
  r = safefile::writeFile(fifo, pattern(300000), straight);
  reader.join();
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(got, pattern(300000));
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

  // A file another holds open, named as /dev/stdout names it: written
  // through, so the holder's file is the one that changes, whether or not
  // what is no plain file would be.
  const std::string held = write("held.txt", "old");
  // Opened for reading only, yet the write below succeeds, because opening a name under
  // /proc/self/fd opens the file afresh with the access asked for then.
  const int fd = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const ino_t inode = statOf(held).st_ino;
  r = safefile::writeFile("/proc/self/fd/" + std::to_string(fd), "through the open file");
  ::close(fd);
  EXPECT_EQ(r.error, 0);
  // The straight option was not given here, so this way is chosen for the open file's name itself.
  // The unchanged inode below shows the holder's file was not swapped for another.
  EXPECT_EQ(r.way, safefile::Way::Straight);
  EXPECT_EQ(read(held), "through the open file");
  EXPECT_EQ(statOf(held).st_ino, inode);

  EXPECT_EQ(names(dir), (Names{"folder", "held.txt", "pipe"}));
}

TEST_F(SafeFile, WhatIsNoPlainFileIsRefusedAtOnceWithWhatItIs) {
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket = path("socket");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the array is copied, so the zeroed address keeps its terminating zero.
  // Binding is enough to make the socket's name appear in the folder; nothing has to listen on it.
  socket.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::symlink("pipe", path("to-pipe").c_str()), 0);
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The fork in apart copies the open descriptors, so this number names the same pipe in the
  // child, where /proc/self means the child.
  const std::string held = "/proc/self/fd/" + std::to_string(ends[1]);
  const std::string report = apart([&] {
    struct Case {
      std::string target;
      const char* why;
      int error;
    };
    // A pipe nobody reads, whose open for writing would wait for ever.
    const Case cases[] = {{fifo, "it is a pipe, not a file", EINVAL},
                          {path("to-pipe"), "it is a pipe, not a file", EINVAL},
                          {held, "it is a pipe, not a file", EINVAL},
                          {socket, "it is a socket, not a file", EINVAL},
                          {"/dev/null", "it is a device, not a file", EINVAL},
                          {path("folder"), "it is a folder, not a file", EISDIR}};
    std::string r;
    for (const Case& c : cases) {
      const safefile::Result w = safefile::writeFile(c.target, "picture");
      // The error number, the reason, the refused flag and the message must all agree; the message
      // is the reason with a full stop added.
      if (w.error != c.error || w.why != c.why || !w.refused || w.message() != std::string(c.why) + '.')
        r += c.target + ": " + std::to_string(w.error) + " " + w.message() + "; ";
    }
    return r;
  });
  ::close(ends[0]);
  ::close(ends[1]);
  ::close(listening);
  EXPECT_EQ(report, "");
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
  EXPECT_TRUE(S_ISSOCK(statOf(socket).st_mode));
  EXPECT_EQ(names(dir), (Names{"folder", "pipe", "socket", "to-pipe"}));
}

TEST_F(SafeFile, AFileWithOtherNamesStaysOneFileWithThem) {
  struct Case {
    const char* name;
    std::string old;
    std::size_t size;
  };
  // Shorter and longer than the old bytes, and more than the buffer holds.
  const Case cases[] = {{"shorter", "the old picture, longer than the new", 5},
                        {"longer", "old", 3000},
                        {"large", pattern(200000), 300000},
                        {"emptied", "old", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = write(c.name, c.old, 0640);
    const std::string other = path(std::string(c.name) + ".other");
    // A hard link gives the file a second name. Renaming a new file over the first name would
    // leave the second on the old bytes, so the writer has to write into the existing file, which
    // the inode, the link count and the read through the other name check.
    ASSERT_EQ(::link(p.c_str(), other.c_str()), 0);
    const ino_t inode = statOf(p).st_ino;
    const std::string bytes = pattern(c.size);
    const safefile::Result r = safefile::writeFile(p, bytes);
    EXPECT_EQ(r.error, 0) << r.message();
    EXPECT_EQ(r.way, safefile::Way::Kept);
    const struct stat st = statOf(p);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Compared inside EXPECT_TRUE so that a failure does not print hundreds of thousands of bytes.
    EXPECT_TRUE(read(p) == bytes);
    EXPECT_TRUE(read(other) == bytes) << "the other name reaches the new bytes";
  }
  // Through a link, too.
  ASSERT_EQ(::symlink("longer", path("link").c_str()), 0);
  EXPECT_EQ(safefile::writeFile(path("link"), "through the link").error, 0);
  EXPECT_EQ(read(path("longer.other")), "through the link");
  EXPECT_EQ(names(dir), (Names{"emptied", "emptied.other", "large", "large.other", "link", "longer",
                               "longer.other", "shorter", "shorter.other"}))
      << "no copy left";
}

TEST_F(SafeFile, AFileWithOtherNamesWhoseWriteFailsOrIsGivenUpHasItsOldBytesBack) {
  const std::string old = pattern(700);
  const std::string p = write("pic.txt", old);
  ASSERT_EQ(::link(p.c_str(), path("other").c_str()), 0);
  const ino_t inode = statOf(p).st_ino;
  struct Case {
    const char* name;
    std::size_t size;
    bool commit;
  };
  // Failing as the buffer goes out at commit, failing as it is written
  // (the old bytes fit, the new do not), and given up after the file was
  // written over.
  const Case cases[] = {{"fails-at-commit", 4000, true}, {"fails-writing", 200000, true}, {"given-up", 200000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Optional because the given-up case must succeed in writing. It is declared before the
      // writer, so the old bytes are put back while the limit still holds; at 700 bytes they fit
      // under the 1000 allowed.
      std::optional<FileSizeLimit> limit;
      if (c.commit) {
        ASSERT_TRUE(limit.emplace(1000).set());
      }
      safefile::Writer file(p);
      ASSERT_TRUE(file.open());
      ASSERT_EQ(file.way(), safefile::Way::Kept);
      const bool written = file.write(pattern(c.size));
      if (c.commit) {
        // The 4000 bytes stay in the buffer, so write succeeds and commit fails; the 200000 bytes
        // already fail in write, and commit is then skipped.
        EXPECT_FALSE(written && file.commit());
        EXPECT_EQ(file.error(), EFBIG);
        EXPECT_EQ(file.damage(), "") << "the file is as it was";
      } else {
        EXPECT_TRUE(written);
      }
    }
    EXPECT_TRUE(read(p) == old);
    EXPECT_TRUE(read(path("other")) == old);
    EXPECT_EQ(statOf(p).st_ino, inode);
    EXPECT_EQ(names(dir), (Names{"other", "pic.txt"})) << "no copy left";
  }
  // The old bytes that cannot be copied beside it are not written over.
  {
    // Now the limit is below the 700 old bytes, so it is the copy that fails. The three new bytes
    // would have fitted, which shows the file is left alone when there is no copy to restore it
    // from.
    const FileSizeLimit limit(100);
    const safefile::Result r = safefile::writeFile(p, "new");
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(r.message(), "File too large.\nA file already there is left as it was.");
  }
  EXPECT_TRUE(read(p) == old);
  EXPECT_EQ(names(dir), (Names{"other", "pic.txt"}));
}

TEST_F(SafeFile, OldBytesThatCannotBePutBackStayBesideTheFileAndTheMessageSaysWhere) {
  const std::string old = pattern(5000);
  const std::string p = write("pic.txt", old);
  ASSERT_EQ(::link(p.c_str(), path("other").c_str()), 0);
  std::string damage;
  {
    safefile::Writer file(p);
    ASSERT_TRUE(file.open());
    // Room for neither the new bytes nor, once they fail, the old ones.
    const FileSizeLimit limit(1000);
    // Set after open, so the copy of the 5000 old bytes has to be complete by then, as it could
    // not be made under this limit. Declared after the writer, the limit is lifted before the
    // writer's destructor runs, and the copy is expected to outlast that destructor.
    ASSERT_TRUE(limit.set());
    EXPECT_FALSE(file.write(pattern(200000)));
    EXPECT_EQ(file.error(), EFBIG);
    damage = file.damage();
  }
  std::vector<std::string> copies;
  // The copy's name is not known beforehand, so it is found as whatever is there besides the
  // file's two names.
  for (const std::string& name : names(dir))
    if (name != "other" && name != "pic.txt") copies.push_back(name);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(read(path(copies[0])) == old) << "the copy holds the old bytes";
  EXPECT_EQ(damage, "It was written over where it is, and may now be incomplete; what it held is kept in " +
                        path(copies[0]) + ".");
}

TEST_F(SafeFile, AWriterThatDiesWritingAFileWithOtherNamesLeavesItsOldBytesBesideIt) {
  const std::string old = pattern(5000);
  const std::string p = write("pic.txt", old);
  ASSERT_EQ(::link(p.c_str(), path("other").c_str()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    safefile::Writer file(p);
    // Should the writer not open or choose another way, the child falls through to a plain exit,
    // and the WIFSIGNALED check below stops the test. SIGKILL cannot be caught, so no destructor
    // puts anything right.
    if (file.open() && file.way() == safefile::Way::Kept) {
      (void)file.write(std::string(300000, 'x'));
      ::raise(SIGKILL);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not die writing";
  // The 300000 bytes exceed the buffer, so some reached the file before the kill. Without this
  // check the test could pass with the file never touched.
  EXPECT_NE(read(p), old) << "written over part way";
  std::vector<std::string> copies;
  for (const std::string& name : names(dir))
    if (name != "other" && name != "pic.txt") copies.push_back(name);
  ASSERT_EQ(copies.size(), 1u);
  // Finding the text at position 0 means the name starts with it: the copy is hidden and carries
  // the name of the file it belongs to.
  EXPECT_EQ(copies[0].rfind(".pic.txt.", 0), 0u) << copies[0];
  EXPECT_TRUE(read(path(copies[0])) == old) << "the copy holds the old bytes";
}

TEST_F(SafeFile, ExtendedAttributesAndAccessListsAreKept) {
  const std::string p = write("pic.txt", "old", 0640);
  struct Attribute {
    const char* name;
    std::string value;
  };
  // An empty value and one beginning with a zero byte catch copying that takes no length for no
  // attribute, or stops at a zero. The explicit length 3 is needed for the same reason, as the
  // string would otherwise come out empty.
  const Attribute user[] = {{"user.glyphmill.note", "a value"}, {"user.empty", ""}, {"user.binary", std::string("\0\1\2", 3)}};
  for (const Attribute& a : user)
    if (::setxattr(p.c_str(), a.name, a.value.data(), a.value.size(), 0) != 0) {
      if (errno == ENOTSUP || errno == EPERM) GTEST_SKIP() << "the file system takes no user attributes";
      FAIL() << a.name << ": " << safefile::reason(errno);
    }
  // An access list giving user 12345 read and write, as the system stores
  // it: a version, then tag, permissions and id for each entry.
  std::string acl;
  // Appends the lowest byte first, as the stored form wants: 12345 is 0x3039 and goes out in four
  // bytes as 39 30 00 00. The list comes to 4 bytes of version and five entries of 8, 44 in all.
  const auto put = [&acl](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) acl += char((v >> (8 * i)) & 0xff);
  };
  put(2, 4);
  const std::uint32_t entries[][3] = {{0x01, 6, 0xffffffffu}, {0x02, 6, 12345}, {0x04, 4, 0xffffffffu},
                                      {0x10, 6, 0xffffffffu}, {0x20, 0, 0xffffffffu}};
  for (const auto& e : entries) {
    put(e[0], 2);
    put(e[1], 2);
    put(e[2], 4);
  }
  // The file system may take user attributes but no access lists; the checks on lists are then
  // left out and the others still count.
  const bool withAcl = ::setxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const auto value = [](const std::string& file, const char* name) {
    // The 256 bytes are ample for the values used here. The result is cut to the length reported,
    // and a marker keeps a missing attribute apart from an empty one.
    std::string v(256, '\0');
    const ssize_t n = ::getxattr(file.c_str(), name, v.data(), v.size());
    return n < 0 ? std::string("<none>") : v.substr(0, std::size_t(n));
  };
  const std::string aclBefore = value(p, "system.posix_acl_access");
  // Read after the list is set, because setting one also changes the mode: the group bits then
  // show the list's mask, so 0640 becomes 0660.
  const mode_t modeBefore = statOf(p).st_mode & 07777;
  const ino_t inode = statOf(p).st_ino;

  const safefile::Result r = safefile::writeFile(p, "new");
  EXPECT_EQ(r.error, 0) << r.message();
  EXPECT_EQ(r.way, safefile::Way::Replace);
  // A new inode means the attributes were carried over to another file, not merely left where they
  // were.
  EXPECT_NE(statOf(p).st_ino, inode);
  EXPECT_EQ(read(p), "new");
  for (const Attribute& a : user) EXPECT_EQ(value(p, a.name), a.value) << a.name;
  if (withAcl) {
    EXPECT_EQ(value(p, "system.posix_acl_access"), aclBefore);
  }
  EXPECT_EQ(statOf(p).st_mode & 07777, modeBefore);
  EXPECT_EQ(names(dir), Names{"pic.txt"});

  // A file with no access list, in a folder whose default one every new
  // file takes, stays without one.
  if (!withAcl) return;
  // Made before the folder gets its default list, so it has none of its own. The temporary that
  // replaces it is made afterwards and inherits one, which the writer must take off again for the
  // file to stay as it was.
  const std::string plain = write("plain.txt", "old", 0640);
  ASSERT_EQ(::setxattr(dir.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
  ASSERT_EQ(value(plain, "system.posix_acl_access"), "<none>");
  EXPECT_EQ(safefile::writeFile(plain, "new").error, 0);
  EXPECT_EQ(value(plain, "system.posix_acl_access"), "<none>");
  EXPECT_EQ(statOf(plain).st_mode & 07777, 0640u);
}

TEST_F(SafeFile, AFileOfAnotherOwnerThatMayBeWrittenIsWrittenOverAndStaysTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another owner";
  // mkdtemp makes the folder 0700, so without this nobody could not even reach the file. It also
  // lets nobody make files here, so a replacement would be possible, but the new file would then
  // belong to nobody.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const std::string p = write("pic.txt", "the old picture", 0666);
  const ino_t inode = statOf(p).st_ino;
  const std::string report = asNobody([&] {
    const safefile::Result w = safefile::writeFile(p, "new");
    std::string r;
    if (w.error != 0 || w.way != safefile::Way::Kept) r += "not written over: " + w.message();
    return r;
  });
  EXPECT_EQ(report, "");
  const struct stat st = statOf(p);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(read(p), "new");
  EXPECT_EQ(names(dir), Names{"pic.txt"});
}

TEST_F(SafeFile, WritesInterruptedBySignalsAndCutShortAreCarriedOn) {
  // A pipe read slowly, and a signal every millisecond that restarts no
  // call: writes into it come back short or interrupted.
  static std::atomic<int> alarms{0};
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
    // The timer's signal goes to the process, and the system hands it to a thread that does not
    // block it. Blocking it here keeps the reader undisturbed and steers the signals to the
    // writing thread.
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    int reads = 0;
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
      got.append(buf, std::size_t(n));
      // A short rest after each 64 KiB, 16 reads of up to 4096 bytes, keeps the pipe full, so the
      // writer is often waiting in a call when a signal comes.
      if (++reads % 16 == 0) ::usleep(200);
    }
    ::close(fd);
  });
  // The first signal and the interval are both 1000 microseconds; a first value of zero would
  // leave the timer off, as the one below does on purpose.
  itimerval every{{0, 1000}, {0, 1000}};
  ::setitimer(ITIMER_REAL, &every, nullptr);
  safefile::Writer file(fifo, {.straight = true});
  bool whole = file.open();
  for (std::size_t at = 0; whole && at < bytes.size(); at += 1 << 20)
    whole = file.write(std::string_view(bytes).substr(at, 1 << 20));
  whole = whole && file.commit();
  // The timer must stop before the old handling of SIGALRM returns, since by default that signal
  // ends the process.
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  // A writer that gave up before opening would leave the reader waiting for one.
  if (!whole) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  // The reader finishes when the pipe has no writer left. The writer object is still in scope, so
  // commit itself must have closed the pipe, or this would wait for ever.
  reader.join();
  ::sigaction(SIGALRM, &old, nullptr);
  EXPECT_TRUE(whole) << safefile::reason(file.error());
  EXPECT_GT(alarms.load(), 0);
  EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size() << " bytes, in order";
}

TEST_F(SafeFile, ANameOfTheLongestLengthStillHasATemporary) {
  // 255 bytes is the longest name the usual Linux file systems take. A temporary named by adding
  // to the file's own name, as ".pic.txt." does, would be too long here, so the name has to be
  // shortened.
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
  // The first has no folder to go in; the second treats a plain file as a folder. The system tells
  // the two apart, and its number must come through unchanged.
  const Case cases[] = {{path("missing/out.txt"), ENOENT}, {path("plain/under.txt"), ENOTDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(safefile::writeFile(c.target, "x").error, c.error);
  }
  EXPECT_EQ(read(path("plain")), "a file");
  EXPECT_EQ(names(dir), Names{"plain"});
}

TEST_F(SafeFile, AFolderThatTakesNoNewFilesHasItsWritableFilesWrittenInPlaceAndNoOtherFileIsWrittenAround) {
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(path("closed").c_str(), 0755), 0);
  const std::string file = write("closed/pic.txt", "the old picture, longer", 0666);
  const std::string fixed = write("closed/fixed.txt", "not to be written", 0444);
  // Replacing a file asks for write permission on the folder, not on the file, so a rename here
  // would succeed. The writer has to look at the file's own bits to refuse.
  const std::string openFixed = write("fixed.txt", "not to be written", 0444);
  const std::string linked = write("closed/linked.txt", "the old picture, longer", 0666);
  ASSERT_EQ(::link(linked.c_str(), path("linked.other").c_str()), 0);
  const ino_t inode = statOf(file).st_ino;
  // Closed only now, as the files and the hard link had to be made first. The bits bind an
  // ordinary user who owns the folder as well, so the test also works without root.
  ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);

  const std::string report = asNobody([&] {
    std::string r;
    const auto check = [&r](bool ok, const char* what) {
      if (!ok) r += std::string(what) + "; ";
    };
    // A writable file: in place, its rest cut off.
    safefile::Result w = safefile::writeFile(file, "new");
    check(w.error == 0 && w.way == safefile::Way::InPlace, "the file not written in place");
    // The new text is shorter than the old, so a missing truncation would show as "new old
    // picture, longer".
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
      // This write spoils the file, with no copy to restore it from, so its contents are not
      // checked after this; what counts is that the result names both the error and the way.
      const FileSizeLimit limit(10);
      w = safefile::writeFile(file, pattern(5000));
    }
    check(w.error == EFBIG && w.way == safefile::Way::InPlace, "a failed write in place");
    // A file with another name, whose old bytes have no room beside it.
    w = safefile::writeFile(linked, "new");
    // A file with two names would normally have its old bytes copied beside it first. This folder
    // takes no such copy, so the write goes ahead without one and is reported as InPlace, not
    // Kept.
    check(w.error == 0 && w.way == safefile::Way::InPlace, "the linked file not written in place");
    check(read(path("linked.other")) == "new", "the linked file's other name");
    return r;
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(statOf(file).st_ino, inode);
  EXPECT_EQ(names(path("closed")), (Names{"fixed.txt", "linked.txt", "pic.txt"}));
  EXPECT_EQ(names(dir), (Names{"closed", "fixed.txt", "linked.other"}));
}

TEST(SameFile, NamesReachingOneFileThroughLinksAreTheSame) {
  char name[] = "/tmp/test_samefile-XXXXXX";
  const std::string dir = ::mkdtemp(name);
  const std::string a = dir + "/a";
  const std::string b = dir + "/b";
  ::close(::open(a.c_str(), O_WRONLY | O_CREAT, 0644));
  ::close(::open(b.c_str(), O_WRONLY | O_CREAT, 0644));
  ASSERT_EQ(::symlink("a", (dir + "/link").c_str()), 0);
  EXPECT_TRUE(safefile::sameFile(a.c_str(), (dir + "/link").c_str()));
  // A different spelling of the same path, with no link involved, so comparing the texts of the
  // names would not do.
  EXPECT_TRUE(safefile::sameFile(a.c_str(), (dir + "/./a").c_str()));
  EXPECT_FALSE(safefile::sameFile(a.c_str(), b.c_str()));
  // A name that reaches nothing is not the same as any file, and the answer is false rather than
  // an error.
  EXPECT_FALSE(safefile::sameFile(a.c_str(), (dir + "/missing").c_str()));
  std::system(("rm -rf '" + dir + "'").c_str());
}
