// A form the game knows nothing of, shown by the forms layer's web side: the
// page's tests check that it shows any form as the form has it.
#include <emscripten/emscripten.h>

#include <stdexcept>

#include "forms/form.h"
#include "web/form_page.h"
#include "tests/manual_clock.h"
#include "tests/scripted_random.h"

namespace {

class Switches final : public forms::Form {
public:
    Switches(forms::Clock& clock, forms::Random& random) : Form(clock, random)
    {
        set_title("Две кнопки");
        set_client_size(120, 66);
        set_back_color({16, 32, 48});
        forms::CommandButton& on = add_button("on");
        on.set_geometry(6, 6, 48, 18);
        on.set_caption("Вкл.");
        on.set_back_color({200, 230, 200});
        on.set_tab_index(1);
        forms::CommandButton& off = add_button("off");
        off.set_geometry(60, 6, 54, 18);
        off.set_caption("Выкл.");
        off.set_enabled(false);
        forms::CommandButton& fail = add_button("fail");
        fail.set_geometry(6, 42, 108, 18);
        fail.set_caption("Сбой");
        fail.set_tab_index(0);
        fail.on_click = [] { throw std::runtime_error("нарочно"); };
        forms::Label& said = add_label("said");
        said.set_geometry(6, 24, 108, 18);
        said.set_text_align(forms::TextAlign::Center);
        said.set_back_color({16, 32, 48});
        on.on_click = [this, &said] {
            said.set_caption("включено");
            announce("включено");
        };
    }
};

} // namespace

int main()
{
    static testing_support::ManualClock clock;
    static testing_support::ScriptedRandom random({});
    static Switches form(clock, random);
    static forms::web::FormPage page(form);
    return 0;
}
