// Ending the program cleanly when the session asks it to (SIGTERM, SIGINT, SIGHUP): the main dialog polls
// the request and closes, so the network keeper still takes away the alias address, the ARP entry and the
// host route it installed. A second signal ends the program at once.
#ifndef SETROVA_APP_TERMINATION_SIGNALS_H
#define SETROVA_APP_TERMINATION_SIGNALS_H

// Installs the handlers; call once at start-up.
void TerminationSignals_Install();
// True once one of the signals has arrived.
bool TerminationSignals_Requested();

#endif
