// The page's side of every call declared in page_calls.h: the sheet's elements, made and set as
// the program asks, and the user's keys, characters, focus, pointer and clicks handed to the
// program as they happen, synchronously, so that the program's steps run in the order the
// desktop runs them. What the program does not take (selecting, the context menu, the caret)
// stays the browser's own.
//
// An emscripten JavaScript library: linked with --js-library; the page finds the sheet's
// container as #sheet. The sheet's own calls (its storage, its copies) are calculator/web's.

addToLibrary({
  $brindalePage__deps: ['$UTF8ToString', '$stringToUTF8', '$stringToNewUTF8', '$lengthBytesUTF8', 'free'],
  $brindalePage: {
    elements: [],
    form: null,
    // The element whose key the page let through to the browser: the deletion that follows
    // is that key's, already through the program's steps.
    keyLetThrough: null,
    // A paste or drop let through to the engine, whose text the input event hands over.
    arriving: null,
    composing: null,
    // The page's window has lost the keyboard to another.
    inactive: false,
    // A box is open, or closing: its close event has not yet come.
    boxOpen: false,
    // The sheet's element the last focus event came to, until it is blurred.
    focusedElement: null,
    heldDown: -1,
    lastPointer: 'mouse',
    // Elements the program is to paint before the page is drawn.
    toPaint: null,
    soon: 0,
    // How much larger than the desktop's the whole sheet is drawn, for the user's font sizes.
    scale: 1,
    // The smallest text the program set, in the sheet's pixels.
    smallestText: 0,
    sheetSize: null,
    // Elements whose text is to be held against their boxes before the page is drawn.
    toFit: null,

    // Adds `item` to the set named `queue`, which `handle` is given whole, once, when the page's
    // script ends its turn: whatever asks many times in one turn is done once, before the page
    // is drawn. (The sets are made here: emscripten writes this object out as a literal, where a
    // Set would become a plain object.)
    gather(name, item, handle) {
      const queue = brindalePage[name] || (brindalePage[name] = new Set());
      if (queue.size === 0)
        queueMicrotask(() => {
          const all = [...queue];
          queue.clear();
          handle(all);
        });
      queue.add(item);
    },

    keyCodes: {
      Backspace: 8, Enter: 13, Escape: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36,
      ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46,
      Shift: 16, Control: 17, Alt: 18, F2: 113,
    },

    // The desktop's code for a key: letters and digits by their upper-case character, wherever
    // the keyboard has them; 255 for a key the program has no use for.
    keyCode(e) {
      const named = brindalePage.keyCodes[e.key];
      if (named !== undefined)
        return named;
      const code = /^(?:Key([A-Z])|Digit([0-9])|Numpad([0-9]))$/.exec(e.code || '');
      if (code)
        return (code[1] || code[2] || code[3]).charCodeAt(0);
      if ([...e.key].length === 1) {
        const upper = e.key.toUpperCase();
        if (/^[A-Z0-9]$/.test(upper))
          return upper.charCodeAt(0);
      }
      return 255;
    },

    // The printable character a key makes; the program makes those of Backspace, Enter,
    // Escape and Control with a letter itself. A key held with Control, Meta or Alt alone makes
    // none.
    printable(e) {
      const altGraph = e.getModifierState && e.getModifierState('AltGraph');
      if (!altGraph && (e.ctrlKey || e.metaKey || e.altKey))
        return 0;
      const chars = [...e.key];
      if (chars.length !== 1)
        return 0;
      const c = chars[0].codePointAt(0);
      return c >= 32 && c !== 127 ? c : 0;
    },

    // Meta is the Mac's Control; AltGr is no Alt.
    modifiers(e) {
      const altGraph = e.getModifierState && e.getModifierState('AltGraph');
      return (e.shiftKey ? 1 : 0) | (e.altKey && !altGraph ? 2 : 0) | (e.ctrlKey || e.metaKey ? 4 : 0);
    },

    // The browser's own shortcuts (find, print, zoom, tabs) stay the browser's; those its text
    // box would act on (select all, copy, paste, cut, undo, redo) are the field's keys, as
    // they are on the desktop.
    browsersShortcut(e) {
      if (!(e.ctrlKey || e.metaKey) || brindalePage.keyCodes[e.key] !== undefined)
        return false;
      return !/^Key[ACVXYZ]$/.test(e.code || '');
    },

    // Text handed to the program in one piece: typed, or pasted and dropped.
    hand(id, text, pasted) {
      const s = stringToNewUTF8(text);
      _brindale_characters(id, s, pasted ? 1 : 0);
      _free(s);
    },

    idOf(target) {
      for (let e = target; e; e = e.parentElement)
        if (e.brindaleId !== undefined)
          return e.brindaleId;
      return -1;
    },

    text(pointer) { return pointer ? UTF8ToString(pointer) : ''; },

    // Lines as far apart as the desktop's: the browser's own line height for the face is a
    // pixel shorter or taller, by engine.
    font(face, pixelHeight, bold, lineHeight) {
      return `${bold ? 'bold ' : ''}${pixelHeight}px/${lineHeight}px "Liberation Sans", Arial, sans-serif`;
    },

    color(c) {
      return c < 0 ? 'CanvasText' : '#' + c.toString(16).padStart(6, '0');
    },

    // What the program set of an element's place and face, in the sheet's pixels, kept so that
    // the sheet can be drawn again at another scale.
    layoutOf(el) {
      if (!el.brindaleLayout)
        el.brindaleLayout = { bounds: null, font: null, whole: false };
      return el.brindaleLayout;
    },

    px(v) { return v * brindalePage.scale + 'px'; },

    // The element at the program's place and size, scaled; then its text held against it.
    place(el) {
      el.classList.remove('overflows');
      const b = brindalePage.layoutOf(el).bounds;
      if (b) {
        const s = el.style;
        s.left = brindalePage.px(b[0]);
        s.top = brindalePage.px(b[1]);
        s.width = brindalePage.px(b[2]);
        s.height = brindalePage.px(b[3]);
      }
      brindalePage.fitSoon(el);
    },

    setFont(el) {
      const f = brindalePage.layoutOf(el).font;
      if (f)
        el.style.font = brindalePage.font(f[0], f[1] * brindalePage.scale, f[2], f[3] * brindalePage.scale);
      brindalePage.fitSoon(el);
    },

    // The user's font sizes, where the browser has them set: the default (the size of
    // `medium`) and the minimum it draws any text at, read from what it draws. A user who asks
    // for larger text gets the whole sheet larger, boxes and all, as page zoom draws it; the
    // text alone larger in the desktop's boxes would be cut and overlap. At the browser's own
    // defaults (16 px, no minimum) the sheet is the desktop's size.
    watchFontSettings() {
      const probe = (size) => {
        const p = document.createElement('span');
        p.setAttribute('aria-hidden', 'true');
        p.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;white-space:pre;' +
          `font-family:"Liberation Sans",Arial,sans-serif;font-size:${size}`;
        p.textContent = 'MMMMMMMMMM';
        document.body.appendChild(p);
        return p;
      };
      const medium = probe('medium');
      const tiny = probe('1px');
      const large = probe('100px');
      const read = () => {
        const defaultSize = parseFloat(getComputedStyle(medium).fontSize) || 16;
        const largeWidth = large.getBoundingClientRect().width;
        const minimumSize = largeWidth > 0 ? 100 * tiny.getBoundingClientRect().width / largeWidth : 0;
        const smallest = brindalePage.smallestText || 11;
        const scale = Math.max(1, defaultSize / 16, minimumSize >= smallest ? minimumSize / smallest : 1);
        // A minimum read from the engine's own rounding is a little off: the sheet's smallest
        // text is brought just over it, never under.
        const rounded = Math.ceil(scale * 1000) / 1000;
        if (rounded !== brindalePage.scale)
          brindalePage.rescale(rounded);
      };
      brindalePage.readFontSettings = read;
      // The settings may change while the page is open: the probes' size changes with them.
      if (window.ResizeObserver)
        new ResizeObserver(read).observe(tiny), new ResizeObserver(read).observe(medium);
      read();
    },

    rescale(scale) {
      brindalePage.scale = scale;
      document.documentElement.style.setProperty('--brindale-scale', String(scale));
      for (const el of brindalePage.elements) {
        if (!el)
          continue;
        brindalePage.place(el);
        brindalePage.setFont(el);
      }
      brindalePage.sizeSheet();
    },

    sizeSheet() {
      const size = brindalePage.sheetSize;
      if (!size)
        return;
      const s = document.getElementById('sheet').style;
      s.width = brindalePage.px(size[0]);
      s.height = brindalePage.px(size[1]);
    },

    // The engine lays the sheet's faces out as it does, a few pixels wider than the desktop in
    // some (WebKitGTK rounds each advance to whole pixels): what the desktop shows whole is
    // shown whole all the same, a caption overflowing its box and a note box as wide and as
    // high as its lines. Measured once for all that changed, before the page is drawn.
    fitSoon(el) {
      if (el.brindaleKind !== 2 && el.brindaleKind !== 3)
        return;
      brindalePage.gather('toFit', el, (all) => {
        // In the narrow window's one column the page's style sizes every element to its text.
        if (document.documentElement.classList.contains('brindale-narrow'))
          return;
        // Every element measured before any grows: one layout for them all.
        const grown = all.map((e) => [e, brindalePage.room(e)]);
        for (const [e, room] of grown)
          brindalePage.grow(e, room);
      });
    },

    // The room the element's text takes in this engine, in CSS pixels: for a label its text's
    // extent, for a note box its longest line and all its lines, inside its padding.
    room(el) {
      if (el.getClientRects().length === 0)
        return null; // not drawn: measured once it is
      if (el.brindaleKind === 2) {
        if (!brindalePage.layoutOf(el).whole || !el.firstChild)
          return null;
        const range = document.createRange();
        range.selectNodeContents(el);
        const r = range.getBoundingClientRect();
        // From the box's top left: the text may start below its top (half the face's line gap)
        // and overflow at its end.
        const box = el.getBoundingClientRect();
        return { width: r.right - box.left, height: r.bottom - box.top, inside: box };
      }
      const cs = getComputedStyle(el);
      let mirror = brindalePage.mirror;
      if (!mirror) {
        mirror = brindalePage.mirror = document.createElement('div');
        mirror.setAttribute('aria-hidden', 'true');
        mirror.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;white-space:pre;' +
          'width:auto;height:auto;padding:0;border:0';
      }
      brindalePage.form.appendChild(mirror);
      for (const p of ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'lineHeight', 'letterSpacing'])
        mirror.style[p] = cs[p];
      // A note's lines end with blanks that hang past its edge, as the desktop's do.
      const lines = el.value.split('\n').map((l) => l.replace(/\s+$/, ''));
      while (lines.length && lines[lines.length - 1] === '')
        lines.pop();
      let width = 0;
      for (const line of lines) {
        mirror.textContent = line || ' ';
        width = Math.max(width, mirror.getBoundingClientRect().width);
      }
      mirror.textContent = lines.join('\n') || ' ';
      const height = mirror.getBoundingClientRect().height;
      mirror.remove();
      const pad = (side) => parseFloat(cs[`padding${side}`]) || 0;
      const box = el.getBoundingClientRect();
      return {
        width: width + pad('Left') + pad('Right'), height: height + pad('Top') + pad('Bottom'),
        inside: { width: el.clientWidth, height: el.clientHeight }, outside: box,
      };
    },

    grow(el, room) {
      if (!room)
        return;
      const wider = Math.ceil(room.width - room.inside.width - 0.01);
      const higher = Math.ceil(room.height - room.inside.height - 0.01);
      if (wider <= 0 && higher <= 0)
        return;
      if (el.brindaleKind === 2) {
        // The caption overflows its box, which keeps the desktop's place: to the left when it
        // is right-justified, as the desktop's auto-size grows it (page.css).
        el.classList.add('overflows');
        return;
      }
      // A text area shows nothing outside its box: the box takes the room of its lines.
      const b = brindalePage.layoutOf(el).bounds;
      if (!b)
        return;
      if (wider > 0)
        el.style.width = b[2] * brindalePage.scale + wider + 'px';
      if (higher > 0)
        el.style.height = b[3] * brindalePage.scale + higher + 'px';
    },

    // Below the form's width the note boxes grow to their text, which a text area never does
    // by itself, and the focused field is kept in view as the window changes: a phone turned,
    // its on-screen keyboard raised over the lower half of the page.
    // The whole of the focused element in the part of the page shown, above an on-screen
    // keyboard: a browser's focus scrolls only to an element wholly out of view, in some
    // engines.
    keepInView(e) {
      if (!e || !document.getElementById('sheet').contains(e))
        return;
      const r = e.getBoundingClientRect();
      const v = window.visualViewport;
      const top = v ? v.offsetTop : 0;
      const bottom = top + (v ? v.height : window.innerHeight);
      if (r.top < top || r.bottom > bottom)
        e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    },
    // The window is narrow while it is narrower than the sheet as drawn (its width is the
    // sheet's style, whatever scale draws it), as a media query of that width tells: then the
    // page's style (page.css) places the elements in one column.
    watchingWidth: false,
    watchWidth() {
      if (brindalePage.watchingWidth)
        return;
      brindalePage.watchingWidth = true;
      const sheet = document.getElementById('sheet');
      let query = null;
      let width = 0;
      const mark = () => {
        document.documentElement.classList.toggle('brindale-narrow', query.matches);
        // Each element's box is the desktop's again, held against its text anew.
        for (const el of brindalePage.elements)
          if (el)
            brindalePage.place(el);
      };
      const measure = () => {
        const w = parseFloat(sheet.style.width) || 0;
        if (w === width || w === 0)
          return;
        width = w;
        if (query)
          query.removeEventListener('change', mark);
        query = window.matchMedia(`(max-width: ${w - 0.02}px)`);
        query.addEventListener('change', mark);
        mark();
      };
      new MutationObserver(measure).observe(sheet, { attributes: true, attributeFilter: ['style'] });
      measure();
    },
    fittingNarrowly: false,
    fitNotes: () => {},
    fitNarrowly() {
      if (brindalePage.fittingNarrowly)
        return;
      brindalePage.fittingNarrowly = true;
      const sheet = document.getElementById('sheet');
      const narrow = () => getComputedStyle(brindalePage.form).display === 'grid';
      const fit = brindalePage.fitNotes = () => {
        const isNarrow = narrow();
        for (const note of sheet.querySelectorAll('.note')) {
          if (!isNarrow) {
            note.style.removeProperty('--fitted-height');
            continue;
          }
          note.style.setProperty('--fitted-height', 'auto');
          const edges = note.offsetHeight - note.clientHeight;
          note.style.setProperty('--fitted-height', `${note.scrollHeight + edges}px`);
        }
      };
      const keepInView = () => brindalePage.keepInView(document.activeElement);
      // The sheet changes size as the window turns and as the user's font size changes; each
      // change is met in the next frame, once. Only the window's own change moves the view to
      // the focused field: the user may have scrolled away from it.
      let queued = null;
      const changed = (windowChanged) => {
        if (queued) {
          queued.windowChanged = queued.windowChanged || windowChanged;
          return;
        }
        queued = { windowChanged };
        requestAnimationFrame(() => {
          const { windowChanged: moved } = queued;
          queued = null;
          fit();
          if (moved)
            keepInView();
        });
      };
      if (window.ResizeObserver)
        new ResizeObserver(() => changed(false)).observe(sheet);
      window.addEventListener('resize', () => changed(true));
      if (window.visualViewport)
        window.visualViewport.addEventListener('resize', () => changed(true));
    },

    listen(form) {
      const on = (type, handler) => form.addEventListener(type, handler);
      on('keydown', (e) => {
        const id = brindalePage.idOf(e.target);
        brindalePage.keyLetThrough = null;
        if (id < 0 || e.isComposing || e.keyCode === 229)
          return;
        // WebKitGTK names Shift+Tab (GTK's ISO_Left_Tab) "Unidentified"; its code is still Tab.
        if (e.key === 'Tab' || (e.key === 'Unidentified' && e.code === 'Tab')) {
          e.preventDefault();
          _brindale_tabbed(id, e.shiftKey ? 0 : 1);
          return;
        }
        if (brindalePage.browsersShortcut(e))
          return;
        const code = brindalePage.keyCode(e);
        const printable = brindalePage.printable(e);
        const modifiers = brindalePage.modifiers(e);
        if (code === 255 && printable === 0)
          return; // a key the program never sees: the browser's own
        if (_brindale_key_down(id, code, printable, modifiers))
          e.preventDefault();
        else
          brindalePage.keyLetThrough = e.target;
      });
      // A paste is no typing: its text goes in whole, past the key steps, as the desktop's does.
      on('paste', (e) => {
        const id = brindalePage.idOf(e.target);
        const text = e.clipboardData ? e.clipboardData.getData('text/plain') : null;
        if (id < 0 || text === null)
          return;
        e.preventDefault();
        brindalePage.hand(id, text, true);
      });
      on('beforeinput', (e) => {
        const id = brindalePage.idOf(e.target);
        if (id < 0)
          return;
        const type = e.inputType || '';
        if (type === 'insertCompositionText')
          return; // shown while it is made; typed once it is done (compositionend)
        if (type.startsWith('history')) {
          e.preventDefault(); // the sheet keeps no undo of its own
          return;
        }
        if (type.startsWith('insert')) {
          const pasted = type.startsWith('insertFrom') && type !== 'insertFromComposition';
          const text = e.data !== null && e.data !== undefined ? e.data
            : e.dataTransfer ? e.dataTransfer.getData('text/plain') : '';
          if (text === '' && pasted) {
            // A paste or a drop whose text the engine keeps to itself goes in, and the input
            // event hands the program what it added.
            brindalePage.arriving = { target: e.target, pasted: true };
            return;
          }
          e.preventDefault();
          brindalePage.hand(id, text, pasted);
          return;
        }
        if (type === 'deleteContentBackward' && brindalePage.keyLetThrough !== e.target) {
          // A phone keyboard's Backspace, which sent no key of its own.
          if (_brindale_key_down(id, 8, 0, 0))
            e.preventDefault();
        }
        brindalePage.keyLetThrough = null;
      });
      on('input', (e) => {
        const t = e.target;
        const id = brindalePage.idOf(t);
        if (id < 0 || brindalePage.composing || e.isComposing)
          return;
        const known = t.brindaleValue !== undefined ? t.brindaleValue : t.value;
        const arriving = brindalePage.arriving;
        brindalePage.arriving = null;
        if ((e.inputType || '').startsWith('insert') && t.value !== known) {
          // Text that came in without a beforeinput that held it (a script's insertText, an
          // input method that sends none, a drop) is put back and handed over in one piece.
          const now = t.value;
          let start = 0;
          while (start < known.length && start < now.length && known[start] === now[start])
            ++start;
          let tail = 0;
          while (tail < known.length - start && tail < now.length - start &&
                 known[known.length - 1 - tail] === now[now.length - 1 - tail])
            ++tail;
          t.value = known;
          t.setSelectionRange(start, known.length - tail);
          brindalePage.hand(id, now.slice(start, now.length - tail), arriving !== null && arriving.target === t);
          return;
        }
        _brindale_edited(id);
        t.brindaleValue = t.value;
      });
      on('compositionstart', (e) => {
        const t = e.target;
        brindalePage.composing = { value: t.value, start: t.selectionStart, end: t.selectionEnd };
      });
      on('compositionend', (e) => {
        const t = e.target;
        const was = brindalePage.composing;
        brindalePage.composing = null;
        const id = brindalePage.idOf(t);
        if (id < 0 || !was)
          return;
        t.value = t.brindaleValue = was.value;
        t.setSelectionRange(was.start, was.end);
        brindalePage.hand(id, e.data || '', false);
      });
      // The window losing the keyboard to another blurs the focused element as well; the
      // program hears it as the window's, which runs no exit. Focus and blur, caught on their
      // way down: WebKitGTK sends no focusin or focusout as its window comes and goes.
      const onCaught = (type, handler) => form.addEventListener(type, handler, true);
      // A page opened behind another, or drawn before its window has the keyboard, starts as a
      // window the user has not activated yet: the focused field in its unfocused look, as the
      // desktop's inactive window shows it, until the window has the keyboard.
      brindalePage.inactive = !document.hasFocus();
      onCaught('focus', (e) => {
        const id = brindalePage.idOf(e.target);
        if (id < 0)
          return;
        if (!document.hasFocus()) {
          // The program's own focus, given while another window has the keyboard: the form has
          // recorded it, and the field takes it once the window is activated.
          brindalePage.focusedElement = e.target;
          brindalePage.inactive = true;
          return;
        }
        if (brindalePage.inactive && !brindalePage.boxOpen) {
          brindalePage.focusedElement = e.target;
          brindalePage.inactive = false;
          _brindale_window_active(1);
          return;
        }
        // WebKitGTK focuses the element again as its window is activated, with no blur
        // between: one arrival.
        if (brindalePage.focusedElement === e.target)
          return;
        brindalePage.focusedElement = e.target;
        if (brindalePage.boxOpen) {
          // A closing box hands the focus back where it found it, which the program may not
          // want: the focus goes to the control the sheet has recorded.
          _brindale_focus_back(id);
          return;
        }
        _brindale_focus_in(id);
      });
      onCaught('blur', (e) => {
        const id = brindalePage.idOf(e.target);
        if (id < 0)
          return;
        if (brindalePage.focusedElement === e.target)
          brindalePage.focusedElement = null;
        if (e.relatedTarget === null && !document.hasFocus()) {
          if (!brindalePage.inactive) {
            brindalePage.inactive = true;
            _brindale_window_active(0);
          }
          return;
        }
        _brindale_focus_out(id);
      });
      on('pointerover', (e) => {
        const id = brindalePage.idOf(e.target);
        const el = brindalePage.elements[id];
        if (id >= 0 && el && !(e.relatedTarget && el.contains(e.relatedTarget)))
          _brindale_pointer_entered(id);
      });
      on('pointerout', (e) => {
        const id = brindalePage.idOf(e.target);
        const el = brindalePage.elements[id];
        if (id >= 0 && el && !(e.relatedTarget && el.contains(e.relatedTarget)))
          _brindale_pointer_left(id);
      });
      on('pointerdown', (e) => {
        brindalePage.lastPointer = e.pointerType;
        if (e.button === 0)
          brindalePage.heldDown = brindalePage.idOf(e.target);
      });
      // A press on what cannot hold the focus (a label, a result, a disabled control) leaves it
      // where it is: the browser would move it to the label's button or to the page itself.
      on('mousedown', (e) => {
        const id = brindalePage.idOf(e.target);
        if (id < 0 || !_brindale_press_takes_focus(id))
          e.preventDefault();
      });
      const released = () => { brindalePage.heldDown = -1; };
      window.addEventListener('pointerup', released, true);
      window.addEventListener('pointercancel', released, true);
      on('click', (e) => {
        const id = brindalePage.idOf(e.target);
        const el = brindalePage.elements[id];
        if (id < 0 || !el)
          return;
        if (el.brindaleKind === 0)
          _brindale_pressed(id, brindalePage.lastPointer === 'touch' ? 1 : 0);
        else if (el.tagName === 'BUTTON')
          _brindale_clicked(id);
      });
    },

    // An element of a box: its tag, and its id, class and text where given.
    make(tag, { id, className, text } = {}) {
      const e = document.createElement(tag);
      if (id)
        e.id = id;
      if (className)
        e.className = className;
      if (text !== undefined)
        e.textContent = text;
      return e;
    },

    // A box answers Enter with its default button wherever in it the focus is, as the desktop's
    // does, and a press on its text leaves the focus where it was.
    answersByDefault(d, answer) {
      d.onkeydown = (e) => {
        if (e.key === 'Enter' && !e.isComposing && e.target.tagName !== 'BUTTON' && e.target.tagName !== 'INPUT') {
          e.preventDefault();
          answer();
        }
      };
      d.onmousedown = (e) => {
        if (e.target.tagName !== 'BUTTON' && e.target.tagName !== 'INPUT')
          e.preventDefault();
      };
    },

    // An element of the sheet made again as another kind, in place, with all it had: its
    // attributes, its style, its children, its number. The style goes property by property:
    // a page under a strict Content-Security-Policy (style-src without 'unsafe-inline') may
    // set an element's style through its properties, never by writing the attribute whole.
    remake(id, tag) {
      const old = brindalePage.elements[id];
      const e = document.createElement(tag);
      for (const a of old.attributes)
        if (a.name !== 'style')
          e.setAttribute(a.name, a.value);
      for (const property of old.style)
        e.style.setProperty(property, old.style.getPropertyValue(property), old.style.getPropertyPriority(property));
      e.append(...old.childNodes);
      e.brindaleId = id;
      e.brindaleKind = old.brindaleKind;
      e.brindaleName = old.brindaleName;
      e.brindaleLayout = old.brindaleLayout;
      old.replaceWith(e);
      brindalePage.elements[id] = e;
      return e;
    },

    // A name for a screen reader, where the element's role takes one. A caption of plain text
    // is read as its text, which is its name: such an element has no role a name may be given
    // to. It is kept for the element the caption may become (a button, below).
    name(el) {
      if (el.brindaleName === undefined || (el.brindaleKind === 2 && el.tagName !== 'BUTTON'))
        return;
      el.setAttribute('aria-label', el.brindaleName);
    },

    // A box over the sheet, made once: the error box and the name box.
    dialog(id) {
      let d = document.getElementById(id);
      if (d)
        return d;
      d = document.createElement('dialog');
      d.id = id;
      d.className = 'box';
      document.body.appendChild(d);
      return d;
    },
  },

  page_make_element__deps: ['$brindalePage'],
  page_make_element: (id, kind, name) => {
    // A caption is a paragraph of its own, unnamed: its text is its name, and every engine
    // gives a screen reader each caption apart (WebKit runs the texts of unnamed spans into
    // the sheet's one text).
    const tags = ['input', 'div', 'p', 'textarea', 'img', 'button'];
    const el = document.createElement(tags[kind]);
    el.brindaleId = id;
    el.brindaleKind = kind;
    el.id = brindalePage.text(name);
    el.className = ['field', 'result', 'label', 'note', 'picture', 'button'][kind];
    if (kind === 0) {
      el.type = 'text';
      el.autocomplete = 'off';
      el.spellcheck = false;
      el.setAttribute('autocorrect', 'off');
      el.setAttribute('autocapitalize', 'off');
      // An on-screen keyboard's action key reads Next, and sends the Enter that moves along the
      // sheet's tab order.
      el.enterKeyHint = 'next';
    } else if (kind === 1) {
      el.setAttribute('role', 'textbox');
      el.setAttribute('aria-readonly', 'true');
    } else if (kind === 3) {
      el.readOnly = true;
      el.tabIndex = -1;
    } else if (kind === 4) {
      el.alt = '';
    } else if (kind === 5) {
      el.type = 'button';
    }
    brindalePage.elements[id] = el;
    if (!brindalePage.form) {
      brindalePage.form = document.createElement('div');
      brindalePage.form.className = 'form';
      brindalePage.listen(brindalePage.form);
      document.getElementById('sheet').appendChild(brindalePage.form);
      brindalePage.watchFontSettings();
    }
    brindalePage.form.appendChild(el);
  },

  page_set_bounds__deps: ['$brindalePage'],
  page_set_bounds: (id, left, top, width, height) => {
    const el = brindalePage.elements[id];
    brindalePage.layoutOf(el).bounds = [left, top, width, height];
    brindalePage.place(el);
  },

  // Used below the form's width alone (page.css): there the form is one column's grid, and
  // each element takes its line and columns of it. Absolutely placed, an element has no part
  // in a grid, so the desktop's places are the bounds alone.
  page_set_narrow_place__deps: ['$brindalePage'],
  page_set_narrow_place: (id, line, column, span, role) => {
    const el = brindalePage.elements[id];
    if (line <= 0)
      return;
    el.style.gridRow = String(line);
    el.style.gridColumn = `${column} / span ${span}`;
    el.classList.toggle('opens-block', role === 1);
    el.classList.toggle('column-heading', role === 2);
    brindalePage.fitNarrowly();
  },

  page_set_visible__deps: ['$brindalePage'],
  page_set_visible: (id, on) => {
    const el = brindalePage.elements[id];
    el.hidden = !on;
    if (on)
      brindalePage.fitSoon(el);
  },

  page_set_enabled__deps: ['$brindalePage'],
  page_set_enabled: (id, on) => {
    const el = brindalePage.elements[id];
    // A result is read-only text whatever its state; only what can act is disabled. An engine
    // sends a disabled control no mouse events at all, and moves the focus off the sheet on a
    // press there: the press goes to the form beneath, which keeps the focus where it is.
    if ('disabled' in el && el.brindaleKind !== 3) {
      el.disabled = !on;
      el.style.pointerEvents = on ? '' : 'none';
    }
  },

  page_set_font__deps: ['$brindalePage'],
  page_set_font: (id, face, pixelHeight, bold, lineHeight) => {
    let el = brindalePage.elements[id];
    // A caption in the heading's face is the sheet's title: the page's heading of the first
    // level, which a screen reader's user can jump to; its look is the caption's own.
    if (face === 1 && el.brindaleKind === 2 && el.tagName === 'P')
      el = brindalePage.remake(id, 'h1');
    brindalePage.layoutOf(el).font = [face, pixelHeight, bold, lineHeight];
    const smallest = brindalePage.smallestText;
    if (!smallest || pixelHeight < smallest) {
      brindalePage.smallestText = pixelHeight;
      if (brindalePage.readFontSettings)
        brindalePage.readFontSettings();
    }
    brindalePage.setFont(el);
  },

  page_set_hint__deps: ['$brindalePage'],
  page_set_hint: (id, hint) => { brindalePage.elements[id].title = brindalePage.text(hint); },

  page_set_accessible_name__deps: ['$brindalePage'],
  page_set_accessible_name: (id, name) => {
    const el = brindalePage.elements[id];
    el.brindaleName = brindalePage.text(name);
    brindalePage.name(el);
  },

  // A description in an element of its own, named by aria-describedby: every engine publishes
  // that (WebKitGTK publishes no aria-description over AT-SPI).
  page_set_accessible_description__deps: ['$brindalePage'],
  page_set_accessible_description: (id, description) => {
    const el = brindalePage.elements[id];
    const key = `${el.id}-description`;
    let d = document.getElementById(key);
    if (!d) {
      let all = document.getElementById('descriptions');
      if (!all) {
        all = document.createElement('div');
        all.id = 'descriptions';
        all.hidden = true;
        document.body.appendChild(all);
      }
      d = document.createElement('span');
      d.id = key;
      all.appendChild(d);
    }
    d.textContent = brindalePage.text(description);
    el.setAttribute('aria-describedby', key);
  },

  page_take_focus__deps: ['$brindalePage'],
  page_take_focus: (id) => {
    const el = brindalePage.elements[id];
    el.focus({ preventScroll: false });
    brindalePage.keepInView(el);
  },

  page_has_focus__deps: ['$brindalePage'],
  // While another window has the keyboard, no element of the page has the focus.
  page_has_focus: (id) => (!brindalePage.inactive && document.activeElement === brindalePage.elements[id] ? 1 : 0),

  page_show_text__deps: ['$brindalePage'],
  page_show_text: (id, text) => {
    const el = brindalePage.elements[id];
    const t = brindalePage.text(text);
    if (el.brindaleKind === 0 || el.brindaleKind === 3)
      el.value = el.brindaleValue = t;
    else
      el.textContent = t;
    if (el.brindaleKind === 3)
      brindalePage.place(el);
  },

  page_select_all__deps: ['$brindalePage'],
  page_select_all: (id) => {
    const el = brindalePage.elements[id];
    if (el.brindaleKind === 0)
      el.setSelectionRange(0, el.value.length);
  },

  page_selection_start__deps: ['$brindalePage'],
  page_selection_start: (id) => {
    const el = brindalePage.elements[id];
    return el.brindaleKind === 0 ? el.selectionStart : 0;
  },

  page_selection_length__deps: ['$brindalePage'],
  page_selection_length: (id) => {
    const el = brindalePage.elements[id];
    return el.brindaleKind === 0 ? el.selectionEnd - el.selectionStart : 0;
  },

  page_replace_selection__deps: ['$brindalePage'],
  page_replace_selection: (id, text) => {
    const el = brindalePage.elements[id];
    el.setRangeText(brindalePage.text(text), el.selectionStart, el.selectionEnd, 'end');
    el.brindaleValue = el.value;
  },

  // Characters as the program counts them, UTF-16 units as the element does.
  page_select__deps: ['$brindalePage'],
  page_select: (id, start, length) => {
    const el = brindalePage.elements[id];
    if (el.brindaleKind !== 0)
      return;
    const chars = [...el.value];
    const at = chars.slice(0, start).join('').length;
    el.setSelectionRange(at, at + chars.slice(start, start + length).join('').length);
  },

  page_user_text__deps: ['$brindalePage'],
  page_user_text: (id, buffer, size) => {
    const el = brindalePage.elements[id];
    const t = el.brindaleKind === 0 ? el.value : el.textContent;
    stringToUTF8(t, buffer, size);
    return lengthBytesUTF8(t);
  },

  page_set_alignment__deps: ['$brindalePage'],
  page_set_alignment: (id, alignment) => {
    brindalePage.elements[id].style.textAlign = ['left', 'right', 'center'][alignment];
  },

  page_set_colors__deps: ['$brindalePage'],
  page_set_colors: (id, background, text) => {
    const s = brindalePage.elements[id].style;
    if (background !== -2)
      s.backgroundColor = brindalePage.color(background);
    if (text !== -2)
      s.color = brindalePage.color(text);
  },

  page_set_read_only__deps: ['$brindalePage'],
  page_set_read_only: (id, on) => {
    const el = brindalePage.elements[id];
    if (el.brindaleKind === 0)
      el.readOnly = !!on;
  },

  page_set_number_pad__deps: ['$brindalePage'],
  page_set_number_pad: (id, on) => { brindalePage.elements[id].inputMode = on ? 'decimal' : 'text'; },

  page_held_down__deps: ['$brindalePage'],
  page_held_down: (id) => (brindalePage.heldDown === id ? 1 : 0),

  page_request_paint__deps: ['$brindalePage'],
  page_request_paint: (id) => {
    brindalePage.gather('toPaint', id, (ids) => {
      for (const i of ids)
        _brindale_paint(i);
    });
  },

  page_show_caption__deps: ['$brindalePage'],
  page_show_caption: (id, caption, accelerator) => {
    const el = brindalePage.elements[id];
    const chars = [...brindalePage.text(caption)];
    el.textContent = '';
    brindalePage.place(el);
    if (accelerator < 0 || accelerator >= chars.length) {
      el.textContent = chars.join('');
      return;
    }
    el.append(chars.slice(0, accelerator).join(''));
    const u = document.createElement('u');
    u.textContent = chars[accelerator];
    el.append(u, chars.slice(accelerator + 1).join(''));
  },

  // A label that acts on a click becomes a button, in place, with all it had.
  page_set_clickable__deps: ['$brindalePage'],
  page_set_clickable: (id) => {
    if (brindalePage.elements[id].tagName === 'BUTTON')
      return;
    const b = brindalePage.remake(id, 'button');
    b.type = 'button';
    b.classList.add('clickable');
    b.tabIndex = -1;
    brindalePage.name(b);
  },

  page_set_right_justified__deps: ['$brindalePage'],
  page_set_right_justified: (id, on) => {
    const el = brindalePage.elements[id];
    el.style.textAlign = on ? 'right' : 'left';
    brindalePage.place(el);
  },

  page_set_word_wrap__deps: ['$brindalePage'],
  page_set_word_wrap: (id, on) => {
    const el = brindalePage.elements[id];
    el.style.whiteSpace = on ? 'normal' : 'pre';
    brindalePage.place(el);
  },

  page_set_caption_whole__deps: ['$brindalePage'],
  page_set_caption_whole: (id, on) => {
    const el = brindalePage.elements[id];
    brindalePage.layoutOf(el).whole = !!on;
    brindalePage.place(el);
  },

  page_set_picture__deps: ['$brindalePage'],
  page_set_picture: (id, file, doubleSizeFile) => {
    const el = brindalePage.elements[id];
    const one = brindalePage.text(file);
    const two = brindalePage.text(doubleSizeFile);
    el.srcset = two ? `${one} 1x, ${two} 2x` : '';
    el.src = one;
  },

  page_set_title__deps: ['$brindalePage'],
  page_set_title: (title) => { document.title = brindalePage.text(title); },

  page_set_form_size__deps: ['$brindalePage'],
  page_set_form_size: (width, height) => {
    brindalePage.sheetSize = [width, height];
    brindalePage.sizeSheet();
    brindalePage.watchWidth();
  },

  page_show_form__deps: ['$brindalePage'],
  page_show_form: () => {
    document.getElementById('sheet').hidden = false;
    // In the first frame the sheet is drawn in, not one later.
    brindalePage.fitNotes();
    // Text is measured only where it is drawn.
    for (const el of brindalePage.elements)
      if (el)
        brindalePage.fitSoon(el);
  },

  page_show_error_box__deps: ['$brindalePage'],
  page_show_error_box: (title, message) => {
    const make = brindalePage.make;
    const d = brindalePage.dialog('error-box');
    d.setAttribute('role', 'alertdialog');
    d.textContent = '';
    const heading = make('h2', { id: 'error-box-title', text: brindalePage.text(title) });
    const icon = make('span', { className: 'critical', text: '\u00D7' });
    icon.setAttribute('aria-hidden', 'true');
    const body = make('p', { id: 'error-box-text', text: brindalePage.text(message) });
    const shown = make('div', { className: 'message' });
    shown.append(icon, body);
    const form = make('form');
    form.method = 'dialog';
    const ok = make('button', { text: 'OK' });
    ok.autofocus = true;
    form.append(ok);
    d.setAttribute('aria-labelledby', heading.id);
    d.setAttribute('aria-describedby', body.id);
    d.append(heading, shown, form);
    d.onclose = () => {
      brindalePage.boxOpen = false;
      _brindale_box_closed();
    };
    brindalePage.answersByDefault(d, () => d.close());
    if (!d.open)
      d.showModal();
    brindalePage.boxOpen = true;
    ok.focus();
  },

  page_show_input_box__deps: ['$brindalePage', '$stringToNewUTF8', 'free'],
  page_show_input_box: (request, caption, prompt, text) => {
    const make = brindalePage.make;
    const d = brindalePage.dialog('input-box');
    d.textContent = '';
    const heading = make('h2', { id: 'input-box-title', text: brindalePage.text(caption) });
    const form = make('form');
    form.method = 'dialog';
    const label = make('label', { id: 'input-box-prompt', text: brindalePage.text(prompt) });
    const input = document.createElement('input');
    input.type = 'text';
    input.maxLength = 255;
    input.value = brindalePage.text(text);
    input.autocomplete = 'off';
    label.append(input);
    // A pasted text keeps its first line alone. The paste event holds the text in every
    // engine; an input's beforeinput holds none.
    input.addEventListener('paste', (e) => {
      const text = e.clipboardData ? e.clipboardData.getData('text/plain') : null;
      if (text === null)
        return;
      e.preventDefault();
      const first = text.split(/\r\n|\r|\n/)[0];
      input.setRangeText(first.slice(0, 255 - input.value.length + (input.selectionEnd - input.selectionStart)),
        input.selectionStart, input.selectionEnd, 'end');
    });
    const ok = make('button', { text: 'OK' });
    ok.value = 'ok';
    const cancel = make('button', { text: 'Cancel' });
    cancel.value = 'cancel';
    cancel.type = 'button';
    cancel.addEventListener('click', () => d.close('cancel'));
    const buttons = make('div', { className: 'buttons' });
    buttons.append(ok, cancel);
    form.append(label, buttons);
    d.setAttribute('aria-labelledby', heading.id);
    d.append(heading, form);
    d.returnValue = '';
    brindalePage.answersByDefault(d, () => d.close('ok'));
    d.onclose = () => {
      d.onclose = null;
      brindalePage.boxOpen = false;
      if (d.returnValue === 'ok') {
        const s = stringToNewUTF8(input.value);
        _brindale_input_box_answered(request, s);
        _free(s);
      } else {
        _brindale_input_box_answered(request, 0);
      }
      _brindale_box_closed();
    };
    d.showModal();
    brindalePage.boxOpen = true;
    input.focus();
    input.select();
  },

  page_leave_inspection__deps: ['$UTF8ToString'],
  page_leave_inspection: (json) => { Module.brindaleInspection = UTF8ToString(json); },

  page_describe_box__deps: ['$stringToUTF8', '$lengthBytesUTF8'],
  page_describe_box: (buffer, size) => {
    const d = document.querySelector('dialog.box[open]');
    if (!d)
      return 0;
    const title = d.querySelector('h2');
    const text = d.querySelector('p, label');
    const edit = d.querySelector('input');
    const box = { title: title ? title.textContent : '' };
    if (text)
      box.text = text.firstChild && text.firstChild.nodeType === Node.TEXT_NODE ? text.firstChild.textContent : text.textContent;
    if (edit)
      box.edit = edit.value;
    const json = JSON.stringify(box);
    stringToUTF8(json, buffer, size);
    return lengthBytesUTF8(json);
  },

  page_print: () => { window.print(); },

  page_decimal_separator: () => {
    try {
      const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
      const chars = part ? [...part.value] : [];
      return chars.length === 1 ? chars[0].codePointAt(0) : 0;
    } catch (e) {
      return 0;
    }
  },

  page_watch_hiding: () => {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        _brindale_keep();
    });
  },

  page_call_soon__deps: ['$brindalePage'],
  page_call_soon: (milliseconds) => {
    clearTimeout(brindalePage.soon);
    brindalePage.soon = setTimeout(() => {
      brindalePage.soon = 0;
      _brindale_soon();
    }, milliseconds);
    // Whether a call is still to come: what is kept after the last input is not kept yet.
    Module.brindaleSoonPending = () => brindalePage.soon !== 0;
  },
});
