/*
 * Works out how far a window manager's frame reaches beyond a window under X11, in the platform's
 * pixels, by asking the X server over Qt's own connection. Before the window is mapped, a running
 * window manager is asked to estimate the frame, and the answer is polled for a limited time.
 * After mapping, an event test picks out the events worth a look, and a second query reads the
 * frame's extents from the property or, failing that, from the window tree. Both queries pass
 * their numbers through the same plausibility check and return nothing in doubt. Built without
 * xcb, they find nothing.
 */
#include "qt/frame_extents.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

#if defined(BRIKATO_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#endif

namespace forms::qt {

// Bounds each side by the larger of screen and window, so on a 1920 by 1080 screen a 300 by 200
// window may have a left side of 1920 but not 1921. The values stay unsigned as the property holds
// them: a -1 written there arrives as 4294967295 and fails.
bool plausible_extents(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                       const QSize& screen, const QSize& window)
{
    // The 0 keeps an invalid QSize, which is -1 by -1, from becoming a huge limit in the cast.
    // With the screen unknown, the window's size alone is the bound.
    const auto across = static_cast<std::uint32_t>(std::max({screen.width(), window.width(), 0}));
    const auto down = static_cast<std::uint32_t>(std::max({screen.height(), window.height(), 0}));
    return left <= across && right <= across && top <= down && bottom <= down;
}

#if defined(BRIKATO_HAVE_XCB) && QT_CONFIG(xcb)

namespace {

// xcb hands out replies allocated with malloc, for the caller to release with free. A null reply
// is held too, and tests false.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> own(Reply* reply) { return Owned<Reply>(reply, &std::free); }

class Xcb {
public:
    explicit Xcb(xcb_connection_t* c) : c_(c) {}

    // Interns every name in one round trip; XCB_ATOM_NONE where one fails.
    template <std::size_t N> std::array<xcb_atom_t, N> atoms(const std::array<std::string_view, N>& names) const
    {
        std::array<xcb_intern_atom_cookie_t, N> cookies{};
        // All requests go out before the first reply is awaited; waiting inside this loop would
        // cost a round trip for each name. The 0 has the server create a name it lacks, so a
        // missing atom means a failed request, not an unknown name.
        for (std::size_t i = 0; i < N; ++i)
            cookies[i] = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
        std::array<xcb_atom_t, N> atoms{};
        for (std::size_t i = 0; i < N; ++i) {
            auto reply = own(xcb_intern_atom_reply(c_, cookies[i], nullptr));
            atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return atoms;
    }

    // Costs one round trip and leaves the property in place. The length counts 32-bit units, and
    // whatever lies beyond it is cut off. An error, such as a window that is gone, gives a null
    // reply.
    Owned<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                             std::uint32_t longs) const
    {
        return own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, name, type, 0, longs), nullptr));
    }

    // The 32-bit values of a property of this type, or none.
    static std::span<const std::uint32_t> values(const xcb_get_property_reply_t* reply, xcb_atom_t type)
    {
        // The span points into the reply, so the caller must keep the reply alive while reading
        // it. An absent property comes back with type none and format 0, and so gives an empty
        // span here.
        if (reply == nullptr || reply->type != type || reply->format != 32) return {};
        return {static_cast<const std::uint32_t*>(xcb_get_property_value(reply)), reply->value_len};
    }

    xcb_connection_t* connection() const { return c_; }

private:
    xcb_connection_t* c_;
};

// The size in pixels of the screen whose root window this is.
QSize root_size(xcb_connection_t* c, xcb_window_t root)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem > 0; xcb_screen_next(&it))
        if (it.data->root == root) return {it.data->width_in_pixels, it.data->height_in_pixels};
    return {};
}

} // namespace

std::optional<QMargins> frame_extents_before_mapping(const QWindow& window, std::chrono::milliseconds wait)
{
    // Null on any platform but X11, such as Wayland, where the caller then gets no extents.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    const Xcb x(x11->connection());
    const auto client = static_cast<xcb_window_t>(window.winId());

    // Sent ahead of the atom requests and collected after them, so these answers share that round
    // trip.
    const auto tree_cookie = xcb_query_tree(x.connection(), client);
    const auto geometry_cookie = xcb_get_geometry(x.connection(), client);
    // Indexes into the atom array, so the order must match the names below.
    enum { Check, Supported, Request, Extents };
    const auto atom = x.atoms<4>(
        {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const auto tree = own(xcb_query_tree_reply(x.connection(), tree_cookie, nullptr));
    const auto geometry = own(xcb_get_geometry_reply(x.connection(), geometry_cookie, nullptr));
    if (!tree || !geometry) return std::nullopt;
    const xcb_window_t root = tree->root;
    const QSize screen = root_size(x.connection(), root);
    const QSize own_size(geometry->width, geometry->height);
    for (xcb_atom_t a : atom)
        if (a == XCB_ATOM_NONE) return std::nullopt;

    // An EWMH window manager is running when the root names its check window
    // and that window names itself (a window manager that has gone leaves
    // the root's property behind, naming a window that is gone too).
    const auto check = x.property(root, atom[Check], XCB_ATOM_WINDOW, 1);
    const auto wm = Xcb::values(check.get(), XCB_ATOM_WINDOW);
    if (wm.size() != 1) return std::nullopt;
    const auto self = x.property(wm[0], atom[Check], XCB_ATOM_WINDOW, 1);
    const auto named = Xcb::values(self.get(), XCB_ATOM_WINDOW);
    if (named.size() != 1 || named[0] != wm[0]) return std::nullopt;
    // Reads at most 4096 atoms; a feature listed after those would count as unsupported.
    const auto supported = x.property(root, atom[Supported], XCB_ATOM_ATOM, 4096);
    const auto features = Xcb::values(supported.get(), XCB_ATOM_ATOM);
    if (std::find(features.begin(), features.end(), atom[Request]) == features.end()) return std::nullopt;
    // fluxbox says it answers the request, but does only once the window is
    // mapped: not waited for (the frame is centred once it is framed).
    const auto wm_name = x.atoms<2>({"_NET_WM_NAME", "UTF8_STRING"});
    const auto name = x.property(wm[0], wm_name[0], wm_name[1], 16);
    if (name && name->type == wm_name[1] && name->format == 8 &&
        std::string_view(static_cast<const char*>(xcb_get_property_value(name.get())),
                         static_cast<std::size_t>(xcb_get_property_value_length(name.get()))) == "Fluxbox")
        return std::nullopt;

    xcb_client_message_event_t request;
    // The event goes out as raw bytes, so the unused data fields must be zero.
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = client;
    request.type = atom[Request];
    // The request is addressed to the root with the substructure masks, which is how it reaches
    // the window manager, while the event itself names the client.
    xcb_send_event(x.connection(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(x.connection());

    // Qt's own thread reads the connection's events, so the answer is looked
    // for in the property itself; each look is one round trip.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The property is read before the clock, so even a wait of zero gets one look. With a wait of
    // 150 ms, the pauses of 250 microseconds allow about 600 looks at most.
    while (true) {
        const auto reply = x.property(client, atom[Extents], XCB_ATOM_CARDINAL, 4);
        const auto v = Xcb::values(reply.get(), XCB_ATOM_CARDINAL);
        if (v.size() == 4) { // left, right, top, bottom
            // The property's order differs from QMargins': 4, 5, 24, 6 becomes left 4, top 24,
            // right 5, bottom 6. An implausible answer ends the wait at once.
            if (!plausible_extents(v[0], v[2], v[1], v[3], screen, own_size)) return std::nullopt;
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

std::optional<QMargins> frame_extents_once_framed(const QWindow& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    const Xcb x(x11->connection());
    auto* c = x.connection();
    const auto client = static_cast<xcb_window_t>(window.winId());
    const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, client), nullptr));
    const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    if (!tree || !geometry) return std::nullopt;
    const QSize screen = root_size(c, tree->root);
    const QSize own_size(geometry->width, geometry->height);

    const auto extents = x.atoms<1>({"_NET_FRAME_EXTENTS"})[0];
    if (extents != XCB_ATOM_NONE) {
        const auto reply = x.property(client, extents, XCB_ATOM_CARDINAL, 4);
        const auto v = Xcb::values(reply.get(), XCB_ATOM_CARDINAL);
        // Four values settle the matter, even when implausible; only a missing or malformed
        // property leads on to the window tree.
        if (v.size() == 4) { // left, right, top, bottom
            if (!plausible_extents(v[0], v[2], v[1], v[3], screen, own_size)) return std::nullopt;
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
    }
    // Else the window it is in: the ancestor that is a child of the root.
    xcb_window_t frame = client;
    // Climbs until the parent is the root, since a window manager may nest the client several
    // windows deep. A client directly under the root never enters the loop and so has no frame.
    for (xcb_window_t parent = tree->parent; parent != tree->root && parent != XCB_WINDOW_NONE;) {
        frame = parent;
        const auto up = own(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!up) return std::nullopt;
        parent = up->parent;
    }
    if (frame == client) return std::nullopt;
    const auto outer = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    const auto inside = own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, frame, 0, 0), nullptr));
    if (!outer || !inside) return std::nullopt;
    // X sizes and positions leave out the border, so it is added back. A frame 308 wide with a
    // border of 1, holding a 300 wide client at 4, gives left 4 + 1 = 5 and right 308 + 2 - 5 -
    // 300 = 5.
    const int left = inside->dst_x + outer->border_width, top = inside->dst_y + outer->border_width;
    const int right = outer->width + 2 * outer->border_width - left - geometry->width;
    const int bottom = outer->height + 2 * outer->border_width - top - geometry->height;
    // A side comes out negative where the client reaches past its frame; the sizes come from
    // separate requests, so a resize in between can cause it too.
    if (std::min({left, top, right, bottom}) < 0 ||
        !plausible_extents(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                           static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom), screen, own_size))
        return std::nullopt;
    return QMargins(left, top, right, bottom);
}

bool tells_of_frame(const void* event, const QWindow& window)
{
    const auto* e = static_cast<const xcb_generic_event_t*>(event);
    const auto client = static_cast<xcb_window_t>(window.winId());
    // The top bit only marks an event sent by another client, so it is masked off: 149 is a
    // reparent notice, 21, like any other.
    switch (e->response_type & 0x7F) {
    case XCB_REPARENT_NOTIFY: return reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window == client;
    case XCB_PROPERTY_NOTIFY: {
        // Only the window manager's own properties tell of a frame: its
        // extents, and WM_STATE, set as it takes the window in. Those Qt sets
        // (a dozen as the window maps) would each cost the look at the frame's
        // round trips, with no window manager for nothing.
        static const std::array<xcb_atom_t, 2> told = [] {
            const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (x11 == nullptr || x11->connection() == nullptr)
                return std::array<xcb_atom_t, 2>{XCB_ATOM_NONE, XCB_ATOM_NONE};
            return Xcb(x11->connection()).atoms<2>({"_NET_FRAME_EXTENTS", "WM_STATE"});
        }();
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (notify->window != client) return false;
        // Without both atoms the changes can't be told apart, so each one on this window counts:
        // extra looks rather than a missed frame.
        if (told[0] == XCB_ATOM_NONE || told[1] == XCB_ATOM_NONE) return true;
        return notify->atom == told[0] || notify->atom == told[1];
    }
    default: return false;
    }
}

#else

// With no extents, the form window centres itself without a frame.
std::optional<QMargins> frame_extents_before_mapping(const QWindow&, std::chrono::milliseconds)
{
    return std::nullopt;
}

std::optional<QMargins> frame_extents_once_framed(const QWindow&) { return std::nullopt; }

bool tells_of_frame(const void*, const QWindow&) { return false; }

#endif

} // namespace forms::qt
