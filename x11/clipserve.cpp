// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipserve.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <poll.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zemba::x11 {

namespace {

// A transfer in chunks whose receiver stops taking them is given up after this long.
constexpr auto kChunkPatience = std::chrono::seconds(30);

// A transfer in chunks under way: the receiver's property gets the next chunk each time the
// receiver deletes it, an empty one last. It holds the copy it is of, which a later copy does
// not end.
struct Chunked {
    xcb_window_t requestor;
    xcb_atom_t property, target, type;
    std::shared_ptr<const Copy> copy;
    const std::string* data;
    std::size_t sent;
    Clock::time_point touched;
};

} // namespace

class ClipboardServer::Impl {
public:
    Impl(xcb_connection_t* c, int screen) : c_(c), copy_(std::make_shared<const Copy>()) {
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
        saved_ = atom(c, "ZEMBA_SAVED");
        timeProperty_ = atom(c, "ZEMBA_TIME");
        text_ = atom(c, "TEXT");
        utf8_ = atom(c, "UTF8_STRING");
        raw_ = atom(c, "text/plain;charset=ISO-8859-8");
        plain_ = atom(c, "text/plain");
        plainUtf8_ = atom(c, "text/plain;charset=utf-8");
        // Larger data goes in chunks: at most a quarter of what one request may carry.
        const std::size_t most = std::size_t{xcb_get_maximum_request_length(c)} * 4;
        chunk_ = std::min<std::size_t>(std::size_t{1} << 20, most / 4);
        idMask_ = xcb_get_setup(c)->resource_id_mask;
    }

    ~Impl() {
        for (xcb_generic_event_t* e : deferred_) std::free(e);
    }

    bool own(Copy copy) {
        copy_ = std::make_shared<const Copy>(std::move(copy));
        readBy_.clear();
        // Requests that come while the time is awaited are served afterwards, of this copy.
        time_ = serverTime(c_, window_, Clock::now() + std::chrono::seconds(1), &deferred_,
                           timeProperty_);
        xcb_set_selection_owner(c_, window_, clipboard_, time_);
        owns_ = stillOwner();
        return owns_;
    }

    void run(const Watch& watch) {
        bool open = watch.fd >= 0;
        Clock::time_point saveDeadline{};
        bool saving = false;
        bool handedOver = false; // the program has gone and a manager was asked to save
        for (;;) {
            xcb_flush(c_);
            if (xcb_connection_has_error(c_)) return;
            const std::size_t read = readBy_.size();
            for (;;) {
                xcb_generic_event_t* e = nullptr;
                if (!deferred_.empty()) {
                    e = deferred_.front();
                    deferred_.pop_front();
                } else if (!(e = xcb_poll_for_event(c_))) {
                    break;
                }
                const bool go = handle(e, saving);
                std::free(e);
                // A copy lost while the next may still come ends nothing.
                if (go && !(open && watch.readable)) return;
            }
            if (xcb_connection_has_error(c_)) return;
            xcb_flush(c_);
            dropStalled();
            // A manager that reads each copy as it is made may finish reading this one after
            // it was asked to save.
            if (handedOver && !saving && readBy_.size() > read && managerHolds()) return;

            if (saving && Clock::now() >= saveDeadline) {
                saving = false;
                if (managerHolds()) return;
                // else serving goes on
            }
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0},
                             {open ? watch.fd : -1, POLLIN, 0}};
            int wait = chunked_.empty() ? -1 : 1000;
            if (saving)
                wait = static_cast<int>(
                    std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               saveDeadline - Clock::now())
                                               .count()));
            if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
            if (open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !stillOpen(watch)) {
                open = false;
                if (!watch.handOver || !owns_ || !stillOwner()) return;
                saving = askManagerToSave();
                handedOver = saving;
                saveDeadline = Clock::now() + std::chrono::seconds(1);
            }
        }
    }

private:
    static bool stillOpen(const Watch& watch) {
        if (watch.readable) return watch.readable();
        char c = 0;
        const ssize_t n = ::read(watch.fd, &c, 1);
        return !(n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN));
    }

    // True when serving should end: the copy was lost, or the manager took it.
    bool handle(xcb_generic_event_t* e, bool& saving) {
        switch (eventType(e)) {
        case XCB_SELECTION_CLEAR: {
            const auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(e);
            if (clear->selection != clipboard_) return false;
            // A clear of an ownership that a later copy has taken again since is old news: one
            // from after the clipboard was last taken is not, the server is asked about others.
            const bool later = static_cast<std::int32_t>(clear->time - time_) > 0;
            owns_ = time_ != XCB_CURRENT_TIME && later ? false : stillOwner();
            return !owns_;
        }
        case XCB_SELECTION_REQUEST:
            serve(*reinterpret_cast<xcb_selection_request_event_t*>(e));
            return false;
        case XCB_SELECTION_NOTIFY: {
            // The clipboard manager's answer to SAVE_TARGETS: it holds the copy now.
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
            if (saving && n->requestor == window_ && n->selection == manager_ &&
                n->target == saveTargets_) {
                saving = false;
                return n->property != XCB_ATOM_NONE || managerHolds();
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

    // The clipboard manager's convention: SAVE_TARGETS is asked for at the time the clipboard
    // was taken, with the targets to save, as atoms, in the property named.
    bool askManagerToSave() {
        auto* manager =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, manager_), nullptr);
        const bool runs = manager && manager->owner != XCB_WINDOW_NONE;
        std::free(manager);
        if (!runs) return false;
        const auto list = saved();
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, saved_, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(list.size()), list.data());
        if (time_ == XCB_CURRENT_TIME)
            time_ = serverTime(c_, window_, Clock::now() + std::chrono::seconds(1), &deferred_,
                               timeProperty_);
        xcb_convert_selection(c_, window_, manager_, saveTargets_, saved_, time_);
        xcb_flush(c_);
        return true;
    }

    // The X client a window belongs to: the part of its id that the server gives each client.
    xcb_window_t clientOf(xcb_window_t window) const { return window & ~idMask_; }

    void readBy(xcb_window_t requestor, xcb_atom_t target) {
        const std::pair<xcb_window_t, xcb_atom_t> read{clientOf(requestor), target};
        if (std::find(readBy_.begin(), readBy_.end(), read) == readBy_.end())
            readBy_.push_back(read);
    }

    // Some clipboard managers answer no SAVE_TARGETS: they read every copy as it is made and
    // take the clipboard over once its owner has gone. One that has read each target to save
    // of this copy holds it already, and serving may end.
    bool managerHolds() {
        auto* manager =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, manager_), nullptr);
        const xcb_window_t window = manager ? manager->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(manager);
        if (window == XCB_WINDOW_NONE) return false;
        const auto list = saved();
        return std::all_of(list.begin(), list.end(), [&](xcb_atom_t target) {
            return std::find(readBy_.begin(), readBy_.end(), std::pair{clientOf(window), target}) !=
                   readBy_.end();
        });
    }

    // The data and its type for a target; nullptr for a target not offered.
    const std::string* dataFor(xcb_atom_t target, xcb_atom_t& type) const {
        if (target == XCB_ATOM_STRING || target == text_ || target == raw_) {
            type = target == text_ ? xcb_atom_t{XCB_ATOM_STRING} : target;
            return &copy_->bytes;
        }
        if (target == utf8_ || target == plain_ || target == plainUtf8_) {
            type = target;
            return &copy_->unicode;
        }
        return nullptr;
    }

    std::vector<xcb_atom_t> offered() const {
        return {targets_, timestamp_, multiple_, XCB_ATOM_STRING, text_,
                raw_,     utf8_,      plain_,    plainUtf8_};
    }

    // What a clipboard manager is asked to keep: the targets that carry the text.
    std::vector<xcb_atom_t> saved() const {
        return {XCB_ATOM_STRING, text_, raw_, utf8_, plain_, plainUtf8_};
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
            if (data == &copy_->bytes || data == &copy_->unicode) readBy(requestor, target);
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
        chunked_.push_back({requestor, property, target, type, copy_, data, 0, Clock::now()});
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
            if (it->copy == copy_) readBy(window, it->target);
            chunked_.erase(it);
            stopWatching(window);
        }
    }

    // The requestor's property changes are no longer watched once no transfer into its
    // window is under way: another transfer into the same window (to another property) still
    // needs them.
    void stopWatching(xcb_window_t window) {
        if (std::any_of(chunked_.begin(), chunked_.end(),
                        [&](const Chunked& t) { return t.requestor == window; }))
            return;
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &none);
    }

    void dropStalled() {
        const auto now = Clock::now();
        std::vector<xcb_window_t> dropped;
        std::erase_if(chunked_, [&](const Chunked& t) {
            if (now - t.touched <= kChunkPatience) return false;
            dropped.push_back(t.requestor);
            return true;
        });
        for (const xcb_window_t w : dropped) stopWatching(w);
    }

    xcb_connection_t* c_;
    std::shared_ptr<const Copy> copy_;
    xcb_window_t window_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    bool owns_ = false;
    xcb_atom_t clipboard_, targets_, timestamp_, multiple_, incr_, atomPair_, integer_, manager_,
        saveTargets_, saved_, timeProperty_, text_, utf8_, raw_, plain_, plainUtf8_;
    std::size_t chunk_;
    std::uint32_t idMask_ = 0;
    std::vector<Chunked> chunked_;
    // Which X clients have read which targets of this copy whole.
    std::vector<std::pair<xcb_window_t, xcb_atom_t>> readBy_;
    std::deque<xcb_generic_event_t*> deferred_; // came while the server's time was awaited
};

ClipboardServer::ClipboardServer(xcb_connection_t* c, int screen)
    : impl_(std::make_unique<Impl>(c, screen)) {}

ClipboardServer::~ClipboardServer() = default;

bool ClipboardServer::own(Copy copy) {
    return impl_->own(std::move(copy));
}

void ClipboardServer::run(const Watch& watch) {
    impl_->run(watch);
}

} // namespace zemba::x11
