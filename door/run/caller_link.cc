/*
 * Turns the first board's port digit and the sysop's port_setting into the port to open, opens the
 * caller's line and sends the loading message. set_up_serial takes the digit's value as the port
 * unless port_setting names an IRQ, in which case the parsed base address replaces it. The value
 * and IRQ go to a serial port when there is one; then the line is opened and the remote launch
 * options are set.
 */
#include "door/run/caller_link.h"

#include <string>

#include "common/runtime/error_location.h"
#include "common/runtime/run_error.h"
#include "common/runtime/text.h"
#include "door/run/hand_off.h"
#include "door/run/status_log.h"
#include "platform/screen/console.h"

namespace tndm {

int port_value_of(std::string_view com_port) {
  // Only a single digit counts: "1" gives 1, while "10" or "" give 0.
  if (com_port.size() != 1 || com_port[0] < '0' || com_port[0] > '9') return 0;
  return com_port[0] - '0';
}

bool names_irq(std::string_view port_setting) { return find_text(port_setting, "IRQ", 1) > 0; }

// Reads characters 4 and 5, so "IRQ10 3E8" reads "10".
int irq_of(std::string_view port_setting) {
  return to_integer(number_value(substring(port_setting, 4, 2)));
}

int base_address_of(std::string_view port_setting) {
  long blank = find_text(port_setting, " ", 1);
  // Positions are 1-based, with 0 meaning not found. "IRQ5 2F8" has its blank at 5, so the digits
  // come from position 6: "2F8".
  long start = blank == 0 ? 1 : blank + 1;
  std::string digits = substring(port_setting, start, 3);
  int address = 0;
  int digit = 0;
  for (size_t i = 0; i < 3; ++i) {
    char c = i < digits.size() ? digits[i] : '\0';
    // Anything but 0-9 and A-F keeps the digit before it; the board's own
    // reading works so, and sysops' settings were written for it.
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // "2F8" gives 2, then 2*16+15=47, then 47*16+8=760. A lower-case "2f8" gives 2, then 34, then
    // 552, because 'f' repeats the 2. Characters past the end are '\0' and also repeat the
    // previous digit.
    address = address * 16 + digit;
  }
  return address;
}

void set_up_serial(RunState& state) {
  ErrorLocation region(state.location, location::not_found_and_line);
  state.port_value = port_value_of(state.com_port);
  std::string trace_text = " Opening COM" + number_text(state.port_value) + " at " + state.port_speed;
  int irq = 0;
  if (names_irq(state.config.port_setting)) {
    irq = irq_of(state.config.port_setting);
    trace_text += " using IRQ" + number_text(irq);
    ErrorLocation parsing(state.location, location::log_and_port_address);
    state.port_value = base_address_of(state.config.port_setting);
  }
  if (!state.link_name.empty()) trace_text += " via " + state.link_name;
  trace(state, trace_text);
  // Status 10 is written before the open, so it is logged even when the open then fails.
  if (state.port_value > 0) report_status(state, 10);
  state.serial_set_up = true;
  // When no serial port is given, the port choice is skipped and only the line is opened.
  if (state.serial_port != nullptr) state.serial_port->choose_port(state.port_value, irq);
  // A nonzero result of the open is an errno value, turned into the run's error.
  if (const int failure = state.line.open(); failure != 0)
    throw RunError(error_from_errno(failure));
  ErrorLocation speed(state.location, location::loading_and_locked_out);
  state.launch_options = remote_launch_options(state.port_speed, state.error_corrected);
}

void show_loading_message(RunState& state) {
  ErrorLocation region(state.location, location::loading_and_locked_out);
  // A local caller gets the message on the screen only. A remote caller also gets it sent on the
  // line, without a line end.
  if (state.local_mode) {
    state.launch_options = kLocalLaunchOptions;
    console().write_line("Loading " + state.config.second_board_name);
    return;
  }
  std::string text = "Loading Tandemidentity at " + state.config.second_board_name;
  console().write_line(text);
  state.line.transmit(text);
}

}  // namespace tndm
