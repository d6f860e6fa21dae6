// zemba-clipboard: keeps what Zemba copied on the X11 clipboard, in a small process of its
// own, so that the copy outlives the window that made it.
//
// Zemba starts it for each copy with a socket as standard input and writes the copy there:
//     "ZEMBA-CLIPBOARD 1\n" <bytes length> " " <unicode length> "\n" <bytes> <unicode>
// The 8-bit bytes are served as STRING, TEXT and text/plain;charset=ISO-8859-8, the Unicode
// text (UTF-8) as UTF8_STRING, text/plain and text/plain;charset=utf-8. Once it owns the
// clipboard it answers "ready\n" on the socket and goes into the background. It ends as soon as
// another program takes the clipboard. When Zemba ends (the socket closes) while it still owns
// it, a clipboard manager that runs is asked to keep the text (SAVE_TARGETS, for up to a
// second); without one it goes on serving until another program takes the clipboard.
#include "xcbutil.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zemba::x11;

constexpr int kSocket = 0; // standard input: the socket from Zemba
// The most the copy may hold, as text and as bytes together; more is not a copy of Zemba's.
constexpr std::size_t kMost = std::size_t{1} << 31;
// A transfer in chunks whose receiver stops taking them is given up after this long.
constexpr auto kChunkPatience = std::chrono::seconds(30);

bool readExactly(int fd, char* to, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::read(fd, to, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    while (line.size() < 64) {
        if (!readExactly(fd, &c, 1)) return false;
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

struct Copy {
    std::string bytes, unicode;
};

bool readCopy(Copy& copy) {
    std::string line;
    if (!readLine(kSocket, line) || line != "ZEMBA-CLIPBOARD 1") return false;
    if (!readLine(kSocket, line)) return false;
    unsigned long long bytes = 0, unicode = 0;
    char end = 0;
    if (std::sscanf(line.c_str(), "%llu %llu%c", &bytes, &unicode, &end) != 2) return false;
    if (bytes > kMost || unicode > kMost - bytes) return false;
    copy.bytes.resize(bytes);
    copy.unicode.resize(unicode);
    return readExactly(kSocket, copy.bytes.data(), bytes) &&
           readExactly(kSocket, copy.unicode.data(), unicode);
}

// A transfer in chunks under way: the receiver's property gets the next chunk each time the
// receiver deletes it, an empty one last.
struct Chunked {
    xcb_window_t requestor;
    xcb_atom_t property, type;
    const std::string* data;
    std::size_t sent;
    Clock::time_point touched;
};

class Keeper {
public:
    Keeper(xcb_connection_t* c, int screen, Copy copy) : c_(c), copy_(std::move(copy)) {
        window_ = makeWindow(c, rootOf(c, screen));
        clipboard_ = atom(c, "CLIPBOARD");
        targets_ = atom(c, "TARGETS");
        timestamp_ = atom(c, "TIMESTAMP");
        multiple_ = atom(c, "MULTIPLE");
        incr_ = atom(c, "INCR");
        atomPair_ = atom(c, "ATOM_PAIR");
        integer_ = atom(c, "INTEGER");
        manager_ = atom(c, "CLIPBOARD_MANAGER");
        saveTargets_ = atom(c, "SAVE_TARGETS");
        text_ = atom(c, "TEXT");
        utf8_ = atom(c, "UTF8_STRING");
        raw_ = atom(c, "text/plain;charset=ISO-8859-8");
        plain_ = atom(c, "text/plain");
        plainUtf8_ = atom(c, "text/plain;charset=utf-8");
        // Larger data goes in chunks: at most a quarter of what one request may carry.
        const std::size_t most = std::size_t{xcb_get_maximum_request_length(c)} * 4;
        chunk_ = std::min<std::size_t>(std::size_t{1} << 20, most / 4);
    }

    bool own() {
        time_ = serverTime(c_, window_, Clock::now() + std::chrono::seconds(1));
        xcb_set_selection_owner(c_, window_, clipboard_, time_);
        auto* owner =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr);
        const bool owns = owner && owner->owner == window_;
        std::free(owner);
        return owns;
    }

    // Serves until another program takes the clipboard, or the manager took the copy.
    void run() {
        bool zembaGone = false;
        Clock::time_point saveDeadline{};
        bool saving = false;
        for (;;) {
            xcb_flush(c_);
            if (xcb_connection_has_error(c_)) return;
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool go = handle(e, saving);
                std::free(e);
                if (go) return;
            }
            if (xcb_connection_has_error(c_)) return;
            xcb_flush(c_);
            dropStalled();

            if (saving && Clock::now() >= saveDeadline) saving = false; // keep serving
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0},
                             {zembaGone ? -1 : kSocket, POLLIN, 0}};
            int wait = chunked_.empty() ? -1 : 1000;
            if (saving)
                wait = static_cast<int>(
                    std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               saveDeadline - Clock::now())
                                               .count()));
            if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
            if (!zembaGone && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                char c = 0;
                const ssize_t n = ::read(kSocket, &c, 1);
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                    zembaGone = true;
                    if (!stillOwner()) return;
                    saving = askManagerToSave();
                    saveDeadline = Clock::now() + std::chrono::seconds(1);
                }
            }
        }
    }

private:
    // True when the program should end.
    bool handle(xcb_generic_event_t* e, bool& saving) {
        switch (eventType(e)) {
        case XCB_SELECTION_CLEAR:
            return reinterpret_cast<xcb_selection_clear_event_t*>(e)->selection == clipboard_;
        case XCB_SELECTION_REQUEST:
            serve(*reinterpret_cast<xcb_selection_request_event_t*>(e));
            return false;
        case XCB_SELECTION_NOTIFY: {
            // The clipboard manager's answer to SAVE_TARGETS: it holds the copy now.
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
            if (saving && n->requestor == window_ && n->selection == manager_ &&
                n->target == saveTargets_) {
                saving = false;
                return n->property != XCB_ATOM_NONE;
            }
            return false;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (p->state == XCB_PROPERTY_DELETE) nextChunk(p->window, p->atom);
            return false;
        }
        default: return false;
        }
    }

    bool stillOwner() {
        auto* owner =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr);
        const bool owns = owner && owner->owner == window_;
        std::free(owner);
        return owns;
    }

    bool askManagerToSave() {
        auto* manager =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, manager_), nullptr);
        const bool runs = manager && manager->owner != XCB_WINDOW_NONE;
        std::free(manager);
        if (!runs) return false;
        xcb_convert_selection(c_, window_, manager_, saveTargets_, atom(c_, "ZEMBA_SAVED"),
                              XCB_CURRENT_TIME);
        xcb_flush(c_);
        return true;
    }

    // The data and its type for a target; nullptr for a target not offered.
    const std::string* dataFor(xcb_atom_t target, xcb_atom_t& type) const {
        if (target == XCB_ATOM_STRING || target == text_ || target == raw_) {
            type = target == text_ ? xcb_atom_t{XCB_ATOM_STRING} : target;
            return &copy_.bytes;
        }
        if (target == utf8_ || target == plain_ || target == plainUtf8_) {
            type = target;
            return &copy_.unicode;
        }
        return nullptr;
    }

    std::vector<xcb_atom_t> offered() const {
        return {targets_, timestamp_, multiple_, XCB_ATOM_STRING, text_,
                raw_,     utf8_,      plain_,    plainUtf8_};
    }

    // Writes one target into the requestor's property; false when it is not offered.
    bool write(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, bool mayChunk) {
        if (target == targets_) {
            const auto list = offered();
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(list.size()), list.data());
            return true;
        }
        if (target == timestamp_) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, integer_, 32, 1,
                                &time_);
            return true;
        }
        xcb_atom_t type = XCB_ATOM_NONE;
        const std::string* data = dataFor(target, type);
        if (!data) return false;
        if (data->size() <= chunk_) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                                static_cast<uint32_t>(data->size()), data->data());
            return true;
        }
        if (!mayChunk) return false;
        // In chunks: the requestor's property changes are watched from now on.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &events);
        const auto size = static_cast<uint32_t>(std::min<std::size_t>(data->size(), UINT32_MAX));
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1, &size);
        std::erase_if(chunked_, [&](const Chunked& t) {
            return t.requestor == requestor && t.property == property;
        });
        chunked_.push_back({requestor, property, type, data, 0, Clock::now()});
        return true;
    }

    void serve(const xcb_selection_request_event_t& r) {
        // Old requestors name no property: the target's name stands for it.
        const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
        bool done = false;
        if (r.selection == clipboard_) {
            done = r.target == multiple_ ? serveMultiple(r.requestor, property)
                                         : write(r.requestor, r.target, property, true);
        }
        notifyRequestor(c_, r, done ? property : xcb_atom_t{XCB_ATOM_NONE});
    }

    // MULTIPLE: the property holds pairs of target and property; each is written, and a pair
    // whose target is not offered gets None for its property.
    bool serveMultiple(xcb_window_t requestor, xcb_atom_t property) {
        auto* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, requestor, property, atomPair_, 0, 1024), nullptr);
        if (!r || r->format != 32) {
            std::free(r);
            return false;
        }
        const auto* value = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        std::vector<xcb_atom_t> pairs(value, value + xcb_get_property_value_length(r) / 4);
        std::free(r);
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (!write(requestor, pairs[i], pairs[i + 1], false)) pairs[i + 1] = XCB_ATOM_NONE;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, atomPair_, 32,
                            static_cast<uint32_t>(pairs.size()), pairs.data());
        return true;
    }

    void nextChunk(xcb_window_t window, xcb_atom_t property) {
        const auto it = std::find_if(chunked_.begin(), chunked_.end(), [&](const Chunked& t) {
            return t.requestor == window && t.property == property;
        });
        if (it == chunked_.end()) return;
        const std::size_t n = std::min(chunk_, it->data->size() - it->sent);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, property, it->type, 8,
                            static_cast<uint32_t>(n), it->data->data() + it->sent);
        it->sent += n;
        it->touched = Clock::now();
        if (n == 0) { // the empty chunk ends the transfer
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &none);
            chunked_.erase(it);
        }
    }

    void dropStalled() {
        const auto now = Clock::now();
        std::erase_if(chunked_, [&](const Chunked& t) { return now - t.touched > kChunkPatience; });
    }

    xcb_connection_t* c_;
    Copy copy_;
    xcb_window_t window_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    xcb_atom_t clipboard_, targets_, timestamp_, multiple_, incr_, atomPair_, integer_, manager_,
        saveTargets_, text_, utf8_, raw_, plain_, plainUtf8_;
    std::size_t chunk_;
    std::vector<Chunked> chunked_;
};

void say(const char* text) {
    const std::size_t n = std::strlen(text);
    (void)!::write(kSocket, text, n);
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    ::closefrom(3); // nothing of Zemba's is held open here but the socket
    // Into the background at once: Zemba waits for this first process only, which ends here.
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child > 0) return 0;
    ::setsid();
    if (::chdir("/") != 0) return 1;

    Copy copy;
    if (!readCopy(copy)) return 1;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        say("no display\n");
        return 1;
    }
    Keeper keeper(c, screen, std::move(copy));
    if (!keeper.own()) {
        say("not the owner\n");
        return 1;
    }
    say("ready\n");
    // Nothing is written to the terminal Zemba may have been started from, which may be gone.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    keeper.run();
    xcb_disconnect(c);
    return 0;
}
