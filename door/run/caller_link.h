// The caller's line: which serial port the door opens (from the port digit
// of the first board's PCBOARD.SYS and the port_setting item), opening it
// (or the link that replaces it, door/caller_line/caller_line_choice.h), and the loading
// message. The door only ever sends on the line.
#pragma once

#include <string_view>

#include "door/run/run_state.h"

namespace tndm {

// The value of the port digit; 0 for anything that is not a digit.
int port_value_of(std::string_view com_port);

// port_setting in the form "IRQ5 2F8": whether it names an IRQ at all
// ("IRQ" anywhere), the IRQ number in its characters 4 and 5, and the base
// address in the three characters after the first blank (from the first
// character when there is none), read as upper-case hexadecimal digits where
// any other character counts as the digit before it (0 when first).
bool names_irq(std::string_view port_setting);
int irq_of(std::string_view port_setting);
int base_address_of(std::string_view port_setting);

// Chooses the port, traces " Opening COM..." (ending in " via " and the
// link's name when a link replaces the serial port), reports status 10 for a
// port value above 0 before the open, gives the port value and IRQ to a
// serial port (port value 0 opens none), opens the line and sets the launch options for a remote caller. Failure: a
// line that cannot be opened gives the error number of its errno; a link's
// file that cannot be read, the runtime's error number.
void set_up_serial(RunState& state);

// Local caller: sets the local launch options and shows "Loading " and the
// second board's name. Remote caller: shows "Loading Tandemidentity at " and
// the name, and sends the same text, without a line end, to the caller.
void show_loading_message(RunState& state);

}  // namespace tndm
