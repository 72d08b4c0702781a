// What LeakSanitizer leaves unreported in a program that starts the toolkit: the one-time allocations of
// GTK and the libraries under it (type registrations, font caches, the display connection) live until the
// process ends by design; the program's own leaks are still reported. A program returns this text from
// __lsan_default_suppressions in its own main file: the sanitizer looks that hook up as a weak symbol, which
// would never pull it out of a library.
#ifndef SETROVA_APP_TOOLKIT_LEAK_SUPPRESSIONS_H
#define SETROVA_APP_TOOLKIT_LEAK_SUPPRESSIONS_H

#define SETROVA_TOOLKIT_LEAK_SUPPRESSIONS                                                                    \
    "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"                 \
    "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\nleak:libatk\n"         \
    "leak:libgdk_pixbuf\nleak:libwx_gtk3u_core\nleak:libwx_baseu\nleak:libdbus-1\n"

#endif
