// SPDX-License-Identifier: GPL-3.0-or-later
/* A receiving program with no Hebrew support, as the end-to-end tests need one: a window with
 * plain text fields, one under the other. Each Ctrl+V asks the clipboard for its STRING target
 * and shows the bytes in the next field as Latin-1 characters, one glyph per byte, left to
 * right, in "Web Hebrew Monospace", and prints them in hex on a line of their own. Once every
 * field holds text it writes each field, as the X server shows it, to PREFIX-N.ppm (N from 1)
 * and ends; with --stay it then stays open until it is closed, for a picture of the window.
 * --label gives the next field a caption above it.
 *
 * The fonts are added file by file: fontconfig keeps no cache of them.
 *
 * usage: latin1_receiver --font-dir DIR --shot PREFIX [--fields N] [--label TEXT]... [--stay]
 */
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    MARGIN = 10,
    LABEL_H = 22,
    FIELD_W = 300,
    FIELD_H = 56,
    MAX_FIELDS = 4,
    MAX_TEXT = 256,
    MAX_PATH = 4096
};

static int field_top(int i, int labelled) {
    return MARGIN + i * (FIELD_H + MARGIN + (labelled ? LABEL_H : 0)) + (labelled ? LABEL_H : 0);
}

static int write_shot(Display* dpy, Window win, int top, const char* path) {
    XImage* img = XGetImage(dpy, win, MARGIN, top, FIELD_W, FIELD_H, AllPlanes, ZPixmap);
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

/* Adds every .ttf file of the folder to fontconfig's fonts for this program alone. */
static int add_fonts(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return 0;
    int added = 0;
    for (struct dirent* e; (e = readdir(dir));) {
        const size_t n = strlen(e->d_name);
        if (n < 4 || strcmp(e->d_name + n - 4, ".ttf") != 0) continue;
        char path[MAX_PATH];
        if (snprintf(path, sizeof path, "%s/%s", folder, e->d_name) >= (int)sizeof path) continue;
        added += FcConfigAppFontAddFile(NULL, (const FcChar8*)path) ? 1 : 0;
    }
    closedir(dir);
    return added;
}

int main(int argc, char** argv) {
    const char *font_dir = NULL, *shot = NULL;
    const char* labels[MAX_FIELDS] = {0};
    int fields = 1, nlabels = 0, stay = 0;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--stay")) {
            stay = 1;
            continue;
        }
        if (i + 1 >= argc) break;
        if (!strcmp(argv[i], "--font-dir"))
            font_dir = argv[++i];
        else if (!strcmp(argv[i], "--shot"))
            shot = argv[++i];
        else if (!strcmp(argv[i], "--fields"))
            fields = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--label") && nlabels < MAX_FIELDS)
            labels[nlabels++] = argv[++i];
    }
    if (!font_dir || !shot || fields < 1 || fields > MAX_FIELDS) {
        fprintf(stderr,
                "usage: %s --font-dir DIR --shot PREFIX [--fields N] [--label TEXT]... [--stay]\n",
                argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    add_fonts(font_dir);
    const int screen = DefaultScreen(dpy);
    XftFont* font = XftFontOpenName(dpy, screen, "Web Hebrew Monospace:pixelsize=32");
    XftFont* small = XftFontOpenName(dpy, screen, "Web Hebrew Monospace:pixelsize=14");
    FcChar8* family = NULL;
    if (!font || !small ||
        FcPatternGetString(font->pattern, FC_FAMILY, 0, &family) != FcResultMatch ||
        strcmp((const char*)family, "Web Hebrew Monospace") != 0) {
        fprintf(stderr, "Web Hebrew Monospace is not in %s\n", font_dir);
        return 2;
    }

    const int labelled = nlabels > 0;
    Window win =
        XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 500, FIELD_W + 2 * MARGIN,
                            field_top(fields, labelled) - (labelled ? LABEL_H : 0), 0, 0, 0xC0C0C0);
    XStoreName(dpy, win, "Latin-1 receiver");
    XSelectInput(dpy, win, ExposureMask | KeyPressMask);
    Atom close = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, win, &close, 1);
    XMapWindow(dpy, win);
    Visual* visual = DefaultVisual(dpy, screen);
    Colormap colormap = DefaultColormap(dpy, screen);
    XftDraw* draw = XftDrawCreate(dpy, win, visual, colormap);
    XftColor black, white;
    XftColorAllocName(dpy, visual, colormap, "black", &black);
    XftColorAllocName(dpy, visual, colormap, "white", &white);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom received = XInternAtom(dpy, "RECEIVED", False);

    unsigned char text[MAX_FIELDS][MAX_TEXT];
    int length[MAX_FIELDS] = {0}, filled = 0;
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == close) return 0;
        if (e.type == KeyPress && (e.xkey.state & ControlMask) &&
            XLookupKeysym(&e.xkey, 0) == XK_v && filled < fields) {
            XConvertSelection(dpy, clipboard, XA_STRING, received, win, e.xkey.time);
            continue;
        }
        if (e.type == SelectionNotify && filled < fields) {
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
            length[filled] = items < MAX_TEXT ? (int)items : MAX_TEXT;
            memcpy(text[filled], data, (size_t)length[filled]);
            XFree(data);
            for (int i = 0; i < length[filled]; ++i)
                printf("%s%02x", i ? " " : "", text[filled][i]);
            printf("\n");
            fflush(stdout);
            ++filled;
        } else if (!(e.type == Expose && e.xexpose.count == 0)) {
            continue;
        }
        for (int f = 0; f < fields; ++f) {
            const int top = field_top(f, labelled);
            if (f < nlabels)
                XftDrawStringUtf8(draw, &black, small, MARGIN, top - 6, (const FcChar8*)labels[f],
                                  (int)strlen(labels[f]));
            XftDrawRect(draw, &white, MARGIN, top, FIELD_W, FIELD_H);
            const int baseline = top + (FIELD_H + font->ascent - font->descent) / 2;
            XftDrawString8(draw, &black, font, MARGIN + 8, baseline, text[f], length[f]);
        }
        XSync(dpy, False);
        if (e.type == SelectionNotify && filled == fields) {
            for (int f = 0; f < fields; ++f) {
                char path[MAX_PATH];
                snprintf(path, sizeof path, "%s-%d.ppm", shot, f + 1);
                if (!write_shot(dpy, win, field_top(f, labelled), path)) return 1;
            }
            if (!stay) return 0;
        }
    }
}
