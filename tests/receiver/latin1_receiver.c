/* A receiving program with no Hebrew support, as the end-to-end tests need one: a window with
 * one plain text field. Ctrl+V asks the clipboard for its STRING target and shows the bytes as
 * Latin-1 characters, one glyph per byte, left to right, in "Web Hebrew Monospace". With
 * --text it shows the given UTF-8 text the same way instead. Either way it then writes the
 * field, as the X server shows it, to a PPM file, prints the bytes it showed in hex and ends.
 *
 * usage: latin1_receiver --font-dir DIR --shot FILE [--text UTF8]
 */
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { FIELD_X = 10, FIELD_Y = 10, FIELD_W = 300, FIELD_H = 56, MAX_TEXT = 256 };

static int write_shot(Display* dpy, Window win, const char* path) {
    XImage* img = XGetImage(dpy, win, FIELD_X, FIELD_Y, FIELD_W, FIELD_H, AllPlanes, ZPixmap);
    if (!img) return 0;
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fprintf(f, "P6\n%d %d\n255\n", FIELD_W, FIELD_H);
    for (int y = 0; y < FIELD_H; ++y)
        for (int x = 0; x < FIELD_W; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const unsigned char rgb[3] = {(unsigned char)((p & img->red_mask) >> 16),
                                          (unsigned char)((p & img->green_mask) >> 8),
                                          (unsigned char)(p & img->blue_mask)};
            fwrite(rgb, 1, 3, f);
        }
    XDestroyImage(img);
    return fclose(f) == 0;
}

int main(int argc, char** argv) {
    const char *font_dir = NULL, *shot = NULL, *utf8 = NULL;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--font-dir"))
            font_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--shot"))
            shot = argv[i + 1];
        else if (!strcmp(argv[i], "--text"))
            utf8 = argv[i + 1];
    }
    if (!font_dir || !shot) {
        fprintf(stderr, "usage: %s --font-dir DIR --shot FILE [--text UTF8]\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    FcConfigAppFontAddDir(NULL, (const FcChar8*)font_dir);
    const int screen = DefaultScreen(dpy);
    XftFont* font = XftFontOpenName(dpy, screen, "Web Hebrew Monospace:pixelsize=32");
    FcChar8* family = NULL;
    if (!font || FcPatternGetString(font->pattern, FC_FAMILY, 0, &family) != FcResultMatch ||
        strcmp((const char*)family, "Web Hebrew Monospace") != 0) {
        fprintf(stderr, "Web Hebrew Monospace is not in %s\n", font_dir);
        return 2;
    }

    Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 500, FIELD_W + 20,
                                     FIELD_H + 20, 0, 0, 0xC0C0C0);
    XStoreName(dpy, win, "Latin-1 receiver");
    XSelectInput(dpy, win, ExposureMask | KeyPressMask);
    XMapWindow(dpy, win);
    Visual* visual = DefaultVisual(dpy, screen);
    Colormap colormap = DefaultColormap(dpy, screen);
    XftDraw* draw = XftDrawCreate(dpy, win, visual, colormap);
    XftColor black, white;
    XftColorAllocName(dpy, visual, colormap, "black", &black);
    XftColorAllocName(dpy, visual, colormap, "white", &white);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom received = XInternAtom(dpy, "RECEIVED", False);

    unsigned char text[MAX_TEXT];
    int length = 0, have_text = 0;
    if (utf8) {
        length = (int)strlen(utf8) < MAX_TEXT ? (int)strlen(utf8) : MAX_TEXT;
        memcpy(text, utf8, (size_t)length);
        have_text = 1;
    }
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == KeyPress && (e.xkey.state & ControlMask) &&
            XLookupKeysym(&e.xkey, 0) == XK_v) {
            XConvertSelection(dpy, clipboard, XA_STRING, received, win, e.xkey.time);
            continue;
        }
        if (e.type == SelectionNotify) {
            if (e.xselection.property == None) {
                fprintf(stderr, "the clipboard has no STRING\n");
                return 1;
            }
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = NULL;
            XGetWindowProperty(dpy, win, received, 0, MAX_TEXT / 4, True, AnyPropertyType, &type,
                               &format, &items, &after, &data);
            if (type != XA_STRING || format != 8) {
                fprintf(stderr, "the clipboard answered with another type\n");
                return 1;
            }
            length = items < MAX_TEXT ? (int)items : MAX_TEXT;
            memcpy(text, data, (size_t)length);
            XFree(data);
            have_text = 1;
        } else if (!(e.type == Expose && e.xexpose.count == 0)) {
            continue;
        }
        XftDrawRect(draw, &white, FIELD_X, FIELD_Y, FIELD_W, FIELD_H);
        const int baseline = FIELD_Y + (FIELD_H + font->ascent - font->descent) / 2;
        if (utf8)
            XftDrawStringUtf8(draw, &black, font, FIELD_X + 8, baseline, text, length);
        else
            XftDrawString8(draw, &black, font, FIELD_X + 8, baseline, text, length);
        XSync(dpy, False);
        if (have_text) {
            if (!write_shot(dpy, win, shot)) return 1;
            for (int i = 0; i < length; ++i) printf("%s%02x", i ? " " : "", text[i]);
            printf("\n");
            return 0;
        }
    }
}
