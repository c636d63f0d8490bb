#pragma once
// A window whose X display goes away (the server ended, the connection cut).
namespace arbolux {

// Exit status of a run whose display went away.
inline constexpr int kDisplayLostExitCode = 1;

// From now on a broken connection to the X display ends the process at once
// with a message on stderr and kDisplayLostExitCode. Xlib's own handler
// would call exit(), whose teardown of the static objects destroys the
// window through the dead connection and can wait there for ever. Nothing
// happens on other video drivers, or when SDL's X11 library is not loaded.
void endProcessWhenDisplayIsLost();

}  // namespace arbolux
