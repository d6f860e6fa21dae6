// SPDX-License-Identifier: GPL-3.0-or-later
// A program that takes the clipboard and answers as a faulty or unusual program would, for the
// end-to-end tests of reading the clipboard. Usage: hostile_owner MODE [SIZE | TEXT]
//   nul      UTF8_STRING and STRING: "a", NUL, "b", NUL, "c"
//   lf       UTF8_STRING and STRING: "one\ntwo\r\nthree"
//   raw      text/plain;charset=ISO-8859-8: F9 EC E5 ED, and STRING: "XXXX", so that which of
//            the two a reader took shows
//   nodata   lists UTF8_STRING and STRING, but never answers a request for either
//   stall    UTF8_STRING and STRING in parts (INCR), 1,000,000 bytes announced: sends the first
//            4096 bytes, then nothing more
//   huge     UTF8_STRING and STRING: SIZE letters 'a' (100 MiB unless given) in parts (INCR)
//   liar     as huge, but the transfer in parts announces 16 bytes
//   drip     UTF8_STRING and STRING in parts (INCR), SIZE bytes announced (100 unless given) and
//            sent one byte at a time, each 0.9 s after the reader took the one before
//   tiny     UTF8_STRING and STRING: SIZE letters 'a' (1 MiB unless given) in parts of one
//            byte each, as fast as the reader takes them
//   many     TARGETS lists 5,000 formats of no use first, then UTF8_STRING: "many"
//   image    image/png only, no text
//   badutf8  UTF8_STRING only, not valid UTF-8: "ab", C3 28 FF, " cd"
//   ok       UTF8_STRING and STRING: TEXT, given as a well-behaved program gives it
// Every mode answers TARGETS and TIMESTAMP, and refuses MULTIPLE and any target it does not offer.
// Prints "owner" once it holds the clipboard, "request NAME" (the target asked for) after each
// request has been answered as the mode answers it, "sent NAME" when a transfer in parts has
// ended, and "lost" when another program takes the clipboard, and then exits.
#include "x11/xcbutil.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One target offered: its bytes, or (bytes empty) `size` letters 'a', made a part at a time.
// The data's type is the target itself.
struct Offer {
    std::string target;
    std::string bytes;
    uint64_t size = 0;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

struct Plan {
    std::vector<Offer> offers;
    bool answersData = true;        // nodata: requests for the offered targets go unanswered
    bool alwaysInParts = false;     // huge, stall: INCR whatever the size
    uint64_t sendOnly = UINT64_MAX; // stall: the bytes sent before it falls silent
    uint64_t announce = UINT64_MAX; // liar: the size a transfer in parts announces, if less
    uint64_t partSize = 0;          // tiny: the size of every part, if not the largest that fits
    bool drips = false;             // drip: each part 0.9 s after the one before was taken
    int uselessFormats = 0;         // many: formats listed ahead of the offers
};

Offer fixed(std::string target, std::string bytes) {
    const uint64_t size = bytes.size();
    return {std::move(target), std::move(bytes), size};
}

Offer letters(std::string target, uint64_t count) {
    return {std::move(target), {}, count};
}

std::optional<Plan> parse(int argc, char** argv) {
    if (argc < 2 || argc > 3) return std::nullopt;
    const std::string_view mode = argv[1];
    const char* arg = argc == 3 ? argv[2] : nullptr;
    Plan plan;
    const auto text = [&plan](const std::string& bytes) {
        plan.offers = {fixed("UTF8_STRING", bytes), fixed("STRING", bytes)};
    };
    if (mode == "huge" || mode == "liar" || mode == "drip" || mode == "tiny") {
        uint64_t size = mode == "drip" ? 100 : mode == "tiny" ? 1048576 : 104857600;
        if (arg) {
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(arg, &end, 10);
            // INCR announces the size in 32 bits.
            if (*arg < '0' || *arg > '9' || *end || errno || n > UINT32_MAX) return std::nullopt;
            size = n;
        }
        plan.offers = {letters("UTF8_STRING", size), letters("STRING", size)};
        plan.alwaysInParts = true;
        if (mode == "liar") plan.announce = 16;
        if (mode == "drip" || mode == "tiny") plan.partSize = 1;
        plan.drips = mode == "drip";
        return plan;
    }
    if (mode == "ok") {
        if (!arg) return std::nullopt;
        text(arg);
        return plan;
    }
    if (arg) return std::nullopt;
    if (mode == "nul") {
        text(std::string("a\0b\0c", 5));
    } else if (mode == "lf") {
        text("one\ntwo\r\nthree");
    } else if (mode == "raw") {
        // The word for peace in ISO-8859-8.
        plan.offers = {fixed("text/plain;charset=ISO-8859-8", "\xF9\xEC\xE5\xED"),
                       fixed("STRING", "XXXX")};
    } else if (mode == "nodata") {
        text("");
        plan.answersData = false;
    } else if (mode == "stall") {
        plan.offers = {letters("UTF8_STRING", 1000000), letters("STRING", 1000000)};
        plan.alwaysInParts = true;
        plan.sendOnly = 4096;
    } else if (mode == "image") {
        plan.offers = {fixed("image/png", "\x89PNG\r\n\x1A\n")}; // a PNG file's signature
    } else if (mode == "many") {
        plan.offers = {fixed("UTF8_STRING", "many")};
        plan.uselessFormats = 5000;
    } else if (mode == "badutf8") {
        plan.offers = {fixed("UTF8_STRING", "ab\xC3\x28\xFF cd")};
    } else {
        return std::nullopt;
    }
    return plan;
}

std::string atomName(xcb_connection_t* c, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) return "None";
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (!reply) return "#" + std::to_string(atom);
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

class Owner {
public:
    Owner(xcb_connection_t* c, xcb_timestamp_t since, Plan plan)
        : c_(c), since_(since), plan_(std::move(plan)) {
        clipboard_ = zemba::x11::atom(c, "CLIPBOARD");
        targets_ = zemba::x11::atom(c, "TARGETS");
        timestamp_ = zemba::x11::atom(c, "TIMESTAMP");
        incr_ = zemba::x11::atom(c, "INCR");
        for (Offer& offer : plan_.offers) offer.atom = zemba::x11::atom(c, offer.target.c_str());
        // A part fits one request, however large the server allows requests to be.
        const uint64_t largest = uint64_t{xcb_get_maximum_request_length(c)} * 4 - 64;
        partSize_ = plan_.partSize ? plan_.partSize : std::min<uint64_t>(256 * 1024, largest);
        part_.resize(partSize_);
        // Interned all at once, then their answers taken.
        std::vector<xcb_intern_atom_cookie_t> asked;
        for (int i = 0; i < plan_.uselessFormats; ++i) {
            const std::string name = "ZEMBA_TEST_FORMAT_" + std::to_string(i);
            asked.push_back(xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()));
        }
        for (const auto& cookie : asked) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookie, nullptr);
            if (r) useless_.push_back(r->atom);
            std::free(r);
        }
    }

    xcb_atom_t clipboard() const { return clipboard_; }

    void request(const xcb_selection_request_event_t& r) {
        // A requestor that names no property is an old one: the target is the property.
        const xcb_atom_t property = r.property != XCB_ATOM_NONE ? r.property : r.target;
        const Offer* offer = nullptr;
        for (const Offer& o : plan_.offers) {
            if (o.atom == r.target) offer = &o;
        }
        if (r.selection != clipboard_) {
            notify(r, XCB_ATOM_NONE);
        } else if (r.target == targets_) {
            std::vector<xcb_atom_t> list{targets_, timestamp_};
            list.insert(list.end(), useless_.begin(), useless_.end());
            for (const Offer& o : plan_.offers) list.push_back(o.atom);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(list.size()), list.data());
            notify(r, property);
        } else if (r.target == timestamp_) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_INTEGER,
                                32, 1, &since_);
            notify(r, property);
        } else if (offer && !plan_.answersData) {
            // Silence: the requestor waits for an answer that never comes.
        } else if (offer && !plan_.alwaysInParts && offer->size <= partSize_) {
            const uint32_t length = static_cast<uint32_t>(offer->size);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, offer->atom, 8,
                                length, fill(*offer, 0, length));
            notify(r, property);
        } else if (offer) {
            startParts(r, property, *offer);
        } else {
            // Everything not offered, MULTIPLE too, is refused.
            notify(r, XCB_ATOM_NONE);
        }
        xcb_flush(c_);
    }

    // The requestor deleted a property: if it was the one of the transfer in parts, the next
    // part goes there (drip: once its time has come).
    void propertyChanged(const xcb_property_notify_event_t& e) {
        if (!transfer_.offer || e.window != transfer_.requestor || e.atom != transfer_.property ||
            e.state != XCB_PROPERTY_DELETE) {
            return;
        }
        if (plan_.drips) {
            due_ = zemba::x11::Clock::now() + std::chrono::milliseconds(900);
            return;
        }
        sendPart();
    }

    // When the next part is due: far ahead while none is.
    zemba::x11::Clock::time_point due() const {
        return due_ ? *due_ : zemba::x11::Clock::now() + std::chrono::hours(1);
    }

    // The time of the part that was due has come.
    void timePassed() {
        if (!due_ || zemba::x11::Clock::now() < *due_) return;
        due_.reset();
        if (transfer_.offer) sendPart();
    }

private:
    void sendPart() {
        const Offer& offer = *transfer_.offer;
        const uint64_t stop = std::min(offer.size, plan_.sendOnly);
        if (transfer_.sent < stop) {
            const uint32_t length =
                static_cast<uint32_t>(std::min<uint64_t>(partSize_, stop - transfer_.sent));
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, transfer_.requestor, transfer_.property,
                                offer.atom, 8, length, fill(offer, transfer_.sent, length));
            transfer_.sent += length;
        } else if (transfer_.sent == offer.size) {
            // An empty part ends the transfer.
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, transfer_.requestor, transfer_.property,
                                offer.atom, 8, 0, nullptr);
            endParts();
            std::printf("sent %s\n", offer.target.c_str());
            std::fflush(stdout);
        }
        // Otherwise (stall) the requestor waits for the rest, which never comes.
        xcb_flush(c_);
    }

    struct Transfer {
        const Offer* offer = nullptr; // none while no transfer is under way
        xcb_window_t requestor = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        uint64_t sent = 0;
    };

    // The bytes [offset, offset + length) of the offer.
    const char* fill(const Offer& offer, uint64_t offset, uint32_t length) {
        if (!offer.bytes.empty()) return offer.bytes.data() + offset;
        std::fill_n(part_.begin(), length, 'a');
        return part_.data();
    }

    void notify(const xcb_selection_request_event_t& r, xcb_atom_t property) {
        zemba::x11::notifyRequestor(c_, r, property);
    }

    // One transfer in parts at a time: a new one abandons the one before.
    void startParts(const xcb_selection_request_event_t& r, xcb_atom_t property,
                    const Offer& offer) {
        endParts();
        // Told of the requestor's deletions before it can make any.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &mask);
        const auto announced = static_cast<uint32_t>(std::min(offer.size, plan_.announce));
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1,
                            &announced);
        notify(r, property);
        transfer_ = {&offer, r.requestor, property, 0};
    }

    void endParts() {
        due_.reset();
        if (!transfer_.offer) return;
        // The window may be gone by now: the error that brings is ignored.
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c_, transfer_.requestor, XCB_CW_EVENT_MASK, &none);
        transfer_ = {};
    }

    xcb_connection_t* c_;
    xcb_timestamp_t since_;
    Plan plan_;
    xcb_atom_t clipboard_, targets_, timestamp_, incr_;
    uint64_t partSize_;
    std::string part_; // the part being sent, of letters made on the spot
    Transfer transfer_;
    std::vector<xcb_atom_t> useless_;
    std::optional<zemba::x11::Clock::time_point> due_;
};

} // namespace

int main(int argc, char** argv) {
    std::optional<Plan> plan = parse(argc, argv);
    if (!plan) {
        std::fprintf(stderr, "usage: hostile_owner nul|lf|raw|nodata|stall|image|badutf8|many\n"
                             "       hostile_owner huge|liar|drip|tiny [SIZE]\n"
                             "       hostile_owner ok TEXT\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "hostile_owner: no X display\n");
        return 1;
    }
    const xcb_window_t window = zemba::x11::makeWindow(c, zemba::x11::rootOf(c, screenNumber));

    // The clipboard is taken at the server's time now, and TIMESTAMP answers it.
    const xcb_timestamp_t since =
        zemba::x11::serverTime(c, window, zemba::x11::Clock::now() + std::chrono::seconds(10));
    if (since == XCB_CURRENT_TIME) return 1;

    Owner owner(c, since, std::move(*plan));
    xcb_set_selection_owner(c, window, owner.clipboard(), since);
    xcb_get_selection_owner_reply_t* held =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, owner.clipboard()), nullptr);
    const bool taken = held && held->owner == window;
    std::free(held);
    if (!taken) {
        std::fprintf(stderr, "hostile_owner: could not take the clipboard\n");
        xcb_disconnect(c);
        return 1;
    }
    std::printf("owner\n");
    std::fflush(stdout);

    for (;;) {
        xcb_generic_event_t* event = zemba::x11::nextEvent(c, owner.due());
        if (!event) {
            if (xcb_connection_has_error(c)) break;
            owner.timePassed();
            continue;
        }
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            owner.request(r);
            std::printf("request %s\n", atomName(c, r.target).c_str());
            std::fflush(stdout);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            owner.propertyChanged(*reinterpret_cast<xcb_property_notify_event_t*>(event));
        } else if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            std::printf("lost\n");
            std::fflush(stdout);
            xcb_disconnect(c);
            return 0;
        }
        // Errors (type 0), from requestors' windows that went away, are ignored.
        std::free(event);
    }
    std::fprintf(stderr, "hostile_owner: the X connection broke\n");
    xcb_disconnect(c);
    return 1;
}
