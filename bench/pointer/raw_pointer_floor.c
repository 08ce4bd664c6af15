/* The floor of the pointer benchmark: the least a program can do for a
   move on X. A bare Xlib window that, for each pointer motion it is sent,
   puts an 18 by 36 block of glyph-like pixels (3 by 3 cells of 6 by 12)
   around the cell under the pointer and flushes; no toolkit, no readout.
   It answers the window manager's ping, so a driver knows when a move
   has been handled.

     glyphmill_pointer_floor WIDTH HEIGHT */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { kCellWidth = 6, kCellHeight = 12, kBlockWidth = 3 * kCellWidth, kBlockHeight = 3 * kCellHeight };

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: glyphmill_pointer_floor WIDTH HEIGHT\n", stderr);
    return 2;
  }
  const unsigned width = (unsigned)atoi(argv[1]), height = (unsigned)atoi(argv[2]);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fputs("glyphmill_pointer_floor: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  const Window win = XCreateSimpleWindow(dpy, root, 0, 0, width, height, 0, BlackPixel(dpy, screen),
                                         BlackPixel(dpy, screen));
  XStoreName(dpy, win, "Pointer floor");
  Atom protocols[2] = {XInternAtom(dpy, "WM_DELETE_WINDOW", False), XInternAtom(dpy, "_NET_WM_PING", False)};
  XSetWMProtocols(dpy, win, protocols, 2);
  const long pid = (long)getpid();
  XChangeProperty(dpy, win, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  (const unsigned char*)&pid, 1);
  XSelectInput(dpy, win, PointerMotionMask | ButtonPressMask | ExposureMask);
  const GC gc = XCreateGC(dpy, win, 0, NULL);

  /* A block of pixels that is not one colour: some X servers put a plain
     block faster than any picture. */
  Visual* visual = DefaultVisual(dpy, screen);
  const int depth = DefaultDepth(dpy, screen);
  XImage* block = XCreateImage(dpy, visual, (unsigned)depth, ZPixmap, 0, NULL, kBlockWidth, kBlockHeight, 32, 0);
  block->data = calloc((size_t)block->bytes_per_line * kBlockHeight, 1);
  unsigned seed = 1;
  for (int y = 0; y < kBlockHeight; ++y)
    for (int x = 0; x < kBlockWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      XPutPixel(block, x, y, (seed >> 16) & 1 ? WhitePixel(dpy, screen) : BlackPixel(dpy, screen));
    }

  XMapWindow(dpy, win);
  XFlush(dpy);
  int lastRow = -1, lastCol = -1;
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MotionNotify || e.type == ButtonPress) {
      const int x = e.type == MotionNotify ? e.xmotion.x : e.xbutton.x;
      const int y = e.type == MotionNotify ? e.xmotion.y : e.xbutton.y;
      const int row = y / kCellHeight, col = x / kCellWidth;
      if (row == lastRow && col == lastCol) continue;
      lastRow = row;
      lastCol = col;
      XPutImage(dpy, win, gc, block, 0, 0, (col - 1) * kCellWidth, (row - 1) * kCellHeight, kBlockWidth,
                kBlockHeight);
      XFlush(dpy);
    } else if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == protocols[1]) {
      /* The ping goes back to the root window, as a window manager expects. */
      e.xclient.window = root;
      XSendEvent(dpy, root, False, StructureNotifyMask | SubstructureNotifyMask | SubstructureRedirectMask, &e);
      XFlush(dpy);
    } else if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == protocols[0]) {
      break;
    }
  }
  XDestroyImage(block);
  XFreeGC(dpy, gc);
  XCloseDisplay(dpy);
  return 0;
}
