// The page's side of the forms layer (web/page_calls.h): it makes and
// changes the elements the C++ side asks for, and passes the user's clicks,
// focus and keys back to it. It decides nothing of its own.
mergeInto(LibraryManager.library, {
  $formsWeb: {
    pages: [],
    reports: 0,
    colour: function (rgb) {
      return '#' + (rgb >>> 0).toString(16).padStart(6, '0');
    },
    font: function (element, family, size, bold) {
      element.style.fontFamily = '"' + UTF8ToString(family) + '", sans-serif';
      element.style.fontSize = size + 'pt';
      element.style.fontWeight = bold ? 'bold' : 'normal';
    },
    element: function (page, control) {
      var p = formsWeb.pages[page];
      return p ? p.elements[control] : undefined;
    },
    call: function (name, args) {
      Module['_forms_web_' + name].apply(null, args);
    },
    // A touch screen (a coarse pointer) gets the form's content, the
    // controls' box, scaled as a whole to fill the screen with a margin, its
    // proportions kept; with a mouse the form keeps its designed size.
    coarse: null,
    margin: 0.04,
    fit: function (p, resized) {
      var form = p.form;
      var boxes = p.boxes.filter(Boolean);
      if (!formsWeb.coarse || !formsWeb.coarse.matches || !boxes.length) {
        if (p.fitted) {
          form.classList.remove('forms-web-fitted');
          document.documentElement.classList.remove('forms-web-fill');
          form.style.transform = '';
          p.fitted = null;
        }
        return;
      }
      // The controls' box, in CSS px (a point is 4/3 px).
      var left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
      boxes.forEach(function (b) {
        left = Math.min(left, b[0]);
        top = Math.min(top, b[1]);
        right = Math.max(right, b[0] + b[2]);
        bottom = Math.max(bottom, b[1] + b[3]);
      });
      // A move inside the box changes nothing: the screen is not measured
      // (which would lay the page out) on every click.
      var box = [left, top, right, bottom].join();
      if (!resized && p.fitted === box) return;
      p.fitted = box;
      var px = 4 / 3;
      var width = (right - left) * px, height = (bottom - top) * px;
      // The layout viewport, which a pinch zoom leaves as it is.
      var screenWidth = document.documentElement.clientWidth, screenHeight = document.documentElement.clientHeight;
      var margin = Math.min(screenWidth, screenHeight) * formsWeb.margin;
      var scale = Math.min((screenWidth - 2 * margin) / width, (screenHeight - 2 * margin) / height);
      if (!(scale > 0)) scale = 1;
      var x = (screenWidth - width * scale) / 2 - left * px * scale;
      var y = (screenHeight - height * scale) / 2 - top * px * scale;
      form.classList.add('forms-web-fitted');
      document.documentElement.classList.add('forms-web-fill');
      form.style.transform = 'translate(' + x + 'px, ' + y + 'px) scale(' + scale + ')';
    },
    fitAll: function () {
      formsWeb.pages.forEach(function (p) { if (p && p.shown) formsWeb.fit(p, true); });
    },
  },

  forms_web_open__deps: ['$formsWeb'],
  forms_web_open: function (page, title, width, height, colour, family, size, bold) {
    // The copy of the form the page was built with (painted before this
    // script ran) gives way to the live one, in the same task: no frame
    // shows neither.
    document.querySelectorAll('[data-forms-web-static]').forEach(function (e) { e.remove(); });
    var form = document.createElement('div');
    form.className = 'forms-web-form';
    form.style.width = width + 'pt';
    form.style.height = height + 'pt';
    form.style.backgroundColor = formsWeb.colour(colour);
    formsWeb.font(form, family, size, bold);
    form.setAttribute('role', 'toolbar');
    form.setAttribute('aria-label', UTF8ToString(title));
    // What assistive technologies hear unasked; nothing of it is drawn.
    var live = document.createElement('div');
    live.className = 'forms-web-live';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-atomic', 'true');
    document.title = UTF8ToString(title);
    document.body.style.backgroundColor = formsWeb.colour(colour);
    var arrows = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
    // Tab and Shift+Tab go round the form's own tab order; an arrow key on
    // a control moves the focus on the form's grid.
    form.addEventListener('keydown', function (event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      // The keypad is the screen reader's (Orca's Where Am I on its Enter,
      // its flat review on the arrows), and Firefox under Orca 48 gives the
      // page those keys as well: they neither click nor move the focus here.
      if (event.code && event.code.indexOf('Numpad') === 0) {
        if (event.key === 'Enter' || event.key in arrows) event.preventDefault();
        return;
      }
      if (event.key === 'Tab') {
        event.preventDefault();
        formsWeb.call('tab', [page, event.shiftKey ? 0 : 1]);
      } else if (event.key in arrows && !event.shiftKey) {
        event.preventDefault();
        formsWeb.call('arrow', [page, arrows[event.key]]);
      }
    });
    // A press on what cannot take the focus (the form, a label, a disabled
    // button) leaves it where it is, as in a window.
    form.addEventListener('mousedown', function (event) {
      if (!(event.target instanceof HTMLButtonElement) || event.target.disabled) event.preventDefault();
    });
    // The page losing the user's attention is the window losing its
    // activation.
    window.addEventListener('blur', function () { formsWeb.call('deactivated', [page]); });
    // The page coming back into view (from another tab or window), its
    // focus is told again, the form's first, as a window's is when it is
    // activated. Orca 43 drops focus mode when the page is left and takes the
    // browser's own return of the focus for the browser's, so the arrows
    // would read the page in browse mode; the focus told again a moment
    // later, once Orca has taken the return (0.4 s), goes to the form, a
    // toolbar, which puts Orca back in focus mode, then to the control
    // (0.1 s on, or the browser would tell nothing changed).
    form.setAttribute('tabindex', '-1');
    form.style.outline = 'none'; // it holds the focus for a moment only
    window.addEventListener('focus', function () {
      var held = document.activeElement;
      if (!(held instanceof HTMLButtonElement) || !form.contains(held)) return;
      setTimeout(function () {
        if (document.activeElement !== held) return;
        form.focus();
        setTimeout(function () {
          if (document.activeElement === form) held.focus();
        }, 100);
      }, 400);
    });
    formsWeb.pages[page] = { form: form, live: live, elements: [], boxes: [], shown: false };
    if (!formsWeb.coarse && typeof matchMedia === 'function') {
      // A turned screen, a new window size, a mouse plugged into a tablet:
      // the same form, scaled anew.
      formsWeb.coarse = matchMedia('(pointer: coarse)');
      formsWeb.coarse.addEventListener('change', formsWeb.fitAll);
      window.addEventListener('resize', formsWeb.fitAll);
    }
    document.body.appendChild(form);
    document.body.appendChild(live);
  },

  forms_web_add_button__deps: ['$formsWeb'],
  forms_web_add_button: function (page, control, name, caption, colour, family, size, bold, enabled) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = UTF8ToString(name);
    button.textContent = UTF8ToString(caption);
    button.style.backgroundColor = formsWeb.colour(colour);
    formsWeb.font(button, family, size, bold);
    button.disabled = !enabled;
    button.addEventListener('click', function () { formsWeb.call('clicked', [page, control]); });
    button.addEventListener('focus', function () { formsWeb.call('focused', [page, control]); });
    formsWeb.pages[page].elements[control] = button;
    formsWeb.pages[page].form.appendChild(button);
  },

  forms_web_add_label__deps: ['$formsWeb'],
  forms_web_add_label: function (page, control, name, caption, colour, family, size, bold, align, wrap) {
    var label = document.createElement('label');
    label.id = UTF8ToString(name);
    label.textContent = UTF8ToString(caption);
    label.style.backgroundColor = formsWeb.colour(colour);
    label.style.textAlign = ['left', 'center', 'right'][align];
    label.style.whiteSpace = wrap ? 'normal' : 'nowrap';
    formsWeb.font(label, family, size, bold);
    formsWeb.pages[page].elements[control] = label;
    formsWeb.pages[page].form.appendChild(label);
  },

  forms_web_place__deps: ['$formsWeb'],
  forms_web_place: function (page, control, left, top, width, height) {
    var style = formsWeb.element(page, control).style;
    style.left = left + 'pt';
    style.top = top + 'pt';
    style.width = width + 'pt';
    style.height = height + 'pt';
    var p = formsWeb.pages[page];
    p.boxes[control] = [left, top, width, height];
    if (p.shown) formsWeb.fit(p);
  },

  forms_web_set_caption__deps: ['$formsWeb'],
  forms_web_set_caption: function (page, control, caption) {
    formsWeb.element(page, control).textContent = UTF8ToString(caption);
  },

  forms_web_set_accessible__deps: ['$formsWeb'],
  forms_web_set_accessible: function (page, control, name, description, hidden) {
    var element = formsWeb.element(page, control);
    var set = function (attribute, value) {
      if (value) element.setAttribute(attribute, value);
      else element.removeAttribute(attribute);
    };
    set('aria-label', UTF8ToString(name));
    set('aria-description', UTF8ToString(description));
    set('aria-hidden', hidden ? 'true' : '');
  },

  forms_web_focus__deps: ['$formsWeb'],
  forms_web_focus: function (page, control) {
    var p = formsWeb.pages[page];
    if (control >= 0) p.elements[control].focus();
    else if (p.form.contains(document.activeElement)) document.activeElement.blur();
  },

  forms_web_announce__deps: ['$formsWeb'],
  forms_web_announce: function (page, text) {
    // A new node each time: the same words twice are spoken twice. Written a
    // moment after the names the same click changed (0.25 s): Orca 48 speaks
    // the focused control again as its name changes, and drops the live
    // region's words that it holds by then (its web script lets them go at
    // every interruption), so the words must reach it after the name.
    var said = document.createElement('div');
    said.textContent = UTF8ToString(text);
    var live = formsWeb.pages[page].live;
    setTimeout(function () { live.replaceChildren(said); }, 250);
  },

  forms_web_shown__deps: ['$formsWeb'],
  forms_web_shown: function (page) {
    var p = formsWeb.pages[page];
    p.shown = true;
    formsWeb.fit(p, true);
    performance.mark('forms-web-shown', { detail: page });
  },

  forms_web_report__deps: ['$formsWeb'],
  forms_web_report: function (page, title, text) {
    // Modal over the form, as a message box over its window; once it is
    // closed the form has the focus back where it was, and play goes on.
    var dialog = document.createElement('dialog');
    dialog.className = 'forms-web-failure';
    dialog.setAttribute('role', 'alertdialog');
    var heading = document.createElement('h2');
    var id = 'forms-web-failure-' + ++formsWeb.reports;
    heading.id = id + '-title';
    heading.textContent = UTF8ToString(title);
    var message = document.createElement('p');
    message.id = id + '-text';
    message.textContent = UTF8ToString(text);
    dialog.setAttribute('aria-labelledby', heading.id);
    dialog.setAttribute('aria-describedby', message.id);
    var form = document.createElement('form');
    form.method = 'dialog';
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    form.appendChild(ok);
    dialog.append(heading, message, form);
    dialog.addEventListener('close', function () {
      dialog.remove();
      formsWeb.call('refocus', [page]);
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
  },
});
