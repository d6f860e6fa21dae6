// SPDX-License-Identifier: GPL-3.0-or-later
/* Runs a program on a new pseudo-terminal of 80 columns and 24 rows and copies what it writes
 * there to standard output, until it ends. Nothing is typed into the terminal (its input
 * stays open and empty), so a program reading keys from elsewhere never sees the end of
 * its input.
 *
 *   ptyrun PROGRAM [ARGS...]     exits with the program's status
 */
#define _GNU_SOURCE
#include <errno.h>
#include <pty.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: ptyrun PROGRAM [ARGS...]\n");
        return 2;
    }
    struct winsize size = {24, 80, 0, 0};
    int master;
    const pid_t pid = forkpty(&master, NULL, NULL, &size);
    if (pid < 0) {
        perror("ptyrun: forkpty");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) {
            if (fwrite(buf, 1, (size_t)n, stdout) != (size_t)n) break;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break; /* EIO: the terminal's last writer has gone */
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
