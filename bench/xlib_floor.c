// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor for the outside-in timer: a bare Xlib program that holds one line of text and
 * draws the whole line again, with the X server's core font, on every key (the key's character
 * appended; Enter empties the line). No toolkit, no text layout, no image handed to the
 * server: the least a program can do to show a typed line, and what no real editor beats.
 * Its window is of Zemba's size and carries _NET_WM_PID, which the timer finds it by. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    const int s = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 513, 229, 0, BlackPixel(d, s),
                                         WhitePixel(d, s));
    XStoreName(d, w, "floor");
    const long pid = (long)getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char*)&pid, 1);
    XSelectInput(d, w, ExposureMask | KeyPressMask);
    XFontStruct* font = XLoadQueryFont(d, "fixed");
    const GC gc = XCreateGC(d, w, 0, NULL);
    if (font) XSetFont(d, gc, font->fid);
    XSetForeground(d, gc, BlackPixel(d, s));
    XMapWindow(d, w);
    static char line[1 << 20];
    int n = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == KeyPress) {
            char typed[8];
            KeySym key = NoSymbol;
            const int k = XLookupString(&e.xkey, typed, sizeof typed, &key, NULL);
            if (key == XK_Return)
                n = 0;
            else if (k == 1 && n < (int)sizeof line)
                line[n++] = typed[0];
            else
                continue;
        } else if (e.type != Expose || e.xexpose.count != 0) {
            continue;
        }
        XClearArea(d, w, 0, 190, 513, 20, False);
        XDrawString(d, w, gc, 8, 205, line, n);
        XFlush(d);
    }
}
