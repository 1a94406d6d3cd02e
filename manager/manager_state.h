// The manager's one run: the alias file it edits, the record on the screen,
// and the screen and keyboard it works through. Commands change this state
// and write their questions to the screen; the loop (manager/command_loop.h)
// writes a changed record back and shows the record again.
#pragma once

#include <string>

#include "common/alias_file.h"
#include "common/configuration.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace tndm {

// The configuration is read on channel 1 and closed before the alias file
// takes the same channel for the rest of the run; the pack's backup uses 2.
inline constexpr int kConfigurationChannel = 1;
inline constexpr int kAliasChannel = 1;
inline constexpr int kBackupChannel = 2;

// Colour pairs (foreground, background) of the manager's screen.
struct Colour {
  int foreground;
  int background;
};
inline constexpr Colour kTitleColour{4, 0};      // red
inline constexpr Colour kLabelColour{5, 0};      // magenta
inline constexpr Colour kMenuColour{6, 0};       // brown
inline constexpr Colour kValueColour{8, 11};     // dark grey on cyan: values, entries, questions
inline constexpr Colour kCommandColour{1, 0};    // blue: the command line, clearing the work rows
inline constexpr Colour kDeleteColour{11, 0};    // light cyan: the delete question

struct ManagerState {
  ManagerState(TextScreen& screen, Keyboard& keyboard) : screen(screen), keyboard(keyboard) {}

  TextScreen& screen;
  Keyboard& keyboard;

  // Where the run is, for the error exit; set through ErrorLocation.
  long location = 0;

  // The configuration file as given: tndM.CFG in the current directory
  // unless the command line names another.
  std::string configuration_path = kSuiteConfigurationName;
  Configuration configuration;  // only alias_file is used
  // Its record_count() is the manager's count of records: taken from the
  // file's length at open and again before every command, so that pairs
  // recorders and commands append while the screen is open are reached,
  // found and changed like any other.
  AliasFile alias;

  long current_record = 1;
  // The fields of the current record as last read (25, 25, 1 and 1 bytes).
  AliasRecord current;
  bool changed = false;
  bool reload = false;
  // Names an edit or a delete leaves for the write that follows it; empty
  // when there is none.
  std::string pending_first_name;
  std::string pending_second_name;
  std::string command_entry;
};

// How a command ended: done, or the keyboard had no more keys in the middle
// of it (the run then ends as on Q, and nothing more is written).
enum class CommandEnd { done, input_ended };

void set_colour(TextScreen& screen, Colour colour);

// Reads record current_record into the current fields. A record number
// below 1 fails with 63; past the end of the file the fields hold 0x00 bytes.
void read_current(ManagerState& state);

// Puts the pending names (blank-filled to 25) into the current fields and
// writes the record as record current_record; clears changed and the pending
// names. A name over 25 bytes fails with 5 and writes nothing.
void write_current(ManagerState& state);

}  // namespace tndm
