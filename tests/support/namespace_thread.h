// Doing something inside another network namespace of the lab without a process of its own: a thread that
// has entered the namespace makes the sockets (and starts the threads) of an in-process test server there,
// so a hand-made server can stand at a simulated device's address.
#ifndef SETROVA_TESTS_SUPPORT_NAMESPACE_THREAD_H
#define SETROVA_TESTS_SUPPORT_NAMESPACE_THREAD_H

#include <functional>
#include <string>

// Runs `work` on a thread of its own that has entered the named network namespace (`ip netns` names, under
// /run/netns) and waits for it to return. Sockets `work` makes belong to that namespace, and threads it
// starts stay in it; the calling thread's namespace does not change. Needs root. False with a reason when
// the namespace cannot be entered (`work` has not run then).
bool RunInNetworkNamespace(const std::string& ns, const std::function<void()>& work, std::string* error);

#endif
