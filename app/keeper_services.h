// The services a server keeper made by the GUI works with: the program's prompter, pauses and echo probes
// that keep the windows painted when the GUI thread makes them (creation and the load run there) and
// block plainly on a worker (the restore's reboot wait), and no traces.
#ifndef SETROVA_APP_KEEPER_SERVICES_H
#define SETROVA_APP_KEEPER_SERVICES_H

#include "keeper/server_keeper.h"

class CNetworkKeeper;

// `prompter` and `networkKeeper` must outlive every keeper made with the result. Without a network keeper
// no echo is possible (the keeper then keeps the discovered address and its reboot wait searches at once).
ServerKeeperServices GuiServerKeeperServices(IUserPrompter& prompter, CNetworkKeeper* networkKeeper,
                                             const ServerKeeperWaits& waits);

#endif
