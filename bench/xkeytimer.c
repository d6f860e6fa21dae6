// SPDX-License-Identifier: GPL-3.0-or-later
/* Times a program from outside, as its user sees it, under an X server without a window
 * manager (Xvfb): keys go in through the XTEST extension and the screen's updates come back
 * through the DAMAGE extension (every drawing request that changes pixels of any window).
 *
 *   xkeytimer [options] -- PROGRAM [ARGS...]
 *
 * One run does, in order:
 *   start-up   fork, then wait for the first image update inside a window the program maps
 *              (matched by _NET_WM_PID); prints the time from fork (and to the window's
 *              map, map_us: a window with a background of its own is filled by the X
 *              server at once, which is no frame of the program's), the CPU time the
 *              program has used by then (steadier than the wall time on a busy machine) and
 *              its peak resident memory (VmHWM) at that moment.
 *   settle     wait until the screen has been still for a while; optional preparation keys
 *              (--prep), e.g. a paste that loads a long line, then settle again.
 *   latency    --latency N keys, one at a time: each key is sent only once the screen has been
 *              still for --quiet ms after the previous one; the time from sending the key to the
 *              first image update is its latency. Prints median, 99th percentile and maximum.
 *   cpu        --cpu N keys, each sent once the previous one has produced its image updates
 *              and the screen has been still for --cpu-quiet ms (3 unless told), so every key
 *              gets the program's whole work, none merged with the next; prints the CPU time
 *              (user + system, from /proc/PID/stat) of the program and all its descendants,
 *              and of the X server (--server-pid), per key.
 * Image updates are counted per key in both phases: one update is one drawing request that
 * reached the screen (a damage report, however many rectangles it has).
 *
 * --hold MS holds each key of the latency and CPU phases down for MS ms before letting it go
 * (a typist's key is down for about 60 to 100 ms); without it press and release go out back
 * to back. A held key's latency is still to the first image after its press; its CPU and
 * image updates are those of the press and the release together.
 * --latency-tokens "T1 T2 ..." times these keys in turn instead of the key stream (M-Down,
 * Escape: opening and closing a list) and adds each one's median.
 * --before-exit CMD runs a shell command (a screenshot, say) before the program is ended.
 *
 * Output: one line of name=value pairs on standard output. Errors go to standard error and
 * the exit status is non-zero, also when a key produced no image update at all.
 */
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "xkeys.h"

static xcb_connection_t* conn;
static xcb_window_t root;
static uint8_t damage_event;
static pid_t child;

/* Image updates seen since the counter was last cleared, and when the last one came. */
static long updates;
static int64_t first_update_ns, last_update_ns;
static xcb_window_t windows[64];
static int window_count;
static xcb_window_t mapped_last;
static int64_t first_map_ns;

static int64_t now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

/* Ended from outside (a time limit): the program goes with the timer. */
static void on_term(int sig) {
    (void)sig;
    if (child > 0) kill(child, SIGKILL);
    _exit(124);
}

static void die(const char* what) {
    fprintf(stderr, "xkeytimer: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    exit(1);
}

static pid_t window_pid(xcb_window_t w) {
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, 11, "_NET_WM_PID"), NULL);
    if (!atom) return 0;
    xcb_get_property_reply_t* prop = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, w, atom->atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    free(atom);
    pid_t pid = 0;
    if (prop && xcb_get_property_value_length(prop) == 4)
        pid = (pid_t) * (uint32_t*)xcb_get_property_value(prop);
    free(prop);
    return pid;
}

/* True for the program itself and any process started under it (xterm's shell, Vim). */
static int is_ours(pid_t pid) {
    for (int depth = 0; pid > 1 && depth < 16; ++depth) {
        if (pid == child) return 1;
        char path[64], buf[512];
        snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
        FILE* f = fopen(path, "r");
        if (!f) return 0;
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        buf[n] = 0;
        char* p = strrchr(buf, ')');
        int ppid = 0;
        if (!p || sscanf(p + 2, "%*c %d", &ppid) != 1) return 0;
        pid = ppid;
    }
    return 0;
}

static void handle(xcb_generic_event_t* ev) {
    const uint8_t type = ev->response_type & 0x7f;
    if (type == damage_event + XCB_DAMAGE_NOTIFY) {
        const xcb_damage_notify_event_t* d = (const xcb_damage_notify_event_t*)ev;
        /* The high bit says more rectangles of the same update follow. */
        if (!(d->level & 0x80)) {
            last_update_ns = now_ns();
            if (++updates == 1) first_update_ns = last_update_ns;
        }
    } else if (type == XCB_MAP_NOTIFY) {
        const xcb_map_notify_event_t* m = (const xcb_map_notify_event_t*)ev;
        if (m->event == root && !m->override_redirect && is_ours(window_pid(m->window)) &&
            window_count < 64) {
            if (window_count == 0) first_map_ns = now_ns();
            windows[window_count++] = m->window;
            mapped_last = m->window;
        }
    } else if (type == 0) {
        die("X error");
    }
}

/* Handles events until `deadline`; returns early once `until` (if given) becomes true. */
static int pump(int64_t deadline, int (*until)(void)) {
    const int fd = xcb_get_file_descriptor(conn);
    for (;;) {
        xcb_generic_event_t* ev;
        while ((ev = xcb_poll_for_event(conn))) {
            handle(ev);
            free(ev);
            if (until && until()) return 1;
        }
        if (xcb_connection_has_error(conn)) die("lost the X server");
        if (until && until()) return 1;
        const int64_t left = deadline - now_ns();
        if (left <= 0) return 0;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, (int)((left + 999999) / 1000000));
    }
}

static long target_updates;
static int reached(void) {
    return updates >= target_updates;
}
static int mapped(void) {
    return window_count > 0;
}

/* Waits until no image update has come for `quiet_ms`, at most `max_ms` in all. */
static void settle(int quiet_ms, int max_ms) {
    const int64_t end = now_ns() + (int64_t)max_ms * 1000000;
    last_update_ns = now_ns();
    while (now_ns() < end) {
        const int64_t still = last_update_ns + (int64_t)quiet_ms * 1000000;
        if (!pump(still < end ? still : end, NULL)) {
            if (now_ns() >= still) return;
        }
    }
}

/* ---- keys ---- */

/* The key code that gives `sym`, and whether Shift is needed for it. */
static xcb_keycode_t code_for(xcb_keysym_t sym, int* shift) {
    const xcb_keycode_t code = xkeys_code(sym, shift);
    if (code) return code;
    fprintf(stderr, "xkeytimer: no key for keysym 0x%x\n", sym);
    die("key not on the keyboard");
    return 0;
}

static void fake(uint8_t type, xcb_keycode_t code) {
    xkeys_fake(conn, type, code);
}

enum { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

/* The key codes of a key being pressed: its modifiers, in the order pressed, then the key. */
struct held {
    xcb_keycode_t codes[4];
    int count;
};

static struct held key_down(xcb_keysym_t sym, int mods) {
    int shift = 0;
    const xcb_keycode_t code = code_for(sym, &shift);
    int dummy;
    struct held h = {{0}, 0};
    if (mods & MOD_CTRL) h.codes[h.count++] = code_for(0xffe3, &dummy);             /* Control_L */
    if (mods & MOD_ALT) h.codes[h.count++] = code_for(0xffe9, &dummy);              /* Alt_L */
    if ((mods & MOD_SHIFT) || shift) h.codes[h.count++] = code_for(0xffe1, &dummy); /* Shift_L */
    h.codes[h.count++] = code;
    for (int i = 0; i < h.count; ++i) fake(XCB_KEY_PRESS, h.codes[i]);
    xcb_flush(conn);
    return h;
}

static void key_up(const struct held* h) {
    for (int i = h->count - 1; i >= 0; --i) fake(XCB_KEY_RELEASE, h->codes[i]);
    xcb_flush(conn);
}

static xcb_keysym_t sym_for_char(char c) {
    if (c == '\n') return 0xff0d; /* Return */
    return (unsigned char)c;      /* Latin-1 keysyms are the characters themselves */
}

static long long cpu_of_tree(void);

/* How long a key of the latency and CPU phases is held down, in ms; 0 sends its press and
 * release back to back (they then reach the program together, and a program that repaints
 * on both does so in one pass). */
static int hold_ms;

/* Sends a key and handles events until the first image update after it, at most `limit_s`
 * seconds; `sent` is when the key went out. A held key is let go `hold` ms after its press,
 * the events meanwhile handled. Returns 0 when nothing was drawn in time. */
static int press_until_drawn(xcb_keysym_t sym, int mods, int hold, int limit_s, int64_t* sent) {
    updates = 0;
    target_updates = 1;
    *sent = now_ns();
    const struct held h = key_down(sym, mods);
    if (hold > 0) {
        pump(*sent + (int64_t)hold * 1000000, NULL);
        key_up(&h);
        return updates > 0 || pump(*sent + limit_s * 1000000000LL, reached);
    }
    key_up(&h);
    return pump(*sent + limit_s * 1000000000LL, reached);
}

/* A key token: [C-][M-][S-]NAME, NAME one character or a key name. */
static void parse_token(const char* tok, xcb_keysym_t* sym_out, int* mods_out) {
    int mods = 0;
    for (;;) {
        if (!strncmp(tok, "C-", 2) && tok[2])
            mods |= MOD_CTRL;
        else if (!strncmp(tok, "M-", 2) && tok[2])
            mods |= MOD_ALT;
        else if (!strncmp(tok, "S-", 2) && tok[2])
            mods |= MOD_SHIFT;
        else
            break;
        tok += 2;
    }
    static const struct {
        const char* name;
        xcb_keysym_t sym;
    } names[] = {{"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},  {"BackSpace", 0xff08},
                 {"Home", 0xff50},   {"End", 0xff57},    {"Left", 0xff51}, {"Right", 0xff53},
                 {"Up", 0xff52},     {"Down", 0xff54},   {"F4", 0xffc1},   {"space", 0x20}};
    xcb_keysym_t sym = 0;
    if (strlen(tok) == 1) sym = (unsigned char)tok[0];
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (!strcmp(tok, names[i].name)) sym = names[i].sym;
    if (!sym) die("unknown key name");
    *sym_out = sym;
    *mods_out = mods;
}

/* A preparation token: a key token, then "wait:MS" to give the key up to ten minutes to
 * draw (a paste of a large text) and then wait until the screen has been still for MS
 * milliseconds. Without it a key gets up to two seconds to draw something, and the screen
 * must then be still for `quiet_ms`. The stillness asked for must stay under the caret's
 * blinking interval. After "wait:MS" the program must also have used no CPU time for MS. */
static void prep_token(const char* tok, const char* next, int quiet_ms) {
    if (!strncmp(tok, "wait:", 5)) return;
    const int long_wait = next && !strncmp(next, "wait:", 5);
    xcb_keysym_t sym;
    int mods;
    parse_token(tok, &sym, &mods);
    int64_t t0;
    press_until_drawn(sym, mods, 0, long_wait ? 600 : 2, &t0);
    if (!long_wait) {
        settle(quiet_ms, 600000);
        return;
    }
    /* A large paste may go on long after its first image: wait until the program has used
     * no CPU time, and the screen has been still, for MS milliseconds. */
    const int ms = atoi(next + 5);
    const int64_t end = t0 + 600 * 1000000000LL;
    for (;;) {
        settle(ms, 600000);
        const long long before = cpu_of_tree();
        pump(now_ns() + (int64_t)ms * 1000000, NULL);
        if (cpu_of_tree() == before || now_ns() > end) break;
    }
}

/* ---- CPU time ---- */

static double ticks;

static long long cpu_of(pid_t pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');
    unsigned long long ut = 0, st = 0;
    if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut, &st) != 2)
        return 0;
    return (long long)(ut + st);
}

/* CPU ticks of the program and every process under it. */
static long long cpu_of_tree(void) {
    long long sum = 0;
    DIR* d = opendir("/proc");
    struct dirent* e;
    while (d && (e = readdir(d)))
        if (isdigit((unsigned char)e->d_name[0])) {
            const pid_t pid = (pid_t)atoi(e->d_name);
            if (is_ours(pid)) sum += cpu_of(pid);
        }
    if (d) closedir(d);
    return sum;
}

static long vm_hwm(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = 0;
    while (f && fgets(line, sizeof line, f))
        if (!strncmp(line, "VmHWM:", 6)) kb = atol(line + 6);
    if (f) fclose(f);
    return kb;
}

static int cmp_ll(const void* a, const void* b) {
    const long long x = *(const long long*)a, y = *(const long long*)b;
    return x < y ? -1 : x > y;
}

static char* read_keys(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) die("cannot read the key file");
    static char buf[1 << 20];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    return buf;
}

int main(int argc, char** argv) {
    int latency_keys = 0, cpu_keys = 0, quiet_ms = 30, start_quiet_ms = 300, cpu_quiet_ms = 3;
    pid_t server = 0;
    const char* keys = "abgdhozHtiCclMmNnsyPpXxkrST ";
    const char* prep = NULL;
    const char* before_exit = NULL;
    int focus_last = 0;
    char* tokens[16];
    int token_count = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--"); ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (!strcmp(a, "--latency"))
            latency_keys = atoi(v), ++i;
        else if (!strcmp(a, "--cpu"))
            cpu_keys = atoi(v), ++i;
        else if (!strcmp(a, "--quiet"))
            quiet_ms = atoi(v), ++i;
        else if (!strcmp(a, "--cpu-quiet"))
            cpu_quiet_ms = atoi(v), ++i;
        else if (!strcmp(a, "--hold"))
            hold_ms = atoi(v), ++i;
        else if (!strcmp(a, "--start-quiet"))
            start_quiet_ms = atoi(v), ++i;
        else if (!strcmp(a, "--server-pid"))
            server = (pid_t)atoi(v), ++i;
        else if (!strcmp(a, "--keys"))
            keys = v, ++i;
        else if (!strcmp(a, "--key-file"))
            keys = read_keys(v), ++i;
        else if (!strcmp(a, "--prep"))
            prep = v, ++i;
        else if (!strcmp(a, "--focus-last"))
            focus_last = 1;
        else if (!strcmp(a, "--latency-tokens")) {
            for (char* t = strtok(strdup(v), " "); t && token_count < 16; t = strtok(NULL, " "))
                tokens[token_count++] = t;
            ++i;
        } else if (!strcmp(a, "--before-exit"))
            before_exit = v, ++i;
        else
            die("unknown option");
    }
    if (i + 1 >= argc) die("usage: xkeytimer [options] -- PROGRAM [ARGS...]");
    char** program = argv + i + 1;
    if (!*keys) die("no keys");
    ticks = (double)sysconf(_SC_CLK_TCK);
    signal(SIGTERM, on_term);
    signal(SIGINT, on_term);

    conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(conn)) die("cannot open the display");
    root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn, &xcb_damage_id);
    if (!ext || !ext->present) die("no DAMAGE extension");
    damage_event = ext->first_event;
    free(xcb_damage_query_version_reply(conn, xcb_damage_query_version(conn, 1, 1), NULL));
    ext = xcb_get_extension_data(conn, &xcb_test_id);
    if (!ext || !ext->present) die("no XTEST extension");
    if (!xkeys_load(conn)) die("no keyboard mapping");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    /* Raw rectangles on the root window: every drawing into any window is reported. */
    xcb_damage_create(conn, xcb_generate_id(conn), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL)); /* all set up */

    /* ---- start-up ---- */
    const int64_t t_fork = now_ns();
    child = fork();
    if (child == 0) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        execvp(program[0], program);
        _exit(127);
    }
    if (child < 0) die("fork failed");
    if (!pump(t_fork + 30 * 1000000000LL, mapped)) die("no window within 30 s");
    updates = 0;
    target_updates = 1;
    if (!pump(t_fork + 30 * 1000000000LL, reached)) die("no image within 30 s");
    const int64_t t_first = last_update_ns;
    const long rss_kb = vm_hwm(child);
    const double startup_cpu_us = (double)cpu_of_tree() * 1e6 / ticks;
    printf("startup_us=%.0f map_us=%.0f startup_cpu_us=%.0f rss_kb=%ld",
           (double)(t_first - t_fork) / 1000, (double)(first_map_ns - t_fork) / 1000,
           startup_cpu_us, rss_kb);
    fflush(stdout);

    settle(start_quiet_ms, 20000);
    xcb_window_t target = windows[0];
    xcb_set_input_focus(conn, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
    xcb_flush(conn);
    settle(start_quiet_ms, 20000);
    if (prep) {
        char* copy = strdup(prep);
        char* list[64];
        int n = 0;
        for (char* tok = strtok(copy, " "); tok && n < 64; tok = strtok(NULL, " ")) list[n++] = tok;
        for (int t = 0; t < n; ++t) {
            prep_token(list[t], t + 1 < n ? list[t + 1] : NULL, quiet_ms * 3);
            if (focus_last && mapped_last != target) {
                target = mapped_last;
                settle(start_quiet_ms, 20000);
                xcb_set_input_focus(conn, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
                xcb_flush(conn);
                settle(start_quiet_ms, 20000);
            }
        }
        free(copy);
        settle(start_quiet_ms, 20000);
    }

    const size_t nkeys = strlen(keys);
    int missed = 0;
    /* ---- latency, one key at a time ---- */
    if (latency_keys > 0) {
        long long* lat = malloc(sizeof *lat * (size_t)latency_keys);
        long total_updates = 0;
        for (int k = 0; k < latency_keys; ++k) {
            settle(quiet_ms, 10000);
            xcb_keysym_t sym = sym_for_char(keys[(size_t)k % nkeys]);
            int mods = 0;
            if (token_count) parse_token(tokens[k % token_count], &sym, &mods);
            int64_t t0;
            if (!press_until_drawn(sym, mods, hold_ms, 5, &t0)) {
                ++missed;
                lat[k] = 5000000000LL;
                continue;
            }
            lat[k] = first_update_ns - t0;
            settle(quiet_ms, 10000);
            total_updates += updates;
        }
        for (int t = 0; t < token_count; ++t) {
            long long* own = malloc(sizeof *own * (size_t)latency_keys);
            int n = 0;
            for (int k = t; k < latency_keys; k += token_count) own[n++] = lat[k];
            if (n) {
                qsort(own, (size_t)n, sizeof *own, cmp_ll);
                printf(" lat_token%d_med_us=%.1f", t, (double)own[(n - 1) / 2] / 1000);
            }
            free(own);
        }
        qsort(lat, (size_t)latency_keys, sizeof *lat, cmp_ll);
        const int p99 = (latency_keys * 99 + 99) / 100 - 1;
        printf(" lat_med_us=%.1f lat_p99_us=%.1f lat_max_us=%.1f lat_updates_per_key=%.2f",
               (double)lat[(latency_keys - 1) / 2] / 1000, (double)lat[p99] / 1000,
               (double)lat[latency_keys - 1] / 1000, (double)total_updates / latency_keys);
        free(lat);
    }

    /* ---- CPU per key while typing ---- */
    if (cpu_keys > 0) {
        settle(quiet_ms * 3, 10000);
        const long long prog0 = cpu_of_tree(), x0 = server ? cpu_of(server) : 0;
        const int64_t w0 = now_ns();
        long total_updates = 0;
        for (int k = 0; k < cpu_keys; ++k) {
            int64_t t0;
            if (!press_until_drawn(sym_for_char(keys[(size_t)k % nkeys]), 0, hold_ms, 5, &t0))
                ++missed;
            settle(cpu_quiet_ms, 10000);
            total_updates += updates;
        }
        updates = 0;
        settle(200, 60000);
        total_updates += updates;
        const int64_t w1 = now_ns() - 200 * 1000000LL;
        const long long prog1 = cpu_of_tree(), x1 = server ? cpu_of(server) : 0;
        const double per = 1e6 / ticks / cpu_keys;
        printf(" cpu_prog_us=%.1f cpu_x_us=%.1f cpu_us=%.1f wall_us=%.1f updates_per_key=%.2f",
               (double)(prog1 - prog0) * per, (double)(x1 - x0) * per,
               (double)(prog1 - prog0 + x1 - x0) * per, (double)(w1 - w0) / 1000 / cpu_keys,
               (double)total_updates / cpu_keys);
    }
    printf(" missed=%d\n", missed);
    fflush(stdout);
    if (before_exit && system(before_exit) != 0)
        fprintf(stderr, "xkeytimer: %s failed\n", before_exit);
    kill(child, SIGTERM);
    int status;
    for (int t = 0; t < 40 && waitpid(child, &status, WNOHANG) == 0; ++t) usleep(50000);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    xcb_disconnect(conn);
    return missed ? 3 : 0;
}
