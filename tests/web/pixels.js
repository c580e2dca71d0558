// The page's picture of the sheet held against the desktop's, region by region: each control's
// box from the layout, and the form around them. Text is drawn by each engine's own rasteriser,
// antialiased its own way, so a text is compared by where its ink is (the box each line's ink
// fills) and by the colour at the heart of its strokes; everything around the text (fills,
// frames, the highlight's edges, the picture, the form) is compared pixel by pixel.
'use strict';

const distance = (a, b) => Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));

// A pixel of an RGBA image, as [r, g, b].
const pixel = (image, x, y) => {
  const at = (y * image.width + x) * 4;
  return [image.data[at], image.data[at + 1], image.data[at + 2]];
};

// A colour differing from the fill by more than this is a text's ink, antialiased or not.
const inkThreshold = 40;

// The commonest colour in a box.
function commonest(image, [x, y, w, h]) {
  const counts = new Map();
  for (let j = y; j < y + h; ++j)
    for (let i = x; i < x + w; ++i) {
      const key = pixel(image, i, j).join();
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  return [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
}

// The ink of a box against its fill: each line's ink (a run of rows with ink, and the columns
// it spans), the box all of it spans, and the ink colour farthest from the fill, which is the
// text's own colour wherever a stroke covers a whole pixel.
function inkOf(image, [x, y, w, h], fill) {
  const lines = [];
  let line = null;
  let deepest = null;
  for (let j = y; j < y + h; ++j) {
    let left = Infinity;
    let right = -Infinity;
    for (let i = x; i < x + w; ++i) {
      const p = pixel(image, i, j);
      const d = distance(p, fill);
      if (d <= inkThreshold)
        continue;
      left = Math.min(left, i - x);
      right = Math.max(right, i - x);
      if (!deepest || d > deepest.d)
        deepest = { d, colour: p };
    }
    if (right < 0) {
      line = null;
      continue;
    }
    if (!line)
      lines.push(line = { top: j - y, bottom: j - y, left, right });
    line.bottom = j - y;
    line.left = Math.min(line.left, left);
    line.right = Math.max(line.right, right);
  }
  if (!lines.length)
    return null;
  return {
    lines,
    top: lines[0].top,
    bottom: lines[lines.length - 1].bottom,
    left: Math.min(...lines.map((l) => l.left)),
    right: Math.max(...lines.map((l) => l.right)),
    colour: deepest.colour,
  };
}

const hex = (c) => '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('');

// Compares `page` with `desktop` (RGBA images of the sheet, the same size) over `regions`:
// { name, kind, box: [x, y, w, h], frame (the pixels of the box's edge that are its frame, not
// its text's room), text (false where the box holds no text), align (the side its text is
// placed from: left, right or center), selected (its text is highlighted), corners (the size of
// the squares at its corners that a rounded frame antialiases) }, and the form
// around them. `tolerance`, by kind: { fill (largest channel difference of a pixel around the
// text), across and down (pixels the ink's sides, and its top and bottom, may move), spread
// (what the far edge of a line
// may move besides, as a share of the line's width: an engine that rounds each character's
// advance to whole pixels), colour (largest channel difference of the ink's own colour), corner
// (largest channel difference in a rounded corner) }. The
// highlight of a selected text is compared as a region of its own, of the kind 'highlight':
// where the desktop's and the page's highlights meet, its fill exactly. Returns what differs
// beyond the tolerance, and the largest difference found of each measure, by kind.
function compareRegions(desktop, page, allRegions, tolerance) {
  const faults = [];
  const worst = {};
  const measured = (kind, what, value, where) => {
    const w = (worst[kind] = worst[kind] || {});
    if (!w[what] || value > w[what].value)
      w[what] = { value, where };
  };
  const covered = new Uint8Array(desktop.width * desktop.height);
  const regions = [...allRegions];
  for (const r of regions) {
    const t = tolerance[r.kind];
    const [x, y, w, h] = r.box;
    // A caption the engine's whole-pixel advances make wider than its box overflows it on the
    // side it is not placed from (the page shows it whole): that band is the caption's, not
    // the form's, and so is the pixel of its ink's fringe past the other side.
    const over = r.kind === 'label' && t.spread ? Math.ceil(t.spread * w) : 0;
    const fringe = over ? 1 : 0;
    const [before, after] = r.align === 'right' ? [over, fringe] : r.align === 'center'
      ? [Math.ceil(over / 2), Math.ceil(over / 2)] : [fringe, over];
    for (let j = y; j < y + h; ++j)
      covered.fill(1, j * desktop.width + Math.max(0, x - before), j * desktop.width + Math.min(desktop.width, x + w + after));
    const inner = [x + r.frame, y + r.frame, w - 2 * r.frame, h - 2 * r.frame];
    const fill = commonest(desktop, inner);
    const inks = r.text ? [inkOf(desktop, inner, fill), inkOf(page, inner, fill)] : [null, null];
    const [d, p] = inks;
    if (r.selected && d && p) {
      // The desktop's caret stays drawn over its highlight's end, where a browser draws none:
      // the highlight is where both have it.
      const left = Math.max(d.left, p.left);
      const top = Math.max(d.top, p.top);
      const box = [inner[0] + left, inner[1] + top, Math.min(d.right, p.right) - left + 1, Math.min(d.bottom, p.bottom) - top + 1];
      regions.push({ name: `${r.name}'s highlight`, kind: 'highlight', box, frame: 0, text: true, align: r.align });
    }
    // The text's room: both engines' ink, and a pixel around it for the antialiasing's fringe.
    const room = [d, p].filter(Boolean).reduce((a, k) => ({
      left: Math.min(a.left, k.left - 1), right: Math.max(a.right, k.right + 1),
      top: Math.min(a.top, k.top - 1), bottom: Math.max(a.bottom, k.bottom + 1),
    }), { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity });
    const worstOf = { fill: { value: 0 }, corner: { value: 0 } };
    const c = r.corners || 0;
    for (let j = 0; j < h; ++j)
      for (let i = 0; i < w; ++i) {
        // The frame is compared whatever the text does.
        const inFrame = i < r.frame || j < r.frame || i >= w - r.frame || j >= h - r.frame;
        const inText = !inFrame && i - r.frame >= room.left && i - r.frame <= room.right &&
          j - r.frame >= room.top && j - r.frame <= room.bottom;
        if (inText)
          continue;
        const a = pixel(desktop, x + i, y + j);
        const b = pixel(page, x + i, y + j);
        const diff = distance(a, b);
        const what = (i < c || i >= w - c) && (j < c || j >= h - c) ? 'corner' : 'fill';
        if (diff > worstOf[what].value)
          worstOf[what] = { value: diff, at: [i, j], desktop: hex(a), page: hex(b) };
      }
    for (const what of c ? ['fill', 'corner'] : ['fill']) {
      const found = worstOf[what];
      measured(r.kind, what, found.value, r.name);
      if (found.value > t[what])
        faults.push(`${r.name}: at ${found.at} the desktop has ${found.desktop}, the page ${found.page}`);
    }
    if (!r.text)
      continue;
    if (!d || !p) {
      if (d || p)
        faults.push(`${r.name}: ink on the ${d ? 'desktop' : 'page'} alone`);
      continue;
    }
    if (d.lines.length !== p.lines.length) {
      faults.push(`${r.name}: ${d.lines.length} lines of ink on the desktop, ${p.lines.length} on the page ` +
        `(rows ${d.lines.map((l) => `${l.top}-${l.bottom}`)} against ${p.lines.map((l) => `${l.top}-${l.bottom}`)})`);
      continue;
    }
    d.lines.forEach((dl, n) => {
      const pl = p.lines[n];
      // The edge the text is not placed from may move by the share of the line's width; a
      // centred line's edges, half of it each.
      const spread = (t.spread || 0) * (dl.right - dl.left + 1);
      const far = r.align === 'right' ? { left: spread } : r.align === 'center'
        ? { left: spread / 2, right: spread / 2 } : { right: spread };
      for (const edge of ['left', 'right', 'top', 'bottom']) {
        const moved = Math.abs(dl[edge] - pl[edge]);
        const way = edge === 'top' || edge === 'bottom' ? 'down' : 'across';
        measured(r.kind, edge in far ? 'far edge' : way, moved, `${r.name} line ${n + 1} ${edge}`);
        if (moved > t[way] + (far[edge] || 0))
          faults.push(`${r.name}: line ${n + 1}'s ink ${edge} at ${pl[edge]} on the page, ${dl[edge]} on the desktop`);
      }
    });
    const colour = distance(d.colour, p.colour);
    measured(r.kind, 'colour', colour, r.name);
    if (colour > t.colour)
      faults.push(`${r.name}: ink of ${hex(p.colour)} on the page, ${hex(d.colour)} on the desktop`);
  }
  // The form itself, wherever no control is.
  let form = { value: 0 };
  for (let j = 0; j < desktop.height; ++j)
    for (let i = 0; i < desktop.width; ++i) {
      if (covered[j * desktop.width + i])
        continue;
      const diff = distance(pixel(desktop, i, j), pixel(page, i, j));
      if (diff > form.value)
        form = { value: diff, at: [i, j], desktop: hex(pixel(desktop, i, j)), page: hex(pixel(page, i, j)) };
    }
  measured('form', 'fill', form.value, 'the form');
  if (form.value > tolerance.form.fill)
    faults.push(`the form: at ${form.at} the desktop has ${form.desktop}, the page ${form.page}`);
  return { faults, worst };
}

// The sheet's top left `width` x `height` pixels of a screenshot.
function crop(image, width, height) {
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y)
    image.data.copy(data, y * width * 4, y * image.width * 4, (y * image.width + width) * 4);
  return { width, height, data };
}

// The two pictures side by side over their differences, for a person to look at: the page's
// pixels that differ from the desktop's are red in the third.
function sideBySide(desktop, page) {
  const { width, height } = desktop;
  const data = Buffer.alloc(width * 3 * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const a = pixel(desktop, x, y);
      const b = pixel(page, x, y);
      const grey = Math.round((b[0] + b[1] + b[2]) / 6 + 128);
      const diff = distance(a, b) > 0 ? [255, 0, 0] : [grey, grey, grey];
      for (const [n, c] of [a, b, diff].entries())
        data.set([...c, 255], ((y * width * 3) + n * width + x) * 4);
    }
  return { width: width * 3, height, data };
}

module.exports = { compareRegions, crop, sideBySide };
