// The HTTP statuses the simulated devices answer with.
#ifndef SETROVA_LAB_DEVSIM_HTTP_STATUS_H
#define SETROVA_LAB_DEVSIM_HTTP_STATUS_H

namespace devsim {

constexpr int kHttpOk = 200;
constexpr int kHttpNotFound = 404;

} // namespace devsim

#endif
