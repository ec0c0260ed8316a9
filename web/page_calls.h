#pragma once
// What the page's script does for the forms layer (page.js): each call makes
// or changes one element. Texts are UTF-8; places and sizes are points.
// `page` numbers the form shown, `control` its control in the form's order.
extern "C" {

// The form's own element, in the page's body; the page takes its title and
// its background from the form.
void forms_web_open(int page, const char* title, float width, float height, int color, const char* font_family,
                    float font_size, int bold);
void forms_web_add_button(int page, int control, const char* name, const char* caption, int color,
                          const char* font_family, float font_size, int bold, int enabled);
void forms_web_add_label(int page, int control, const char* name, const char* caption, int color,
                         const char* font_family, float font_size, int bold, int align, int wrap);
void forms_web_place(int page, int control, float left, float top, float width, float height);
void forms_web_set_caption(int page, int control, const char* caption);
// `hidden`: left out of the accessibility tree, a control with nothing to tell.
void forms_web_set_accessible(int page, int control, const char* name, const char* description, int hidden);
// -1: no control holds the focus.
void forms_web_focus(int page, int control);
void forms_web_announce(int page, const char* text);
void forms_web_report(int page, const char* title, const char* text);
// The form is shown whole: marked on the page's timeline ("forms-web-shown").
void forms_web_shown(int page);

} // extern "C"
