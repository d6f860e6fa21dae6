// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows program of the 8-bit kind, for the end-to-end run under wine. It puts its text on
// the clipboard as CF_TEXT alone, as such programs do, or reads the clipboard's text as such a
// program and a Unicode one would; either way it says the code page it runs under.
//   cftext_owner HEX-BYTES    puts the bytes (e.g. 51e0fa) as CF_TEXT
//   cftext_owner --read       prints CF_TEXT's bytes, CF_UNICODETEXT's UTF-16 units and the
//                             CF_LOCALE, each in hex on a line of its own
// The first line printed is "code page N". Exit status 0, or 1 when the clipboard is refused.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HWND ownWindow() {
    return CreateWindowExA(0, "STATIC", "cftext owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

int put(const char* hex) {
    std::string bytes;
    for (const char* p = hex; *p; p += 2) {
        unsigned value = 0;
        if (std::sscanf(p, "%2x", &value) != 1) return 2;
        bytes.push_back(static_cast<char>(value));
    }
    const HWND window = ownWindow();
    if (!window || !OpenClipboard(window)) return 1;
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    bool done = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_TEXT, memory) != nullptr;
        if (!done) GlobalFree(memory);
    }
    CloseClipboard();
    return done ? 0 : 1;
}

// The units of a NUL-ended clipboard format, in hex, the NUL left out.
template <typename Unit> void printUnits(const char* name, UINT format, const char* form) {
    std::printf("%s", name);
    if (const HANDLE handle = GetClipboardData(format)) {
        const auto* units = static_cast<const Unit*>(GlobalLock(handle));
        const std::size_t size = GlobalSize(handle) / sizeof(Unit);
        for (std::size_t i = 0; units && i < size && units[i] != 0; ++i)
            std::printf(form, static_cast<unsigned>(units[i]));
        GlobalUnlock(handle);
    }
    std::printf("\n");
}

int read() {
    const HWND window = ownWindow();
    if (!window || !OpenClipboard(window)) return 1;
    printUnits<unsigned char>("text", CF_TEXT, " %02x");
    printUnits<wchar_t>("unicode", CF_UNICODETEXT, " %04x");
    std::printf("locale");
    if (const HANDLE handle = GetClipboardData(CF_LOCALE)) {
        if (const auto* locale = static_cast<const LCID*>(GlobalLock(handle))) {
            std::printf(" %04lx", static_cast<unsigned long>(*locale));
            GlobalUnlock(handle);
        }
    }
    std::printf("\n");
    CloseClipboard();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "--read") != 0 && std::strlen(argv[1]) % 2 != 0)) {
        std::fprintf(stderr, "usage: cftext_owner HEX-BYTES | --read\n");
        return 2;
    }
    std::printf("code page %u\n", GetACP());
    const int status = std::strcmp(argv[1], "--read") == 0 ? read() : put(argv[1]);
    std::fflush(stdout);
    return status;
}
