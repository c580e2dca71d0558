// Every call between the page and the toolkit, in both directions: the program asks the page
// for elements and their settings (bodies in page_calls.js), and the page hands the program
// what the user did, each call returning only once the program's steps for it have run. The
// sheet's own calls (its storage, its copies) are the sheet's layer's, beside it
// (calculator/web/page_calls.h). The build's export list is made from the second half of each
// such header, between its markers.
//
// Elements are known by the number the program gave them when it asked for them. Texts go
// both ways as UTF-8, copied at once: neither side keeps the other's pointer. Every call from
// the page runs inside the toolkit's guard, so no C++ exception ever reaches the page.
#pragma once

extern "C" {

// --- the program asks the page -------------------------------------------------------------

// The kinds of element, as page_calls.js makes them.
enum PageElementKind : int {
    kPageInput = 0,     // <input>: a field the user types into
    kPageResult = 1,    // a read-only text box that takes no focus (role textbox)
    kPageLabel = 2,     // a text element; a <button> once it acts on a click
    kPageNoteBox = 3,   // a read-only <textarea>
    kPagePicture = 4,   // <img>
    kPageButton = 5,    // <button>
};

void page_make_element(int element, int kind, const char* name);
void page_set_bounds(int element, int left, int top, int width, int height);
// Its place below the form's width (toolkit::NarrowPlace): line, first column, columns spanned;
// role 0 plain, 1 the first line of a block, 2 a column's heading.
void page_set_narrow_place(int element, int line, int column, int span, int role);
void page_set_visible(int element, int on);
void page_set_enabled(int element, int on);
// face: 0 the sheet's, 1 the heading's; lineHeight: the desktop's distance from one line of
// text to the next in that font, in pixels.
void page_set_font(int element, int face, int pixelHeight, int bold, int lineHeight);
void page_set_hint(int element, const char* hint);
void page_set_accessible_name(int element, const char* name);
void page_set_accessible_description(int element, const char* description);
void page_take_focus(int element);
int page_has_focus(int element);

// Edits. The text is shown as given, without the page's input events.
void page_show_text(int element, const char* text);
void page_select_all(int element);
int page_selection_start(int element);
int page_selection_length(int element);
// Puts `text` in place of the selection, the caret after it, without the page's input events.
void page_replace_selection(int element, const char* text);
// In characters; a length of 0 places the caret.
void page_select(int element, int start, int length);
// The text the user left in the element, into the program's buffer (at most size bytes with
// the terminating zero); returns its whole length in bytes.
int page_user_text(int element, char* buffer, int size);
// 0 left, 1 right, 2 centre.
void page_set_alignment(int element, int alignment);
// Colours as 0xRRGGBB, -1 for the system's text colour, -2 to leave one as it is.
void page_set_colors(int element, int background, int text);
void page_set_read_only(int element, int on);
// Whether an on-screen keyboard should offer a number pad.
void page_set_number_pad(int element, int on);
int page_held_down(int element);
// Has the page hand the element back to the program before the page is drawn again
// (brindale_paint).
void page_request_paint(int element);

// Labels and buttons. The caption is plain text; `accelerator` is the index, in characters,
// of the one to underline, or -1.
void page_show_caption(int element, const char* caption, int accelerator);
void page_set_clickable(int element);
void page_set_right_justified(int element, int on);
void page_set_word_wrap(int element, int on);
// Whether the desktop shows the label's caption whole in its box. Where it does, an engine that
// lays the faces out wider widens the box (from its right edge when the caption is
// right-justified) rather than cut the caption.
void page_set_caption_whole(int element, int on);
void page_set_picture(int element, const char* file, const char* doubleSizeFile);

// The form: the page is its one window.
void page_set_title(const char* title);
void page_set_form_size(int width, int height);
void page_show_form();

// Boxes, as <dialog> elements over the sheet; both return at once, and the page calls
// brindale_box_closed once the box is answered.
void page_show_error_box(const char* title, const char* message);
void page_show_input_box(int request, const char* caption, const char* prompt, const char* text);
// The window's description (brindale_inspect) handed to the page.
void page_leave_inspection(const char* json);
// The open box as JSON ({"title", "text", "edit"}) into the buffer; returns its whole length
// in bytes, 0 with no box open.
int page_describe_box(char* buffer, int size);
// The sheet's image through the browser's print dialog.
void page_print();
// The locale's decimal separator: its one character, 0 where it is none or more than one.
int page_decimal_separator();
// Has the page call brindale_keep whenever it is hidden.
void page_watch_hiding();
// Has the page call brindale_soon after `milliseconds`, once, unless asked again first.
void page_call_soon(int milliseconds);

// --- the page tells the program (exported) -------------------------------------- exports ---

// Every call below hands the event to the toolkit's input funnel (toolkit/input.h), which
// decides what it does.
// A key went down in `element`: its code (base/key_codes.h), the printable character it makes
// (0 for none) and the modifiers (1 Shift, 2 Alt, 4 Control). Returns 1 when the page must not
// act on the key itself.
int brindale_key_down(int element, int key, int character, int modifiers);
// Text that arrived in one piece: typed (a phone's word, a composition, voice input;
// pasted 0), or pasted or dropped (pasted 1).
void brindale_characters(int element, const char* text, int pasted);
// The user changed the element's text by other means (a deletion the page made).
void brindale_edited(int element);
// Tab or Shift+Tab in the sheet.
void brindale_tabbed(int element, int forward);
void brindale_focus_in(int element);
void brindale_focus_out(int element);
// The page's window has lost the keyboard to another (0) or has it again (1).
void brindale_window_active(int active);
void brindale_pointer_entered(int element);
void brindale_pointer_left(int element);
// Whether a press of the main button or a finger on the element may move the focus there.
int brindale_press_takes_focus(int element);
// pointer: 0 mouse, 1 touch.
void brindale_pressed(int element, int pointer);
void brindale_clicked(int element);
void brindale_paint(int element);
// The name box's answer; `text` is null when it was cancelled.
void brindale_input_box_answered(int request, const char* text);
// The box shown last (the error box or the name box) has been answered and closed.
void brindale_box_closed();
// As a box closed, the browser gave the focus back to this element.
void brindale_focus_back(int element);
// The page is being hidden (page_watch_hiding): what must outlive it is kept now.
void brindale_keep();
// The wait page_call_soon asked for is over.
void brindale_soon();
// The window's description for the page's tests, left as JSON in Module.brindaleInspection.
void brindale_inspect();

// ------------------------------------------------------------------------------ end exports ---
}
