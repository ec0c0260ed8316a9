// Starts the game in a web page: the board is shown as the page's form, and
// once main returns the browser's event loop runs it.
#include <emscripten/emscripten.h>

#include "game/brikato.h"
#include "forms/errors.h"
#include "web/form_page.h"

namespace {

Brikato* shown = nullptr;

} // namespace

int main()
{
    static forms::SystemClock clock;
    static forms::SystemRandom random;
    static Brikato board(clock, random);
    static forms::web::FormPage page(board);
    shown = &board;
    return 0;
}

// For the page's tests: the next property the game writes fails, as a
// failing platform would make it fail (the form's access hook, the seam the
// widget tests use too); what follows is the game's own handling.
extern "C" EMSCRIPTEN_KEEPALIVE void brikato_web_fail_next_write()
{
    if (shown == nullptr) return;
    shown->set_access_hook([](const forms::Access& access) {
        if (access.kind != forms::AccessKind::Write) return;
        shown->set_access_hook(nullptr);
        throw forms::Error("Сбой для проверки.");
    });
}
