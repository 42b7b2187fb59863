#ifndef QZPIXMAPS_H
#define QZPIXMAPS_H

#include "gravik_export.h"

// The library's built-in images in XPM form, to be handed to GETPIX with their name:
//     GETPIX("new_xpm", new_xpm)
// Several names may share one image ("icon2" and "icon2_xpm" are both icon2_xpm).
extern GRAVIK_EXPORT const char* const new_xpm[];             // 16 x 16 blank page
extern GRAVIK_EXPORT const char* const icon2_xpm[];           // 14 x 14 folder
extern GRAVIK_EXPORT const char* const selectall_xpm[];       // 16 x 16 checked boxes
extern GRAVIK_EXPORT const char* const unselectall_xpm[];     // 16 x 16 empty boxes
extern GRAVIK_EXPORT const char* const select_file_xpm[];     // 16 x 16 page with a tick
extern GRAVIK_EXPORT const char* const unselect_file_xpm[];   // 16 x 16 blank page
extern GRAVIK_EXPORT const char* const delete_xpm[];          // 16 x 16 red cross
extern GRAVIK_EXPORT const char* const uparrow_xpm[];         // 16 x 16 ("uparrow")
extern GRAVIK_EXPORT const char* const downarrow_xpm[];       // 20 x 20 ("downarrow")
extern GRAVIK_EXPORT const char* const arrows_xpm[];          // 12 x 12 four-way arrows
extern GRAVIK_EXPORT const char* const open_xpm[];            // 16 x 16 open folder
extern GRAVIK_EXPORT const char* const save_xpm[];            // 16 x 16 disk
extern GRAVIK_EXPORT const char* const edit_xpm[];            // 16 x 16 pencil
extern GRAVIK_EXPORT const char* const case_sensitive_xpm[];  // 16 x 16 "Aa"
extern GRAVIK_EXPORT const char* const case_non_sensitive_xpm[];  // 16 x 16 "aa" crossed
extern GRAVIK_EXPORT const char* const folderclosed_xpm[];    // 16 x 16
extern GRAVIK_EXPORT const char* const folderopened_xpm[];    // 16 x 16
extern GRAVIK_EXPORT const char* const forbidden_xpm[];       // 22 x 22 red no-entry circle, transparent ground
extern GRAVIK_EXPORT const char* const nobuild_xpm[];         // 16 x 16 no-entry sign
extern GRAVIK_EXPORT const char* const ledgreen_xpm[];        // 13 x 16 LED, on
extern GRAVIK_EXPORT const char* const ledoff_xpm[];          // 13 x 16 LED, off
extern GRAVIK_EXPORT const char* const good_xpm[];            // 16 x 16 green mark
extern GRAVIK_EXPORT const char* const bad_xpm[];             // 16 x 16 red mark
extern GRAVIK_EXPORT const char* const stopped_xpm[];         // 16 x 14 stop sign
extern GRAVIK_EXPORT const char* const waiting_xpm[];         // 16 x 16 hourglass
extern GRAVIK_EXPORT const char* const white_xpm[];           // 16 x 16 plain white
extern GRAVIK_EXPORT const char* const with_test_ko_xpm[];    // 14 x 15 green mark with a red dot
extern GRAVIK_EXPORT const char* const build_xpm[];           // 16 x 16 blue cog
extern GRAVIK_EXPORT const char* const reportonly_xpm[];      // 16 x 16 page with lines
extern GRAVIK_EXPORT const char* const make_xpm[];            // 16 x 16 hammer
extern GRAVIK_EXPORT const char* const stop_xpm[];            // 16 x 16 red square
extern GRAVIK_EXPORT const char* const clean_xpm[];           // 16 x 16 broom
// The wizards.
extern GRAVIK_EXPORT const char* const logo_90x90_xpm[];      // 150 x 90 logo of the wizard pages ("logo_90x90.xpm")
extern GRAVIK_EXPORT const char* const typicalmode_xpm[];     // 80 x 80 Typical Mode
extern GRAVIK_EXPORT const char* const expertmode_xpm[];      // 80 x 80 Expert Mode
extern GRAVIK_EXPORT const char* const advanced_xpm[];        // 17 x 16 Advanced Options
extern GRAVIK_EXPORT const char* const settings_xpm[];        // 17 x 16 cog of the settings buttons
extern GRAVIK_EXPORT const char* const activate_xpm[];        // 16 x 16 star of Set as Active
extern GRAVIK_EXPORT const char* const execute_xpm[];         // 16 x 16 green triangle
extern GRAVIK_EXPORT const char* const debug_xpm[];           // 16 x 16 bug

#endif
