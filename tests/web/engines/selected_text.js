// Run in a page of its own by a driver: the text put in a new text area there and selected, for
// the keys to copy as a user copies text from another page.
'use strict';

function selectText(text) {
  const area = document.createElement('textarea');
  area.value = text;
  document.body.append(area);
  area.select();
}

module.exports = { selectText };
