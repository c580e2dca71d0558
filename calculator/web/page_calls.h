// The calls between the page and the sheet's own layer, beside the toolkit's (toolkit/web/
// page_calls.h): bodies in page_calls.js here. Texts go as UTF-8, copied at once.
#pragma once

#include <cstdint>

extern "C" {

// --- the program asks the page -------------------------------------------------------------

// The note kept beside the sheet (calculator/web/sheet_storage.js): the names of the fields
// whose texts could not be read when the sheet was last kept, one a line; empty when every
// field was read.
void page_note_unread_fields(const char* names);

// The kept sheet (calculator/state/state_file_web.cpp) and its copies
// (calculator/state/sheet_copies_web.cpp), through the page's storage and copy buttons.
int page_stored_sheet_size(); // -1: none stored
void page_copy_stored_sheet(uint8_t* out);
void page_set_aside_stored_sheet();
void page_store_sheet(const uint8_t* bytes, int size);
void page_show_copies(double largest);
void page_hand_over_copy(const uint8_t* bytes, int size);
int page_chosen_copy_size();
void page_copy_chosen_copy(uint8_t* out);
int page_chosen_copy_name(char* buffer, int size);

// --- the page tells the program (exported) -------------------------------------- exports ---

// What the page's storage and its copy buttons tell the sheet (bodies beside the calls above).
void brindale_sheet_not_stored(int begun);
int brindale_save_copy();
int brindale_check_copy();
int brindale_open_copy();

// ------------------------------------------------------------------------------ end exports ---
}
