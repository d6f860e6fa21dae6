// SPDX-License-Identifier: GPL-3.0-or-later
/* Times a copy from outside, as the program that pastes it sees it, under an X server without a
 * window manager (Xvfb): the copy key goes in through XTEST, the new owner of the clipboard is
 * seen through XFIXES, and the text is then asked for as STRING.
 *
 *   xcopytimer [options] -- PROGRAM [ARGS...]
 *
 * It starts the program, waits for its window (matched by _NET_WM_PID), gives it the keyboard
 * focus and types the preparation keys (--prep "T1 T2 ...", tokens as "a", "ctrl+a",
 * "alt+y"). Then, --warmup copies and --copies N copies of the key --key, each as a person
 * would make it after copying in another program: the timer takes the clipboard itself, waits
 * --quiet ms, sends the key, waits until another window owns the clipboard, asks it for
 * STRING and reads the answer. The time from sending the key to the answer is the copy's
 * latency; the CPU time (user + system) of everything the program started, processes that
 * went into the background and ended included (the timer is their subreaper), and of the X
 * server (--server-pid) is divided by the copies.
 *
 * Output: one line of name=value pairs on standard output: median, 90th percentile and
 * maximum latency in microseconds, CPU per copy of the program's side and of the server, and
 * the bytes of the last answer; of the program's side, the program alone (with what it waited
 * for) too. Errors go to standard error with a non-zero exit status.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include "xkeys.h"

static xcb_connection_t* conn;
static xcb_window_t root, own_window;
static xcb_atom_t clipboard, wm_pid, into;
static uint8_t xfixes_event;
static pid_t child;

static void die(const char* what) {
    fprintf(stderr, "xcopytimer: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    exit(1);
}

static int64_t now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static void sleep_ms(int ms) {
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, (uint16_t)strlen(name), name), NULL);
    if (!r) die("no atom");
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
}

/* The next event within `ms` milliseconds, or NULL. */
static xcb_generic_event_t* next_event(int ms) {
    const int64_t end = now_ns() + (int64_t)ms * 1000000;
    for (;;) {
        xcb_generic_event_t* e = xcb_poll_for_event(conn);
        if (e) return e;
        if (xcb_connection_has_error(conn)) die("the X connection broke");
        const int64_t left = (end - now_ns()) / 1000000;
        if (left <= 0) return NULL;
        struct pollfd pfd = {xcb_get_file_descriptor(conn), POLLIN, 0};
        poll(&pfd, 1, (int)left + 1);
    }
}

/* ---- keys ---- */

/* The key code that gives `sym`, and whether Shift is needed for it. */
static xcb_keycode_t code_for(xcb_keysym_t sym, int* shift) {
    const xcb_keycode_t code = xkeys_code(sym, shift);
    if (!code) die("a key not on the keyboard");
    return code;
}

static void fake(uint8_t type, xcb_keycode_t code) {
    xkeys_fake(conn, type, code);
}

/* A token: a character, optionally after "ctrl+", "alt+" and "shift+". */
static void press_token(const char* token) {
    int ctrl = 0, alt = 0, shift = 0;
    for (;;) {
        if (strncmp(token, "ctrl+", 5) == 0)
            ctrl = 1, token += 5;
        else if (strncmp(token, "alt+", 4) == 0)
            alt = 1, token += 4;
        else if (strncmp(token, "shift+", 6) == 0)
            shift = 1, token += 6;
        else
            break;
    }
    if (strlen(token) != 1) die("a key token is one character after its modifiers");
    int needs_shift = 0, dummy = 0;
    const xcb_keycode_t code = code_for((unsigned char)token[0], &needs_shift);
    xcb_keycode_t m[3];
    int n = 0;
    if (ctrl) m[n++] = code_for(0xffe3, &dummy);
    if (alt) m[n++] = code_for(0xffe9, &dummy);
    if (shift || needs_shift) m[n++] = code_for(0xffe1, &dummy);
    for (int i = 0; i < n; ++i) fake(XCB_KEY_PRESS, m[i]);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    for (int i = n - 1; i >= 0; --i) fake(XCB_KEY_RELEASE, m[i]);
    xcb_flush(conn);
}

/* ---- the program's window ---- */

static xcb_window_t window_of(pid_t pid) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, root), NULL);
    if (!tree) return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, kids[i], wm_pid, XCB_ATOM_CARDINAL, 0, 1), NULL);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, kids[i]), NULL);
        if (p && a && xcb_get_property_value_length(p) == 4 &&
            *(uint32_t*)xcb_get_property_value(p) == (uint32_t)pid &&
            a->map_state == XCB_MAP_STATE_VIEWABLE)
            found = kids[i];
        free(p);
        free(a);
    }
    free(tree);
    return found;
}

/* ---- CPU ---- */

static long ticks;

/* User + system time, in microseconds, of everything the program started: the processes
 * alive under the timer with what they waited for, and those the timer has waited for. */
/* The line /proc/NAME/stat read into `line`, and where its fields after the command's name
   (which may hold spaces and brackets) begin: " S PPID ..."; NULL where there is none. */
static const char* stat_fields(const char* name, char* line, size_t size) {
    char path[300];
    snprintf(path, sizeof path, "/proc/%s/stat", name);
    FILE* f = fopen(path, "r");
    if (!f) return NULL;
    const size_t n = fread(line, 1, size - 1, f);
    fclose(f);
    line[n] = 0;
    return strrchr(line, ')');
}

static long long cpu_of_children(void) {
    while (waitpid(-1, NULL, WNOHANG) > 0) {
    }
    struct rusage ru;
    getrusage(RUSAGE_CHILDREN, &ru);
    long long us = (long long)ru.ru_utime.tv_sec * 1000000 + ru.ru_utime.tv_usec +
                   (long long)ru.ru_stime.tv_sec * 1000000 + ru.ru_stime.tv_usec;
    DIR* proc = opendir("/proc");
    if (!proc) die("no /proc");
    const pid_t self = getpid();
    for (struct dirent* d; (d = readdir(proc));) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
        char line[1024];
        const char* after = stat_fields(d->d_name, line, sizeof line);
        if (!after) continue;
        char state = 0;
        int ppid = 0;
        unsigned long long ut = 0, st = 0, cut = 0, cst = 0;
        if (sscanf(after + 2, "%c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu",
                   &state, &ppid, &ut, &st, &cut, &cst) != 6)
            continue;
        if (ppid != self) continue;
        us += (long long)(ut + st + cut + cst) * 1000000 / ticks;
    }
    closedir(proc);
    return us;
}

static long long cpu_of_pid(pid_t pid);

/* User + system time of the program alone, with what it waited for. */
static long long cpu_of_program(void) {
    return cpu_of_pid(-child);
}

/* User + system time, in microseconds, of `pid`; of its children it waited for too where it is
 * given negative. */
static long long cpu_of_pid(pid_t pid) {
    const int waited = pid < 0;
    if (waited) pid = -pid;
    if (pid <= 0) return 0;
    char path[300], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    const size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = 0;
    const char* after = strrchr(line, ')');
    unsigned long long ut = 0, st = 0, cut = 0, cst = 0;
    if (!after ||
        sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu", &ut,
               &st, &cut, &cst) != 4)
        return 0;
    return (long long)(ut + st + (waited ? cut + cst : 0)) * 1000000 / ticks;
}

/* ---- the clipboard ---- */

/* Takes the clipboard for the timer's own window and waits until XFIXES says so. */
static void take_clipboard(void) {
    xcb_set_selection_owner(conn, own_window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(conn);
    for (;;) {
        xcb_generic_event_t* e = next_event(5000);
        if (!e) die("the timer could not take the clipboard");
        const int type = e->response_type & 0x7f;
        int done = 0;
        if (type == xfixes_event + XCB_XFIXES_SELECTION_NOTIFY)
            done = ((xcb_xfixes_selection_notify_event_t*)e)->owner == own_window;
        free(e);
        if (done) return;
    }
}

/* After the copy key: waits for another owner, asks it for STRING; the bytes of the answer,
 * or -1. */
static long copy_served(int limit_ms) {
    const int64_t end = now_ns() + (int64_t)limit_ms * 1000000;
    int asked = 0;
    for (;;) {
        const int left = (int)((end - now_ns()) / 1000000);
        xcb_generic_event_t* e = left > 0 ? next_event(left) : NULL;
        if (!e) return -1;
        const int type = e->response_type & 0x7f;
        if (!asked && type == xfixes_event + XCB_XFIXES_SELECTION_NOTIFY) {
            const xcb_xfixes_selection_notify_event_t* n = (void*)e;
            if (n->selection == clipboard && n->owner != own_window &&
                n->owner != XCB_WINDOW_NONE) {
                xcb_delete_property(conn, own_window, into);
                xcb_convert_selection(conn, own_window, clipboard, XCB_ATOM_STRING, into,
                                      XCB_CURRENT_TIME);
                xcb_flush(conn);
                asked = 1;
            }
        } else if (asked && type == XCB_SELECTION_NOTIFY) {
            const xcb_selection_notify_event_t* n = (void*)e;
            const int refused = n->property == XCB_ATOM_NONE;
            free(e);
            if (refused) return -1;
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                conn,
                xcb_get_property(conn, 1, own_window, into, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                NULL);
            const long bytes = p ? xcb_get_property_value_length(p) : -1;
            free(p);
            return bytes;
        }
        free(e);
    }
}

static int by_value(const void* a, const void* b) {
    const int64_t x = *(const int64_t*)a, y = *(const int64_t*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    int copies = 200, warmup = 5, quiet = 20;
    pid_t server = 0;
    const char* prep = "";
    const char* key = "alt+y";
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc) die("an option without its value");
        if (!strcmp(argv[i], "--copies"))
            copies = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--warmup"))
            warmup = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--quiet"))
            quiet = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--server-pid"))
            server = (pid_t)atoi(argv[++i]);
        else if (!strcmp(argv[i], "--prep"))
            prep = argv[++i];
        else if (!strcmp(argv[i], "--key"))
            key = argv[++i];
        else
            die("an unknown option");
    }
    if (i + 1 >= argc || copies < 1) die("usage: xcopytimer [options] -- PROGRAM [ARGS...]");
    ticks = sysconf(_SC_CLK_TCK);
    signal(SIGPIPE, SIG_IGN);
    /* Processes the program puts into the background come to the timer, which waits for them. */
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) die("cannot be the subreaper");

    int screen = 0;
    conn = xcb_connect(NULL, &screen);
    if (xcb_connection_has_error(conn)) die("no X display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int s = 0; s < screen; ++s) xcb_screen_next(&it);
    root = it.data->root;
    clipboard = atom("CLIPBOARD");
    wm_pid = atom("_NET_WM_PID");
    into = atom("XCOPYTIMER");
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(conn, &xcb_xfixes_id);
    if (!fixes || !fixes->present) die("no XFIXES");
    xfixes_event = fixes->first_event;
    free(xcb_xfixes_query_version_reply(conn, xcb_xfixes_query_version(conn, 5, 0), NULL));
    own_window = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, own_window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
    xcb_xfixes_select_selection_input(conn, own_window, clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    if (!xkeys_load(conn)) die("no keyboard mapping");

    child = fork();
    if (child < 0) die("cannot fork");
    if (child == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    for (int waited = 0; !(window = window_of(child)); waited += 50) {
        if (waited > 30000) die("the program's window did not come");
        sleep_ms(50);
    }
    sleep_ms(500);
    xcb_set_input_focus(conn, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(conn);
    sleep_ms(200);
    char* tokens = strdup(prep);
    for (char* t = strtok(tokens, " "); t; t = strtok(NULL, " ")) {
        press_token(t);
        sleep_ms(50);
    }
    free(tokens);
    sleep_ms(300);

    int64_t* latency = calloc((size_t)copies, sizeof *latency);
    long long cpu0 = 0, server0 = 0, program0 = 0;
    long bytes = 0;
    for (int n = -warmup; n < copies; ++n) {
        take_clipboard();
        sleep_ms(quiet);
        if (n == 0) {
            cpu0 = cpu_of_children();
            server0 = cpu_of_pid(server);
            program0 = cpu_of_program();
        }
        const int64_t sent = now_ns();
        press_token(key);
        bytes = copy_served(5000);
        if (bytes < 0) die("a copy was not served within 5 s");
        if (n >= 0) latency[n] = (now_ns() - sent) / 1000;
        sleep_ms(quiet);
    }
    /* Processes that end once another program copies have ended when the copies are counted. */
    take_clipboard();
    sleep_ms(200);
    const long long cpu = cpu_of_children() - cpu0;
    const long long server_cpu = cpu_of_pid(server) - server0;
    const long long program_cpu = cpu_of_program() - program0;

    qsort(latency, (size_t)copies, sizeof *latency, by_value);
    printf("copies=%d median_us=%lld p90_us=%lld max_us=%lld cpu_us_per_copy=%.1f "
           "program_us_per_copy=%.1f server_us_per_copy=%.1f total_us_per_copy=%.1f bytes=%ld\n",
           copies, (long long)latency[copies / 2], (long long)latency[copies * 9 / 10],
           (long long)latency[copies - 1], (double)cpu / copies, (double)program_cpu / copies,
           (double)server_cpu / copies, (double)(cpu + server_cpu) / copies, bytes);
    fflush(stdout);

    kill(child, SIGTERM);
    sleep_ms(300);
    /* What is left under the timer (a process still serving a copy) is ended. */
    DIR* proc = opendir("/proc");
    for (struct dirent* d; proc && (d = readdir(proc));) {
        char line[512];
        const char* after = stat_fields(d->d_name, line, sizeof line);
        int ppid = 0;
        if (after && sscanf(after + 2, "%*c %d", &ppid) == 1 && ppid == getpid())
            kill(atoi(d->d_name), SIGKILL);
    }
    if (proc) closedir(proc);
    while (wait(NULL) > 0) {
    }
    xcb_disconnect(conn);
    return 0;
}
